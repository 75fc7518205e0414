// Ordering by a column title: how the statement's ORDER BY section is
// rewritten (markers, the editor's WHERE rule, directions, quoting), and the
// reopen on a real query through the browse grid, the editor's sub-grid and
// the table view, including a reopen that fails.

#include "TestScreens.h"
#include "filter_report/TitleOrdering.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>

using test::ItemPlant;
using test::TF_Itens;

namespace {

// Checks the ordering at two levels. The ordenaPorCampo rows hand statement lines to the free
// function and compare the lines it returns, with no database involved. The other tests open a
// TF_Itens screen over an ItemPlant, start the ordering by a title click or a direct call, and
// read the result from the end of MainTable's statement, the order of its rows and the sort state
// the table view shows. W and O are the marker lines looked for at both levels, and Base is the
// select before any ordering.
const QString W = QStringLiteral("/* Clausula WHERE */");
const QString O = QStringLiteral("/* Clausula ORDER BY */");
// The inner select is wrapped as X, so a section appended after it can name the columns that came
// out of it, as X.PESO does in the filter row below.
const QString Base = QStringLiteral("select * from (select CODIGO, NOME, PESO from ITEM) X");

// Counts lines, not occurrences: a line holding the text twice adds one. The search is
// case-sensitive and matches inside a line, so "ORDER BY" finds the marker line as well as the
// clause.
int linesContaining(const QStringList& lines, const QString& text)
{
    int n = 0;
    for (const QString& l : lines)
        n += l.contains(text) ? 1 : 0;
    return n;
}

// Aims at the middle of the section, away from the edges where a header takes a press as a resize.
// The position is relative to the viewport: a section starting at 100 and 80 wide is clicked at x
// = 140.
void clickTitle(QHeaderView* header, int section)
{
    QTest::mouseClick(
        header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, header->height() / 2));
}

// Takes the rows in the order the query holds them, without sorting, so comparing the list checks
// the order too. Numbers come back as text, hence "10", "20", "30" for PESO.
QStringList column(const data::Query& q, int c)
{
    QStringList out;
    for (int r = 0; r < q.recordCount(); ++r)
        out << q.valueAt(r, c).toText();
    return out;
}

}   // namespace

// QTest::addColumn and QFETCH pass the rule through Qt's meta-type system, which has to know the
// enum. The macro specialises a Qt template, so it stands outside any namespace or class.
Q_DECLARE_METATYPE(WhereMarkerRule)

class TestTitleOrdering : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void ordenaPorCampo_data()
    {
        QTest::addColumn<QStringList>("sql");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("direction");
        QTest::addColumn<WhereMarkerRule>("rule");
        QTest::addColumn<QStringList>("expected");
        // The two rules part only when no ORDER BY marker is found. For {Base, W} the browse rule
        // sees the WHERE marker and adds none, while the editor rule adds a second one.
        const auto browse = WhereMarkerRule::WhenStatementHasNone;
        const auto editor = WhereMarkerRule::WhenNoOrderByFound;

        QTest::newRow("first click adds both markers") << QStringList{Base} << "NOME"
                                                       << "" << browse << QStringList{Base, W, O, "ORDER BY \"NOME\""};
        QTest::newRow("a click on another column replaces the section")
            << QStringList{Base, W, O, "ORDER BY \"NOME\""} << "PESO"
            << "" << browse << QStringList{Base, W, O, "ORDER BY \"PESO\""};
        QTest::newRow("the filter's WHERE section stays")
            << QStringList{Base, W, "WHERE X.PESO > 0", O, "ORDER BY \"NOME\""} << "CODIGO"
            << "" << browse << QStringList{Base, W, "WHERE X.PESO > 0", O, "ORDER BY \"CODIGO\""};
        // Everything from the last marker to the end is replaced, the continuation line with "C"
        // included. The earlier section ordering by "A" is left alone.
        QTest::newRow("the last ORDER BY marker counts")
            << QStringList{Base, O, "ORDER BY \"A\"", W, O, "ORDER BY \"B\"", ", \"C\""} << "D"
            << "" << browse << QStringList{Base, O, "ORDER BY \"A\"", W, O, "ORDER BY \"D\""};
        // Marker and select share this line, so cutting at the marker would remove the select
        // itself. The old "ORDER BY 1" stays and a new section goes after it.
        QTest::newRow("ORDER BY marker on the first line counts as none")
            << QStringList{O + " " + Base, "ORDER BY 1"} << "NOME"
            << "" << browse << QStringList{O + " " + Base, "ORDER BY 1", W, O, "ORDER BY \"NOME\""};
        QTest::newRow("WHERE marker present: no second one")
            << QStringList{Base, W} << "NOME"
            << "" << browse << QStringList{Base, W, O, "ORDER BY \"NOME\""};
        QTest::newRow("WHERE marker inside a line: no second one")
            << QStringList{Base + " " + W} << "NOME"
            << "" << browse << QStringList{Base + " " + W, O, "ORDER BY \"NOME\""};
        QTest::newRow("editor: no ORDER BY marker adds WHERE whatever the statement holds")
            << QStringList{Base, W} << "NOME"
            << "" << editor << QStringList{Base, W, W, O, "ORDER BY \"NOME\""};
        QTest::newRow("editor: ORDER BY marker found adds no WHERE")
            << QStringList{Base, O, "ORDER BY \"NOME\""} << "PESO"
            << "" << editor << QStringList{Base, O, "ORDER BY \"PESO\""};
        // Here the select follows the marker, so a cut at the first line would lose the whole
        // statement.
        QTest::newRow("editor: ORDER BY marker on the first line counts as none")
            << QStringList{O, Base} << "PESO"
            << "" << editor << QStringList{O, Base, W, O, "ORDER BY \"PESO\""};
        QTest::newRow("table view: descending")
            << QStringList{Base} << "NOME"
            << "DESC" << browse << QStringList{Base, W, O, "ORDER BY \"NOME\" DESC"};
        QTest::newRow("table view: ascending replaces descending")
            << QStringList{Base, W, O, "ORDER BY \"NOME\" DESC"} << "NOME"
            << "ASC" << browse << QStringList{Base, W, O, "ORDER BY \"NOME\" ASC"};
        QTest::newRow("double quote in the field name is doubled")
            << QStringList{Base} << "NO\"ME"
            << "" << browse << QStringList{Base, W, O, "ORDER BY \"NO\"\"ME\""};
        // Both inner quotes are doubled, which keeps the text one identifier. Left single, the
        // first would end the name after X, and "Y" would become a second ordering term.
        QTest::newRow("a name cannot close its quotes")
            << QStringList{Base} << "X\" desc, \"Y"
            << "" << browse << QStringList{Base, W, O, "ORDER BY \"X\"\" desc, \"\"Y\""};
    }

    void ordenaPorCampo()
    {
        QFETCH(QStringList, sql);
        QFETCH(QString, field);
        QFETCH(QString, direction);
        QFETCH(WhereMarkerRule, rule);
        QFETCH(QStringList, expected);
        // The leading :: is needed because this slot has the same name and would hide the free
        // function.
        const QStringList result = ::ordenaPorCampo(sql, field, direction, rule);
        QCOMPARE(result, expected);
        // Ordering again by the same column changes nothing: one section only.
        QCOMPARE(::ordenaPorCampo(result, field, direction, rule), result);
    }

    // Title clicks on the browse grid reorder the rows on the database; the
    // statement keeps one ORDER BY section and one WHERE marker.
    void titleClicksReorderTheQuery()
    {
        ItemPlant plant(3);
        plant.setRights({});
        TF_Itens s;
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        QHeaderView* header = s.DBGrid1->horizontalHeader();
        // Ties index 1, used for the clicks and for column(), to NOME; if the grid's columns
        // moved, this line would fail before the ordering is blamed.
        QCOMPARE(s.DBGrid1->fieldName(1), QString("NOME"));
        clickTitle(header, 1);
        QCOMPARE(column(s.MainTable, 1), (QStringList{"ALCATRA", "BANHA", "CARNE"}));
        clickTitle(header, 2);
        QCOMPARE(column(s.MainTable, 2), (QStringList{"10", "20", "30"}));
        QCOMPARE(linesContaining(s.MainTable.sql(), "ORDER BY"), 2);   // the marker and the clause
        QCOMPARE(linesContaining(s.MainTable.sql(), O), 1);
        QCOMPARE(linesContaining(s.MainTable.sql(), W), 1);
        // A click on the browse grid gives no direction, so the clause ends at the quoted name;
        // the table view's clauses end in ASC or DESC.
        QCOMPARE(s.MainTable.sql().last(), QString("ORDER BY \"PESO\""));
        QVERIFY(plant.errors.isEmpty());
        // overrideCursor() is null only when each cursor set for the application has been
        // restored, so a wait cursor left over from the reopen would show up here.
        QVERIFY(!QApplication::overrideCursor());
        // The commands were decided again on the reopened query.
        QVERIFY(s.B_Altera->isEnabled());
    }

    // The table view orders by its focused column, the direction opposite to
    // the one its header shows; the header then shows the new order alone.
    void tableViewDirection_data()
    {
        // The sort order travels as an int and is cast back with SO(shown), which spares the enum
        // a meta-type declaration.
        QTest::addColumn<int>("shown");   // GridTableView::SortOrder of the focused column
        QTest::addColumn<QString>("clause");
        QTest::addColumn<int>("after");
        QTest::addColumn<QStringList>("names");
        using SO = ui::GridTableView::SortOrder;
        const QStringList up{"ALCATRA", "BANHA", "CARNE"};
        const QStringList down{"CARNE", "BANHA", "ALCATRA"};
        QTest::newRow("unsorted -> ascending") << int(SO::None) << "ORDER BY \"NOME\" ASC" << int(SO::Ascending) << up;
        QTest::newRow("ascending -> descending")
            << int(SO::Ascending) << "ORDER BY \"NOME\" DESC" << int(SO::Descending) << down;
        QTest::newRow("descending -> ascending")
            << int(SO::Descending) << "ORDER BY \"NOME\" ASC" << int(SO::Ascending) << up;
    }

    void tableViewDirection()
    {
        QFETCH(int, shown);
        QFETCH(QString, clause);
        QFETCH(int, after);
        QFETCH(QStringList, names);
        using SO = ui::GridTableView::SortOrder;

        ItemPlant plant(3);
        plant.setRights({});
        TF_Itens s;
        auto* view = new ui::GridTableView(QStringLiteral("cxGridTV"), s.clientArea());
        view->setDataSource(&s.DS_MainTable);
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        // PESO starts out marked so that the check on column 2 below has something to catch: its
        // mark must go when NOME takes over.
        view->setSortOrder(2, SO::Ascending);   // ordered by PESO so far
        view->setSortOrder(1, SO(shown));
        // CliqueTituloCxGrid receives only the view and takes the column from its focus, so the
        // focus has to be set before the call.
        view->setFocusedColumn(1);
        s.CliqueTituloCxGrid(*view);
        QCOMPARE(s.MainTable.sql().last(), clause);
        QCOMPARE(column(s.MainTable, 1), names);
        QCOMPARE(int(view->sortOrder(1)), after);
        QCOMPARE(int(view->sortOrder(2)), int(SO::None));
        QCOMPARE(linesContaining(s.MainTable.sql(), O), 1);
        QVERIFY(!QApplication::overrideCursor());
    }

    // A screen that wires the ordering to its table view's header: the click
    // orders the query and reopens it, the header shows the order, and the
    // view sorts nothing on its own (its rows are the query's).
    void aTableViewWiredToTheOrdering()
    {
        using SO = ui::GridTableView::SortOrder;
        ItemPlant plant(3);
        plant.setRights({});
        TF_Itens s;
        auto* view = new ui::GridTableView(QStringLiteral("cxGridTV"), s.clientArea());
        view->setDataSource(&s.DS_MainTable);
        // The header passes the index of the clicked column, while the ordering works from the
        // focused one. The handler therefore moves the focus first; otherwise the previously
        // focused column would be ordered.
        view->onHeaderClick = [&s](ui::GridTableView& v, int c) {
            v.setFocusedColumn(c);
            s.CliqueTituloCxGrid(v);
        };
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        clickTitle(view->horizontalHeader(), 1);
        QCOMPARE(s.MainTable.sql().last(), QString("ORDER BY \"NOME\" ASC"));
        QCOMPARE(view->sortOrder(1), SO::Ascending);
        // The same click now gives the opposite direction, because the first one left the header
        // showing ascending.
        clickTitle(view->horizontalHeader(), 1);
        QCOMPARE(s.MainTable.sql().last(), QString("ORDER BY \"NOME\" DESC"));
        QCOMPARE(view->sortOrder(1), SO::Descending);
        const QStringList names = column(s.MainTable, 1);
        QCOMPARE(names, (QStringList{"CARNE", "BANHA", "ALCATRA"}));
        // Compares the view cell by cell with the query's rows. A view that sorted its own rows as
        // well could show an order the query does not have.
        for (int row = 0; row < view->rowCount(); ++row)
            QCOMPARE(view->model()->index(row, 1).data().toString(), names[row]);
        QCOMPARE(linesContaining(s.MainTable.sql(), O), 1);
        QVERIFY(plant.errors.isEmpty());
    }

    // A reopen that fails leaves no hourglass behind, keeps the new ORDER BY
    // section and lets the error go to the caller.
    void failedReopen_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("browse grid, called") << "browse";
        QTest::newRow("browse grid, title clicked") << "click";
        QTest::newRow("editor's sub-grid") << "editor";
        QTest::newRow("table view") << "view";
    }

    void failedReopen()
    {
        QFETCH(QString, where);
        ItemPlant plant(3);
        plant.setRights({});
        TF_Itens s;
        auto* view = new ui::GridTableView(QStringLiteral("cxGridTV"), s.clientArea());
        view->setDataSource(&s.DS_MainTable);
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        QVERIFY(s.MainTable.isActive());
        // With the table gone, the statement can still be rewritten but no longer opened, so the
        // failure falls in the reopen, after the new section is in place.
        plant.host->exec("drop table ITEM");

        bool thrown = false;
        try {
            if (where == "browse") {
                s.CliqueTitulo(*s.DBGrid1, 1);
            } else if (where == "click") {
                // Clicked by the user: the error is reported, not thrown.
                clickTitle(s.DBGrid1->horizontalHeader(), 1);
                QCOMPARE(plant.errors.size(), 1);
            } else if (where == "editor") {
                // The checks after the try read s.MainTable whichever way was taken, so the
                // sub-grid is expected to order that same query.
                s.editor().CliqueTitulo(*s.editor().grdItens, 1);
            } else {
                view->setFocusedColumn(1);
                s.CliqueTituloCxGrid(*view);
            }
        } catch (const data::DatabaseError&) {
            // Only a DatabaseError counts as the expected failure; another exception type would
            // leave the slot and fail the test.
            thrown = true;
        }
        QCOMPARE(thrown, where != "click");
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(!s.MainTable.isActive());
        // Only the start is compared, since the table view's clause goes on with a direction and
        // the grids' clause does not.
        QVERIFY(s.MainTable.sql().last().startsWith("ORDER BY \"NOME\""));
        QCOMPARE(linesContaining(s.MainTable.sql(), O), 1);
    }
};

QTEST_MAIN(TestTitleOrdering)
#include "tst_title_ordering.moc"
