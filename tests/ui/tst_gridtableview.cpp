// The table view: named columns, visibility, the listed rows sorted and
// grouped by the user (a screen may take header clicks itself), the focused
// column, read-only columns, the footer line and its summaries, the cell
// drawing hook, the grid's own words, and a view over 100,000 rows that
// reads them in place.

#include "ItemData.h"
#include "data/Errors.h"
#include "ui/GridFooter.h"
#include "ui/GridTableView.h"
#include "ui/GroupPanel.h"
#include "ui/PackLocalizer.h"
#include "ui/RowOrder.h"

#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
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

}   // namespace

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

    // The first column's texts as the grid shows them, top to bottom.
    static QStringList shown(GridTableView& v)
    {
        QStringList texts;
        for (int row = 0; row < v.rowCount(); ++row)
            texts << v.model()->index(row, 0).data().toString();
        return texts;
    }

    static QPoint sectionCentre(GridTableView& v, int column)
    {
        QHeaderView* header = v.horizontalHeader();
        return {header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2};
    }

    static void clickHeader(GridTableView& v, int column, Qt::KeyboardModifiers keys = {})
    {
        QTest::mouseClick(v.horizontalHeader()->viewport(), Qt::LeftButton, keys, sectionCentre(v, column));
    }

    // Drags a header by the mouse and lets it go at a point of a widget.
    static void dragHeader(GridTableView& v, int column, QWidget* target, const QPoint& at)
    {
        QWidget* header = v.horizontalHeader()->viewport();
        const QPoint from = sectionCentre(v, column);
        QTest::mousePress(header, Qt::LeftButton, {}, from);
        const QPoint to = header->mapFromGlobal(target->mapToGlobal(at));
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(header, from + (to - from) * step / 4);
        QTest::mouseRelease(header, Qt::LeftButton, {}, to);
    }

    // Two rows more: 4 Picanha 7 and 5 Alcatra 3, so names repeat.
    void moreItems()
    {
        items->fx.exec("insert into ITEM values (4, 'Picanha', 7, 45358, null)");
        items->fx.exec("insert into ITEM values (5, 'Alcatra', 3, 45359, null)");
        items->q().close();
        items->q().open();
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

    // A click on a header sorts the listed rows by that column alone, the
    // next click the other way round; Shift adds a column, Ctrl takes it
    // out. The dataset keeps its order and its current row.
    void aHeaderClickSortsTheListedRows()
    {
        auto v = view();
        QVERIFY(test::showActive(*v));
        items->q().setRecNo(2);   // Maminha
        clickHeader(*v, 0);
        QCOMPARE(v->sortOrder(0), SortOrder::Ascending);
        QCOMPARE(shown(*v), (QStringList{"Alcatra", "Maminha", "Picanha"}));
        QCOMPARE(items->q().recNo(), 2);
        QCOMPARE(v->currentIndex().row(), 1);                 // Maminha's row, still current
        QCOMPARE(v->displayText(0, 0), QString("Picanha"));   // the dataset's own order
        clickHeader(*v, 0);
        QCOMPARE(v->sortOrder(0), SortOrder::Descending);
        QCOMPARE(shown(*v), (QStringList{"Picanha", "Maminha", "Alcatra"}));
        QCOMPARE(v->currentIndex().row(), 1);

        clickHeader(*v, 1);   // the weight alone, the empty one first
        QCOMPARE(v->sortOrder(0), SortOrder::None);
        QCOMPARE(v->sortOrder(1), SortOrder::Ascending);
        QCOMPARE(shown(*v), (QStringList{"Alcatra", "Maminha", "Picanha"}));
        clickHeader(*v, 0, Qt::ShiftModifier);
        QCOMPARE(v->sortedColumns(), (std::vector<int>{1, 0}));
        clickHeader(*v, 1, Qt::ControlModifier);
        QCOMPARE(v->sortedColumns(), std::vector<int>{0});
        QCOMPARE(v->sortOrder(1), SortOrder::None);
        v->clearSorting();
        QCOMPARE(shown(*v), (QStringList{"Picanha", "Alcatra", "Maminha"}));
        QCOMPARE(v->currentIndex().row(), 2);
        QCOMPARE(items->q().recNo(), 2);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, v->setSortOrder(3, SortOrder::Ascending));
        QVERIFY(errors->messages.isEmpty());
    }

    // A screen that orders its query itself takes the click: the view runs
    // it and leaves the rows and the arrows to the screen.
    void aScreenThatOrdersItsQueryTakesTheClick()
    {
        auto v = view();
        QVERIFY(test::showActive(*v));
        v->setFocusedColumn(0);
        items->q().setRecNo(1);
        QList<int> clicked;
        v->onHeaderClick = [&](GridTableView& sender, int column) {
            QCOMPARE(&sender, v.get());
            clicked << column;
        };
        clickHeader(*v, 2);
        QCOMPARE(clicked, QList<int>{2});
        QCOMPARE(v->sortOrder(2), SortOrder::None);
        QCOMPARE(shown(*v), (QStringList{"Picanha", "Alcatra", "Maminha"}));
        QCOMPARE(v->focusedColumn(), 0);
        QCOMPARE(items->q().recNo(), 1);
        // The screen shows the order it put in force.
        v->setSortOrder(2, SortOrder::Descending);
        QCOMPARE(shown(*v), (QStringList{"Maminha", "Alcatra", "Picanha"}));
        QCOMPARE(v->currentIndex().row(), 1);
    }

    // A header dropped on the panel groups the rows: closed group rows with
    // the caption, value and count; the dataset stays on its record, which
    // its group row stands for.
    void aHeaderDroppedOnThePanelGroupsTheRows()
    {
        moreItems();
        auto v = view();
        QVERIFY(test::showActive(*v));
        items->q().setRecNo(3);   // 4 Picanha
        ui::GroupPanel& panel = v->groupPanel();
        QVERIFY(panel.isVisible());
        QVERIFY(panel.geometry().bottom() < v->horizontalHeader()->geometry().top());   // above the headers
        dragHeader(*v, 0, &panel, panel.rect().center());
        QCOMPARE(v->groupedColumns(), std::vector<int>{0});
        QCOMPARE(panel.items().size(), 1);
        QCOMPARE(panel.items().first().caption, QString("Produto"));
        QCOMPARE(shown(*v), (QStringList{"Produto: Alcatra (2)", "Produto: Maminha (1)", "Produto: Picanha (2)"}));
        QCOMPARE(v->currentIndex().row(), 2);
        QCOMPARE(items->q().recNo(), 3);
        QVERIFY(!v->findChild<QLabel*>("GridColumnDrag"));   // the dragged caption is gone

        // Dropped anywhere else, a header groups nothing.
        dragHeader(*v, 1, v->viewport(), v->viewport()->rect().center());
        QCOMPARE(v->groupedColumns(), std::vector<int>{0});
        QCOMPARE(v->sortOrder(1), SortOrder::None);

        // Dropped before the first button, it groups outside it.
        dragHeader(*v, 2, &panel, panel.itemRect(0).topLeft() + QPoint(2, 2));
        QCOMPARE(v->groupedColumns(), (std::vector<int>{2, 0}));
        v->ungroupColumn(2);
        QVERIFY(errors->messages.isEmpty());
    }

    // Group rows open and close by keys typed ahead (+, -, Right, Left), by
    // their box and by a double click; moving onto a group row moves the
    // dataset to its first record unless the current one is in it.
    void groupRowsOpenAndCloseByKeysAndMouse()
    {
        moreItems();
        auto v = view();
        QVERIFY(test::showActive(*v));
        items->q().setRecNo(3);   // 4 Picanha
        v->groupByColumn(0);
        v->setFocus();
        const auto type = [&](std::initializer_list<int> keys) {
            for (int key : keys) {
                QCoreApplication::postEvent(v.get(), new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
                QCoreApplication::postEvent(v.get(), new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
            }
            QCoreApplication::processEvents();
        };
        type({Qt::Key_Plus, Qt::Key_Down});   // open Picanha, onto its first record
        QCOMPARE(shown(*v), (QStringList{"Produto: Alcatra (2)", "Produto: Maminha (1)", "Produto: Picanha (2)",
                                         "Picanha", "Picanha"}));
        QCOMPARE(v->currentIndex().row(), 3);
        QCOMPARE(items->q().recNo(), 0);     // 1 Picanha
        type({Qt::Key_Up, Qt::Key_Minus});   // back on the group row: it holds the record
        QCOMPARE(items->q().recNo(), 0);
        QCOMPARE(v->rowCount(), 3);
        type({Qt::Key_Up, Qt::Key_Right});   // Maminha's group: its record becomes current
        QCOMPARE(items->q().recNo(), 2);
        QVERIFY(v->isGroupExpanded(1));
        type({Qt::Key_Left, Qt::Key_Left});   // closed, then nowhere further up
        QVERIFY(!v->isGroupExpanded(1));
        QCOMPARE(v->currentIndex().row(), 1);

        // A double click opens Alcatra's group; its box closes it again while
        // its record is current: the group row takes the record's place.
        const QRect alcatra = v->visualRect(v->model()->index(0, 1));
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, alcatra.center());
        QVERIFY(v->isGroupExpanded(0));
        v->setCurrentIndex(v->model()->index(2, 0));   // 5 Alcatra
        QCOMPARE(items->q().recNo(), 4);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(8, alcatra.center().y()));
        QVERIFY(!v->isGroupExpanded(0));
        QCOMPARE(v->currentIndex().row(), 0);
        QCOMPARE(items->q().recNo(), 4);

        v->expandAllGroups();
        QCOMPARE(v->rowCount(), 8);
        QCOMPARE(v->currentIndex().row(), 2);   // 5 Alcatra's own row
        v->collapseAllGroups();
        QCOMPARE(v->rowCount(), 3);
        QVERIFY(errors->messages.isEmpty());
    }

    // The panel's buttons: a click turns the group's order round, dragged
    // off the panel the column is no longer grouped.
    void thePanelsButtonsTurnAndUngroup()
    {
        moreItems();
        auto v = view();
        QVERIFY(test::showActive(*v));
        v->groupByColumn(0);
        ui::GroupPanel& panel = v->groupPanel();
        QTest::mouseClick(&panel, Qt::LeftButton, {}, panel.itemRect(0).center());
        QCOMPARE(v->sortOrder(0), SortOrder::Descending);
        QCOMPARE(panel.items().first().order, SortOrder::Descending);
        QCOMPARE(shown(*v).first(), QString("Produto: Picanha (2)"));

        const QPoint from = panel.itemRect(0).center();
        QTest::mousePress(&panel, Qt::LeftButton, {}, from);
        QTest::mouseMove(&panel, from + QPoint(0, 30));
        QTest::mouseMove(&panel, from + QPoint(0, 60));
        QTest::mouseRelease(&panel, Qt::LeftButton, {}, from + QPoint(0, 60));
        QVERIFY(v->groupedColumns().empty());
        QVERIFY(panel.items().isEmpty());
        QCOMPARE(v->rowCount(), 5);
        QCOMPARE(v->sortOrder(0), SortOrder::None);
    }

    // Sorted rows are sorted again when a row is stored or comes and goes,
    // never while it is typed; the current record stays current.
    void rowsStoredOrInsertedFindTheirPlace()
    {
        auto v = view();
        QVERIFY(test::showActive(*v));
        v->sortByColumn(1, SortOrder::Ascending);   // weight: Alcatra, Maminha, Picanha
        items->q().setRecNo(1);                     // Alcatra
        QSignalSpy resets(v->model(), &QAbstractItemModel::modelReset);
        items->q().edit();
        items->field("PESO").setAsFloat(5000);
        QCOMPARE(resets.count(), 0);   // typing moves nothing
        QCOMPARE(shown(*v), (QStringList{"Alcatra", "Maminha", "Picanha"}));
        items->q().post();
        QCOMPARE(shown(*v), (QStringList{"Maminha", "Picanha", "Alcatra"}));
        QCOMPARE(v->currentIndex().row(), 2);
        QCOMPARE(items->q().recNo(), 1);

        items->q().append();   // no weight yet: first
        QCOMPARE(v->rowCount(), 4);
        QCOMPARE(v->currentIndex().row(), 0);
        QCOMPARE(v->recordAt(0), 3);
        items->q().cancel();
        QCOMPARE(v->rowCount(), 3);
        QCOMPARE(v->recordAt(v->currentIndex().row()), items->q().recNo());
        QVERIFY(errors->messages.isEmpty());
    }

    // The grid keeps a column's values between orderings; every change of
    // the rows or of a value, the editing buffer's included, has them read
    // again, so an ordering never follows values that are gone.
    void anOrderingAfterAChangeSeesIt_data()
    {
        QTest::addColumn<QString>("change");
        for (const char* change : {"post", "typing", "cancel", "append", "delete", "reopen"})
            QTest::newRow(change) << QString::fromLatin1(change);
    }

    void anOrderingAfterAChangeSeesIt()
    {
        QFETCH(QString, change);
        auto v = view();
        QVERIFY(test::showActive(*v));
        data::Query& q = items->q();
        v->sortByColumn(1, SortOrder::Ascending);   // the weights read: Alcatra, Maminha, Picanha
        v->groupByColumn(1);
        v->clearGrouping();
        v->clearSorting();
        q.setRecNo(1);   // Alcatra, without weight
        if (change == "post" || change == "typing" || change == "cancel") {
            q.edit();
            items->field("PESO").setAsFloat(5000);
            if (change == "post") {
                q.post();
            } else if (change == "cancel") {
                v->sortByColumn(1, SortOrder::Ascending);   // the typed weight read
                v->clearSorting();
                q.cancel();
            }
        } else if (change == "append") {
            q.append();
            items->field("ID").setAsInteger(9);
            items->field("NOME").setAsString("Fraldinha");
            items->field("PESO").setAsFloat(1);
            q.post();
        } else if (change == "delete") {
            q.setRecNo(2);   // Maminha
            q.deleteRecord();
        } else {
            items->fx.exec("update ITEM set PESO = 1 where ID = 1");
            q.close();
            q.open();
        }
        v->sortByColumn(1, SortOrder::Ascending);
        const int weight = q.fieldByName("PESO").index();
        const int name = q.fieldByName("NOME").index();
        QStringList expected;
        for (int record : ui::sortRows(q, {{weight}}))
            expected << q.valueAt(record, name).toText();
        QCOMPARE(shown(*v), expected);
        QCOMPARE(v->recordAt(v->currentIndex().row()), q.recNo());
        QVERIFY(errors->messages.isEmpty());
    }

    // The drawing hook and the footer follow the rows wherever they are
    // sorted or grouped.
    void coloursAndFooterFollowTheRows()
    {
        moreItems();
        auto v = view();
        v->resize(500, 400);
        v->setFooterVisible(true);
        QVERIFY(test::showActive(*v));
        v->sortByColumn(0, SortOrder::Descending);
        int painted = 0;
        v->onCustomDrawCell = [&](QPainter&, const QStyleOptionViewItem& option, int row, int column) {
            // The hook's row is the dataset row of the cell it paints.
            const int shownRow = v->rowAt(option.rect.center().y());
            QCOMPARE(v->displayText(row, column), v->model()->index(shownRow, column).data().toString());
            ++painted;
        };
        v->grab();
        QCOMPARE(painted, 15);
        v->groupByColumn(0);
        v->expandAllGroups();
        painted = 0;
        v->grab();
        QCOMPARE(painted, 15);   // group rows are the view's own

        v->setFooterSummary(1, ui::GridFooter::Summary::Sum);
        v->setFooterSummary(0, ui::GridFooter::Summary::Count);
        QCOMPARE(v->footerText(1), QString("Soma: 1.251,50000"));
        QCOMPARE(v->footerText(0), QString("Contagem: 5"));
        items->q().first();
        items->q().edit();
        items->field("PESO").setAsFloat(1000);
        items->q().post();
        QCOMPARE(v->footerText(1), QString("Soma: 1.017,00000"));
        // A summary with a display format of its own shows its value in that
        // format alone; set again without one, the pack's wording is back.
        v->setFooterSummary(0, ui::GridFooter::Summary::Count, "Total:,0");
        v->setFooterSummary(1, ui::GridFooter::Summary::Sum, "Peso:,0.0");
        QCOMPARE(v->footerText(0), QString("Total:5"));
        QCOMPARE(v->footerText(1), QString("Peso:1.017,0"));
        v->setFooterSummary(0, ui::GridFooter::Summary::Count);
        QCOMPARE(v->footerText(0), QString("Contagem: 5"));
        ui::GridFooter& footer = v->footer();
        QCOMPARE(footer.geometry().top(), v->viewport()->geometry().bottom() + 1);
        QVERIFY(!footer.canSummarize(0, ui::GridFooter::Summary::Sum));
        QVERIFY(errors->messages.isEmpty());
    }

    // The grid's own words: the panel's hint and the menus, from the
    // translation file when there is one.
    void theGridsWordsAreThePacksTexts_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("sortAscending");
        QTest::addColumn<QString>("fullExpand");
        QTest::addColumn<QString>("sum");
        QTest::newRow("built-in") << QString()
                                  << QStringLiteral(
                                         "Arraste o cabeçalho de uma coluna aqui para agrupar por essa coluna")
                                  << "Ordenar crescente"
                                  << "Expandir tudo"
                                  << "Soma";
        QTest::newRow("translation file")
            << "scxGridGroupByBoxCaption=Solte aqui\ncxSGridSortColumnAsc=De A a Z\ncxSGridFullExpand=Abrir grupos\n"
               "cxSGridSumMenuItem=Total\n"
            << "Solte aqui"
            << "De A a Z"
            << "Abrir grupos"
            << "Total";
    }

    void theGridsWordsAreThePacksTexts()
    {
        QFETCH(QString, file);
        QFETCH(QString, hint);
        QFETCH(QString, sortAscending);
        QFETCH(QString, fullExpand);
        QFETCH(QString, sum);
        QTemporaryDir dir;
        ui::PackLocalizer localizer;
        if (!file.isEmpty()) {
            QFile ini(dir.filePath("traducaodevexpress.ini"));
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write(("[Languages]\n0=English\n1=Portugues\n\n[Portugues]\n" + file).toUtf8());
            ini.close();
            localizer.loadFromFile(ini.fileName());
            localizer.setLanguageIndex(1);
            localizer.setActive(true);
        }
        const test::MainLocalizer inUse(&localizer);
        auto v = view();
        QCOMPARE(ui::GroupPanel::hintText(), hint);
        const std::unique_ptr<QMenu> header(v->headerMenu(0));
        QCOMPARE(header->findChild<QAction*>("SortAscending")->text(), sortAscending);
        const std::unique_ptr<QMenu> panel(v->groupPanelMenu(-1));
        QCOMPARE(panel->findChild<QAction*>("FullExpand")->text(), fullExpand);
        const std::unique_ptr<QMenu> footer(v->footerMenu(1));
        QAction* total = footer->findChild<QAction*>("SumMenuItem");
        QCOMPARE(total->text(), sum);
        total->trigger();
        QCOMPARE(v->footerSummary(1), ui::GridFooter::Summary::Sum);
        header->findChild<QAction*>("GroupByThisField")->trigger();
        QCOMPARE(v->groupedColumns(), std::vector<int>{0});
    }

    void theHeaderShowsEachColumnsOrder()
    {
        auto v = view();
        QVERIFY(test::showActive(*v));
        QHeaderView* header = v->horizontalHeader();
        const auto section = [&](const QImage& image, int column) {
            return image.copy(header->sectionViewportPosition(column), 0, header->sectionSize(column),
                              header->height());
        };
        const QImage plain = header->grab().toImage();
        const auto dark = [](QColor c) { return c.lightness() < 80; };
        QVERIFY(
            holds(plain, QRect(QPoint(0, 0), QSize(header->sectionSize(0), header->height())), dark));   // the caption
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

            big.edit();
            big.fieldByName("VALOR").setAsFloat(7);   // read where it lies, buffer included
            QCOMPARE(v.displayText(99999, 1), QString("7"));
            big.post();
            QCOMPARE(v.displayText(99999, 1), QString("7"));
            QCOMPARE(v.displayText(99998, 1), QString("0,5"));
            QCOMPARE(resets.count(), 0);

            // Sorted, the rows are read in place all the same; the current
            // record (the one worth 7) comes first and stays current.
            v.setSortOrder(1, GridTableView::SortOrder::Descending);
            v.setSortOrder(0, GridTableView::SortOrder::Ascending);
            QCOMPARE(v.recordAt(0), 99999);
            QCOMPARE(v.recordAt(1), 0);
            QCOMPARE(v.currentIndex().row(), 0);
            rows.clear();
            v.grab().save("/tmp/grid_footer.png");
            QVERIFY(rows.count(99999) && rows.size() < 50);
        }
    }
};

QTEST_MAIN(TestGridTableView)
#include "tst_gridtableview.moc"
