#pragma once
// The printed list of accounting inconsistencies ("Relação Inconsistências
// Contabilização"): A4 portrait, margins 6.35 mm (19.05 mm at the bottom),
// laid out in millimetres, every text in Arial.
//
//   page header (38.1 high)
//     the title, 14 bold, right-aligned in 99.7 .. 196.8 at top 11.4
//     a 0.75 pt line across the page at 18.3
//     "Empresa:" and pplbEmpresa, "Período:" and pplbPeriodo, 9 italic, at
//     20.6 and 25.4 (the lines' texts are the screen's; "-" until set)
//     the column headings, 8, between two lines at 32.8 and 37.3
//   detail (3.7 high, grows): CODIGO_EMPRESA and CHAVE right-aligned, DATA,
//     ESPECIE, DOCUMENTO, and the whole DESCRICAO_ERRO wrapped at words in
//     85.5 mm, the row as tall as its lines need
//   page footer (5.0 high): a line along its top, the product's caption,
//     "Emissão:" and the date of printing, "Pag.:" and the page number
//     right-aligned, 9
//
// The date of printing comes from the workstation's clock (ui::clock()).
//
// Ownership: owned by its screen; observes the dataset it prints, which the
// screen sets (the screen's list).

#include "report/Report.h"

class TRelatorioInconsistencias : public report::Report {
public:
    TRelatorioInconsistencias();

    report::Element& pplbEmpresa() { return pageHeader().element(QStringLiteral("pplbEmpresa")); }
    report::Element& pplbPeriodo() { return pageHeader().element(QStringLiteral("pplbPeriodo")); }

    static QString titulo() { return QStringLiteral("Relação Inconsistências Contabilização"); }
};
