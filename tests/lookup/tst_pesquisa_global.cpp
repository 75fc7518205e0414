// The classic lookup dialog over the demo plant: the search bound to the
// WordSearch parameter in its three modes, the toggling title-click ordering
// with its recovery, GetResults and the ways of closing.

#include "LookupTestSupport.h"
#include "lookup/C_PesquisaGlobal.h"
#include "lookup/C_PesquisaGlobal2.h"
#include "data/Errors.h"
#include "ui/DBGrid.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

namespace {

using Act = test::Act<TF_PesquisaGlobal>;

// The awkward rows; the statement compares the upper-cased name with the
// parameter, as the callers of this dialog write it.
const QString kRows = test::kAwkwardRows;
// The subselect and the where clause sit on two lines on purpose: search() expects both lines
// unchanged, while an ordering joins them into one. Built from kRows, so it must stay below it,
// since these constants are initialised in the order they are written.
const QString kSample =
    QStringLiteral("select * from (") + kRows + QStringLiteral(") x\nwhere Upper(\"Nome\") like :WordSearch");

// c counts the grid's columns from 0: with kSample, 0 is "Nome" and 1 is "Código".
void clickTitle(TF_PesquisaGlobal& d, int c)
{
    test::clickTitle(d.DBGrid1, c);
}

}   // namespace

// The tests share one dialog, so whatever it keeps between uses (mode, size, place, last pick)
// passes from one test to the next. Qt Test runs the slots in the order they are declared, so a
// new test that picks a row must not go above the one that expects no pick yet.
class TestPesquisaGlobal : public QObject {
    Q_OBJECT

    std::unique_ptr<test::LookupSession> session;
    // Borrowed from the module-wide pointer and never deleted here; it must not be used once
    // cleanupTestCase() has ended the session.
    TF_PesquisaGlobal* dialog = nullptr;
    // Belongs to the session as well, and is valid only as long as it.
    test::MessageRecorder* messages = nullptr;

    // Prepares the dialog as a caller does, opens it and runs act once it is
    // showing.
    data::Value run(const QString& sql, int resultField, bool wordSearch, const Act& act)
    {
        // The query is reused by every run, so it is closed before its statement is replaced.
        dialog->Query.close();
        dialog->Query.setSql(sql);
        // Counts from 1, unlike test::columnTexts and clickTitle, which count from 0: with
        // kSample, 2 returns the code and 1 the name.
        dialog->ResultField = resultField;
        dialog->WordSearch = wordSearch;
        // act runs while Open() is still waiting, so the dialog must be inspected inside it. The
        // value returned is the ResultField column of the row picked, or null after a cancel or an
        // OK on an empty grid.
        return test::openAndAct(
            *dialog, [this] { return dialog->Open(); }, act);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Must come before the global pointers are read: the dialogs are there only while a
        // session is.
        session = std::make_unique<test::LookupSession>();
        messages = session->messages;
        dialog = F_PesquisaGlobal;   // the module-wide instance, created at start-up
        QVERIFY(dialog);
        QVERIFY(F_PesquisaGlobal2);
    }

    void cleanupTestCase()
    {
        // Ending the session must also reset both global pointers; one left set would point to a
        // dialog that is gone.
        session.reset();
        QVERIFY(!F_PesquisaGlobal);
        QVERIFY(!F_PesquisaGlobal2);
    }

    void init()
    {
        // Runs before every test and every data row, so errors and messages are counted per row.
        session->errors.clear();
        messages->shown.clear();
        // The mode outlives a show, so without this a test that ends on RadioButton3 would change
        // what the next one finds.
        dialog->RadioButton1->setChecked(true);
    }

    // Runs after every test and data row. A test that provokes an error on purpose has to check
    // and clear it itself, or it fails here.
    void cleanup() { session->expectNoErrors(); }

    // Runs first: nothing has been picked yet.
    void getResultsBeforeAnyPickFails() { QVERIFY_THROWS_EXCEPTION(data::Error, dialog->GetResults(1)); }

    // codes: the codes listed after the search, in statement order.
    void search_data()
    {
        // 1 is contents, 2 is starts and 3 is ends, matching RadioButton1 to RadioButton3.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("codes");
        // An empty text leaves a pattern that any name matches, but a NULL name is never like
        // anything, so code 7 of the eight rows is missing.
        QTest::newRow("contents, empty: all but NULL") << 1 << ""
                                                       << "enter"
                                                       << "1,2,3,4,5,6,8";
        QTest::newRow("starts, empty: all but NULL") << 2 << ""
                                                     << "f3"
                                                     << "1,2,3,4,5,6,8";
        // The apostrophe needs no doubling because the text travels as a parameter value, not as
        // part of the statement.
        QTest::newRow("one row stays open") << 1 << "d'alho"
                                            << "button"
                                            << "1";
        // Becomes LINHA_%, where the underscore stands for any one character, so "LinhaXA" (6) is
        // found along with "Linha_A" (5).
        QTest::newRow("blanks trimmed, letters raised") << 2 << "  linha_  "
                                                        << "enter"
                                                        << "5,6";
        // The typed percent is not escaped: 50%% finds "500 Gramas" (4) as well as "50% Magro"
        // (3).
        QTest::newRow("percent is a wildcard") << 2 << "50%"
                                               << "enter"
                                               << "3,4";
        // The pattern %XA matches "LinhaXA" but not "Linha_A".
        QTest::newRow("ends") << 3 << "xa"
                              << "f3"
                              << "6";
        QTest::newRow("ends misses a start") << 3 << "linha"
                                             << "enter"
                                             << "";
        // The dialog raises the text and the statement raises the name; both must turn ã into Ã,
        // or the row is not found.
        QTest::newRow("accent typed lower, raised as the database raises") << 1 << "pão"
                                                                           << "enter"
                                                                           << "1,2,8";
        QTest::newRow("accent typed upper, database raises") << 2 << "PÃO"
                                                             << "enter"
                                                             << "1,2,8";
    }

    void search()
    {
        QFETCH(int, mode);
        QFETCH(QString, text);
        QFETCH(QString, how);
        QFETCH(QString, codes);
        QStringList found;
        QWidget* focus = nullptr;
        run(kSample, 2, true, [&](TF_PesquisaGlobal& d) {
            // The modes count from 1 and the list from 0.
            QList<QRadioButton*>{d.RadioButton1, d.RadioButton2, d.RadioButton3}[mode - 1]->setChecked(true);
            d.Word_Search->setText(text);
            if (how == QLatin1String("enter"))
                QTest::keyClick(d.Word_Search, Qt::Key_Return);
            else if (how == QLatin1String("f3"))
                QTest::keyClick(d.Word_Search, Qt::Key_F3);
            else
                QTest::mouseClick(d.B_Pesquisa, Qt::LeftButton);
            // A failed check in here returns only from the lambda, not from search(). What is
            // judged after the dialog has closed is therefore copied into found and focus.
            QVERIFY(d.isVisible());
            found = test::columnTexts(d.Query, 1);
            focus = d.focusWidget();
            // A search only gives the parameter a new value; the text of the statement stays as
            // the caller wrote it.
            QCOMPARE(d.Query.sql(), QStringList(kSample.split(QLatin1Char('\n'))));
        });
        QCOMPARE(found.join(QLatin1Char(',')), codes);
        // Enter: the focus on the rows found, or left in the box when there are none.
        if (how == QLatin1String("enter"))
            QCOMPARE(focus, found.isEmpty() ? static_cast<QWidget*>(dialog->Word_Search) : dialog->DBGrid1);
    }

    void showEmptiesTheBoxAndKeepsTheMode()
    {
        // Set before the dialog opens, so both runs below show that opening does not go back to
        // the first mode.
        dialog->RadioButton3->setChecked(true);
        run(kSample, 2, true, [](TF_PesquisaGlobal& d) {
            d.Word_Search->setText(QStringLiteral("A"));
            QTest::keyClick(d.Word_Search, Qt::Key_Return);
            // Ends mode makes this %A, which matches "Linha_A" and "LinhaXA".
            QCOMPARE(test::columnTexts(d.Query, 1), (QStringList{"5", "6"}));
        });
        run(kSample, 2, true, [](TF_PesquisaGlobal& d) {
            QVERIFY(d.Word_Search->text().isEmpty());
            QCOMPARE(d.focusWidget(), d.Word_Search);
            QVERIFY(d.RadioButton3->isChecked());
            // The emptied box is searched on show, so the two rows of the first run are replaced
            // by all but the NULL name.
            QCOMPARE(d.Query.recordCount(), 7);
            QVERIFY(d.Pesquisar1->isEnabled());
            QVERIFY(!d.Panel1->isHidden());
        });
    }

    void withoutWordSearchOnlyTheGrid()
    {
        // The columns are swapped in neither place: "Código" is still second, and ordering by it
        // makes code 1 the first row and code 2 the next.
        const QString sql =
            QStringLiteral("select \"Nome\", \"Código\" from (") + kRows + QStringLiteral(") order by 2");
        const data::Value v = run(sql, 2, false, [](TF_PesquisaGlobal& d) {
            QVERIFY(d.Panel1->isHidden());
            QVERIFY(!d.Pesquisar1->isEnabled());
            // With no condition on the name the NULL row is listed too, hence 8 and not 7.
            QCOMPARE(d.Query.recordCount(), 8);
            const QStringList before = d.Query.sql();
            // F3 must do nothing while the search is switched off.
            QTest::keyClick(d.DBGrid1, Qt::Key_F3);
            QCOMPARE(d.Query.sql(), before);
            // Down moves from code 1 to code 2, and Enter confirms that row.
            QTest::keyClick(d.DBGrid1, Qt::Key_Down);
            QTest::keyClick(d.DBGrid1, Qt::Key_Return);
        });
        QCOMPARE(v.toText(), QStringLiteral("2"));
    }

    void statementWithoutParameterFailsOnShow()
    {
        bool open = false;
        // A word search is asked for, but the statement has no :WordSearch to receive the text.
        // The dialog still shows, with an empty grid and one recorded error.
        run(QStringLiteral("select 1 \"Código\" from dual"), 1, true, [&](TF_PesquisaGlobal& d) {
            open = d.isVisible();
            QCOMPARE(d.Query.recordCount(), 0);
        });
        QVERIFY(open);
        QCOMPARE(session->errors.size(), 1);
        // Cleared here because cleanup() accepts no errors.
        session->errors.clear();
    }

    void titleClicksToggleAndKeepTheSearch()
    {
        run(kSample, 2, true, [](TF_PesquisaGlobal& d) {
            d.Word_Search->setText(QStringLiteral("linha"));
            QTest::mouseClick(d.B_Pesquisa, Qt::LeftButton);
            clickTitle(d, 1);
            QCOMPARE(test::columnTexts(d.Query, 1), (QStringList{"5", "6"}));
            // The ordering is added at the end of the text, followed by an SQL comment that names
            // the direction.
            QVERIFY(d.Query.sql().constFirst().endsWith(QStringLiteral(" order by \"Código\" ASC /* ORDER ASC */")));
            clickTitle(d, 1);
            QCOMPARE(test::columnTexts(d.Query, 1), (QStringList{"6", "5"}));
            QVERIFY(d.Query.sql().constFirst().endsWith(QStringLiteral(" order by \"Código\" DESC /* ORDER DESC */")));
            clickTitle(d, 1);
            QCOMPARE(test::columnTexts(d.Query, 1), (QStringList{"5", "6"}));
            // The two lines of kSample are now one, and the clauses counted below show that each
            // click replaces the former ordering instead of adding another.
            QCOMPARE(d.Query.sql().size(), 1);
            QCOMPARE(d.Query.sql().constFirst().count(QStringLiteral("order by")), 1);
            QCOMPARE(d.Query.sql().constFirst().count(QStringLiteral("where")), 1);
            // Another title starts ascending; the parameter still holds its value.
            clickTitle(d, 0);
            // X comes before the underscore by character code, so "LinhaXA" is first.
            QCOMPARE(test::columnTexts(d.Query, 0), (QStringList{"LinhaXA", "Linha_A"}));
            // Rewriting the statement must not lose the value: "linha" in contents mode is still
            // %LINHA%.
            QCOMPARE(d.Query.paramByName(QStringLiteral("WordSearch")).asString(), QStringLiteral("%LINHA%"));
            // A search after the ordering keeps it.
            d.RadioButton2->setChecked(true);
            // Starts mode makes this 5%. The rows come by ascending name, as the last title click
            // left them, with % sorting before 0.
            d.Word_Search->setText(QStringLiteral("5"));
            QTest::mouseClick(d.B_Pesquisa, Qt::LeftButton);
            QCOMPARE(test::columnTexts(d.Query, 0), (QStringList{"50% Magro", "500 Gramas"}));
            // The same title again, so the direction turns to descending even though a search came
            // in between.
            clickTitle(d, 0);
            QCOMPARE(test::columnTexts(d.Query, 0), (QStringList{"500 Gramas", "50% Magro"}));
        });
        // An override cursor left behind would cover the whole application after the dialog has
        // closed.
        QVERIFY(!QApplication::overrideCursor());
    }

    void orderPartEqualToTheColumnIsDropped()
    {
        // The statement already ends in the very column whose title is clicked. That click removes
        // the ordering rather than adding ASC, and the rows are still loaded.
        run(QStringLiteral("select 'b' \"Nome\", 1 \"Código\" union all select 'a', 2 order by \"Código\""), 2, false,
            [](TF_PesquisaGlobal& d) {
            clickTitle(d, 1);
            QVERIFY(!d.Query.sql().constFirst().toLower().contains(QStringLiteral("order by")));
            QCOMPARE(d.Query.recordCount(), 2);
        });
    }

    void refusedOrderingRestoresTheStatement()
    {
        // "where" inside an alias splits the statement in the wrong place.
        const QString sql = QStringLiteral("select 'x' \"Somewhere\", 1 \"Código\"\nunion all select 'y', 2");
        bool open = false;
        run(sql, 2, false, [&](TF_PesquisaGlobal& d) {
            clickTitle(d, 1);
            open = d.isVisible();
            // Both lines are back as the caller wrote them, and the query is open again with its
            // two rows.
            QCOMPARE(d.Query.sql(), sql.split(QLatin1Char('\n')));
            QCOMPARE(d.Query.recordCount(), 2);
        });
        QVERIFY(open);
        QCOMPARE(messages->texts(), QStringList{QStringLiteral("Erro no filtro!")});
        // The failing path has to restore the cursor too.
        QVERIFY(!QApplication::overrideCursor());
    }

    void resultsOfTheLastConfirmedPick()
    {
        const data::Value v = run(kSample, 1, true, [](TF_PesquisaGlobal& d) {
            d.RadioButton2->setChecked(true);
            d.Word_Search->setText(QStringLiteral("500"));
            QTest::mouseClick(d.B_Pesquisa, Qt::LeftButton);
            // The cell clicked lies in the code column, yet the name is returned: ResultField
            // decides, not the column under the mouse.
            const QPoint cell = d.DBGrid1->visualRect(d.DBGrid1->model()->index(0, 1)).center();
            QTest::mouseClick(d.DBGrid1->viewport(), Qt::LeftButton, {}, cell);
            QTest::mouseDClick(d.DBGrid1->viewport(), Qt::LeftButton, {}, cell);
        });
        QCOMPARE(v.toText(), QStringLiteral("500 Gramas"));
        QCOMPARE(dialog->GetResults(2).toText(), QStringLiteral("4"));
        // GetResults answers with the query already closed, so the values come from the pick and
        // not from the current row.
        QVERIFY(!dialog->Query.isActive());
        // A cancelled use and a confirmed empty grid leave the last pick.
        const data::Value cancelled =
            run(kSample, 1, true, [](TF_PesquisaGlobal& d) { QTest::keyClick(d.Word_Search, Qt::Key_Escape); });
        const data::Value empty = run(kSample, 1, true, [](TF_PesquisaGlobal& d) {
            d.Word_Search->setText(QStringLiteral("nada disso"));
            QTest::keyClick(d.Word_Search, Qt::Key_Return);
            QTest::mouseClick(d.B_OK, Qt::LeftButton);
        });
        QVERIFY(cancelled.isNull());
        QVERIFY(empty.isNull());
        QCOMPARE(dialog->GetResults(1).toText(), QStringLiteral("500 Gramas"));
        // The picked row has two columns, so 1 and 2 are the only valid numbers.
        QVERIFY_THROWS_EXCEPTION(data::Error, dialog->GetResults(3));
        QVERIFY_THROWS_EXCEPTION(data::Error, dialog->GetResults(0));
    }

    void closing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("picked");
        QTest::newRow("OK button") << "ok" << true;
        QTest::newRow("Enter in the grid") << "enter" << true;
        QTest::newRow("Cancel button") << "cancel" << false;
        QTest::newRow("Esc") << "esc" << false;
        QTest::newRow("window closed") << "close" << false;
    }

    void closing()
    {
        QFETCH(QString, how);
        QFETCH(bool, picked);
        const data::Value v = run(kSample, 2, true, [&](TF_PesquisaGlobal& d) {
            QVERIFY(test::endBy(d, how, d.DBGrid1, d.DBGrid1));
            // The dialog must be hidden already when the closing action returns, not only after
            // Open() has.
            QVERIFY(!d.isVisible());
        });
        QCOMPARE(v.isNull(), !picked);
        // Nothing moved the current row, so the pick is the first one listed, code 1.
        if (picked)
            QCOMPARE(v.toText(), QStringLiteral("1"));
    }

    void keys_data() { test::addKeyRows(); }

    void keys()
    {
        QFETCH(QString, outcome);
        test::After seen;
        // seen is filled while the dialog is in use and judged after Open() has returned, together
        // with whether a value came back.
        const data::Value v =
            run(kSample, 2, true, [&](TF_PesquisaGlobal& d) { seen = test::pressKeyOfRow(d, d.DBGrid1); });
        test::expectOutcome(outcome, seen, !v.isNull());
    }

    // A row found and picked without leaving the search box; one row found
    // stays open, on the grid.
    void searchBoxKeys_data()
    {
        test::addSearchBoxRows();
        // %LINHAX% matches "LinhaXA" alone.
        QTest::newRow("one row found: the grid, no pick") << "text=linhax enter" << true << 1 << "grid" << 0 << "";
        // F3 finds rows containing P. Switching to ends mode makes those rows out of date, so
        // Enter must search for %P instead of picking one; nothing is found and the focus stays in
        // the box.
        QTest::newRow("the mode changed since the search: Enter searches again")
            << "text=p f3 click=RadioButton3 enter" << true << 0 << "box" << -1 << "";
    }

    void searchBoxKeys()
    {
        QFETCH(QString, steps);
        test::AfterKeys seen;
        const data::Value v = run(kSample, 2, true, [&](TF_PesquisaGlobal& d) {
            test::typeSteps(d, steps);
            seen = test::afterKeys(d, d.DBGrid1);
        });
        // A null result is turned into an empty text, which is how the rows above write "no pick".
        test::expectAfterKeys(seen, v.isNull() ? QString() : v.toText());
    }

    // Where a right click pops up which menu, and what its items then do;
    // the dialog itself carries none.
    void contextMenus_data()
    {
        const QStringList popup1 = test::popupMenu1(QStringLiteral("&Pesquisar"));
        // In a Qt menu text, the part after the tab is shown as the shortcut.
        const QStringList popup2{"&Localizar\tEnter"};
        test::addMenuColumns();
        QTest::newRow("dialog: no menu") << "dialog"
                                         << "" << QStringList() << ""
                                         << "no menu";
        QTest::newRow("grid: Pesquisar searches") << "grid"
                                                  << "PopupMenu1" << popup1 << "Pesquisar1"
                                                  << "searched";
        QTest::newRow("grid: OK confirms") << "grid"
                                           << "PopupMenu1" << popup1 << "OK1"
                                           << "confirmed";
        QTest::newRow("grid: Cancela cancels") << "grid"
                                               << "PopupMenu1" << popup1 << "Cancela1"
                                               << "cancelled";
        // The outcome differs from the grid's own Pesquisar: this search must also move the focus
        // to the grid.
        QTest::newRow("search panel: Localizar searches, then the grid") << "panel"
                                                                         << "PopupMenu2" << popup2 << "Pesquisar2"
                                                                         << "searched, grid";
        QTest::newRow("search box: Localizar searches, then the grid") << "box"
                                                                       << "PopupMenu2" << popup2 << "Pesquisar2"
                                                                       << "searched, grid";
    }

    void contextMenus()
    {
        QFETCH(QString, outcome);
        test::After seen;
        const data::Value v =
            run(kSample, 2, true, [&](TF_PesquisaGlobal& d) { test::chooseFromContextMenuOfRow(d, d.DBGrid1, seen); });
        test::expectOutcome(outcome, seen, !v.isNull());
    }

    // The search box is emptied on every show (see above); the rest is kept.
    void rememberedForTheNextUse_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("value");
        // Only the second and third modes are tried, because init() checks RadioButton1 before
        // each row and finding that one would prove nothing.
        QTest::newRow("mode: Iniciado por") << "button"
                                            << "RadioButton2";
        QTest::newRow("mode: Finalizado por") << "button"
                                              << "RadioButton3";
        QTest::newRow("window size") << "size" << test::kSize;
        QTest::newRow("window place") << "place" << test::kPlace;
    }

    void rememberedForTheNextUse()
    {
        QFETCH(QString, what);
        QFETCH(QString, value);
        // The first use makes the change and the second looks for it; init() does not run between
        // the two.
        run(kSample, 2, true, [&](TF_PesquisaGlobal& d) { test::changeForNextUse(d, d.Word_Search, what, value); });
        run(kSample, 2, true, [&](TF_PesquisaGlobal& d) { test::expectKept(d, d.Word_Search, what, value); });
    }

    // A lookup on a real table, with upper-case keywords and an ORDER BY of its own after the
    // parameter.
    void productLookup()
    {
        const data::Value v = run(QStringLiteral("SELECT DESCRICAO \"Produto\", CODIGO_PRODUTO \"Código\"\n"
                                                 "FROM ORVEK_VEN.PRODUTO\nWHERE Upper(DESCRICAO) LIKE :WordSearch\n"
                                                 "ORDER BY DESCRICAO"),
                                  2, true, [](TF_PesquisaGlobal& d) {
                                      // The search made on show, with an empty box, lists all the
                                      // products.
                                      QCOMPARE(d.Query.recordCount(), 37);
                                      d.RadioButton2->setChecked(true);
                                      d.Word_Search->setText(QStringLiteral("picanha r"));
                                      // Enter finds the one product that starts with PICANHA R and
                                      // moves to the grid without picking it; the second Enter,
                                      // sent to the grid, confirms it.
                                      QTest::keyClick(d.Word_Search, Qt::Key_Return);
                                      QCOMPARE(d.Query.recordCount(), 1);
                                      QTest::keyClick(d.DBGrid1, Qt::Key_Return);
                                  });
        QCOMPARE(v.toText(), QStringLiteral("2001"));
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestPesquisaGlobal)
#include "tst_pesquisa_global.moc"
