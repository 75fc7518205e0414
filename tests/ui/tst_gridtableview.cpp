// The table view: named columns, visibility, sort orders that only the screen
// acts on, the focused column, read-only columns, the footer line, the cell
// drawing hook, and a view over 100,000 rows that reads them in place.

#include "ItemData.h"
#include "data/Errors.h"
#include "ui/GridFooter.h"
#include "ui/GridTableView.h"

#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <set>

using ui::DataTableModel;
using ui::GridTableView;
using SortOrder = GridTableView::SortOrder;

namespace {

DataTableModel::Column bound(const QString& field, const QString& caption = {}, const QString& format = {})
{
    DataTableModel::Column c;
    c.fieldName = field;
    c.caption = caption;
    c.displayFormat = format;
    return c;
}

// Whether a rectangle of an image holds a pixel close to a colour.
bool holds(const QImage& image, const QRect& area, const std::function<bool(QColor)>& wanted)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (wanted(image.pixelColor(x, y)))
                return true;
    return false;
}

}  // namespace

class TestGridTableView : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ItemData> items;
    std::unique_ptr<test::ErrorLog> errors;

    // Product, weight and key columns, as a browse screen defines them.
    std::unique_ptr<GridTableView> view()
    {
        auto v = std::make_unique<GridTableView>("DBTVLancamento");
        v->setDataSource(&items->source);
        v->addColumn("PRODUTO", bound("NOME", "Produto"), 150);
        v->addColumn("QUANTIDADE", bound("PESO", "Peso", ",0.00000;(,0.00000)"), 120);
        v->addColumn("SEQUENCIAL", bound("ID"));
        v->resize(500, 250);
        return v;
    }

    // Where a cell lies in an image of the whole view.
    static QRect cellInView(GridTableView& v, int row, int column)
    {
        const QRect cell = v.visualRect(v.model()->index(row, column));
        return cell.translated(v.viewport()->mapTo(&v, QPoint(0, 0)));
    }

private Q_SLOTS:
    void init()
    {
        items = std::make_unique<test::ItemData>();
        errors = std::make_unique<test::ErrorLog>();
    }
    void cleanup()
    {
        errors.reset();
        items.reset();
    }

    void columnsAreNamedAndBound()
    {
        auto v = view();
        QCOMPARE(v->columnCount(), 3);
        QCOMPARE(v->columnIndex("QUANTIDADE"), 1);
        QCOMPARE(v->columnIndex("NOPE"), -1);
        QCOMPARE(v->columnName(2), QString("SEQUENCIAL"));
        QCOMPARE(v->model()->headerData(0, Qt::Horizontal).toString(), QString("Produto"));
        QCOMPARE(v->columnWidth(0), 150);
        QCOMPARE(v->displayText(0, 1), QString("1.234,50000"));
        v->dataModel().setColumn(2, bound("DATA"));   // bound to another field later
        QCOMPARE(v->displayText(0, 2), QString("05/03/2024"));
        QCOMPARE(v->fieldName(2), QString("DATA"));

        GridTableView everyField("cxGrid1DBTableView1");
        everyField.setDataSource(&items->source);
        QCOMPARE(everyField.columnCount(), 5);
        QCOMPARE(everyField.columnIndex("PESO"), 2);
    }

    void visibilityIsKeptAcrossReopening()
    {
        auto v = view();
        v->setColumnVisible(0, false);
        items->q().close();
        items->q().open();
        QVERIFY(!v->isColumnVisible(0));
        QVERIFY(v->isColumnVisible(1));
        v->setColumnVisible(0, true);
        QVERIFY(v->isColumnVisible(0));
    }

    void sortOrdersAreStateTheViewNeverActsOn()
    {
        auto v = view();
        QVERIFY(test::showActive(*v));
        QCOMPARE(v->sortOrder(0), SortOrder::None);
        v->setSortOrder(1, SortOrder::Ascending);
        v->setSortOrder(2, SortOrder::Descending);
        QCOMPARE(v->sortOrder(1), SortOrder::Ascending);
        QCOMPARE(v->sortOrder(2), SortOrder::Descending);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, v->setSortOrder(3, SortOrder::Ascending));
        v->setFocusedColumn(0);
        items->q().setRecNo(1);
        QList<int> clicked;
        v->onHeaderClick = [&](GridTableView& sender, int column) {
            QCOMPARE(&sender, v.get());
            clicked << column;
        };
        QHeaderView* header = v->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
        QCOMPARE(clicked, QList<int>{2});
        QCOMPARE(v->sortOrder(1), SortOrder::Ascending);
        QCOMPARE(v->sortOrder(2), SortOrder::Descending);
        QCOMPARE(v->focusedColumn(), 0);
        QCOMPARE(items->q().recNo(), 1);
        QCOMPARE(v->displayText(0, 0), QString("Picanha"));
    }

    void theHeaderShowsEachColumnsOrder()
    {
        auto v = view();
        QVERIFY(test::showActive(*v));
        QHeaderView* header = v->horizontalHeader();
        const auto section = [&](const QImage& image, int column) {
            return image.copy(header->sectionViewportPosition(column), 0, header->sectionSize(column), header->height());
        };
        const QImage plain = header->grab().toImage();
        const auto dark = [](QColor c) { return c.lightness() < 80; };
        QVERIFY(holds(plain, QRect(QPoint(0, 0), QSize(header->sectionSize(0), header->height())), dark));   // the caption
        v->setSortOrder(0, SortOrder::Ascending);
        v->setSortOrder(1, SortOrder::Descending);
        const QImage sorted = header->grab().toImage();
        QVERIFY(section(plain, 0) != section(sorted, 0));
        QVERIFY(section(plain, 1) != section(sorted, 1));
        QCOMPARE(section(plain, 2), section(sorted, 2));
        v->setSortOrder(0, SortOrder::None);
        QCOMPARE(section(header->grab().toImage(), 0), section(plain, 0));
    }

    void theFocusedColumnStaysWhileRowsChange()
    {
        auto v = view();
        v->setFocusedColumn(2);
        items->q().next();
        QCOMPARE(v->focusedColumn(), 2);
        QCOMPARE(v->currentIndex().row(), 1);
        QVERIFY(v->selectionModel()->isRowSelected(1, {}));   // the whole row
    }

    void readOnlyColumns()
    {
        auto v = view();
        v->setColumnReadOnly(0, true);
        QVERIFY(v->isColumnReadOnly(0));
        QVERIFY(!(v->model()->flags(v->model()->index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(v->model()->flags(v->model()->index(0, 1)) & Qt::ItemIsEditable);
        QVERIFY(!v->model()->setData(v->model()->index(0, 0), "Cupim"));
        QCOMPARE(items->field("NOME").asString(), QString("Picanha"));
    }

    void theFooterLiesUnderTheColumns()
    {
        auto v = view();
        QVERIFY(test::showActive(*v));
        QVERIFY(!v->footer().isVisible());
        v->setFooterVisible(true);
        v->setFooterText(0, "Total:3");
        v->setFooterAlignment(0, Qt::AlignCenter);
        QCOMPARE(v->footerText(0), QString("Total:3"));
        QCOMPARE(v->footerText(1), QString());
        ui::GridFooter& footer = v->footer();
        QVERIFY(footer.isVisible());
        QCOMPARE(footer.geometry().top(), v->viewport()->geometry().bottom() + 1);   // right under the rows
        QVERIFY(footer.geometry().bottom() <= v->contentsRect().bottom());
        QHeaderView* header = v->horizontalHeader();
        const auto sectionLeft = [&](int column) {
            return header->mapTo(v.get(), QPoint(header->sectionViewportPosition(column), 0)).x();
        };
        QCOMPARE(footer.mapTo(v.get(), footer.cellRect(1).topLeft()).x(), sectionLeft(1));
        QCOMPARE(footer.cellRect(1).width(), 120);
        v->setColumnVisible(0, false);   // the cells follow the columns
        QVERIFY(footer.cellRect(0).isEmpty());
        QCOMPARE(footer.mapTo(v.get(), footer.cellRect(1).topLeft()).x(), sectionLeft(1));
        v->setColumnWidth(1, 80);
        QCOMPARE(footer.cellRect(1).width(), 80);
        v->setFooterVisible(false);
        QVERIFY(!footer.isVisible());
        QCOMPARE(v->viewport()->geometry().bottom(), v->contentsRect().bottom());   // the rows take the strip back
    }

    void theDrawingHookColoursCells()
    {
        auto v = view();
        QVERIFY(test::showActive(*v));
        std::set<std::pair<int, int>> painted;
        std::set<std::pair<int, int>> selected;
        v->onCustomDrawCell = [&](QPainter& painter, const QStyleOptionViewItem& option, int row, int column) {
            painted.insert({row, column});
            if (option.state & QStyle::State_Selected) {
                selected.insert({row, column});
                return;
            }
            if (v->displayText(row, 1).isEmpty())   // no weight: red background
                painter.fillRect(option.rect, Qt::red);
            if (row == 2)
                painter.setPen(Qt::blue);
        };
        const QImage image = v->grab().toImage();
        QCOMPARE(painted.size(), size_t(9));
        const std::set<std::pair<int, int>> currentRow{{0, 0}, {0, 1}, {0, 2}};
        QVERIFY(selected == currentRow);   // the whole current row
        const auto red = [](QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; };
        const auto blue = [](QColor c) { return c.blue() > 150 && c.red() < 90 && c.green() < 90; };
        QVERIFY(holds(image, cellInView(*v, 1, 2), red));
        QVERIFY(!holds(image, cellInView(*v, 2, 2), red));
        QVERIFY(holds(image, cellInView(*v, 2, 0), blue));   // the text in the hook's colour
        QVERIFY(!holds(image, cellInView(*v, 1, 0), blue));
        QVERIFY(errors->messages.isEmpty());
    }

    void aHookThatThrowsIsReported()
    {
        auto v = view();
        v->onCustomDrawCell = [](QPainter&, const QStyleOptionViewItem&, int, int) {
            throw data::ConversionError("bad hook");
        };
        QVERIFY(!v->grab().isNull());
        QVERIFY(!errors->messages.isEmpty());
        QCOMPARE(errors->messages.first(), QString("bad hook"));
    }

    void aHundredThousandRowsAreReadInPlace()
    {
        test::SqliteFixture fx("Big");
        fx.exec("create table D (N INTEGER)");
        for (int i = 0; i < 10; ++i)
            fx.exec(QStringLiteral("insert into D values (%1)").arg(i));
        fx.exec("create table BIG (ID INTEGER, VALOR NUMBER)");
        fx.exec("insert into BIG select a.N + 10 * b.N + 100 * c.N + 1000 * d.N + 10000 * e.N, 0.5"
                " from D a, D b, D c, D d, D e");
        data::UpdateSql local;
        local.setSql(data::UpdateKind::Modify, {"/* local */"});
        data::Query big(fx.session);
        big.setSql(QStringLiteral("select ID, VALOR from BIG order by ID"));
        big.setCachedUpdates(true);
        big.setUpdateObject(&local);
        big.open();
        data::DataSource source(&big);
        {
            GridTableView v("cxGrid1DBTableView1");
            v.setDataSource(&source);
            v.resize(400, 300);
            QSignalSpy resets(v.model(), &QAbstractItemModel::modelReset);
            std::set<int> rows;
            v.onCustomDrawCell = [&](QPainter&, const QStyleOptionViewItem&, int row, int) { rows.insert(row); };
            QCOMPARE(v.model()->rowCount(), 100000);
            v.grab();
            QVERIFY(!rows.empty() && rows.size() < 50);   // only the rows on screen are read
            QCOMPARE(*rows.begin(), 0);

            v.setFooterVisible(true);
            big.last();
            rows.clear();
            v.grab();
            QCOMPARE(v.currentIndex().row(), 99999);
            QVERIFY(rows.count(99999) && rows.size() < 50);
            // The last row shows whole above the footer.
            QVERIFY(v.visualRect(v.currentIndex()).bottom() < v.viewport()->height());
            v.setFooterText(0, "Total:100.000");
            v.setSortOrder(0, GridTableView::SortOrder::Ascending);
            v.setSortOrder(1, GridTableView::SortOrder::Descending);
            v.grab().save("/tmp/grid_footer.png");

            big.edit();
            big.fieldByName("VALOR").setAsFloat(7);   // read where it lies, buffer included
            QCOMPARE(v.displayText(99999, 1), QString("7"));
            big.post();
            QCOMPARE(v.displayText(99999, 1), QString("7"));
            QCOMPARE(v.displayText(99998, 1), QString("0,5"));
            QCOMPARE(resets.count(), 0);
        }
    }
};

QTEST_MAIN(TestGridTableView)
#include "tst_gridtableview.moc"
