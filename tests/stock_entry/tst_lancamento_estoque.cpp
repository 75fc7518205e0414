// The browse screen "Lançamento Manual de Produção" on the demo plant's
// master data: its first state, the filter panel (date range, product,
// warehouse, code boxes that complete themselves), the balance box, the row
// colours, the delete command that follows the current row, the commands of
// the tool bar and popup menu, and the lookups of the filter panel.

#include "StockEntryPlant.h"

#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/C_PesquisaGlobal5Report.h"
#include "ui/DBLabel.h"
#include "ui/GridBandedTableView.h"

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScopeGuard>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QToolBar>

// QTest::addColumn and QFETCH carry values through Qt's meta-type system, so both types are
// declared here, at global scope as the macro requires, before a test table uses them.
Q_DECLARE_METATYPE(data::Value)
Q_DECLARE_METATYPE(data::DateTime)

using test::Entry;
using test::StockEntryPlant;

namespace {

// Reads by record number through a const reference instead of stepping the cursor, so a test can
// call it without moving the current row. The result keeps the dataset's own order, so the
// comparisons check sorting as well as filtering.
QStringList keys(const data::Query& q)
{
    QStringList out;
    for (int r = 0; r < q.recordCount(); ++r)
        out << q.valueAt(r, q.fieldByName("SEQUENCIAL_MATERIAL").index()).toText();
    return out;
}

// Finds the column by its field name and not by its position, so the checks hold when columns are
// rearranged.
bool columnShown(TF_LancamentoEstoque& s, const char* name)
{
    return s.DBTVLancamento->isColumnVisible(s.DBTVLancamento->columnIndex(QString::fromLatin1(name)));
}

}   // namespace

// Most tests take the same path: put entries into the plant, open the screen, run a search, then
// compare the keys listed and the state of the widgets. Whatever the screen reads while opening,
// above all the server clock, has to be set before openScreen. Failed statements and message boxes
// are collected in the plant, so a test that expects an empty list can also check that no error
// caused it.
class TestLancamentoEstoque : public QObject {
    Q_OBJECT

    std::unique_ptr<StockEntryPlant> plant;

    // Inserts in list order into the plant that init made, so it can run only inside a test
    // function.
    void entries(const QList<Entry>& list)
    {
        for (const Entry& e : list)
            plant->entry(e);
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each row of its data table, so
    // entries, clock and recorded messages from one row never reach the next.
    void init() { plant = std::make_unique<StockEntryPlant>(); }
    // Runs after a failed test too. The screen reference a test holds comes from this plant and
    // must not be kept beyond the test.
    void cleanup() { plant.reset(); }

    // The start of the range is the server's date less one month and the end is the date itself,
    // without the time. For 31/03/2024 the 31st does not exist in February, so the start falls on
    // the 29th, 2024 being a leap year.
    void firstState_data()
    {
        QTest::addColumn<data::DateTime>("server");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("same day last month") << data::DateTime::fromDateTime(2024, 3, 5, 14, 30, 0) << "05/02/2024"
                                             << "05/03/2024";
        QTest::newRow("day missing last month: its last day")
            << data::DateTime::fromDateTime(2024, 3, 31, 8, 0, 0) << "29/02/2024"
            << "31/03/2024";
    }

    void firstState()
    {
        QFETCH(data::DateTime, server);
        QFETCH(QString, from);
        QFETCH(QString, to);
        // The clock comes before openScreen because the screen fills its two date boxes while
        // opening.
        plant->host->setServerClock(server);
        // One entry with default values exists, so the empty list checked below shows that no
        // search has run, not that there was nothing to find.
        plant->entry({});
        TF_LancamentoEstoque& s = plant->openScreen();
        QCOMPARE(s.windowTitle(), QString("Lançamento Manual de Produção"));
        QCOMPARE(s.dtInicial->text(), from);
        QCOMPARE(s.dtFinal->text(), to);
        QCOMPARE(s.edtCodProduto->text(), QString("0"));
        QCOMPARE(s.lblDescProduto->text(), QString("< Todos >"));
        QCOMPARE(s.lblDescAlmoxarifado->text(), QString("< Todos >"));
        // Nothing is read before "&Localiza": the list is empty, the product
        // column hidden and the balance box shown blank.
        QVERIFY(s.MainTable.isActive());
        QVERIFY(s.MainTable.isEmpty());
        // The product box already holds 0, yet the screen starts in the layout of a single
        // product: product column hidden, balance box visible. A search for product 0 turns both
        // round, as productAndWarehouseFilters checks.
        QVERIFY(!columnShown(s, "PRODUTO"));
        QVERIFY(!columnShown(s, "SEQUENCIAL_ANULAMENTO"));
        QVERIFY(s.gbSaldo->isVisible());
        QVERIFY(s.lblSaldoQuilos->text().isEmpty());
        QVERIFY(!s.B_Exclui->isEnabled());
        QCOMPARE(s.clientArea()->size(), QSize(1061, 696));
    }

    // The expected keys are in list order, newest date first, so "2" stands before "1". The two
    // empty bounds are not alike: an empty start drops the lower limit, while an empty end lists
    // nothing.
    void dateRange_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("listed");
        // Entries 1 on 04/03, 2 on 05/03 (the last day), 3 on 06/03.
        QTest::newRow("last day included, next day not") << "01/03/2024"
                                                         << "05/03/2024" << QStringList{"2", "1"};
        QTest::newRow("one day") << "05/03/2024"
                                 << "05/03/2024" << QStringList{"2"};
        QTest::newRow("start after end") << "06/03/2024"
                                         << "05/03/2024" << QStringList{};
        QTest::newRow("empty start: everything up to the end") << ""
                                                               << "05/03/2024" << QStringList{"2", "1"};
        QTest::newRow("empty end: nothing") << "01/03/2024"
                                            << "" << QStringList{};
    }

    void dateRange()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, listed);
        entries({{.seq = 1, .date = "04/03/2024"}, {.seq = 2, .date = "05/03/2024"}, {.seq = 3, .date = "06/03/2024"}});
        TF_LancamentoEstoque& s = plant->openScreen();
        StockEntryPlant::localiza(s, "0", "0", from, to);
        QCOMPARE(keys(s.MainTable), listed);
        // Two rows expect an empty list, which a failed query would give as well; this check tells
        // the two apart.
        QVERIFY(plant->errors.isEmpty());
    }

    // A day typed alone, or a day and month, is of the server's month and
    // year (05/03/2024 here), not of the workstation's clock.
    void typedDatesCompleteWithTheServersMonth_data()
    {
        // The boxes read digits as day, then month, then year: "4" becomes 04/03/2024, "0103"
        // becomes 01/03/2024, and "06032024" is already complete. The column "shown" joins both
        // boxes with a blank.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("shown");   // both boxes once left
        QTest::addColumn<QStringList>("listed");
        // Entries 1 on 04/03, 2 on 05/03, 3 on 06/03.
        QTest::newRow("days alone") << "4"
                                    << "5"
                                    << "04/03/2024 05/03/2024" << QStringList{"2", "1"};
        QTest::newRow("day and month") << "0103"
                                       << "0403"
                                       << "01/03/2024 04/03/2024" << QStringList{"1"};
        QTest::newRow("a whole date still") << "06032024"
                                            << "6"
                                            << "06/03/2024 06/03/2024" << QStringList{"3"};
    }

    void typedDatesCompleteWithTheServersMonth()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, shown);
        QFETCH(QStringList, listed);
        entries({{.seq = 1, .date = "04/03/2024"}, {.seq = 2, .date = "05/03/2024"}, {.seq = 3, .date = "06/03/2024"}});
        // The workstation clock differs from the server's in day, month and year. Had the box used
        // it, "4" would turn into 04/12/2026 and the comparison of the texts would fail.
        ui::setClock(std::make_unique<test::FixedClock>(data::DateTime::fromDateTime(2026, 12, 17, 21, 0, 0)));
        // QCOMPARE returns from the function when it fails, so the clock is reset by a guard and
        // not by a last statement. Otherwise later tests in the same process would go on with the
        // fixed date of 2026.
        const auto realClock = qScopeGuard([] { ui::setClock(nullptr); });
        TF_LancamentoEstoque& s = plant->openScreen();
        // The texts are completed when a box loses the focus, so each one is typed and left, and
        // both are compared before the search runs.
        StockEntryPlant::typeAndLeave(s.dtInicial, from);
        StockEntryPlant::typeAndLeave(s.dtFinal, to);
        QCOMPARE(s.dtInicial->text() + ' ' + s.dtFinal->text(), shown);
        s.B_Localiza->click();
        QCOMPARE(keys(s.MainTable), listed);
        QVERIFY2(plant->errors.isEmpty(), qPrintable(plant->errors.join('\n')));
    }

    // The focus is never nowhere: in the product box when the screen opens;
    // after "&Localiza" on the list when it has rows (the arrows then move
    // through the entries), otherwise back where it was; on the list once
    // the editor has closed.
    void theFocusIsNeverNowhere()
    {
        entries({{.seq = 1, .date = "04/03/2024"}, {.seq = 2, .date = "05/03/2024"}});
        TF_LancamentoEstoque& s = plant->openScreen();
        // QApplication::focusWidget() is null when no window of the program is active, so this
        // also needs the screen to be the active window.
        QCOMPARE(QApplication::focusWidget(), s.edtCodProduto);

        // A product without entries: the box's exit handler runs, nothing
        // is listed, and the box has the focus again.
        s.edtCodProduto->selectAll();
        // selectAll before typing makes the new code replace the "0" in the box instead of being
        // added to it.
        QTest::keyClicks(s.edtCodProduto, "2001");
        QTest::keyClick(s.edtCodProduto, Qt::Key_L, Qt::AltModifier);
        QVERIFY(s.MainTable.isEmpty());
        // Alt+L reaches the command while the focus is still in the box, so the name can appear
        // only if the search completes the box first.
        QCOMPARE(s.lblDescProduto->text(), QString("Picanha Resfriada"));
        QCOMPARE(QApplication::focusWidget(), s.edtCodProduto);

        s.edtCodProduto->selectAll();
        QTest::keyClicks(s.edtCodProduto, "0");
        QTest::keyClick(s.edtCodProduto, Qt::Key_L, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), s.DBTVLancamento);
        // The newest entry, 2 of 05/03, is current after the search. Key Down then has to move the
        // dataset to entry 1, which proves that the list really takes the keys.
        QCOMPARE(s.MainTable.fieldByName("SEQUENCIAL_MATERIAL").asInteger(), qint64(2));
        QTest::keyClick(s.DBTVLancamento, Qt::Key_Down);
        QCOMPARE(s.MainTable.fieldByName("SEQUENCIAL_MATERIAL").asInteger(), qint64(1));

        // The answer is put in place before the click, because the question can come up while the
        // editor is being closed inside whileEditorOpen.
        plant->messages->answers = {ui::Answer::No};
        StockEntryPlant::whileEditorOpen(
            s, [&] { s.B_Novo->click(); }, [](auto& e) { e.B_Sair->click(); });
        // This asks the window for its own focus child, unlike the checks above. That holds even
        // if the window has not become active again after the editor closed.
        QCOMPARE(s.focusWidget(), s.DBTVLancamento);
        // The focus is moved off the list first; otherwise the check after the second editor could
        // pass merely because nothing had changed.
        s.edtCodProduto->setFocus();
        StockEntryPlant::whileEditorOpen(
            s, [&] { s.B_Altera->click(); }, [](auto& e) { e.B_Sair->click(); });
        QCOMPARE(s.focusWidget(), s.DBTVLancamento);
        QVERIFY2(plant->errors.isEmpty(), qPrintable(plant->errors.join('\n')));
    }

    // Entry 1 is the plain case and the others depart from it: 2 is an outgoing entry of another
    // type, 3 has the kind NFE, 4 is tied to a goods receipt and 5 is voided. Voiding alone does
    // not take an entry off the list.
    void onlyManualIncomingEntriesOutsideGoodsReceipts()
    {
        entries({{.seq = 1},
                 {.seq = 2, .tipo = 20, .operacao = "S"},
                 {.seq = 3, .especie = "NFE"},
                 {.seq = 4},
                 {.seq = 5, .anulado = true}});
        // The last value, 4, is the key of the stock entry this receipt line refers to. That link
        // is what keeps entry 4 out, as it otherwise has the same defaults as entry 1.
        plant->exec("insert into orvek_mat.item_entrada (sequencial_item_entrada, numero_nota, data_entrada, "
                    "codigo_material, sequencial_material) values (1, '123', to_date('05/03/2024', 'DD/MM/YYYY'), "
                    "1102, 4)");
        TF_LancamentoEstoque& s = plant->openScreen();
        StockEntryPlant::localiza(s, "0", "0");
        QStringList listed = keys(s.MainTable);
        // No dates are given here, so the order of the list is not under test. Sorting as text is
        // enough for keys of one digit.
        listed.sort();
        QCOMPARE(listed, (QStringList{"1", "5"}));
    }

    // The order "2", "3", "1" puts the newest date first, with 3 before 1 on the shared date
    // 04/03. For product 2003 in all warehouses the balance is 5 and not 15: it belongs to
    // warehouse 2, that of the first listed row, and is not a sum over the rows. An unknown
    // product keeps the box visible but blank, which differs from a balance of "0".
    void productAndWarehouseFilters_data()
    {
        QTest::addColumn<QString>("produto");
        QTest::addColumn<QString>("almoxarifado");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<bool>("productColumn");
        QTest::addColumn<bool>("balanceBox");
        QTest::addColumn<QString>("quilos");   // the balance shown
        // Alcatra (2003, material 1102): entry 1 in warehouse 1 (10 kg) on
        // 04/03, entry 2 in warehouse 2 (5 kg) on 05/03; Fígado (4001) in 2.
        QTest::newRow("all, all") << "0"
                                  << "0" << QStringList{"2", "3", "1"} << true << false << "";
        QTest::newRow("product, all warehouses: the first row's warehouse")
            << "2003"
            << "0" << QStringList{"2", "1"} << false << true << "5";
        QTest::newRow("product and warehouse") << "2003"
                                               << "1" << QStringList{"1"} << false << true << "10";
        QTest::newRow("product without rows: warehouse 0, all of the company")
            << "2003"
            << "4" << QStringList{} << false << true << "0";
        QTest::newRow("all products, one warehouse") << "0"
                                                     << "2" << QStringList{"2", "3"} << true << false << "";
        QTest::newRow("unknown product") << "XYZ"
                                         << "0" << QStringList{} << false << true << "";
    }

    void productAndWarehouseFilters()
    {
        QFETCH(QString, produto);
        QFETCH(QString, almoxarifado);
        QFETCH(QStringList, listed);
        QFETCH(bool, productColumn);
        QFETCH(bool, balanceBox);
        QFETCH(QString, quilos);
        // Entries 1 and 2 share the default material and differ in warehouse; entry 3 shares its
        // warehouse with 2 but is another product. Each filter alone therefore drops a different
        // entry.
        entries({{.seq = 1, .date = "04/03/2024", .almoxarifado = 1, .quantidade = 10},
                 {.seq = 2, .date = "05/03/2024", .almoxarifado = 2, .quantidade = 5},
                 {.seq = 3, .date = "04/03/2024", .almoxarifado = 2, .material = 1301}});
        TF_LancamentoEstoque& s = plant->openScreen();
        StockEntryPlant::localiza(s, produto, almoxarifado);
        QCOMPARE(keys(s.MainTable), listed);
        // The column and the box exclude each other after a search: the product is shown per row
        // when all are listed, and the balance only when one product is asked for.
        QCOMPARE(columnShown(s, "PRODUTO"), productColumn);
        QCOMPARE(s.gbSaldo->isVisible(), balanceBox);
        // Only the part before the decimal comma is compared, so the test does not depend on the
        // number of decimals. A blank text stays blank and cannot pass for "0".
        if (balanceBox)
            QCOMPARE(s.lblSaldoQuilos->text().section(',', 0, 0), quilos);
        QVERIFY(plant->errors.isEmpty());
    }

    void codeBoxesCompleteThemselves()
    {
        TF_LancamentoEstoque& s = plant->openScreen();
        StockEntryPlant::typeAndLeave(s.edtCodProduto, "2003");
        QCOMPARE(s.lblDescProduto->text(), QString("Alcatra Resfriada"));
        StockEntryPlant::typeAndLeave(s.edtCodProduto, "NADA");
        QCOMPARE(s.lblDescProduto->text(), QString());
        StockEntryPlant::typeAndLeave(s.edtCodProduto, "");
        QCOMPARE(s.edtCodProduto->text(), QString("0"));
        QCOMPARE(s.lblDescProduto->text(), QString("< Todos >"));

        // Letters never reach the warehouse box.
        StockEntryPlant::typeAndLeave(s.edtCodAlmoxarifado, "a3b");
        QCOMPARE(s.edtCodAlmoxarifado->text(), QString("3"));
        QCOMPARE(s.lblDescAlmoxarifado->text(), QString("Desossa"));
        StockEntryPlant::typeAndLeave(s.edtCodAlmoxarifado, "");
        QCOMPARE(s.edtCodAlmoxarifado->text(), QString("0"));
        QCOMPARE(s.lblDescAlmoxarifado->text(), QString("< Todos >"));
        // The list is read only by "&Localiza".
        QVERIFY(s.MainTable.isEmpty());

        // Enter moves on through the panel as Tab does, completing the box left.
        s.edtCodProduto->setFocus();
        // The box is emptied so that the "0" found afterwards proves the box was completed on the
        // way out, not just that the focus moved.
        s.edtCodProduto->clear();
        QTest::keyClick(s.edtCodProduto, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), s.edtCodAlmoxarifado);
        QCOMPARE(s.edtCodProduto->text(), QString("0"));
        // Key_Enter is the key of the numeric pad and Key_Return above is the main one. Qt reports
        // them as different keys, so both are tried.
        QTest::keyClick(s.edtCodAlmoxarifado, Qt::Key_Enter);
        QCOMPARE(QApplication::focusWidget(), s.dtInicial);
    }

    void deleteCommandFollowsTheRow()
    {
        entries({{.seq = 1, .date = "05/03/2024"}, {.seq = 2, .date = "04/03/2024", .anulado = true}});
        TF_LancamentoEstoque& s = plant->openScreen();
        StockEntryPlant::localiza(s, "0", "0");
        QCOMPARE(keys(s.MainTable), (QStringList{"1", "2"}));
        QVERIFY(s.B_Exclui->isEnabled() && s.Exclui1->isEnabled());
        // Row 1 of the list is entry 2, the voided one. The dataset counts records from 0, so its
        // record number is 1 as well.
        s.DBTVLancamento->setCurrentIndex(s.DBTVLancamento->model()->index(1, 1));
        QCOMPARE(s.MainTable.recNo(), 1);
        QVERIFY(!s.B_Exclui->isEnabled());
        QVERIFY(!s.Exclui1->isEnabled());
        // The shortcut of a disabled command does nothing.
        QTest::keyClick(&s, Qt::Key_Delete, Qt::ControlModifier);
        // An empty message list shows that the shortcut did not even get as far as a question.
        QVERIFY(plant->messages->shown.isEmpty());
        // This time the dataset moves and not the list, so the command has to follow changes that
        // do not come from the grid.
        s.MainTable.first();
        QVERIFY(s.B_Exclui->isEnabled());
    }

    // Grouped by the clerk, "&Localiza" opens every group of a result with
    // rows; moving through the groups by keys, the delete command and the
    // row colours follow the entry under the cursor.
    void localizaOpensTheGroupsTheClerkMade()
    {
        entries({{.seq = 1, .date = "05/03/2024"},
                 {.seq = 2, .date = "04/03/2024", .anulado = true},
                 {.seq = 3, .date = "03/03/2024", .material = 1301}});
        TF_LancamentoEstoque& s = plant->openScreen();
        ui::GridTableView* v = s.DBTVLancamento;
        // The grouping is set before the search, because it is the search that has to open the
        // groups it finds.
        v->groupByColumn(v->columnIndex("PRODUTO"));
        StockEntryPlant::localiza(s, "0", "0");
        QCOMPARE(keys(s.MainTable), (QStringList{"1", "2", "3"}));
        // The rows are 0 the group of Alcatra, 1 and 2 its entries, 3 the group of Fígado and 4
        // its entry. Group rows count in rowCount, so row numbers here are not record numbers.
        QCOMPARE(v->rowCount(), 5);   // Alcatra: 1, 2; Fígado: 3
        QVERIFY(v->isGroupRow(0) && v->isGroupExpanded(0) && v->isGroupRow(3) && v->isGroupExpanded(3));
        QVERIFY(v->groupRowText(0).startsWith("Produto: 2003 - "));
        QVERIFY(v->groupRowText(0).endsWith(" (2)"));
        QCOMPARE(v->currentIndex().row(), 1);   // entry 1, the dataset's first
        QVERIFY(s.B_Exclui->isEnabled());

        v->setFocus();
        // The cursor goes from row 1 to row 2, which is still inside the first group.
        QTest::keyClick(v, Qt::Key_Down);   // the voided entry
        QCOMPARE(s.MainTable.fieldByName("SEQUENCIAL_MATERIAL").asString(), QString("2"));
        QVERIFY(!s.B_Exclui->isEnabled() && !s.Exclui1->isEnabled());
        // The limits leave room for smoothed letter edges around (128, 0, 0). The blue of incoming
        // entries and the dark blue (10, 36, 106) of the current row both fail on red, and white
        // fails on green and blue.
        const auto maroon = [](QColor c) { return c.red() > 90 && c.green() < 40 && c.blue() < 40; };
        const auto opCellIsMaroon = [&](int row) {
            // The viewport is grabbed, and not the whole view, because visualRect gives viewport
            // coordinates. With the header included, the pixels would be shifted against the cell.
            const QImage image = v->viewport()->grab().toImage();
            const QRect cell = v->visualRect(v->model()->index(row, v->columnIndex("OPERACAO")));
            // One matching pixel is enough, as the colour is in the letters and most of the cell
            // is background.
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                for (int x = cell.left(); x <= cell.right(); ++x)
                    if (maroon(image.pixelColor(x, y)))
                        return true;
            return false;
        };
        QVERIFY(!opCellIsMaroon(2));   // current: white on dark blue

        // Row 3 is a group row without an entry of its own, so the dataset goes to the first entry
        // of that group, which is 3.
        QTest::keyClick(v, Qt::Key_Down);   // Fígado's group row: its entry
        QCOMPARE(s.MainTable.fieldByName("SEQUENCIAL_MATERIAL").asString(), QString("3"));
        QVERIFY(s.B_Exclui->isEnabled());
        // Minus closes the group under the cursor, so its single entry row goes and 5 rows become
        // 4. The dataset stays on entry 3 although that row is no longer displayed.
        QTest::keyClick(v, Qt::Key_Minus);
        QCOMPARE(v->rowCount(), 4);
        QCOMPARE(s.MainTable.fieldByName("SEQUENCIAL_MATERIAL").asString(), QString("3"));

        // Row 2 is still the voided entry, because the closed group lies below it.
        QVERIFY(opCellIsMaroon(2));   // the voided entry in its group, no longer current

        // A search without rows leaves nothing to open.
        StockEntryPlant::localiza(s, "0", "0", "01/01/2020", "02/01/2020");
        QCOMPARE(v->rowCount(), 0);
        QVERIFY(!s.B_Exclui->isEnabled());
        QVERIFY(plant->errors.isEmpty());
    }

    // The voided and selected row of the table settles which rule wins: white on dark blue
    // replaces the maroon text.
    void rowColours_data()
    {
        QTest::addColumn<bool>("anulado");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("background");   // invalid: left as painted
        QTest::newRow("incoming") << false << false << QColor(0, 0, 255) << QColor();
        QTest::newRow("voided") << true << false << QColor(128, 0, 0) << QColor();
        QTest::newRow("selected, whatever its state") << true << true << QColor(Qt::white) << QColor(10, 36, 106);
    }

    void rowColours()
    {
        QFETCH(bool, anulado);
        QFETCH(bool, selected);
        QFETCH(QColor, text);
        QFETCH(QColor, background);
        plant->entry({.seq = 1, .anulado = anulado});
        TF_LancamentoEstoque& s = plant->openScreen();
        StockEntryPlant::localiza(s, "0", "0");
        // The handler paints on an image of the test's own, so the colours do not depend on the
        // style or on the fonts. Green and the black pen are start values that no row expects as a
        // result, so a change by the handler is visible.
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::green);
        QPainter painter(&image);
        painter.setPen(Qt::black);
        QStyleOptionViewItem option;
        // The cell covers the whole image, so the pixel in the middle, (20, 10), lies inside
        // whatever background is filled.
        option.rect = QRect(0, 0, 40, 20);
        if (selected)
            option.state |= QStyle::State_Selected;
        s.DBTVLancamento->onCustomDrawCell(painter, option, 0, 1);
        // The pen is read before end(), as a painter that has ended no longer holds its state.
        QCOMPARE(painter.pen().color(), text);
        painter.end();
        // An invalid expected colour means the handler must not fill the cell, so the green has to
        // be still there.
        QCOMPARE(QColor(image.pixel(20, 10)), background.isValid() ? background : QColor(Qt::green));
    }

    // The result is the third argument when the first two are equal and the fourth when they are
    // not. Numbers compare by value, so 0.0 equals 0, and a text against a number is read as a
    // number, so "0" equals 0. Two texts compare as texts, so "0" and "00" differ. Where the text
    // is no number, as "abc" against 0, the result is an empty value.
    void decodeValor_data()
    {
        QTest::addColumn<data::Value>("a");
        QTest::addColumn<data::Value>("b");
        QTest::addColumn<data::Value>("expected");
        QTest::newRow("equal numbers") << data::Value(0.0) << data::Value(0) << data::Value("third");
        QTest::newRow("different numbers") << data::Value(3) << data::Value(0) << data::Value("fourth");
        QTest::newRow("number as text") << data::Value("0") << data::Value(0) << data::Value("third");
        QTest::newRow("texts") << data::Value("0") << data::Value("00") << data::Value("fourth");
        QTest::newRow("not comparable") << data::Value("abc") << data::Value(0) << data::Value();
    }

    void decodeValor()
    {
        QFETCH(data::Value, a);
        QFETCH(data::Value, b);
        QFETCH(data::Value, expected);
        // The results are named after their argument positions, so a failure shows at once which
        // branch was taken.
        QCOMPARE(TF_LancamentoEstoque::DecodeValor(a, b, data::Value("third"), data::Value("fourth")), expected);
    }

    void commandsOfToolbarAndMenu()
    {
        plant->entry({.seq = 1});
        TF_LancamentoEstoque& s = plant->openScreen();
        // No filter or print command on this screen.
        QVERIFY(!s.B_Filtro->isVisible());
        QVERIFY(!s.B_Print->isVisible());
        QVERIFY(!s.Filtro1->isVisible());
        QVERIFY(!s.Imprime1->isVisible());
        // "&Localiza" sits right after the menu's first separator.
        const QList<QAction*> items = s.PopupMenu1->actions();
        // Without a separator this would be the size of the list. items.value() then returns null
        // instead of reading past the end, and the comparison below fails cleanly.
        const int separator =
            int(std::find_if(items.begin(), items.end(), [](QAction* a) { return a->isSeparator(); }) - items.begin());
        QCOMPARE(items.value(separator + 1), s.Localiza1);
        QCOMPARE(s.Localiza1->text(), QString("&Localiza"));
        // Its shortcut runs the search with what the filter panel holds.
        s.edtCodProduto->setText("0");
        s.edtCodAlmoxarifado->setText("0");
        s.dtInicial->setDate(data::DateTime::fromDate(2024, 3, 1));
        // The key sequence is taken from the action itself, so the test holds if another shortcut
        // is assigned.
        QTest::keySequence(&s, s.Localiza1->shortcut());
        QCOMPARE(keys(s.MainTable), QStringList{"1"});
        QCOMPARE(s.B_Novo->toolTip(), QString("Cria um novo registro"));
        QCOMPARE(s.B_Localiza->toolTip(), QString("Localiza um registro"));
    }

    void productLookupByButtonAndF3_data()
    {
        QTest::addColumn<bool>("byF3");
        QTest::newRow("button") << false;
        QTest::newRow("F3") << true;
    }

    // Both ways must open the same dialog and fill the same boxes, so only the trigger depends on
    // the data row.
    void productLookupByButtonAndF3()
    {
        QFETCH(bool, byF3);
        TF_LancamentoEstoque& s = plant->openScreen();
        QString shown;
        // The watcher is set up before the trigger, because a modal dialog keeps the caller
        // waiting until it closes. Only the watcher can type into it meanwhile, and it has to stay
        // in scope until then.
        auto watcher = test::whenModal([&](QWidget* dialog) {
            shown = dialog->objectName();
            auto* lookup = static_cast<TF_PesquisaGlobal5*>(dialog);
            // One product matches: the dialog closes with it at once.
            lookup->Word_Search->setText("Alcatra");
            QTest::keyClick(lookup->Word_Search, Qt::Key_Return);
        });
        s.edtCodProduto->setFocus();
        if (byF3)
            QTest::keyClick(s.edtCodProduto, Qt::Key_F3);
        else
            s.bPsqProduto->click();
        // The name is recorded inside the watcher and compared out here. It stays empty if no
        // dialog came up, so that case fails at this line.
        QCOMPARE(shown, QString("F_PesquisaGlobal5"));
        QCOMPARE(s.edtCodProduto->text(), QString("2003"));
        QCOMPARE(s.lblDescProduto->text(), QString("Alcatra Resfriada"));
        QVERIFY(s.MainTable.isEmpty());   // read again only by "&Localiza"
    }

    void warehouseLookupTakesTheFirstChosenCode()
    {
        TF_LancamentoEstoque& s = plant->openScreen();
        auto watcher = test::whenModal([&](QWidget* dialog) {
            auto* lookup = static_cast<TF_PesquisaGlobal5Report*>(dialog);
            // The entry of the combo box decides what the typed word is searched in, so it is
            // chosen before the word is entered.
            lookup->ComboBox1->setCurrentIndex(0);   // "Almoxarifado"
            lookup->Word_Search->setText("Desossa");
            QTest::keyClick(lookup->Word_Search, Qt::Key_Return);
        });
        QTest::keyClick(s.edtCodAlmoxarifado, Qt::Key_F3);
        QCOMPARE(s.edtCodAlmoxarifado->text(), QString("3"));
        QCOMPARE(s.lblDescAlmoxarifado->text(), QString("Desossa"));
    }

    void lookupClosedWithoutChoiceChangesNothing()
    {
        TF_LancamentoEstoque& s = plant->openScreen();
        // A code is in the box beforehand, so the test would notice both a cleared box and a
        // replaced one.
        s.edtCodProduto->setText("2003");
        auto watcher = test::whenModal([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
        s.bPsqProduto->click();
        QCOMPARE(s.edtCodProduto->text(), QString("2003"));
    }

    // One lookup is tried with its button disabled and the other with its button hidden, so F3 has
    // to respect both states.
    void f3DoesNothingWhileTheButtonIsDisabledOrHidden()
    {
        TF_LancamentoEstoque& s = plant->openScreen();
        bool opened = false;
        auto watcher = test::whenModal(
            [&](QWidget* dialog) {
            // If a dialog does open, it is noted and closed with Escape, so the test fails at its
            // last line instead of hanging in the dialog.
            opened = true;
            QTest::keyClick(dialog, Qt::Key_Escape);
            },
            300);
        s.bPsqProduto->setEnabled(false);
        QTest::keyClick(s.edtCodProduto, Qt::Key_F3);
        s.bPsqAlmoxarifado->hide();
        QTest::keyClick(s.edtCodAlmoxarifado, Qt::Key_F3);
        // The wait is longer than the 300 given to the watcher, so a dialog that opens late is
        // still noticed before the check.
        QTest::qWait(400);
        QVERIFY(!opened);
    }
};

// The macro supplies main() with a QApplication, which the widgets need. The class with Q_OBJECT
// is defined in a .cpp file, so its generated .moc has to be included after it.
QTEST_MAIN(TestLancamentoEstoque)
#include "tst_lancamento_estoque.moc"
