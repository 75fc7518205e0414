#pragma once
// TF_Relatorio_Default5 (report F_Relatorio_Default5): the base of the
// module's printed listings. An A4 portrait report with 10 mm margins,
// measured in pixels at 96 per inch (718 pixels between the margins in
// portrait, about 1047 in landscape), default font Arial 10, titled
// "Visualização" in its preview.
//
//   QRBand2 (page header, 56 high)
//     QRImage1   the company logo, stretched to 145 x 47 at 4, 2
//     QRLabel1   the title (the caller sets it), Arial 14, right-aligned
//                against the band's right edge at top 26, white behind it
//     QRShape2   a line across the band at top 49
//   QRBand4 (page footer, 33 high; texts 10 pt on white, at top 8)
//     ShapeRodape  a line across the band at top 4
//     QRLabel4   the product caption, against the band's left edge
//     QRLabel5   "Emissão:" at 388;  QRSysData1  date and time of printing at 446
//     QRLabel6   "Página:" at 624;   QRSysData2  page number, against the right edge
//
// The logo (LogotipoEmpresa) is loaded once per report, when it first
// prints (CarregaLogotipo); a company without one leaves the image empty,
// and nothing about the logo ever stops the printing. The date and time of
// printing come from the workstation's clock (ui::clock()).
//
// Ownership: a plain object owned by whoever prints it (see TF_EntryGrid5's
// Print command); it observes its dataset.

#include "report/Report.h"

class QWidget;

class TF_Relatorio_Default5 : public report::Report {
public:
    explicit TF_Relatorio_Default5(const QString& name = QStringLiteral("F_Relatorio_Default5"));
    ~TF_Relatorio_Default5() override;

    report::Band& QRBand2() { return pageHeader(); }
    report::Band& QRBand4() { return pageFooter(); }
    report::Element& QRImage1() { return pageHeader().element(QStringLiteral("QRImage1")); }
    report::Element& QRLabel1() { return pageHeader().element(QStringLiteral("QRLabel1")); }
    report::Element& QRShape2() { return pageHeader().element(QStringLiteral("QRShape2")); }
    report::Element& ShapeRodape() { return pageFooter().element(QStringLiteral("ShapeRodape")); }
    report::Element& QRLabel4() { return pageFooter().element(QStringLiteral("QRLabel4")); }
    report::Element& QRLabel5() { return pageFooter().element(QStringLiteral("QRLabel5")); }
    report::Element& QRSysData1() { return pageFooter().element(QStringLiteral("QRSysData1")); }
    report::Element& QRLabel6() { return pageFooter().element(QStringLiteral("QRLabel6")); }
    report::Element& QRSysData2() { return pageFooter().element(QStringLiteral("QRSysData2")); }

    // The report's and the page header's print handlers: both load the logo.
    void QuickRepBeforePrint();
    void QRBand2BeforePrint();
    void CarregaLogotipo();

    // The report engine's preview, modal until the user closes it.
    void Preview(QWidget* parent);

    // The caption of QRLabel4.
    static QString legendaProduto();
};
