/*
 * Builds a printed listing from a grid's columns while the program runs. The constructor adjusts
 * the bands inherited from the base report; a CriaRelatorio overload then passes its grid to
 * criaColunas with two switches, which columns to take and which kinds to align right. criaColunas
 * calls CriaColuna once per chosen column, and each call places its column after the rightmost
 * title already in the header band. The columns must therefore be added in printing order.
 */
#include "U_Listagem5.h"

#include "data/Field.h"
#include "data/Query.h"
#include "ui/DBGrid.h"
#include "ui/GridBandedTableView.h"
#include "ui/GridTableView.h"

TF_Listagem5* F_Listagem5 = nullptr;

namespace {

constexpr double kGap = 10;   // between two columns
constexpr double kFirstLeft = 1;
constexpr double kFooterShift = 328;   // the footer's texts when the page turns

bool isNumber(data::FieldType type)
{
    return type == data::FieldType::Integer || type == data::FieldType::Float;
}

}   // namespace

TF_Listagem5::TF_Listagem5() : TF_Relatorio_Default5(QStringLiteral("F_Listagem5"))
{
    QRBand2().height = 66;
    QRImage1().box.setHeight(61);
    QRLabel1().box.moveTop(40);
    QRShape2().box.moveTop(61);
    QRShape2().enabled = false;

    QRBand4().frame.top = true;
    ShapeRodape().enabled = false;
    for (const char* name : {"QRLabel4", "QRLabel5", "QRSysData1", "QRLabel6", "QRSysData2"})
        QRBand4().element(QString::fromLatin1(name)).box.moveTop(4);
    // The caption and the date and time both move 5 pixels right of their base places, 388 and
    // 446, so the distance between them stays the same.
    QRLabel5().box.moveLeft(393);
    QRSysData1().box.moveLeft(451);

    report::Band& columnHeader = ColumnHeaderBand1();
    columnHeader.setName(QStringLiteral("ColumnHeaderBand1"));
    columnHeader.height = 20;
    columnHeader.colour = QColor(192, 192, 192);   // silver

    report::Band& detail = DetailBand1();
    detail.setName(QStringLiteral("DetailBand1"));
    detail.height = 17;
    detail.colour = Qt::white;
}

TF_Listagem5::~TF_Listagem5()
{
    // The global pointer is cleared only when it names this object; destroying another listing
    // leaves it alone.
    if (F_Listagem5 == this)
        F_Listagem5 = nullptr;
}

void TF_Listagem5::CriaRelatorio(ui::DBGrid& Grid)
{
    criaColunas(Grid, false, false);
}

void TF_Listagem5::CriaRelatorio(ui::GridTableView& cxGridTV)
{
    criaColunas(cxGridTV, false, true);
}

void TF_Listagem5::CriaRelatorio(ui::GridBandedTableView& cxGridBDTV)
{
    criaColunas(cxGridBDTV, true, true);
}

void TF_Listagem5::criaColunas(ui::DataTableView& grid, bool onlyVisible, bool textsRight)
{
    dataSet = grid.dataSet();
    if (!dataSet)
        return;
    for (const int column : grid.columnsInOrder()) {
        if (onlyVisible && grid.isColumnHidden(column))
            continue;
        // The field may be null when the column is bound to none in the dataset. The column is
        // still printed, aligned left.
        const data::Field* field = grid.dataModel().field(column);
        bool right = false;
        if (field) {
            const data::FieldType type = field->type();
            right = isNumber(type)
                    || (textsRight && (type == data::FieldType::String || type == data::FieldType::DateTime));
        }
        CriaColuna(grid.columnCaption(column), grid.fieldName(column), grid.keptColumnWidth(column),
                   right ? Qt::AlignRight : Qt::AlignLeft);
    }
}

bool TF_Listagem5::CriaColuna(const QString& caption, const QString& fieldName, int width, Qt::Alignment alignment)
{
    report::Band& header = ColumnHeaderBand1();
    report::Band& detail = DetailBand1();
    // The position comes from the header's elements, not from a running total, so a column that
    // was removed leaves no gap. After a first column 100 wide, which ends at 101, the next starts
    // at 111.
    const double left = header.elements().empty() ? kFirstLeft : header.rightmostEdge() + kGap;
    // Counts attempts, including columns later left out, so element names never repeat within a
    // listing; columns_ counts only those kept.
    const int n = ++created_;
    const QString labelName = QStringLiteral("QRLabelColuna%1").arg(n);
    const QString textName = QStringLiteral("QRDBTextColuna%1").arg(n);

    QFont bold = report::font(QStringLiteral("Arial"), 10, true);
    report::Element heading = report::label(labelName, {left, 2, double(width), 16}, caption, bold, alignment);
    header.add(heading);   // transparent: the band's silver shows behind it
    detail.add(report::dataText(textName, {left, 1, double(width), 15}, fieldName,
                                report::font(QStringLiteral("Arial"), 10), alignment));

    // The column is added first and measured afterwards. If it is too wide in portrait the page
    // turns, and the width is tested again against the new bandWidth.
    const double right = left + width;
    if (bandWidth() < right && orientation() == QPageLayout::Portrait) {
        // The page stays in landscape even if this column is then left out. The orientation test
        // keeps the footer texts from being shifted a second time.
        setOrientation(QPageLayout::Landscape);
        for (const char* name : {"QRLabel5", "QRSysData1", "QRLabel6", "QRSysData2"}) {
            QRectF& box = QRBand4().element(QString::fromLatin1(name)).box;
            box.moveLeft(box.left() + kFooterShift);
        }
    }
    if (bandWidth() < right) {
        // Title and value are removed together by name, so the header and detail bands keep
        // matching columns.
        header.remove(labelName);
        detail.remove(textName);
        return false;
    }
    ++columns_;
    return true;
}
