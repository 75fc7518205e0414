// The single-pick lookup dialog over the demo plant: the search with its
// one-row rule, case modes and typed-text edge cases, the title-click
// ordering, the hidden ROWID column, the ways of closing, what is kept
// between uses, and the lookups of the stock-entry screens.

#include "LookupTestSupport.h"
#include "data/Errors.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/PesquisaComum.h"
#include "ui/DBGrid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

namespace {

using Act = test::Act<TF_PesquisaGlobal5>;

// Eight rows, text in column 0 and codes 1 to 8 in column 1. The text of code 7 is NULL. Row and
// code counts expected in the tests rest on these contents.
const QString kSample = test::kAwkwardRows;

// A title click orders by the quoted alias, so renaming "Código" would break the ORDER BY checks.
// The comment after SELECT also makes the dialog handle a statement that carries one.
const QString kProducts = QStringLiteral("SELECT /*PRG #8258*/ DESCRICAO \"Produto\", CODIGO_PRODUTO \"Código\"\n"
                                         "FROM ORVEK_VEN.PRODUTO\nORDER BY DESCRICAO");

// Any mode other than "upper" or "lower", such as the "same" used in the data rows, gives the
// button that keeps the case as typed.
QRadioButton* caseButton(TF_PesquisaGlobal5& d, const QString& mode)
{
    if (mode == QLatin1String("upper"))
        return d.RadioMaiuscula;
    if (mode == QLatin1String("lower"))
        return d.RadioMinuscula;
    return d.RadioIdentico;
}

// B_Localiza is disabled while the box is empty, so "button" can't start a search for empty text.
// The data rows with an empty word therefore use "enter" or "f3".
void typeAndSearch(TF_PesquisaGlobal5& d, const QString& text, const QString& how = QStringLiteral("enter"))
{
    test::typeAndSearch(d.Word_Search, d.B_Localiza, text, how);
}

void clickTitle(TF_PesquisaGlobal5& d, int c)
{
    test::clickTitle(d.DBGrid1, c);
}

}   // namespace

// One dialog serves all the tests, which reach it through run or the shorter runWords. Unlike
// TF_PesquisaGlobal2, a search that finds one row picks it and closes the dialog, so act must
// expect the dialog to be gone after such a search. Checks failing inside act leave only the
// lambda.
class TestPesquisaGlobal5 : public QObject {
    Q_OBJECT

    std::unique_ptr<test::LookupSession> session;
    // Borrowed from the global F_PesquisaGlobal5, which becomes null when the session is dropped.
    // Its settings carry over between tests, apart from those init resets.
    TF_PesquisaGlobal5* dialog = nullptr;

    // Opens the dialog and runs act on it once it is showing.
    data::Value run(const QString& sql, int result, int defField, int defOp, pgStyle style, const QString& order,
                    const Act& act)
    {
        // act runs while Open is still waiting, and Open's return value becomes the result.
        // result, defField and defOp count from 1, while the combo boxes and Query columns used
        // inside act count from 0.
        return test::openAndAct(
            *dialog, [&] { return dialog->Open(sql, result, defField, defOp, style, order); }, act);
    }

    // The usual case: return column 2, search the first column with operator 1 ("Iniciado", starts
    // with), show the search panel and ask for no extra ordering.
    data::Value runWords(const QString& sql, const Act& act) { return run(sql, 2, 1, 1, pgWordSearch, QString(), act); }

private Q_SLOTS:
    void initTestCase()
    {
        session = std::make_unique<test::LookupSession>();
        dialog = F_PesquisaGlobal5;   // the module-wide instance, created at start-up
        QVERIFY(dialog);
    }

    // The dialog must go away together with the session, which the null global confirms.
    void cleanupTestCase()
    {
        session.reset();
        QVERIFY(!F_PesquisaGlobal5);
    }

    // Runs before each data row. Tests that need another case mode, or a word already in the box,
    // have to set it themselves after this.
    void init()
    {
        session->errors.clear();
        dialog->RadioMaiuscula->setChecked(true);
        dialog->Word_Search->clear();
    }

    // Catches errors reported during a test that didn't check for them. A refused search that is
    // wanted must be cleared from session->errors before the test returns.
    void cleanup() { session->expectNoErrors(); }

    void predicado_data()
    {
        // Each row gives an operator as the list shows it and a typed value, then the two parts
        // expected back: the SQL condition with its trailing blank, and the value to bind.
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("bound");
        // The text never enters the statement: it is bound to :PESQUISA.
        QTest::newRow("starts") << "Iniciado"
                                << "Pic"
                                << "LIKE :PESQUISA "
                                << "Pic%";
        QTest::newRow("ends") << "Finalizado"
                              << "da"
                              << "LIKE :PESQUISA "
                              << "%da";
        QTest::newRow("contains") << "Contendo"
                                  << "an"
                                  << "LIKE :PESQUISA "
                                  << "%an%";
        // The value tries to close a literal and add a condition. It must come back unchanged as
        // the bound value, with only the placeholder in the SQL.
        QTest::newRow("quotes as typed") << "="
                                         << "d'Alho' or '1'='1"
                                         << "= :PESQUISA "
                                         << "d'Alho' or '1'='1";
        // Only the blanks around the value go. The one between x and y belongs to the word and
        // stays.
        QTest::newRow("blanks trimmed") << "<>"
                                        << "  x y  "
                                        << "<> :PESQUISA "
                                        << "x y";
        QTest::newRow("wildcards kept") << "Contendo"
                                        << "5%_\\"
                                        << "LIKE :PESQUISA "
                                        << "%5%_\\%";
        QTest::newRow("empty") << ">="
                               << ""
                               << ">= :PESQUISA "
                               << "";
    }

    void predicado()
    {
        QFETCH(QString, op);
        QFETCH(QString, value);
        QFETCH(QString, sql);
        QFETCH(QString, bound);
        // Both parts are compared at once, so the right bound value with the wrong condition still
        // fails.
        QCOMPARE(TF_PesquisaGlobal5::Predicado(op, value), (pesquisa::Predicate{sql, bound}));
    }

    // rows: -1 when the search closed the dialog with code; else the rows left.
    void search_data()
    {
        QTest::addColumn<QString>("mode");
        // Counted from 1 in this dialog's order: 1 starts with, 2 ends with, 3 contains, 4 equals,
        // 5 less than.
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("code");
        QTest::newRow("one row closes") << "same" << 3 << "d'Alho"
                                        << "button" << -1 << 1;
        QTest::newRow("quote taken literally") << "same" << 4 << "Pão d'Alho"
                                               << "f3" << -1 << 1;
        // Trimmed, the word equals "Linha_A" exactly. Under equality the underscore is no
        // wildcard, so one row is left and code 5 is returned at once.
        QTest::newRow("blanks ignored") << "same" << 4 << "  Linha_A  "
                                        << "enter" << -1 << 5;
        // The typed percent sign acts as a wildcard: the bound value is "50%%", which matches
        // whatever begins with 50. Two rows do, so the dialog stays open.
        QTest::newRow("percent is a wildcard") << "same" << 1 << "50%"
                                               << "enter" << 2 << 0;
        QTest::newRow("underscore is a wildcard") << "same" << 1 << "Linha_A"
                                                  << "enter" << 2 << 0;
        QTest::newRow("nothing found") << "same" << 3 << "Costela"
                                       << "enter" << 0 << 0;
        QTest::newRow("upper: accent typed small, raised") << "upper" << 1 << "pão"
                                                           << "enter" << 3 << 0;
        // Of the three texts beginning with "PÃO", only "PÃO FRANCÊS" goes on with F, so the
        // single-row rule closes the dialog with code 2.
        QTest::newRow("upper: accent typed upper") << "upper" << 1 << "PÃO F"
                                                   << "enter" << -1 << 2;
        QTest::newRow("upper: plain letters raised") << "upper" << 2 << "alho"
                                                     << "enter" << -1 << 1;
        // Lower case mode lowers the typed word as well as the column. "PÃO D" is searched as "pão
        // d" and matches rows 1 and 8.
        QTest::newRow("lower: accent typed capital, lowered") << "lower" << 1 << "PÃO D"
                                                              << "enter" << 2 << 0;
        QTest::newRow("lower: both cases") << "lower" << 1 << "pão d"
                                           << "enter" << 2 << 0;
        // With the case kept, "pão" no longer matches "Pão d'Alho" or "PÃO FRANCÊS". Only row 8 is
        // left, so it is picked.
        QTest::newRow("same: case kept") << "same" << 1 << "pão"
                                         << "enter" << -1 << 8;
        // The empty word becomes the bare pattern %, which matches any text but not NULL: seven of
        // the eight rows.
        QTest::newRow("empty, starts: all but NULL") << "same" << 1 << ""
                                                     << "enter" << 7 << 0;
        QTest::newRow("empty, ends: all but NULL") << "upper" << 2 << ""
                                                   << "f3" << 7 << 0;
        QTest::newRow("empty, contains: all but NULL") << "lower" << 3 << ""
                                                       << "enter" << 7 << 0;
        // Equality adds no wildcard, so the empty value matches no row, unlike the LIKE operators
        // above.
        QTest::newRow("empty, equal: none") << "same" << 4 << ""
                                            << "enter" << 0 << 0;
        QTest::newRow("empty, less: none") << "same" << 5 << ""
                                           << "f3" << 0 << 0;
    }

    void search()
    {
        QFETCH(QString, mode);
        QFETCH(int, op);
        QFETCH(QString, text);
        QFETCH(QString, how);
        QFETCH(int, rows);
        QFETCH(int, code);
        bool openAfter = false;
        int rowsAfter = -1, currentAfter = -1;
        QWidget* focusAfter = nullptr;
        // The state is copied while act runs, because Open closes the Query before returning. When
        // the search has already closed the dialog, the row count and focus are not checked.
        const data::Value v = run(kSample, 2, 1, op, pgWordSearch, QString(), [&](TF_PesquisaGlobal5& d) {
            caseButton(d, mode)->setChecked(true);
            ::typeAndSearch(d, text, how);
            openAfter = d.isVisible();
            rowsAfter = d.Query.recordCount();
            currentAfter = d.Query.recNo();
            focusAfter = d.focusWidget();
        });
        // A negative count marks the rows where the single-row rule applies. Only the closing and
        // the code matter there, so the test returns before the checks meant for an open dialog.
        if (rows < 0) {
            QVERIFY(!openAfter);
            QCOMPARE(v.toText().toInt(), code);
            return;
        }
        QVERIFY(openAfter);
        QCOMPARE(rowsAfter, rows);
        // Record numbers count from 0: results put the current record on the first row, and an
        // empty result gives -1.
        QCOMPARE(currentAfter, rows > 0 ? 0 : -1);
        QVERIFY(v.isNull());
        // Enter runs the search and puts the focus on the first of several
        // rows found; none found leaves it in the box.
        if (how == QLatin1String("enter"))
            QCOMPARE(focusAfter, rows >= 2 ? static_cast<QWidget*>(dialog->DBGrid1) : dialog->Word_Search);
    }

    void searchButtonFollowsTheText()
    {
        runWords(kSample, [](TF_PesquisaGlobal5& d) {
            // init cleared the box, and the dialog keeps its text between uses, so it opens with
            // nothing to search and the button off.
            QVERIFY(!d.B_Localiza->isEnabled());
            d.Word_Search->setText(QStringLiteral("x"));
            QVERIFY(d.B_Localiza->isEnabled());
            d.Word_Search->clear();
            QVERIFY(!d.B_Localiza->isEnabled());
            // A disabled button does nothing when clicked.
            const QStringList before = d.Query.sql();
            QTest::mouseClick(d.B_Localiza, Qt::LeftButton);
            // An unchanged statement shows that the click started no search.
            QCOMPARE(d.Query.sql(), before);
        });
    }

    void searchAndOrderingKeepEachOther()
    {
        runWords(kProducts, [](TF_PesquisaGlobal5& d) {
            QCOMPARE(d.Query.recordCount(), 37);
            // Index 0 is "Produto". The operator is moved to "contains" because the words searched
            // below are fragments that may stand in the middle of a name.
            d.ComboBox1->setCurrentIndex(0);
            d.ComboBox2->setCurrentIndex(2);   // Contendo
            typeAndSearch(d, QStringLiteral("resfriad"));
            const int found = d.Query.recordCount();
            // With fewer rows the comparison with a sorted copy would prove little about the
            // ordering.
            QVERIFY(found > 2);
            clickTitle(d, 1);
            QCOMPARE(d.Query.recordCount(), found);
            QStringList codes = test::columnTexts(d.Query, 1);
            QStringList sorted = codes;
            std::sort(sorted.begin(), sorted.end());
            QCOMPARE(codes, sorted);
            // The ordering comes last in the statement and names the column by its alias.
            QCOMPARE(d.Query.sql().last(), QStringLiteral("ORDER BY \"Código\""));
            // Clicking the same title again gives the same (ascending) order.
            clickTitle(d, 1);
            QCOMPARE(test::columnTexts(d.Query, 1), codes);
            // A new search keeps the ordering and replaces the condition.
            typeAndSearch(d, QStringLiteral("bovin"));
            codes = test::columnTexts(d.Query, 1);
            QVERIFY(codes.size() > 2);
            sorted = codes;
            std::sort(sorted.begin(), sorted.end());
            QCOMPARE(codes, sorted);
            // The marker appears once, so the new condition took the place of the old one and was
            // not added to it.
            QCOMPARE(d.Query.sql().count(QStringLiteral("/* Clausula WHERE */")), 1);
            for (const QString& name : test::columnTexts(d.Query, 0))
                QVERIFY(name.toUpper().contains(QStringLiteral("BOVIN")));
        });
    }

    void orderFieldOrdersTheFirstShowing()
    {
        // The inner statement lists the codes downwards. Finding them upwards in the grid can
        // therefore only come from the ordering argument.
        const QString reversed = QStringLiteral("select * from (") + kSample + QStringLiteral(") order by 2 desc");
        // The blanks around " Código " are deliberate: the ORDER BY expected below has the name
        // trimmed and quoted. Result column 1 is the text, not the code.
        const data::Value v = run(reversed, 1, 1, 1, pgSingle, QStringLiteral(" Código "), [&](TF_PesquisaGlobal5& d) {
            // The caller's statement is wrapped whole as a subquery, with the markers for the
            // condition and the ordering after it. Its own ORDER BY stays inside the parentheses,
            // where the outer one overrides it.
            QCOMPARE(d.Query.sql(), (QStringList{"SELECT * FROM (", reversed, ")", "/* Clausula WHERE */",
                                                 "/* Clausula ORDER BY */", "ORDER BY \"Código\""}));
            QCOMPARE(test::columnTexts(d.Query, 1), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8"}));
            // Down reaches the second row, code 2, and Return picks it. Its text is "PÃO FRANCÊS".
            QTest::keyClick(d.DBGrid1, Qt::Key_Down);
            QTest::keyClick(d.DBGrid1, Qt::Key_Return);
        });
        QCOMPARE(v.toText(), QStringLiteral("PÃO FRANCÊS"));
    }

    void refusedSearchIsReportedAndEmptiesTheGrid()
    {
        bool stillOpen = false;
        const data::Value v = runWords(kSample, [&](TF_PesquisaGlobal5& d) {
            // No column selected: the database refuses the empty name.
            d.ComboBox1->setCurrentIndex(-1);
            typeAndSearch(d, QStringLiteral("abc"));
            QCOMPARE(session->errors.size(), 1);
            // A refused search must restore the pointer just as a successful one does.
            QVERIFY(!QApplication::overrideCursor());
            QCOMPARE(d.Query.recordCount(), 0);
            // The grid's model is checked apart from the Query, so rows of the earlier result
            // can't stay on view after the failure.
            QCOMPARE(d.DBGrid1->model()->rowCount(), 0);
            stillOpen = d.isVisible();
            // The next good search brings the rows back.
            d.ComboBox1->setCurrentIndex(0);
            d.ComboBox2->setCurrentIndex(0);
            typeAndSearch(d, QStringLiteral("Linha"));
            QCOMPARE(test::columnTexts(d.Query, 0), (QStringList{"Linha_A", "LinhaXA"}));
            // Drops the expected refusal, which cleanup would otherwise report. An error from the
            // searches that follow still counts.
            session->errors.clear();
            // Confirming an empty grid gives nothing back.
            typeAndSearch(d, QStringLiteral("ZZZ"));
            // The grid is empty, so OK closes the dialog with no row to take a value from and Open
            // returns null.
            QTest::mouseClick(d.B_OK, Qt::LeftButton);
        });
        QVERIFY(stillOpen);
        QVERIFY(v.isNull());
    }

    void faultyStatementFailsBeforeShowing()
    {
        bool shown = false;
        // Set up before Open because a modal dialog would block the test. If one does appear, it
        // is noted and rejected, so the test fails instead of hanging.
        auto watcher = test::whenModal(
            [&](QWidget* w) {
            shown = true;
            static_cast<QDialog*>(w)->reject();
            },
            300);
        QVERIFY_THROWS_EXCEPTION(std::exception, dialog->Open(QStringLiteral("select nada from tabela_que_nao_existe"),
                                                              1, 1, 1, pgWordSearch, QString()));
        // Gives a dialog that comes up late the time to reach the watcher before shown is checked.
        QTest::qWait(400);
        QVERIFY(!shown);
    }

    void rowidIsHiddenButCounted_data()
    {
        QTest::addColumn<int>("defaultField");
        QTest::addColumn<QString>("selected");
        // The default field counts the hidden ROWID as 1, so 2 means "Produto", although that is
        // the first entry in the list.
        QTest::newRow("after rowid") << 2 << "Produto";
        // ROWID has a number but no entry in the list, so choosing it leaves the list without a
        // selection. It does not slide to the next column.
        QTest::newRow("rowid itself selects nothing") << 1 << "";
        QTest::newRow("outside the list") << 9 << "";
    }

    void rowidIsHiddenButCounted()
    {
        QFETCH(int, defaultField);
        QFETCH(QString, selected);
        const QString sql = QStringLiteral(
            "select P.ROWID, P.DESCRICAO \"Produto\", P.CODIGO_PRODUTO \"Código\" from ORVEK_VEN.PRODUTO P "
            "where P.CODIGO_PRODUTO in ('2001', '2002')");
        QString second;   // the statement names no order: the second row as listed
        // Result column 3 counts ROWID too: it is the code, which sits at index 2 of the Query.
        const data::Value v = run(sql, 3, defaultField, 1, pgWordSearch, QString(), [&](TF_PesquisaGlobal5& d) {
            QCOMPARE(d.ComboBox1->count(), 2);
            QCOMPARE(d.ComboBox1->itemText(0), QStringLiteral("Produto"));
            QCOMPARE(d.ComboBox1->currentText(), selected);
            QVERIFY(d.DBGrid1->isColumnHidden(0));
            QVERIFY(!d.DBGrid1->isColumnHidden(1));
            // Two of the data rows open with no column selected, and a search without one would be
            // refused.
            d.ComboBox1->setCurrentIndex(0);
            typeAndSearch(d, QStringLiteral("PICANHA"));
            QVERIFY(d.DBGrid1->isColumnHidden(0));   // also after a new opening
            QVERIFY(d.isVisible());
            QCOMPARE(QSet<QString>({d.Query.valueAt(0, 2).toText(), d.Query.valueAt(1, 2).toText()}),
                     QSet<QString>({QStringLiteral("2001"), QStringLiteral("2002")}));
            // The order of the two products is not fixed, so the expected code is read from the
            // second row instead of being written here.
            second = d.Query.valueAt(1, 2).toText();
            // Column 1 is used because the hidden column 0 has no cell on screen to click.
            const QPoint at = d.DBGrid1->visualRect(d.DBGrid1->model()->index(1, 1)).center();
            // The click makes the second row current and the double click on the same cell picks
            // it, so the first row's code would reveal a wrong choice.
            QTest::mouseClick(d.DBGrid1->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(d.DBGrid1->viewport(), Qt::LeftButton, {}, at);
        });
        QCOMPARE(v.toText(), second);
    }

    void closing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("picked");
        QTest::newRow("OK button") << "ok" << true;
        QTest::newRow("Enter in the grid") << "enter" << true;
        QTest::newRow("OK menu item") << "ok1" << true;
        QTest::newRow("Cancel button") << "cancel" << false;
        QTest::newRow("Cancel menu item") << "cancela1" << false;
        QTest::newRow("Esc") << "esc" << false;
        QTest::newRow("window closed") << "close" << false;
    }

    void closing()
    {
        QFETCH(QString, how);
        QFETCH(bool, picked);
        const data::Value v = runWords(kSample, [&](TF_PesquisaGlobal5& d) {
            // endBy returns false for a way of closing it doesn't handle, so a misspelt name in
            // the data fails here.
            QVERIFY(test::endBy(d, how, d.DBGrid1, d.Word_Search));
            QVERIFY(!d.isVisible());
        });
        // The first row is current when the dialog opens; its code is 1.
        QCOMPARE(v.isNull(), !picked);
        if (picked)
            QCOMPARE(v.toText(), QStringLiteral("1"));
        // Closing must release the result whichever way the dialog ended, by picking or by
        // cancelling.
        QVERIFY(!dialog->Query.isActive());
    }

    void nullColumnValueIsNull()
    {
        // Searches column 2 for code 7 with operator 4, equals, and asks for column 1 of the row,
        // which is NULL there.
        const data::Value v = run(kSample, 1, 2, 4, pgWordSearch, QString(), [](TF_PesquisaGlobal5& d) {
            typeAndSearch(d, QStringLiteral("7"));
            // The returned null looks the same as a cancel, so this check is what shows that the
            // single row was really picked.
            QVERIFY(!d.isVisible());
        });
        QVERIFY(v.isNull());
    }

    void keptBetweenUses()
    {
        dialog->RadioMinuscula->setChecked(true);
        runWords(kProducts, [](TF_PesquisaGlobal5& d) {
            typeAndSearch(d, QStringLiteral("picanha"));
            // Three rows keep the dialog open. A word that found just one would close it before
            // the resize.
            QCOMPARE(d.Query.recordCount(), 3);
            d.resize(700, 500);
        });
        runWords(kProducts, [](TF_PesquisaGlobal5& d) {
            // All 37 products are listed although "picanha" is still in the box: the kept word is
            // only a suggestion until it is searched.
            QCOMPARE(d.Query.recordCount(), 37);
            QCOMPARE(d.Word_Search->text(), QStringLiteral("picanha"));
            // The kept word opens selected, so typing replaces it at once.
            QCOMPARE(d.Word_Search->selectedText(), QStringLiteral("picanha"));
            QCOMPARE(d.focusWidget(), d.Word_Search);
            QVERIFY(d.RadioMinuscula->isChecked());
            QCOMPARE(d.size(), QSize(700, 500));
            // Column and operator come from the arguments of each Open.
            QCOMPARE(d.ComboBox1->currentIndex(), 0);
            QCOMPARE(d.ComboBox2->currentText(), QStringLiteral("Iniciado"));
        });
    }

    void singleStyleShowsOnlyTheGrid()
    {
        const data::Value v = run(kSample, 2, 1, 1, pgSingle, QString(), [](TF_PesquisaGlobal5& d) {
            QVERIFY(d.Panel1->isHidden());
            QVERIFY(d.B_Localiza->isHidden());
            QVERIFY(!d.Pesquisar1->isEnabled());
            QCOMPARE(d.focusWidget(), d.DBGrid1);
            const QStringList before = d.Query.sql();
            QTest::keyClick(d.DBGrid1, Qt::Key_F3);
            // The search action is disabled in this style, so F3 must not touch the statement.
            QCOMPARE(d.Query.sql(), before);
            QTest::keyClick(d.DBGrid1, Qt::Key_Down);
            QTest::keyClick(d.DBGrid1, Qt::Key_Return);
        });
        QCOMPARE(v.toText().toInt(), 2);
        // The next word-search use shows the panel again.
        runWords(kSample, [](TF_PesquisaGlobal5& d) {
            QVERIFY(!d.Panel1->isHidden());
            QVERIFY(!d.B_Localiza->isHidden());
            QVERIFY(d.Pesquisar1->isEnabled());
        });
    }

    void keys_data() { test::addKeyRows(); }

    void keys()
    {
        QFETCH(QString, outcome);
        test::After seen;
        const data::Value v =
            runWords(kSample, [&](TF_PesquisaGlobal5& d) { seen = test::pressKeyOfRow(d, d.DBGrid1); });
        // Tells a key that confirms from one that cancels by whether a value came back, next to
        // what was seen in the dialog.
        test::expectOutcome(outcome, seen, !v.isNull());
    }

    // A row found and picked without leaving the search box; the single-row
    // rule still confirms by itself, and a search choice changed since the
    // search makes Enter search again.
    void searchBoxKeys_data()
    {
        test::addSearchBoxRows();
        // "linhax", raised by the mode set in init, fits only LinhaXA. The dialog closes during
        // Enter, so there are no rows or focus to report, just code 6.
        QTest::newRow("one row found: picked at once") << "text=linhax enter" << false << -1 << "" << -1 << "6";
        // F3 finds three texts beginning with "P" when case is ignored. With the case kept only
        // row 8 begins with a small p, so the new search finds one row and picks it.
        QTest::newRow("the case changed since the search: Enter searches again")
            << "text=p f3 click=RadioIdentico enter" << false << -1 << "" << -1 << "8";
        // Index 2 is "contains". It finds three rows again, so the count can't tell the two
        // searches apart. The open dialog and the empty code show that Enter searched and did not
        // confirm.
        QTest::newRow("the operator changed since the search: Enter searches again")
            << "text=p f3 choose=ComboBox2:2 enter" << true << 3 << "grid" << 0 << "";
    }

    void searchBoxKeys()
    {
        QFETCH(QString, steps);
        test::AfterKeys seen;
        const data::Value v = runWords(kSample, [&](TF_PesquisaGlobal5& d) {
            test::typeSteps(d, steps);
            seen = test::afterKeys(d, d.DBGrid1);
        });
        test::expectAfterKeys(seen, v.isNull() ? QString() : v.toText());
    }

    // Every use starts without a search: Enter searches before it confirms.
    void aNewUseSearchesBeforeItConfirms()
    {
        // Leaves "p" in the box and a finished search behind, which the next use must not take for
        // its own.
        runWords(kSample, [](TF_PesquisaGlobal5& d) { test::typeSteps(d, "text=p f3"); });
        test::AfterKeys seen;
        runWords(kSample, [&](TF_PesquisaGlobal5& d) {
            QCOMPARE(d.Query.recordCount(), 8);
            // All eight rows are listed and the word is still there. If Enter confirmed, a row
            // would be returned; the three rows expected below show that it searched for "p".
            test::typeSteps(d, "down enter");
            seen = test::afterKeys(d, d.DBGrid1);
        });
        QVERIFY(seen.open);
        QCOMPARE(seen.rows, 3);
        QCOMPARE(seen.focus, QString("grid"));
    }

    // A word handed over before opening is searched before the dialog shows:
    // one row is returned without showing it; otherwise it shows with the
    // rows found under the focus, or the word in the box when none was.
    void searchOnOpen_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("picked");   // Enter where the focus is
        QTest::newRow("one row: taken at once") << "linhax" << false << -1 << ""
                                                << "6";
        QTest::newRow("several: the first row under the focus") << "p" << true << 3 << "grid"
                                                                << "1";
        QTest::newRow("none: the word left for correction") << "xyz" << true << 0 << "box"
                                                            << "";
        QTest::newRow("the percent sign is the search's own wildcard") << "50%" << true << 2 << "grid"
                                                                       << "3";
        QTest::newRow("hostile: quote, backslash, underscore, accents") << "p\u00e3o d'a\\_ç" << true << 0 << "box"
                                                                        << "";
        QTest::newRow("hostile: 10,000 characters") << QString(10000, QChar(u'ã')) << true << 0 << "box"
                                                    << "";
    }

    void searchOnOpen()
    {
        QFETCH(QString, word);
        QFETCH(bool, shown);
        QFETCH(int, rows);
        QFETCH(QString, focus);
        QFETCH(QString, picked);
        // Has to come before Open, which uses the word up. Case mode and operator are the ones
        // Open would use for a typed search: here upper case and "starts with".
        dialog->searchOnOpen(word);
        bool wasShown = false;
        test::AfterKeys seen;
        // This form also reports whether the dialog was shown. When one row is found it isn't, act
        // doesn't run and seen keeps its initial values.
        const data::Value v = test::openAndAct(
            *dialog, [&] { return dialog->Open(kSample, 2, 1, 1, pgWordSearch, QString()); },
            [&](TF_PesquisaGlobal5& d) {
            seen = test::afterKeys(d, d.DBGrid1);
            QCOMPARE(d.Word_Search->text(), word);
            // Return goes to whatever has the focus. On the grid it picks the first row found; in
            // the box it repeats the search, finds nothing again and leaves the result null.
            QTest::keyClick(d.focusWidget(), Qt::Key_Return);
            },
            wasShown);
        QCOMPARE(wasShown, shown);
        // These values exist only if the dialog was shown, so they are not compared for the row
        // that is taken at once.
        if (shown) {
            QCOMPARE(seen.rows, rows);
            QCOMPARE(seen.focus, focus);
        }
        QCOMPARE(v.isNull() ? QString() : v.toText(), picked);

        // Used once: the next use shows every row again, the box as left.
        runWords(kSample, [](TF_PesquisaGlobal5& d) { QCOMPARE(d.Query.recordCount(), 8); });
    }

    // A word the database refuses fails the Open with the database's own
    // words, before anything shows; the next use starts clean.
    void searchOnOpenRefusedByTheDatabase()
    {
        // A NUL character in the middle makes a word the database won't accept. The failure has to
        // leave Open as an exception, not go to session->errors, which cleanup expects to be
        // empty.
        dialog->searchOnOpen(QStringLiteral("a") + QChar(0) + QStringLiteral("b"));
        QVERIFY_THROWS_EXCEPTION(data::DatabaseError, dialog->Open(kSample, 2, 1, 1, pgWordSearch, QString()));
        dialog->Word_Search->clear();
        // All eight rows show that the refused word was dropped and is not tried again.
        runWords(kSample, [](TF_PesquisaGlobal5& d) { QCOMPARE(d.Query.recordCount(), 8); });
    }

    // A word handed over is dropped by an Open that has no search panel.
    void searchOnOpenIgnoredWithoutSearchPanel()
    {
        dialog->searchOnOpen(QStringLiteral("p"));
        // The single style has no search panel, so "p" must not narrow its rows, which it would
        // cut to three.
        run(kSample, 2, 1, 1, pgSingle, QString(), [](TF_PesquisaGlobal5& d) { QCOMPARE(d.Query.recordCount(), 8); });
        // The Open before this one must also have discarded the word, not kept it for the next use
        // with a panel.
        runWords(kSample, [](TF_PesquisaGlobal5& d) { QCOMPARE(d.Query.recordCount(), 8); });
    }

    // Where a right click pops up which menu, and what its items then do.
    void contextMenus_data() { test::addWordSearchMenuRows(); }

    void contextMenus()
    {
        QFETCH(QString, outcome);
        test::After seen;
        // The menu is opened and the item chosen while Open is running, and seen holds what the
        // dialog looked like then. Only afterwards is it known whether a value was returned.
        const data::Value v =
            runWords(kSample, [&](TF_PesquisaGlobal5& d) { test::chooseFromContextMenuOfRow(d, d.DBGrid1, seen); });
        test::expectOutcome(outcome, seen, !v.isNull());
    }

    void rememberedForTheNextUse_data() { test::addKeptRows(); }

    void rememberedForTheNextUse()
    {
        QFETCH(QString, what);
        QFETCH(QString, value);
        // Changes one setting in a first use. The second use opens with the same arguments, so
        // what it finds must have been kept by the dialog.
        runWords(kSample, [&](TF_PesquisaGlobal5& d) { test::changeForNextUse(d, d.Word_Search, what, value); });
        runWords(kSample, [&](TF_PesquisaGlobal5& d) {
            QCOMPARE(d.Query.recordCount(), 8);   // the text is not searched again by itself
            test::expectKept(d, d.Word_Search, what, value);
        });
    }

    // The lookups the stock-entry screens open, as they open them.
    void aLongListArrivesAsItIsNeeded()
    {
        // Every pair of products: 1,369 rows, more than the dialog reads at first.
        const QString pairs = QStringLiteral(
            "SELECT P.DESCRICAO || ' / ' || Q.DESCRICAO \"Produto\", P.CODIGO_PRODUTO || '/' || Q.CODIGO_PRODUTO "
            "\"Código\"\nFROM ORVEK_VEN.PRODUTO P, ORVEK_VEN.PRODUTO Q\nORDER BY 2");
        int total = 0;
        QString lastCode;
        const data::Value v = runWords(pairs, [&](TF_PesquisaGlobal5& d) {
            QCOMPARE(d.Query.recordCount(), pesquisa::kLinhasPorLeitura);
            // The count equals one reading, yet more rows are waiting. At this point recordCount
            // is the number read so far, not the size of the result.
            QVERIFY(d.Query.canFetchMore());
            QCOMPARE(d.DBGrid1->model()->rowCount(), pesquisa::kLinhasPorLeitura);
            // Scrolling to the bottom brings the next rows.
            QScrollBar* bar = d.DBGrid1->verticalScrollBar();
            // The macro repeats the whole expression until it holds or time runs out. Moving the
            // bar is part of it because its maximum grows as rows arrive.
            QTRY_VERIFY((bar->setValue(bar->maximum()), d.Query.recordCount() > pesquisa::kLinhasPorLeitura));
            QCOMPARE(d.DBGrid1->model()->rowCount(), d.Query.recordCount());
            // The last row is the result's, and the grid lists every row.
            d.Query.last();
            // Going to the last record forces the remaining rows to be read, so this count is the
            // complete one.
            total = d.Query.recordCount();
            lastCode = d.Query.fieldByName(QStringLiteral("Código")).asString();
            QCOMPARE(d.DBGrid1->model()->rowCount(), total);
            // The grid's current row must follow the Query, since OK returns the value of the
            // current record.
            QCOMPARE(d.DBGrid1->currentIndex().row(), total - 1);
            d.B_OK->click();
        });
        QCOMPARE(total, 37 * 37);
        // Picking the last row shows that a value can be returned from rows that were not in the
        // first reading.
        QCOMPARE(v.toText(), lastCode);
        QVERIFY(!F_PesquisaGlobal5->Query.isActive());
    }

    void demoLookups_data()
    {
        QTest::addColumn<QString>("sql");
        // This is an index into the column list and counts from 0, while op beside it counts from
        // 1 like the operator argument of Open.
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Three products begin with "picanha". The added "r" narrows them to one, which the
        // single-row rule needs to return code 2001.
        QTest::newRow("product") << kProducts << 0 << 1 << "picanha r"
                                 << "2001";
        QTest::newRow("product by code") << kProducts << 1 << 4 << "IND-003"
                                         << "IND-003";
        QTest::newRow("warehouse") << QStringLiteral(
            "SELECT /*PRG #8258*/ A.nome \"Almoxarifado\", A.codigo_almoxarifado \"Código\"\n"
            "FROM Orvek_Mat.v_Almoxarifado A\nWHERE orvek.permissao_empresa(A.Codigo_Empresa) = 1")
                                   << 0 << 3 << "desossa"
                                   << "3";
        QTest::newRow("movement type") << QStringLiteral(
            "SELECT /*PRG #8258*/ descricao \"Movimentacao\", codigo_tipo_movimentacao \"Código\"\n"
            "FROM Orvek_Mat.tipo_movimentacao\nWHERE operacao = 'E'")
                                       << 0 << 1 << "entrada de prod"
                                       << "1";
        QTest::newRow("cost object") << QStringLiteral(
            "SELECT /*PRG #8258*/ O.Descricao \"Descrição\", C.Codigo_Objeto_Custo \"Código\"\n"
            "FROM ORVEK_GER.Objeto_Custo O, ORVEK_GER.Objeto_Custo_Funcionario C, ORVEK_RH.Funcionario F\n"
            "WHERE O.Codigo_Objeto_Custo = C.Codigo_Objeto_Custo AND F.Codigo_Funcionario = C.Codigo_Funcionario\n"
            "AND F.Username = user AND O.Ativo = 1")
                                     << 1 << 4 << "120"
                                     << "120";
        // The search runs on the code with equality. "cx" finds "CX" because init selected the
        // upper case mode, which raises the typed word.
        QTest::newRow("unit") << QStringLiteral(
            "SELECT DISTINCT /*PRG #8258*/ u.descricao \"Descrição\", v.codigo_unidade_medida \"Código\"\n"
            "FROM (SELECT codigo_unidade_medida FROM orvek_mat.material WHERE codigo_material = 1101\n"
            "UNION ALL SELECT codigo_unidade_medida FROM orvek_ven.produto WHERE codigo_material = 1101\n"
            "UNION ALL SELECT codigo_unidade_medida FROM orvek_mat.unidade_equivalente WHERE codigo_material = 1101) v,\n"
            "orvek_mat.unidade_medida u\nWHERE u.codigo_unidade_medida = v.codigo_unidade_medida")
                              << 1 << 4 << "cx"
                              << "CX";
    }

    void demoLookups()
    {
        QFETCH(QString, sql);
        QFETCH(int, column);
        QFETCH(int, op);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const data::Value v = runWords(sql, [&](TF_PesquisaGlobal5& d) {
            // With a single row to begin with, finding the expected one would say nothing about
            // the search.
            QVERIFY(d.Query.recordCount() >= 2);
            d.ComboBox1->setCurrentIndex(column);
            // Turns the operator number of the data row into a list index: 4, equals, becomes
            // index 3.
            d.ComboBox2->setCurrentIndex(op - 1);
            // No confirmation follows. The search has to find exactly one row and close the dialog
            // by itself, or the value compared below would be missing.
            typeAndSearch(d, text);
        });
        QCOMPARE(v.toText(), expected);
    }
};

// Q_OBJECT is used in a .cpp here, so the generated .moc has to be included after the class.
QTEST_MAIN(TestPesquisaGlobal5)
#include "tst_pesquisa_global5.moc"
