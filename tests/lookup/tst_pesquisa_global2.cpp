// TF_PesquisaGlobal2 over the demo plant: its own operator order, the search
// that never confirms by itself, the ROWID column shown and offered, the
// ascending title click, a refused search and the ways of closing.

#include "LookupTestSupport.h"
#include "lookup/C_PesquisaGlobal2.h"
#include "ui/DBGrid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <memory>

namespace {

using Act = test::Act<TF_PesquisaGlobal2>;

// Sample of eight rows with the text in column 0 and the codes 1 to 8 in column 1. Code 7 has NULL
// text, so searches on the text column cannot find it. The code lists expected below depend on
// these rows.
const QString kSample = test::kAwkwardRows;

// The quoted aliases matter: they are the grid titles, and a title click puts the alias into ORDER
// BY. Result column 2 of this statement is the product code.
const QString kProducts = QStringLiteral(
    "SELECT DESCRICAO \"Produto\", CODIGO_PRODUTO \"Código\"\nFROM ORVEK_VEN.PRODUTO\nORDER BY DESCRICAO");

// Binds the shared helper to this dialog's box and search button. The last argument picks the
// trigger: "enter", "f3" or "button".
void typeAndSearch(TF_PesquisaGlobal2& d, const QString& text, const QString& how = QStringLiteral("enter"))
{
    test::typeAndSearch(d.Word_Search, d.B_Pesquisa, text, how);
}

// The column counts from 0, so 1 is the "Código" title of the statements used here.
void clickTitle(TF_PesquisaGlobal2& d, int c)
{
    test::clickTitle(d.DBGrid1, c);
}

}   // namespace

// The tests share one dialog. Each one calls run, which opens it, works on it inside act and
// returns the picked value, null when nothing was picked. A failing QCOMPARE or QVERIFY inside act
// leaves only the lambda, so the lines after run still execute.
class TestPesquisaGlobal2 : public QObject {
    Q_OBJECT

    std::unique_ptr<test::LookupSession> session;
    // Not owned here. It comes from the global F_PesquisaGlobal2, which is null once the session
    // is gone, so don't use it after cleanupTestCase.
    TF_PesquisaGlobal2* dialog = nullptr;

    // Opens the dialog and runs act on it once it is showing.
    data::Value run(const QString& sql, int result, int defField, int defOp, pgStyle style, const Act& act)
    {
        // Open hands back the picked value, so act has to work while that call is still running.
        // That is why Open goes in as a lambda. The column and operator numbers count from 1:
        // result 2 is the query's column 1.
        return test::openAndAct(
            *dialog, [&] { return dialog->Open(sql, result, defField, defOp, style); }, act);
    }

private Q_SLOTS:
    // The global is read after the session exists because the two live together. A failure here
    // makes Qt Test skip the test functions.
    void initTestCase()
    {
        session = std::make_unique<test::LookupSession>();
        dialog = F_PesquisaGlobal2;
        QVERIFY(dialog);
    }

    // Dropping the session must also take the dialog down, which shows as the global turning null.
    void cleanupTestCase()
    {
        session.reset();
        QVERIFY(!F_PesquisaGlobal2);
    }

    // Qt Test calls this before each data row. The dialog keeps its text and case mode from one
    // use to the next, so without this reset a row would depend on the one before it. The window
    // size is not reset.
    void init()
    {
        session->errors.clear();
        dialog->RadioMaiuscula->setChecked(true);
        dialog->Word_Search->clear();
    }

    // Runs after each data row, so a test that provokes an error has to empty session->errors
    // itself before it ends.
    void cleanup() { session->expectNoErrors(); }

    void operatorsStartWithContains_data()
    {
        QTest::addColumn<int>("defaultOperator");
        QTest::addColumn<QString>("selected");
        QTest::newRow("first") << 1 << "Contendo";
        QTest::newRow("second") << 2 << "Iniciado";
        QTest::newRow("last") << 9 << "<>";
        // The list holds nine operators counted from 1, so 10 points past the end and must leave
        // nothing selected rather than fall back to the first.
        QTest::newRow("outside") << 10 << "";
    }

    void operatorsStartWithContains()
    {
        QFETCH(int, defaultOperator);
        QFETCH(QString, selected);
        run(kSample, 2, 1, defaultOperator, pgWordSearch, [&](TF_PesquisaGlobal2& d) {
            QCOMPARE(d.ComboBox2->count(), 9);
            QCOMPARE(d.ComboBox2->currentText(), selected);
        });
    }

    // The search never closes the dialog; codes: the rows left, in order.
    void search_data()
    {
        QTest::addColumn<QString>("mode");
        // Counted from 1 in this dialog's own order: 1 contains, 2 starts with, 4 equals. The
        // single-pick dialog numbers them differently, so rows can't be copied between the two
        // tests.
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("codes");
        QTest::newRow("one row stays open") << "same" << 1 << "d'Alho"
                                            << "button"
                                            << "1";
        // The apostrophe has to reach the database as part of the value. If it ended a literal,
        // the statement would be refused instead of finding code 1.
        QTest::newRow("quote taken literally") << "same" << 4 << "Pão d'Alho"
                                               << "f3"
                                               << "1";
        // With the outer blanks dropped the word equals "Linha_A". Equality takes the underscore
        // as an ordinary character, so LinhaXA, code 6, stays out.
        QTest::newRow("blanks ignored") << "same" << 4 << "  Linha_A  "
                                        << "enter"
                                        << "5";
        // Under "starts with" the underscore stands for one arbitrary character, so "Linha_A"
        // matches both Linha_A (5) and LinhaXA (6).
        QTest::newRow("underscore is a wildcard") << "same" << 2 << "Linha_A"
                                                  << "enter"
                                                  << "5,6";
        // The typed word and the column are both compared in upper case. "pão" becomes "PÃO" and
        // finds the mixed, upper and lower case spellings in rows 1, 2 and 8.
        QTest::newRow("upper: accent typed lower, raised") << "upper" << 2 << "pão"
                                                           << "enter"
                                                           << "1,2,8";
        QTest::newRow("upper: plain letters raised") << "upper" << 3 << "alho"
                                                     << "enter"
                                                     << "1";
        // In lower case, row 1 "Pão d'Alho" and row 8 begin with "pão d", while row 2 "PÃO
        // FRANCÊS" goes on with an f and drops out.
        QTest::newRow("lower: both cases") << "lower" << 2 << "pão d"
                                           << "enter"
                                           << "1,8";
        // An empty word still runs a search. It matches any text, but NULL matches nothing, so
        // code 7 is missing.
        QTest::newRow("empty, contains: all but NULL") << "upper" << 1 << ""
                                                       << "enter"
                                                       << "1,2,3,4,5,6,8";
        QTest::newRow("empty, equal: none") << "same" << 4 << ""
                                            << "f3"
                                            << "";
    }

    void search()
    {
        QFETCH(QString, mode);
        QFETCH(int, op);
        QFETCH(QString, text);
        QFETCH(QString, how);
        QFETCH(QString, codes);
        QStringList found;
        bool open = false;
        // What the checks need is copied out while the dialog is open, because its Query is no
        // longer active once it has closed.
        const data::Value v = run(kSample, 2, 1, op, pgWordSearch, [&](TF_PesquisaGlobal2& d) {
            (mode == QLatin1String("upper")   ? d.RadioMaiuscula
             : mode == QLatin1String("lower") ? d.RadioMinuscula
                                              : d.RadioIdentico)
                ->setChecked(true);
            typeAndSearch(d, text, how);
            open = d.isVisible();
            found = test::columnTexts(d.Query, 1);
            // Records count from 0: a search with results stands on the first row, and an empty
            // one reports -1.
            QCOMPARE(d.Query.recNo(), found.isEmpty() ? -1 : 0);
        });
        QVERIFY(open);
        // Null shows that the search picked nothing, even in the rows where it found exactly one
        // record.
        QVERIFY(v.isNull());
        QCOMPARE(found.join(QLatin1Char(',')), codes);
    }

    void rowidIsShownAndListed()
    {
        // ROWID is the first column, so it takes number 1 and the code becomes result column 3.
        const QString sql = QStringLiteral(
            "select P.ROWID, P.DESCRICAO \"Produto\", P.CODIGO_PRODUTO \"Código\" from ORVEK_VEN.PRODUTO P "
            "where P.CODIGO_PRODUTO in ('2001', '2002')");
        QString second;   // the statement names no order: the second row as listed
        const data::Value v = run(sql, 3, 1, 2, pgWordSearch, [&](TF_PesquisaGlobal2& d) {
            QCOMPARE(d.ComboBox1->count(), 3);
            QCOMPARE(d.ComboBox1->currentText().toUpper(), QStringLiteral("ROWID"));
            QVERIFY(!d.DBGrid1->isColumnHidden(0));
            // Default field 1 selected ROWID itself, so the search has to be moved to "Produto"
            // before a product name can match.
            d.ComboBox1->setCurrentIndex(1);
            typeAndSearch(d, QStringLiteral("PICANHA"));
            QCOMPARE(d.Query.recordCount(), 2);
            // Compared as a set because the statement has no ORDER BY and either product may come
            // first.
            QCOMPARE(QSet<QString>({d.Query.valueAt(0, 2).toText(), d.Query.valueAt(1, 2).toText()}),
                     QSet<QString>({QStringLiteral("2001"), QStringLiteral("2002")}));
            second = d.Query.valueAt(1, 2).toText();
            // Down moves from the first row to the second and Return confirms it, so the value
            // returned must be the code noted just above.
            QTest::keyClick(d.DBGrid1, Qt::Key_Down);
            QTest::keyClick(d.DBGrid1, Qt::Key_Return);
        });
        QCOMPARE(v.toText(), second);
    }

    // A title click must keep the search condition, and a new search must keep the ordering. The
    // checks look at the rows as well as at the statement text.
    void searchAndOrderingKeepEachOther()
    {
        run(kProducts, 2, 1, 1, pgWordSearch, [](TF_PesquisaGlobal2& d) {
            typeAndSearch(d, QStringLiteral("resfriad"));
            const int found = d.Query.recordCount();
            QVERIFY(found > 2);
            clickTitle(d, 1);
            // A second click on the same title would reverse the rows if the order toggled. The
            // sorted comparison below would then fail.
            clickTitle(d, 1);   // always ascending
            QCOMPARE(d.Query.recordCount(), found);
            QStringList codes = test::columnTexts(d.Query, 1);
            QStringList sorted = codes;
            std::sort(sorted.begin(), sorted.end());
            QCOMPARE(codes, sorted);
            QCOMPARE(d.Query.sql().last(), QStringLiteral("ORDER BY \"Código\""));
            typeAndSearch(d, QStringLiteral("bovin"));
            codes = test::columnTexts(d.Query, 1);
            QVERIFY(codes.size() > 2);
            sorted = codes;
            std::sort(sorted.begin(), sorted.end());
            QCOMPARE(codes, sorted);
            // One marker means that "bovin" replaced the condition for "resfriad". If the
            // conditions piled up, the marker would appear twice.
            QCOMPARE(d.Query.sql().count(QStringLiteral("/* Clausula WHERE */")), 1);
        });
    }

    void refusedSearchIsReportedAndEmptiesTheGrid()
    {
        bool stillOpen = false;
        run(kSample, 2, 1, 1, pgWordSearch, [&](TF_PesquisaGlobal2& d) {
            // With no column selected the condition has no valid name, so the database refuses the
            // statement.
            d.ComboBox1->setCurrentIndex(-1);
            typeAndSearch(d, QStringLiteral("abc"), QStringLiteral("button"));
            QCOMPARE(session->errors.size(), 1);
            // The wait cursor has to be taken back on the failing path too, or the application
            // would go on showing it.
            QVERIFY(!QApplication::overrideCursor());
            QCOMPARE(d.DBGrid1->model()->rowCount(), 0);
            stillOpen = d.isVisible();
            d.ComboBox1->setCurrentIndex(0);
            typeAndSearch(d, QStringLiteral("Linha"));
            QCOMPARE(test::columnTexts(d.Query, 0), (QStringList{"Linha_A", "LinhaXA"}));
        });
        QVERIFY(stillOpen);
        // The refusal was provoked on purpose. Without this, cleanup would report it as a failure.
        session->errors.clear();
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
        // "empty" is a way of closing that the shared endBy does not handle. It returns false, and
        // the test carries out the case itself.
        QTest::newRow("empty grid confirmed") << "empty" << false;
    }

    void closing()
    {
        QFETCH(QString, how);
        QFETCH(bool, picked);
        const data::Value v = run(kSample, 2, 1, 1, pgWordSearch, [&](TF_PesquisaGlobal2& d) {
            // The one case of its own: confirming an empty grid.
            if (!test::endBy(d, how, d.DBGrid1, d.Word_Search)) {
                // "ZZZ" matches no row, so OK closes the dialog with nothing to return and the
                // value is null, as after a cancel.
                typeAndSearch(d, QStringLiteral("ZZZ"));
                QTest::mouseClick(d.B_OK, Qt::LeftButton);
            }
            QVERIFY(!d.isVisible());
        });
        // Nothing moved the current row, so a confirmed dialog returns the first row's code, 1.
        QCOMPARE(v.isNull(), !picked);
        if (picked)
            QCOMPARE(v.toText(), QStringLiteral("1"));
        QVERIFY(!dialog->Query.isActive());
    }

    void keptBetweenUsesAndSingleStyle()
    {
        dialog->RadioMinuscula->setChecked(true);
        run(kProducts, 2, 1, 2, pgWordSearch, [](TF_PesquisaGlobal2& d) {
            typeAndSearch(d, QStringLiteral("picanha"));
            QCOMPARE(d.Query.recordCount(), 3);
            d.resize(800, 500);
        });
        // The second use finds the word, case mode and size as they were left, but lists all 37
        // products: the kept text is not applied until somebody searches.
        run(kProducts, 2, 1, 2, pgWordSearch, [](TF_PesquisaGlobal2& d) {
            QCOMPARE(d.Query.recordCount(), 37);
            QCOMPARE(d.Word_Search->text(), QStringLiteral("picanha"));
            QCOMPARE(d.focusWidget(), d.Word_Search);
            QVERIFY(d.RadioMinuscula->isChecked());
            QCOMPARE(d.size(), QSize(800, 500));
        });
        const data::Value v = run(kProducts, 2, 1, 1, pgSingle, [](TF_PesquisaGlobal2& d) {
            QVERIFY(d.Panel1->isHidden());
            QVERIFY(!d.Pesquisar1->isEnabled());
            QCOMPARE(d.focusWidget(), d.DBGrid1);
            const QStringList before = d.Query.sql();
            QTest::keyClick(d.DBGrid1, Qt::Key_F3);
            // In the single style the search action is disabled, so F3 must leave the statement as
            // it was.
            QCOMPARE(d.Query.sql(), before);
            QTest::keyClick(d.DBGrid1, Qt::Key_Return);
        });
        QVERIFY(!v.isNull());
    }

    void keys_data() { test::addKeyRows(); }

    void keys()
    {
        QFETCH(QString, outcome);
        test::After seen;
        const data::Value v = run(kSample, 2, 1, 1, pgWordSearch,
                                  [&](TF_PesquisaGlobal2& d) { seen = test::pressKeyOfRow(d, d.DBGrid1); });
        // The outcome names what the key should do. Whether a value came back is passed along, so
        // a confirmation can be told from a cancel.
        test::expectOutcome(outcome, seen, !v.isNull());
    }

    // A row found and picked without leaving the search box; one row found
    // stays open, on the grid.
    void searchBoxKeys_data()
    {
        test::addSearchBoxRows();
        // "linhax" is raised by the upper case mode set in init and finds just LinhaXA. The dialog
        // stays open on the grid, so the picked code in the last column is empty.
        QTest::newRow("one row found: the grid, no pick") << "text=linhax enter" << true << 1 << "grid" << 0 << "";
        // F3 searches for "p" with case ignored. Once the case is kept, that result no longer
        // fits, so Enter must search again, which leaves one row, instead of confirming.
        QTest::newRow("the case changed since the search: Enter searches again")
            << "text=p f3 click=RadioIdentico enter" << true << 1 << "grid" << 0 << "";
    }

    void searchBoxKeys()
    {
        QFETCH(QString, steps);
        test::AfterKeys seen;
        const data::Value v = run(kSample, 2, 1, 1, pgWordSearch, [&](TF_PesquisaGlobal2& d) {
            test::typeSteps(d, steps);
            seen = test::afterKeys(d, d.DBGrid1);
        });
        // A null value is turned into empty text so that it compares equal to the empty code of a
        // row where nothing is picked.
        test::expectAfterKeys(seen, v.isNull() ? QString() : v.toText());
    }

    // Where a right click pops up which menu, and what its items then do.
    void contextMenus_data()
    {
        // The menu texts are compared as shown, with accelerator marks and shortcut. Clicks on the
        // dialog and the grid expect the first menu, clicks on the search panel and its box the
        // second.
        const QStringList popup1 = test::popupMenu1(QStringLiteral("&Pesquisar"));
        const QStringList popup2{"&Localizar\tEnter"};
        test::addMenuColumns();
        QTest::newRow("dialog: Pesquisar searches") << "dialog"
                                                    << "PopupMenu1" << popup1 << "Pesquisar1"
                                                    << "searched";
        QTest::newRow("dialog: Cancela cancels") << "dialog"
                                                 << "PopupMenu1" << popup1 << "Cancela1"
                                                 << "cancelled";
        QTest::newRow("grid: OK confirms") << "grid"
                                           << "PopupMenu1" << popup1 << "OK1"
                                           << "confirmed";
        QTest::newRow("grid: Pesquisar searches") << "grid"
                                                  << "PopupMenu1" << popup1 << "Pesquisar1"
                                                  << "searched";
        QTest::newRow("search panel: Localizar searches, then the grid") << "panel"
                                                                         << "PopupMenu2" << popup2 << "Localizar1"
                                                                         << "searched, grid";
        QTest::newRow("search box: Localizar searches, then the grid") << "box"
                                                                       << "PopupMenu2" << popup2 << "Localizar1"
                                                                       << "searched, grid";
    }

    void contextMenus()
    {
        QFETCH(QString, outcome);
        test::After seen;
        const data::Value v = run(kSample, 2, 1, 1, pgWordSearch,
                                  [&](TF_PesquisaGlobal2& d) { test::chooseFromContextMenuOfRow(d, d.DBGrid1, seen); });
        test::expectOutcome(outcome, seen, !v.isNull());
    }

    void rememberedForTheNextUse_data() { test::addKeptRows(); }

    void rememberedForTheNextUse()
    {
        QFETCH(QString, what);
        QFETCH(QString, value);
        // The first use changes one setting and the second checks that it survived. Both use the
        // same arguments, so a difference can't come from the call.
        run(kSample, 2, 1, 1, pgWordSearch,
            [&](TF_PesquisaGlobal2& d) { test::changeForNextUse(d, d.Word_Search, what, value); });
        run(kSample, 2, 1, 1, pgWordSearch, [&](TF_PesquisaGlobal2& d) {
            QCOMPARE(d.Query.recordCount(), 8);   // the text is not searched again by itself
            test::expectKept(d, d.Word_Search, what, value);
        });
    }

    void warehouseLookup()
    {
        const data::Value v = run(QStringLiteral("SELECT A.nome \"Almoxarifado\", A.codigo_almoxarifado \"Código\"\n"
                                                 "FROM Orvek_Mat.v_Almoxarifado A\n"
                                                 "WHERE orvek.permissao_empresa(A.Codigo_Empresa) = 1"),
                                  2, 1, 1, pgWordSearch, [](TF_PesquisaGlobal2& d) {
                                      typeAndSearch(d, QStringLiteral("desossa"));
                                      QCOMPARE(d.Query.recordCount(), 1);
                                      // One warehouse matches "desossa", but this dialog doesn't
                                      // confirm by itself, so Return in the grid is needed to get
                                      // code 3.
                                      QTest::keyClick(d.DBGrid1, Qt::Key_Return);
                                  });
        QCOMPARE(v.toText(), QStringLiteral("3"));
    }
};

// The test class is declared in a .cpp, so its moc output has to be included below, after the
// class definition.
QTEST_MAIN(TestPesquisaGlobal2)
#include "tst_pesquisa_global2.moc"
