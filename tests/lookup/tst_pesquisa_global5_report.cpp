// The multi-select lookup dialog over the demo plant: the statement it
// builds, the active / inactive filter, the first search on show, the marks
// and what Open returns for them, the cell colours, the ways of closing and
// the parameters reset after every use.

#include "LookupTestSupport.h"
#include "lookup/C_PesquisaGlobal5Report.h"
#include "ui/GridTableView.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

namespace {

using Act = test::Act<TF_PesquisaGlobal5Report>;
using Result = std::optional<QStringList>;

// Every warehouse, active or not (5 is the only inactive one).
const QString kWarehouses = QStringLiteral("SELECT A.nome \"Almoxarifado\", A.codigo_almoxarifado \"Código\", A.ativo\n"
                                           "FROM Orvek_Mat.Almoxarifado A");

// Four rows, two marked by the statement itself.
const QString kMarked = QStringLiteral("select 0 SEL, 'Picanha' \"Nome\", 10 \"Código\" from dual union all "
                                       "select 1, 'Alcatra', 20 from dual union all "
                                       "select 0, 'Maminha', 30 from dual union all "
                                       "select 1, 'Fraldinha', 40 from dual");

// The point is in viewport coordinates, so clicks that use it must be sent to grid->viewport() and
// not to the grid itself.
QPoint cellCentre(ui::GridTableView* grid, int row, int column)
{
    return grid->visualRect(grid->model()->index(row, column)).center();
}

}   // namespace

// Drives one shared dialog through real clicks and keys, one use per call of run, and compares
// what Open returns. Qt calls init and cleanup around every test function and every data row, so
// each use has to start from default parameters and leave them that way. The dialog's widgets
// outlive a use, and some tests depend on exactly that.
class TestPesquisaGlobal5Report : public QObject {
    Q_OBJECT

    std::unique_ptr<test::LookupSession> session;
    // Not owned here: it points at the module-wide instance, which lives no longer than the
    // session.
    TF_PesquisaGlobal5Report* dialog = nullptr;
    test::MessageRecorder* messages = nullptr;
    // False after run means that the dialog closed, or never opened, before act could be called.
    // Tests of those paths check it, because their act is an empty function.
    bool acted = false;

    // Opens the dialog with the parameters set by setUp and runs act once it
    // is showing. A dialog that closes by itself (one row found on show) is
    // never acted on.
    Result run(const std::function<void(TParametrosPesquisa&)>& setUp, const Act& act)
    {
        // The parameters must be in place before Open, as the first search already runs on show.
        // They are back at their defaults after every use, so setUp states just what differs.
        setUp(dialog->parametrosPesquisa);
        return test::openAndAct(
            *dialog, [this] { return dialog->Open(); }, act, acted);
    }

    static void warehouses(TParametrosPesquisa& p)
    {
        p.Sql = kWarehouses;
        // Result columns count from 1, so 2 is "Código" and the tests expect warehouse codes such
        // as "3" or "5", not names.
        p.ResultField = 2;
    }

    static void marked(TParametrosPesquisa& p)
    {
        p.Sql = kMarked;
        // The count leaves out SEL: in SEL, "Nome", "Código" the value 2 means "Código", which is
        // why the expected results are 10 to 40 and not the names.
        p.ResultField = 2;
        p.utilizaMultiplasSelecao = true;
    }

    // A failing check in here returns from this helper alone. The test is marked as failed, but
    // the caller carries on with its next statement.
    static void expectDefaults(const TParametrosPesquisa& p)
    {
        QVERIFY(p.Sql.isEmpty());
        QCOMPARE(p.ResultField.toInt(), 1);
        QCOMPARE(p.DefaultField.toInt(), 2);
        QCOMPARE(p.DefaultOperator.toInt(), 3);
        QVERIFY(p.nomeCampoAtivo.isEmpty());
        QCOMPARE(p.Style, pgWordSearch);
        QVERIFY(!p.utilizaMultiplasSelecao);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The session comes first: the global dialog pointer and the message recorder read below
        // depend on it.
        session = std::make_unique<test::LookupSession>();
        messages = session->messages;
        dialog = F_PesquisaGlobal5Report;   // the module-wide instance, created at start-up
        QVERIFY(dialog);
        expectDefaults(dialog->parametrosPesquisa);
    }

    void cleanupTestCase()
    {
        // Ending the session also has to clear the global pointer. The members dialog and messages
        // must not be used after this line.
        session.reset();
        QVERIFY(!F_PesquisaGlobal5Report);
    }

    void init()
    {
        // Clears what an earlier test or data row may have left in the shared dialog, since
        // leftover text or another case option would change the next first search. The active and
        // inactive boxes are not touched here, although activeFilter counts its clicks from
        // "active only", so opening the dialog has to restore them.
        session->errors.clear();
        messages->shown.clear();
        dialog->RadioMaiuscula->setChecked(true);
        dialog->Word_Search->clear();
    }

    void cleanup()
    {
        // Any error still recorded fails the test, so a test that provokes one on purpose must
        // check it and clear the list itself.
        session->expectNoErrors();
        expectDefaults(dialog->parametrosPesquisa);
    }

    // The warehouse pick of the stock-entry screen, as it opens it.
    void warehouseInSingleMode()
    {
        // Stays at -1 if the act is not reached, so the comparison with 7 after the run fails
        // instead of passing unnoticed.
        int rows = -1;
        const Result r = run(warehouses, [&](TF_PesquisaGlobal5Report& d) {
            rows = d.Query.recordCount();
            QVERIFY(!d.pnlAtivo->isHidden());
            QVERIFY(d.pnlMultiplasSelecao->isHidden());
            QVERIFY(d.chkAtivos->isChecked());
            QVERIFY(!d.chkInativos->isChecked());
            QCOMPARE(d.ComboBox1->count(), 2);   // no active flag offered
            QCOMPARE(d.ComboBox1->currentText(), QStringLiteral("Código"));
            QCOMPARE(d.ComboBox2->currentText(), QStringLiteral("Contendo"));
            auto* grid = d.cxGrid1DBTableView1;
            QVERIFY(!grid->isColumnVisible(0));
            QVERIFY(grid->isColumnVisible(1));
            QVERIFY(grid->isColumnVisible(2));
            // Grid positions are fixed: 0 holds the marks, 1 to 9 the data columns and 10 the
            // active flag. The three columns of this statement therefore land in 1, 2 and 10, and
            // 3 to 9 stay hidden along with the flag.
            for (int c = 3; c <= 10; ++c)
                QVERIFY(!grid->isColumnVisible(c));
            QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Almoxarifado"));
            QCOMPARE(grid->fieldName(10), QStringLiteral("ATIVO"));
            // The statement of the first search, line by line.
            const QStringList expected{QStringLiteral("SELECT T.*  FROM ("),
                                       kWarehouses,
                                       QStringLiteral(") T "),
                                       QStringLiteral("/* Clausula WHERE */"),
                                       QStringLiteral("WHERE Upper(\"Código\") LIKE :PESQUISA "),
                                       QStringLiteral("/* Clausula ORDER BY */"),
                                       QStringLiteral(" AND ATIVO = 1 ")};
            // The caller's statement is a single list entry in spite of its line break, so the
            // WHERE line has index 4, which rememberedForTheNextUse relies on. The active
            // condition comes after the ORDER BY marker, but the marker is an SQL comment, so the
            // AND still continues the WHERE clause.
            QCOMPARE(d.Query.sql(), expected);
            // An empty search box under "Contendo" binds two wildcards with nothing between them,
            // which matches every code and leaves the active flag as the effective filter.
            QCOMPARE(d.Query.paramByName(QStringLiteral("PESQUISA")).value(), data::Value(QStringLiteral("%%")));
            // Moves the search from the code to the name column. The name then matches one active
            // warehouse, so Return closes the dialog with code 3 and B_OK is not needed.
            d.ComboBox1->setCurrentIndex(0);
            d.Word_Search->setText(QStringLiteral("desossa"));
            QTest::keyClick(d.Word_Search, Qt::Key_Return);
        });
        QCOMPARE(rows, 7);   // the active ones
        QCOMPARE(r, Result(QStringList{QStringLiteral("3")}));
    }

    // Clicks on the two boxes, in order; rows left, or the row that closed
    // the dialog.
    void activeFilter_data()
    {
        // Each click toggles a box, starting from active ticked and inactive unticked. A rows
        // value of -1 stands for a dialog that closed by itself, and closedWith is compared in
        // that case alone.
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("closedWith");
        QTest::addColumn<bool>("message");
        QTest::newRow("both: all rows") << QStringList{"inativos"} << 8 << "" << false;
        // The first click shows all 8 rows, the second unticks active and leaves warehouse 5, and
        // a single row found closes the dialog.
        QTest::newRow("inactive only: the one row closes") << QStringList{"inativos", "ativos"} << -1 << "5" << false;
        // With neither box ticked the message appears and the 7 rows of the previous search
        // remain.
        QTest::newRow("none: message, rows kept") << QStringList{"ativos"} << 7 << "" << true;
        // Ticking active again gives the 7 rows once more. The message is still expected, since
        // the recorder keeps it from the first click.
        QTest::newRow("none, then active again") << QStringList{"ativos", "ativos"} << 7 << "" << true;
    }

    void activeFilter()
    {
        QFETCH(QStringList, clicks);
        QFETCH(int, rows);
        QFETCH(QString, closedWith);
        QFETCH(bool, message);
        int left = -1;
        const Result r = run(warehouses, [&](TF_PesquisaGlobal5Report& d) {
            for (const QString& c : clicks)
                QTest::mouseClick(c == QLatin1String("ativos") ? d.chkAtivos : d.chkInativos, Qt::LeftButton);
            // A click may already have closed the dialog, and then left keeps its -1.
            if (d.isVisible())
                left = d.Query.recordCount();
        });
        QCOMPARE(left, rows);
        if (rows < 0)
            QCOMPARE(r, Result(QStringList{closedWith}));
        else
            QVERIFY(!r);
        QCOMPARE(messages->texts().contains(QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !")),
                 message);
    }

    void firstSearchOnShowClosesWithOneRow()
    {
        // The outer spaces matter: the search must find the warehouse in spite of them, while the
        // box must keep the text exactly as typed.
        dialog->Word_Search->setText(QStringLiteral("  desossa "));
        const Result r = run(
            [](TParametrosPesquisa& p) {
            warehouses(p);
            // Searches the name column from the start. With the default of 2 the text would be
            // compared with the codes and find nothing.
            p.DefaultField = 1;
            },
            [](TF_PesquisaGlobal5Report&) {});
        QVERIFY(!acted);
        QCOMPARE(r, Result(QStringList{QStringLiteral("3")}));
        // The search text is kept for the next use.
        QCOMPARE(dialog->Word_Search->text(), QStringLiteral("  desossa "));
    }

    // ATIVO inside another word turns the filter on; without such a column
    // every search fails at the database and the dialog stays open.
    void ativoInsideAnotherWord()
    {
        bool panel = false;
        const Result r = run(
            [](TParametrosPesquisa& p) {
            // The literal 'Inativos' contains "ativo", which is enough to show the panel and add
            // the condition on ATIVO, a column this statement does not have.
            p.Sql = QStringLiteral("select 'Inativos' \"Nome\", 1 \"Código\" from dual union all "
                                   "select 'Outros', 2 from dual");
            },
            [&](TF_PesquisaGlobal5Report& d) { panel = !d.pnlAtivo->isHidden(); });
        QVERIFY(acted);
        QVERIFY(panel);
        QVERIFY(!r);
        // The search on show accounts for the one error. The list is emptied afterwards because
        // cleanup would otherwise fail the test.
        QCOMPARE(session->errors.size(), 1);
        session->errors.clear();
    }

    // A name given by the caller is used as it is, no guessing.
    void namedActiveColumn()
    {
        int rows = -1;
        run(
            [](TParametrosPesquisa& p) {
            // SITUACAO does not contain "ativo", so the filter can come from the given name alone.
            // Of the values 1, 0 and 1 two rows pass, which also keeps the dialog open for the
            // act; a single row would have closed it.
            p.Sql = QStringLiteral("select 'A' \"Nome\", 1 \"Código\", 1 SITUACAO from dual union all "
                                   "select 'B', 2, 0 from dual union all select 'C', 3, 1 from dual");
            p.nomeCampoAtivo = QStringLiteral("SITUACAO");
            },
            [&](TF_PesquisaGlobal5Report& d) { rows = d.Query.recordCount(); });
        QCOMPARE(rows, 2);
    }

    // Steps on the multi-select grid, then B_OK unless the step confirms.
    void marks_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected");
        // The number in a check or dbl step is a zero-based grid row, so "check1" is Alcatra, code
        // 20. Results are listed in row order, whatever the order of marking.
        QTest::newRow("statement's own marks") << QStringList{} << QStringList{"20", "40"};
        QTest::newRow("select all") << QStringList{"all"} << QStringList{"10", "20", "30", "40"};
        // Confirming with no marks returns a list that is present but empty, unlike a cancelled
        // dialog, which returns no list at all.
        QTest::newRow("unmark all: empty list") << QStringList{"none"} << QStringList{};
        QTest::newRow("invert") << QStringList{"invert"} << QStringList{"10", "30"};
        QTest::newRow("invert twice") << QStringList{"invert", "invert"} << QStringList{"20", "40"};
        // Row 0 gains its mark and row 1 loses the one set by the statement, so 10 joins 40 and 20
        // drops out.
        QTest::newRow("check box click toggles") << QStringList{"check0", "check1"} << QStringList{"10", "40"};
        QTest::newRow("double click marks and confirms") << QStringList{"dbl2"} << QStringList{"20", "30", "40"};
        // The new search runs the statement again and its SEL values replace the marks made by
        // hand.
        QTest::newRow("marks lost at a new search") << QStringList{"all", "search"} << QStringList{"20", "40"};
    }

    void marks()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        const Result r = run(marked, [&](TF_PesquisaGlobal5Report& d) {
            QVERIFY(!d.pnlMultiplasSelecao->isHidden());
            QVERIFY(d.pnlAtivo->isHidden());
            QCOMPARE(d.ComboBox1->count(), 2);   // SEL is not offered
            QCOMPARE(d.ComboBox1->currentText(), QStringLiteral("Código"));
            auto* grid = d.cxGrid1DBTableView1;
            QVERIFY(grid->isColumnVisible(0));
            QCOMPARE(grid->fieldName(0), QStringLiteral("SEL"));
            QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString().trimmed(), QString());
            // Record numbers count from 1. Starting on a known row lets the check after the steps
            // show whether marking moved the current record.
            d.Query.setRecNo(1);
            for (const QString& s : steps) {
                if (s == QLatin1String("all"))
                    QTest::mouseClick(d.b_SelecionarTodos, Qt::LeftButton);
                else if (s == QLatin1String("none"))
                    QTest::mouseClick(d.b_DesmarcarTodos, Qt::LeftButton);
                else if (s == QLatin1String("invert"))
                    QTest::mouseClick(d.b_InverterSelecao, Qt::LeftButton);
                else if (s == QLatin1String("search"))
                    QTest::keyClick(d.Word_Search, Qt::Key_F3);
                else if (s.startsWith(QLatin1String("check"))) {
                    // What a click in the check-box cell does.
                    const QModelIndex cell = grid->model()->index(s.mid(5).toInt(), 0);
                    // The new state is the opposite of the current one, so the step toggles
                    // whatever mark the statement or an earlier step left.
                    const bool on = grid->model()->data(cell, Qt::CheckStateRole).toInt() == Qt::Checked;
                    QVERIFY(grid->model()->setData(cell, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole));
                } else if (s.startsWith(QLatin1String("dbl"))) {
                    // Aims at the first data column and not at the check box in column 0, so the
                    // mark must come from the double click and not from a click on the box.
                    const QPoint at = cellCentre(grid, s.mid(3).toInt(), 1);
                    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
                    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
                    // The double click has already confirmed the dialog, so B_OK below must not be
                    // pressed as well.
                    return;
                }
            }
            // No data row uses "check1" without "check0", so this test exempts all the check
            // steps.
            if (!steps.contains(QStringLiteral("search")) && !steps.contains(QStringLiteral("check0")))
                QCOMPARE(d.Query.recNo(), 1);   // marking keeps the current row
            QTest::mouseClick(d.B_OK, Qt::LeftButton);
        });
        QCOMPARE(r, Result(expected));
    }

    void multiSelectOneRowReturnedUnmarked()
    {
        const Result r = run(
            [](TParametrosPesquisa& p) {
            marked(p);
            // Replaces the statement set by marked but keeps its result column and multi-select
            // mode. SEL is 0, so the returned 10 shows that a row found alone is picked without
            // needing a mark.
            p.Sql = QStringLiteral("select 0 SEL, 'Picanha' \"Nome\", 10 \"Código\" from dual");
            },
            [](TF_PesquisaGlobal5Report&) {});
        QVERIFY(!acted);   // the first search found the one row and closed
        QCOMPARE(r, Result(QStringList{QStringLiteral("10")}));
    }

    // How the dialog ends: the result and that the parameters are reset.
    void closing_data()
    {
        QTest::addColumn<bool>("multi");
        QTest::addColumn<QString>("how");
        // True means Open returns no value. The empty-grid rows have false here, as confirming
        // nothing still returns a list, though an empty one.
        QTest::addColumn<bool>("nothing");
        QTest::newRow("cancel") << false << "cancel" << true;
        QTest::newRow("esc") << true << "esc" << true;
        QTest::newRow("close window") << true << "close" << true;
        QTest::newRow("menu Cancela1") << false << "cancela1" << true;
        QTest::newRow("empty grid, single") << false << "empty" << false;
        QTest::newRow("empty grid, multi") << true << "empty" << false;
        QTest::newRow("Enter in the grid confirms") << false << "enter" << false;
    }

    void closing()
    {
        QFETCH(bool, multi);
        QFETCH(QString, how);
        QFETCH(bool, nothing);
        const Result r = run(
            [multi](TParametrosPesquisa& p) {
            if (multi)
                marked(p);
            else
                warehouses(p);
            },
            [&](TF_PesquisaGlobal5Report& d) {
            // The one case of its own: confirming an empty grid.
            if (!test::endBy(d, how, d.cxGrid1DBTableView1, d.cxGrid1DBTableView1)) {
                // The search goes to the code column, where no row matches. Unlike a single row,
                // zero rows leave the dialog open, so B_OK can be pressed on the empty grid.
                d.Word_Search->setText(QStringLiteral("nada assim"));
                QTest::keyClick(d.Word_Search, Qt::Key_Return);
                QVERIFY(d.isVisible());
                QCOMPARE(d.Query.recordCount(), 0);
                QTest::mouseClick(d.B_OK, Qt::LeftButton);
            }
        });
        // Has to come before the checks below: a mismatch ends the test here, so *r is not read
        // when Open returned nothing.
        QCOMPARE(!r.has_value(), nothing);
        if (how == QLatin1String("empty"))
            QCOMPARE(*r, QStringList());
        else if (how == QLatin1String("enter"))
            QCOMPARE(*r, QStringList{QStringLiteral("1")});   // the first row current
    }

    void keys_data() { test::addKeyRows(); }

    void keys()
    {
        QFETCH(QString, outcome);
        test::After seen;
        const Result r =
            run(warehouses, [&](TF_PesquisaGlobal5Report& d) { seen = test::pressKeyOfRow(d, d.cxGrid1DBTableView1); });
        test::expectOutcome(outcome, seen, r.has_value());
    }

    // A row found and picked without leaving the search box, in single
    // mode; the search run on show counts as a search of the text shown.
    void searchBoxKeys_data()
    {
        test::addSearchBoxRows();
        // The last value is the code expected back, empty when the dialog should stay open.
        QTest::newRow("one row found: picked at once") << "text=linhax enter" << false << -1 << "" << -1 << "6";
        QTest::newRow("the search on show counts: Enter picks its first row")
            << "enter" << false << -1 << "" << -1 << "1";
        QTest::newRow("the case changed since the search: Enter searches again")
            << "click=RadioIdentico enter" << true << 7 << "grid" << 0 << "";
    }

    void searchBoxKeys()
    {
        QFETCH(QString, steps);
        test::AfterKeys seen;
        const Result r = run(
            [](TParametrosPesquisa& p) {
            p.Sql = test::kAwkwardRows;
            p.ResultField = 2;
            p.DefaultField = 1;
            },
            [&](TF_PesquisaGlobal5Report& d) {
            test::typeSteps(d, steps);
            seen = test::afterKeys(d, d.cxGrid1DBTableView1);
        });
        QVERIFY(acted);
        // No result and an empty list both become an empty string, and the order of the conditions
        // keeps first() away from an empty list.
        test::expectAfterKeys(seen, r && !r->isEmpty() ? r->first() : QString());
    }

    // Where a right click pops up which menu, and what its items then do.
    void contextMenus_data() { test::addWordSearchMenuRows(); }

    void contextMenus()
    {
        QFETCH(QString, outcome);
        test::After seen;
        const Result r = run(warehouses, [&](TF_PesquisaGlobal5Report& d) {
            test::chooseFromContextMenuOfRow(d, d.cxGrid1DBTableView1, seen);
        });
        test::expectOutcome(outcome, seen, r.has_value());
    }

    // The next use also searches with what was kept, on show.
    void rememberedForTheNextUse_data() { test::addKeptRows(); }

    void rememberedForTheNextUse()
    {
        QFETCH(QString, what);
        QFETCH(QString, value);
        // The first use makes the change and its result is ignored. The second use must show the
        // kept value and have it in the statement of its search on show.
        run(warehouses, [&](TF_PesquisaGlobal5Report& d) { test::changeForNextUse(d, d.Word_Search, what, value); });
        run(warehouses, [&](TF_PesquisaGlobal5Report& d) {
            test::expectKept(d, d.Word_Search, what, value);
            // Index 4 is the WHERE line. value() gives an empty string for a list that is too
            // short, so the comparison fails cleanly instead of reading past the end.
            const QString condition = d.Query.sql().value(4);
            const data::Value bound = d.Query.paramByName(QStringLiteral("PESQUISA")).value();
            // init selected RadioMaiuscula, so both sides are compared in upper case: the column
            // through Upper and the text before it is bound.
            if (what == QLatin1String("search text")) {
                QCOMPARE(condition, QStringLiteral("WHERE Upper(\"Código\") LIKE :PESQUISA "));
                QCOMPARE(bound, data::Value(QStringLiteral("%PICANHA%")));
            } else if (value == QLatin1String("RadioMinuscula")) {
                QCOMPARE(condition, QStringLiteral("WHERE Lower(\"Código\") LIKE :PESQUISA "));
                QCOMPARE(bound, data::Value(QStringLiteral("%%")));
            } else if (value == QLatin1String("RadioIdentico")) {
                QCOMPARE(condition, QStringLiteral("WHERE \"Código\" LIKE :PESQUISA "));
            }
        });
    }

    // Preparing fails: nothing is shown or returned, the error is not reported.
    void failingPreparation_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("multi");
        QTest::newRow("faulty statement") << "select nada from tabela_que_nao_existe" << false;
        QTest::newRow("no statement") << "" << false;
        // Eleven columns, a to k, are too many here, whereas columnsFollowEachUse passes with nine
        // plus the active flag.
        QTest::newRow("ten data columns, single")
            << "select 1 a, 2 b, 3 c, 4 d, 5 e, 6 f, 7 g, 8 h, 9 i, 10 j, 11 k from dual" << false;
        QTest::newRow("eleven after SEL, multi")
            << "select 0 SEL, 1 a, 2 b, 3 c, 4 d, 5 e, 6 f, 7 g, 8 h, 9 i, 10 j, 11 k from dual" << true;
    }

    void failingPreparation()
    {
        QFETCH(QString, sql);
        QFETCH(bool, multi);
        const Result r = run(
            [&](TParametrosPesquisa& p) {
            p.Sql = sql;
            p.utilizaMultiplasSelecao = multi;
            },
            [](TF_PesquisaGlobal5Report&) {});
        // Since act is empty, acted is what shows that the dialog never got as far as being used.
        // cleanup adds that no error was recorded and that the parameters were reset on this path
        // too.
        QVERIFY(!acted);
        QVERIFY(!r);
    }

    // A later use with more columns shows all of them; columns are sized to
    // their content past three.
    void columnsFollowEachUse()
    {
        // Leaves grid column 3 and those after it hidden, so the second run proves that visibility
        // is worked out afresh for each statement.
        run(marked, [](TF_PesquisaGlobal5Report& d) {
            QVERIFY(d.cxGrid1DBTableView1->isColumnVisible(2));
            QVERIFY(!d.cxGrid1DBTableView1->isColumnVisible(3));
        });
        QStringList shown;
        run(
            [](TParametrosPesquisa& p) {
            // Nine data columns fill grid positions 1 to 9 and ativo goes to the hidden position
            // 10. Both rows have ativo 1, so two rows pass the filter and the dialog stays open.
            p.Sql = QStringLiteral("select 'x' a, 'y' b, 'z' c, 'w' d, 'v' e, 't' f, 'u' g, 's' h, 'r' i, 1 ativo "
                                   "from dual union all select 'x2', 'y', 'z', 'w', 'v', 't', 'u', 's', 'r', 1 "
                                   "from dual");
            },
            [&](TF_PesquisaGlobal5Report& d) {
            auto* grid = d.cxGrid1DBTableView1;
            for (int c = 1; c <= 9; ++c)
                if (grid->isColumnVisible(c))
                    shown << grid->fieldName(c);
            QVERIFY(!grid->isColumnVisible(10));
            QCOMPARE(grid->horizontalHeader()->sectionResizeMode(1), QHeaderView::Interactive);
        });
        QCOMPARE(shown, (QStringList{"A", "B", "C", "D", "E", "F", "G", "H", "I"}));
    }

    // Text colour and background painted for a cell.
    void cellColours_data()
    {
        QTest::addColumn<bool>("filter");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<bool>("highlight");
        // Uses the inactive warehouse on purpose: selected, it must be white on the highlight and
        // not red, so selection wins over the inactive colour.
        QTest::newRow("selected row") << true << "5" << true << QColor(Qt::white) << true;
        QTest::newRow("active row") << true << "1" << false << QColor(Qt::black) << false;
        QTest::newRow("inactive row in red") << true << "5" << false << QColor(Qt::red) << false;
        QTest::newRow("no filter: black") << false << "20" << false << QColor(Qt::black) << false;
    }

    void cellColours()
    {
        QFETCH(bool, filter);
        QFETCH(QString, code);
        QFETCH(bool, selected);
        QFETCH(QColor, text);
        QFETCH(bool, highlight);
        run(filter ? warehouses : marked, [&](TF_PesquisaGlobal5Report& d) {
            // Inactive rows are filtered out at first, so warehouse 5 can be found only after this
            // box is ticked.
            if (filter)
                QTest::mouseClick(d.chkInativos, Qt::LeftButton);
            // Looked up by name because the position differs: "Código" is the second column of the
            // warehouse statement but the third of the marked one, after SEL.
            const int codeColumn = d.Query.fieldByName(QStringLiteral("Código")).index();
            int row = -1;
            for (int i = 0; i < d.Query.recordCount(); ++i)
                if (d.Query.valueAt(i, codeColumn).toText() == code)
                    row = i;
            QVERIFY(row >= 0);
            QImage image(8, 8, QImage::Format_RGB32);
            // Green is neither of the expected backgrounds, so a handler that paints nothing
            // cannot pass the pixel check.
            image.fill(Qt::green);
            QPainter painter(&image);
            QStyleOptionViewItem option;
            option.rect = image.rect();
            option.palette = d.cxGrid1DBTableView1->palette();
            // Selection is passed through the style option alone; the grid's own selection stays
            // as it is.
            if (selected)
                option.state |= QStyle::State_Selected;
            d.cxGrid1DBTableView1->onCustomDrawCell(painter, option, row, 1);
            // The handler leaves the text colour in the pen, which must be read before
            // painter.end() discards the painter's state.
            QCOMPARE(painter.pen().color(), text);
            painter.end();
            // The highlight is a fixed colour, while an unselected cell takes the base colour of
            // the grid's palette. The pixel tested lies in the middle of the 8 by 8 image, clear
            // of the edges.
            const QColor background = highlight ? QColor(10, 36, 106) : option.palette.base().color();
            QCOMPARE(image.pixelColor(4, 4), background);
        });
    }
};

// The slots run in the order they are declared. The moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestPesquisaGlobal5Report)
#include "tst_pesquisa_global5_report.moc"
