#pragma once
// TF_Listagem5 (report F_Listagem5): the printed listing of a browse
// screen's grid, built at run time from the grid's columns, one printed
// column per grid column and one line per row of the grid's dataset.
//
// Bands, besides the base's (U_Relatorio_Default5.h):
//   QRBand2 66 high: QRImage1 61 high, QRLabel1 at top 40, QRShape2 at top
//     61 and not printed
//   QRBand4: a line along its top edge instead of ShapeRodape; the footer
//     texts at top 4, "Emissão:" at 393 and the date and time at 451
//   ColumnHeaderBand1: 20 high, silver; the column titles, bold
//   DetailBand1: 17 high, white; the values
//
// CriaRelatorio takes the grid's dataset (none: the listing keeps no columns
// and prints its header and footer only) and adds a column for each grid
// column, in the order the grid shows them:
//
//   grid                         columns taken        aligned right
//   ui::DBGrid                   all, hidden too      numbers
//   ui::GridTableView            all, hidden too      numbers, texts, dates
//   ui::GridBandedTableView      the visible ones     numbers, texts, dates
//
// (a column bound to no field of the dataset is aligned left). CriaColuna
// places a column 10 pixels right of the last one (the first at 1), as wide
// as in the grid. The first column that reaches past the portrait page
// turns the page to landscape, once, moving "Emissão:", the date and time,
// "Página:" and the page number 328 pixels right; a column that does not fit
// even then is left out, and the next is placed as if it had never been
// there, so a narrower one may still fit.
//
//   TF_Listagem5 listagem;
//   listagem.CriaRelatorio(*grid);
//   listagem.QRLabel1().setText(QStringLiteral("Listagem Itens"));
//   listagem.Preview(screen);

#include "U_Relatorio_Default5.h"

#include <QString>

namespace ui {
class DataTableView;
class DBGrid;
class GridBandedTableView;
class GridTableView;
}   // namespace ui

class TF_Listagem5 : public TF_Relatorio_Default5 {
public:
    TF_Listagem5();
    ~TF_Listagem5() override;

    report::Band& ColumnHeaderBand1() { return columnHeader(); }
    report::Band& DetailBand1() { return detail(); }

    void CriaRelatorio(ui::DBGrid& Grid);
    void CriaRelatorio(ui::GridTableView& cxGridTV);
    void CriaRelatorio(ui::GridBandedTableView& cxGridBDTV);

    // Adds one column (heading and value); false when it was left out.
    bool CriaColuna(const QString& caption, const QString& fieldName, int width, Qt::Alignment alignment);

    // The number of columns printed.
    int columnCount() const { return columns_; }

private:
    void criaColunas(ui::DataTableView& grid, bool onlyVisible, bool textsRight);

    int columns_ = 0;
    int created_ = 0;   // for element names
};

// The listing being built and previewed by a browse screen's Print command;
// null when none.
extern TF_Listagem5* F_Listagem5;
