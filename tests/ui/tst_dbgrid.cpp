// The classic data grid in a real window: its current row and the dataset's
// cursor following each other, the selected column and its wrap-around, the
// title click, and editing in place or not at all.

#include "ItemData.h"
#include "data/Errors.h"
#include "ui/DBGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

using ui::DBGrid;

// Each test starts with three rows, Picanha, Alcatra and Maminha, numbered from 0 in both the grid
// and recNo(). The tests move one side, the grid or the dataset, and check that the other ends on
// the same row. Column 1 is NOME and column 2 is PESO.
class TestDBGrid : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ItemData> items;
    // cleanup() does not look at these messages, so a test that cares about them has to compare
    // them itself.
    std::unique_ptr<test::ErrorLog> errors;

    // Gives back null when the window does not become active, because QVERIFY returns without a
    // value and cannot be used here. Callers check the pointer first. The grid dies with the test
    // function, before cleanup() releases the source it is bound to.
    std::unique_ptr<DBGrid> shownGrid()
    {
        auto grid = std::make_unique<DBGrid>("DBGrid1");
        grid->setDataSource(&items->source);
        grid->resize(600, 300);
        if (!test::showActive(*grid))
            return nullptr;
        grid->setFocus();
        return grid;
    }

    static void clickCell(DBGrid& grid, int row, int column)
    {
        // visualRect() is in viewport coordinates, so the click goes to the viewport and not to
        // the grid itself. The cell has to be on screen.
        const QRect cell = grid.visualRect(grid.model()->index(row, column));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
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

    void theGridFollowsTheCursor()
    {
        auto grid = shownGrid();
        QVERIFY(grid);
        data::Query& q = items->q();
        QCOMPARE(grid->currentIndex().row(), 0);
        grid->setSelectedColumn(2);
        q.setRecNo(2);
        QCOMPARE(grid->currentIndex().row(), 2);
        QCOMPARE(grid->selectedColumn(), 2);   // the column is kept
        q.setRecNo(1);
        // The new row goes in at 1 and pushes Alcatra down, which makes four rows with the cursor
        // on the blank one. Cancelling removes it and row 1 is Alcatra again.
        q.insert();
        QCOMPARE(grid->currentIndex().row(), 1);
        QCOMPARE(grid->model()->rowCount(), 4);
        q.cancel();
        QCOMPARE(grid->currentIndex().row(), 1);
        q.last();
        q.deleteRecord();
        QCOMPARE(grid->currentIndex().row(), 1);
        q.close();
        QVERIFY(!grid->currentIndex().isValid());
        q.open();
        QCOMPARE(grid->currentIndex().row(), 0);
    }

    // Takes three routes to the same result: a click, an arrow key and a call from code. The
    // dataset must follow each of them.
    void movingTheGridMovesTheCursor()
    {
        auto grid = shownGrid();
        QVERIFY(grid);
        data::Query& q = items->q();
        clickCell(*grid, 2, 1);
        QCOMPARE(q.recNo(), 2);
        QCOMPARE(grid->selectedColumn(), 1);
        QTest::keyClick(grid.get(), Qt::Key_Up);
        QCOMPARE(q.recNo(), 1);
        grid->setCurrentIndex(grid->model()->index(0, 0));   // code moving the grid
        QCOMPARE(q.recNo(), 0);
    }

    void theCursorMovesOnceForEachThingTheDataSetDoes_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("recNo");
        QTest::addColumn<int>("moves");   // of the dataset's own
        // Deleting row 1 brings Maminha up into its place, so recNo stays 1. Deleting row 2 leaves
        // no row there, so the cursor steps back to 1. Either way it is one move.
        QTest::newRow("delete") << "delete" << 1 << 1;
        QTest::newRow("delete the last row") << "delete last" << 1 << 1;
        // The insert moves onto the new row, the cancel back off it.
        QTest::newRow("cancel an insert") << "cancel insert" << 1 << 2;
        QTest::newRow("post an insert") << "post insert" << 1 << 1;
    }

    void theCursorMovesOnceForEachThingTheDataSetDoes()
    {
        // Rows that the grid loses or gains while the dataset acts must not
        // send the dataset anywhere of the grid's own choosing.
        QFETCH(QString, action);
        QFETCH(int, recNo);
        QFETCH(int, moves);
        auto grid = shownGrid();
        QVERIFY(grid);
        data::Query& q = items->q();
        q.setRecNo(action == "delete last" ? 2 : 1);
        int scrolls = 0;
        // Set only after the starting record is chosen, so that this first move is not counted.
        q.afterScroll = [&](data::Query&) { ++scrolls; };
        if (action.startsWith("delete")) {
            q.deleteRecord();
        } else {
            q.insert();
            if (action == "post insert") {
                q.fieldByName("NOME").setAsString("Cupim");
                q.post();
            } else {
                q.cancel();
            }
        }
        QCOMPARE(scrolls, moves);   // the dataset's own moves, and no other
        QCOMPARE(q.recNo(), recNo);
        QCOMPARE(grid->currentIndex().row(), recNo);
        QCOMPARE(grid->model()->rowCount(), q.recordCount());
    }

    void leavingAnUnsavedInsertLandsOnTheRowClicked()
    {
        auto grid = shownGrid();
        QVERIFY(grid);
        data::Query& q = items->q();
        q.setRecNo(1);
        q.insert();   // rows: Picanha, (new), Alcatra, Maminha
        // Row 3 is Maminha only while the blank row exists; once that is dropped she is at 2. The
        // test therefore checks the name, and the grid against recNo(), instead of a fixed number.
        clickCell(*grid, 3, 1);
        QCOMPARE(q.state(), data::DataSetState::Browse);
        QCOMPARE(q.fieldByName("NOME").asString(), QString("Maminha"));
        QCOMPARE(grid->currentIndex().row(), q.recNo());
    }

    void aRefusedMoveLeavesTheGridOnTheCursor()
    {
        auto grid = shownGrid();
        QVERIFY(grid);
        data::Query& q = items->q();
        // The refusal comes when the click has already reached the grid, so the grid has to go
        // back to row 0 by itself.
        q.beforeScroll = [](data::Query&) { throw data::DatabaseError("refused"); };
        clickCell(*grid, 2, 1);
        QCoreApplication::processEvents();   // the grid settles once the click is done
        QCOMPARE(q.recNo(), 0);
        QCOMPARE(grid->currentIndex().row(), 0);
        // The selection is separate from the current index, and both must return. With nothing
        // selected, value(0) is an invalid index whose row is -1, so the comparison fails cleanly.
        QCOMPARE(grid->selectionModel()->selectedIndexes().value(0).row(), 0);
        QCOMPARE(errors->messages, QStringList{"refused"});
    }

    void selectNextColumnWrapsAround_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QList<int>>("hidden");
        QTest::addColumn<int>("to");
        // The columns are 0 to 4. From 4 with column 0 hidden, the search wraps to 0, skips it and
        // stops at 1. With only column 2 visible it goes all the way round and ends where it
        // began.
        QTest::newRow("one to the right") << 0 << QList<int>{} << 1;
        QTest::newRow("last to first") << 4 << QList<int>{} << 0;
        QTest::newRow("over hidden columns") << 0 << QList<int>{1, 2} << 3;
        QTest::newRow("over a hidden first column") << 4 << QList<int>{0} << 1;
        QTest::newRow("the only visible column stays") << 2 << QList<int>{0, 1, 3, 4} << 2;
    }

    void selectNextColumnWrapsAround()
    {
        QFETCH(int, from);
        QFETCH(QList<int>, hidden);
        QFETCH(int, to);
        DBGrid grid("DBGrid1");
        grid.setDataSource(&items->source);
        for (int column : hidden)
            grid.setColumnHidden(column, true);
        grid.setSelectedColumn(from);
        grid.selectNextColumn();
        QCOMPARE(grid.selectedColumn(), to);
        QCOMPARE(grid.currentIndex().row(), 0);
    }

    void aColumnOutsideTheGridIsAnError()
    {
        DBGrid grid("DBGrid1");
        grid.setDataSource(&items->source);
        // The last column is 4, so 5 is the first number outside the grid.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, grid.setSelectedColumn(5));
    }

    void aTitleClickCallsBackWithTheField()
    {
        auto grid = shownGrid();
        QVERIFY(grid);
        // Leaves the first row on purpose, so that a title click sending the cursor back to the
        // start would be noticed.
        items->q().setRecNo(1);
        QStringList clicks;
        grid->onTitleClick = [&](DBGrid& sender, int column, const QString& field) {
            clicks << QStringLiteral("%1 %2 %3").arg(sender.objectName()).arg(column).arg(field);
        };
        QHeaderView* header = grid->horizontalHeader();
        // The header has a viewport of its own. The point is 5 pixels inside the left edge of
        // section 2, at half the header's height.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
        QCOMPARE(clicks, QStringList{"DBGrid1 2 PESO"});
        QCOMPARE(items->q().recNo(), 1);   // nothing moved or sorted
        QCOMPARE(grid->model()->index(0, 1).data().toString(), QString("Picanha"));
    }

    void cellsAreEditedInPlaceUnlessReadOnly()
    {
        auto grid = shownGrid();
        QVERIFY(grid);
        QVERIFY(!grid->isReadOnly());
        grid->setCurrentIndex(grid->model()->index(1, 1));
        QTest::keyClick(grid.get(), 'C');   // typing opens the cell, which takes the keys
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(qobject_cast<QLineEdit*>(editor));
        // The C has already gone into the cell, so the editor receives only the rest of "Cupim".
        QTest::keyClicks(editor, "upim");
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();   // the delegate commits once the editor has the key
        QCOMPARE(items->q().recNo(), 1);
        QCOMPARE(items->q().state(), data::DataSetState::Edit);
        QCOMPARE(items->field("NOME").asString(), QString("Cupim"));

        // Drops the unposted "Cupim", so the last comparison can expect "Alcatra" again.
        items->q().cancel();
        grid->setReadOnly(true);
        QVERIFY(grid->isReadOnly());
        // The cell editor had the focus, so the grid needs it back before the two attempts below,
        // by typing and by double click.
        grid->setFocus();
        QTest::keyClicks(grid.get(), "x");
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->currentIndex()).center());
        QCOMPARE(QApplication::focusWidget(), grid.get());   // no cell editor
        QCOMPARE(items->q().state(), data::DataSetState::Browse);
        QCOMPARE(items->field("NOME").asString(), QString("Alcatra"));
    }
};

// Defines a main() of its own, so these tests build as a program separate from the edit's.
QTEST_MAIN(TestDBGrid)
#include "tst_dbgrid.moc"
