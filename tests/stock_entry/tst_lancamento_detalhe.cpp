// The detail editor of a manual entry on the demo plant's master data: which
// fields a new or a changed entry may change, the exit handlers (product with
// its price and unit, warehouse, movement type, cost object) and their
// warnings, the total, the lookups and F3, and the remarks' length.

#include "StockEntryPlant.h"

#include "lookup/C_PesquisaGlobal5.h"
#include "ui/DBLabel.h"
#include "ui/DBMemo.h"

#include <QRegularExpression>
#include <QTest>

using test::StockEntryPlant;

namespace {

// A null column and an empty one both compare equal to QString() here, so tests that must tell a
// cleared field from blank text call isNull() on the field instead.
QString field(const data::Query& q, const char* name)
{
    return q.fieldByName(QString::fromLatin1(name)).asString();
}

}   // namespace

// Qt Test runs init() before and cleanup() after each test function, and for data-driven ones
// around each row, so a test may change master data or save entries without affecting the next.
// The tests drive the editor by keyboard and clicks, then compare three places: the controls, the
// fields of the screen's MainTable and the rows in the ledger.
class TestLancamentoDetalhe : public QObject {
    Q_OBJECT

    std::unique_ptr<StockEntryPlant> plant;
    // Borrowed from the reference openScreen() returns, never deleted here; init() points it at
    // the new plant's screen before a test uses it.
    TF_LancamentoEstoque* screen = nullptr;

    // Opens the editor on a new entry and runs act in it.
    void onNewEntry(const std::function<void(TF_LancamentoEstoqueDetalhe&, data::Query&)>& act)
    {
        // The callback gets the editor and the screen's MainTable, the dataset in which the typed
        // values arrive. A failed QVERIFY or QCOMPARE inside it returns from the callback only, so
        // the statements after onNewEntry still run. The result of whileEditorOpen is dropped, so
        // a test that saves has to check for itself that the editor closed.
        StockEntryPlant::whileEditorOpen(
            *screen, [this] { screen->B_Novo->click(); },
            [&](TF_LancamentoEstoqueDetalhe& e) { act(e, screen->MainTable); });
    }

    // The texts accumulate over a test, so comparing the whole list also proves that no further
    // message appeared. A test that provokes several in turn clears plant->messages->shown in
    // between.
    QStringList messages() const { return plant->messages->texts(); }

private Q_SLOTS:
    void init()
    {
        // The order matters: the screen comes from the plant, and the search needs the open
        // screen.
        plant = std::make_unique<StockEntryPlant>();
        screen = &plant->openScreen();
        StockEntryPlant::localiza(*screen, "0", "0");
    }
    void cleanup() { plant.reset(); }

    void newAndChangedEntriesLockDifferentFields()
    {
        // The pointers are collected once, before the editor is opened, and used for both openings
        // below. This relies on the screen keeping one editor object for new and changed entries.
        const QList<QWidget*> keyControls = [this] {
            TF_LancamentoEstoqueDetalhe& e = *screen->F_LancamentoEstoqueDetalhe;
            return QList<QWidget*>{e.cxDBDateEdit1,    e.dbCodProduto, e.dbCodAlmoxarifado,
                                   e.dbCodTipoMov,     e.dbCodUnidade, e.bPsqProduto,
                                   e.bPsqAlmoxarifado, e.bPsqTipoMov,  e.bPsqUnidade};
        }();
        onNewEntry([&](auto& e, auto&) {
            for (QWidget* w : keyControls)
                QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
            QCOMPARE(e.dbCodProduto->palette().color(QPalette::Base), QColor(Qt::white));
            QCOMPARE(QApplication::focusWidget(), e.cxDBDateEdit1);
            // No movement type yet: no cost object.
            QVERIFY(!e.dbCodObjCusto->isEnabled() && !e.bPsqObjCusto->isEnabled() && !e.lblObjCusto->isEnabled());
        });
        // init() has already searched, so the search is repeated to bring this entry onto the
        // screen before B_Altera is clicked.
        plant->entry({.seq = 7});
        StockEntryPlant::localiza(*screen, "0", "0");
        StockEntryPlant::whileEditorOpen(
            *screen, [this] { screen->B_Altera->click(); },
            [&](auto& e) {
            for (QWidget* w : keyControls)
                QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
            QVERIFY(e.dbCodProduto->palette().color(QPalette::Base) != QColor(Qt::white));
            // What stays open on a saved entry are the boxes behind QUANTIDADE (DBEdit6),
            // QUANTIDADE2 (DBEdit3), VALOR_UNITARIO (DBEdit4), DOCUMENTO (DBEdit7) and HISTORICO
            // (DBMemo1).
            for (QWidget* w : std::initializer_list<QWidget*>{e.DBEdit6, e.DBEdit3, e.DBEdit4, e.DBEdit7, e.DBMemo1})
                QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
            });
    }

    void productFillsMaterialPriceAndUnitOnce()
    {
        // Material and description follow the product on each change, while price and unit are
        // filled only the first time: after 2001 and then 4001 the material goes from 1101 to
        // 1301, but 69.9 and KG remain.
        onNewEntry([&](auto& e, auto& q) {
            StockEntryPlant::key(e.dbCodProduto, "2001");
            QCOMPARE(field(q, "CODIGO_MATERIAL"), QString("1101"));
            QCOMPARE(e.DBText1->text(), QString("Picanha Resfriada"));
            QCOMPARE(q.fieldByName("VALOR_UNITARIO").asFloat(), 69.9);
            QCOMPARE(e.dbCodUnidade->text(), QString("KG"));
            // Another product keeps the first price and unit.
            StockEntryPlant::key(e.dbCodProduto, "4001");
            QCOMPARE(e.DBText1->text(), QString("Fígado Bovino Congelado"));
            QCOMPARE(field(q, "CODIGO_MATERIAL"), QString("1301"));
            QCOMPARE(q.fieldByName("VALOR_UNITARIO").asFloat(), 69.9);
            QCOMPARE(field(q, "CODIGO_UNIDADE_DIGITADA"), QString("KG"));
        });
        // A second new entry is needed, because the first one already holds a price and a unit
        // that would hide what product 5003 supplies.
        onNewEntry([&](auto& e, auto& q) {
            // Couro has no stock price: the unit still comes from its material.
            StockEntryPlant::key(e.dbCodProduto, "5003");
            QVERIFY(q.fieldByName("VALOR_UNITARIO").isNull());
            QCOMPARE(field(q, "CODIGO_UNIDADE_DIGITADA"), QString("PC"));
        });
        QVERIFY(messages().isEmpty());
    }

    void unknownProductWarnsAndStopsTheSave()
    {
        // A valid product is entered first so that material and description are filled; only then
        // does finding them null afterwards show that the unknown code cleared them.
        onNewEntry([&](auto& e, auto& q) {
            StockEntryPlant::key(e.dbCodProduto, "2001");
            e.dbCodProduto->setFocus();
            e.dbCodProduto->selectAll();
            // keyClicks leaves the focus in the box, unlike StockEntryPlant::key, so the code is
            // still unchecked when the save is clicked and the warning has to arise from the save.
            QTest::keyClicks(e.dbCodProduto, "9999");
            e.B_Grava->click();
            QCOMPARE(messages(), QStringList{"Produto não encontrado!"});
            QCOMPARE(plant->messages->shown.front().caption, QString(".:: Advertência ::."));
            // The wrong product code stays in the field for correction, whereas a refused
            // warehouse code is set to null.
            QCOMPARE(field(q, "CODIGO_PRODUTO"), QString("9999"));
            QVERIFY(q.fieldByName("CODIGO_MATERIAL").isNull());
            QVERIFY(q.fieldByName("DESCRICAO_PRODUTO").isNull());
            QCOMPARE(QApplication::focusWidget(), e.dbCodProduto);
            QVERIFY(e.isVisible());
        });
        // Checked after the editor is done with, so it covers the whole visit: the refused save
        // left no row behind.
        QVERIFY(plant->ledger("1").isEmpty());
    }

    void warehouse()
    {
        onNewEntry([&](auto& e, auto& q) {
            StockEntryPlant::key(e.dbCodAlmoxarifado, "1");
            QCOMPARE(e.DBText7->text(), QString("Câmara Fria 01 - Resfriados"));
            // Code 0 counts as no warehouse: it clears the description left by warehouse 1 and
            // gives no warning.
            StockEntryPlant::key(e.dbCodAlmoxarifado, "0");
            QVERIFY(q.fieldByName("DESCRICAO_ALMOXARIFADO").isNull());
            QVERIFY(messages().isEmpty());
            // Inactive (5) and of another company (10) alike.
            for (const char* code : {"5", "10"}) {
                // Without this the message for code 5 would still be in the list when code 10 is
                // compared against a single text.
                plant->messages->shown.clear();
                StockEntryPlant::key(e.dbCodAlmoxarifado, code);
                QCOMPARE(messages(), QStringList{"Almoxarifado não cadastrado ou inativo no Sistema!"});
                QCOMPARE(plant->messages->shown.front().icon, ui::Icon::Information);
                QVERIFY(q.fieldByName("CODIGO_ALMOXARIFADO").isNull());
                QVERIFY(q.fieldByName("DESCRICAO_ALMOXARIFADO").isNull());
                QCOMPARE(QApplication::focusWidget(), e.dbCodAlmoxarifado);
            }
        });
    }

    // An empty descricao means the type is not found. codeKept tells whether a cost object entered
    // beforehand survives the change of type. Qt calls this function before init(), when no plant
    // exists, so the database change for type 5 has to be made in the test itself.
    void movementTypeConfiguresTheCostObject_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("codeKept");
        QTest::newRow("required") << "2"
                                  << "Entrada por Desossa" << true << true;
        QTest::newRow("not required") << "1"
                                      << "Entrada de Produção" << false << false;
        QTest::newRow("flag empty") << "6"
                                    << "Entrada de Subprodutos" << false << false;
        QTest::newRow("outgoing type: not found") << "20"
                                                  << "" << false << false;
        QTest::newRow("unknown type") << "99"
                                      << "" << false << false;
        // The two effects are separate: with a flag of 2 the cost object controls are disabled, as
        // for type 1, yet the code 100 is not cleared.
        QTest::newRow("flag neither 0 nor 1") << "5"
                                              << "Devolução de Expedição" << false << true;
    }

    void movementTypeConfiguresTheCostObject()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, descricao);
        QFETCH(bool, enabled);
        QFETCH(bool, codeKept);
        // Gives type 5 a flag that is neither 0 nor 1. It runs for each row, but only the row that
        // keys type 5 depends on it, and it has to come before that type is looked up.
        plant->exec(
            "update orvek_mat.tipo_movimentacao set requer_objeto_custo = 2 where codigo_tipo_movimentacao = 5");
        onNewEntry([&](auto& e, auto& q) {
            // Set through the field because the cost object box is disabled until a movement type
            // requires one. The value 100 is what the codeKept column is checked against.
            q.fieldByName("CODIGO_OBJETO_CUSTO").setAsInteger(100);
            StockEntryPlant::key(e.dbCodTipoMov, tipo);
            QCOMPARE(e.dblTipoMov->text(), descricao);
            for (QWidget* w :
                 std::initializer_list<QWidget*>{e.lblObjCusto, e.dbCodObjCusto, e.bPsqObjCusto, e.dblObjCusto})
                QCOMPARE(w->isEnabled(), enabled);
            QCOMPARE(field(q, "CODIGO_OBJETO_CUSTO"), codeKept ? QString("100") : QString());
        });
        // Holds for types 20 and 99 too: a movement type that is not found is shown by an empty
        // description, not by a message.
        QVERIFY(messages().isEmpty());
    }

    void lettersNeverReachTheMovementTypeBox()
    {
        onNewEntry([&](auto& e, auto& q) {
            e.dbCodTipoMov->setFocus();
            // The letters on either side show that the filter drops single characters and lets the
            // digit between them through, rather than rejecting the whole input.
            QTest::keyClicks(e.dbCodTipoMov, "x2y");
            QCOMPARE(e.dbCodTipoMov->text(), QString("2"));
            QTest::keyClick(e.dbCodTipoMov, Qt::Key_Tab);
            QCOMPARE(field(q, "CODIGO_TIPO_MOVIMENTACAO"), QString("2"));
        });
    }

    // The expected lists are compared in order, so for cost object 200 the inactive warning must
    // come before the one about the user. The \r is part of the message text and has to match
    // exactly.
    void costObjectWarnings_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QStringList>("warnings");
        const QString inativo = "Objeto de Custo não está ativo!\rInforme um objeto de custo ativo.";
        const QString naoLiberado =
            "Objeto de Custo não está liberado para o usuário \"ORVEK$ADMIN\"!\rInforme um objeto de custo válido.";
        QTest::newRow("active and released") << "110" << QStringList{};
        QTest::newRow("inactive") << "140" << QStringList{inativo};
        QTest::newRow("not released to the user") << "150" << QStringList{naoLiberado};
        QTest::newRow("both, one after the other") << "200" << QStringList{inativo, naoLiberado};
    }

    void costObjectWarnings()
    {
        QFETCH(QString, codigo);
        QFETCH(QStringList, warnings);
        // Cost object 200 is already not released to the user; making it inactive as well gives
        // the row that expects both warnings.
        plant->exec("update orvek_ger.objeto_custo set ativo = 0 where codigo_objeto_custo = 200");
        onNewEntry([&](auto& e, auto& q) {
            // Type 2 has to come first, since it enables the cost object box the next line types
            // into.
            StockEntryPlant::key(e.dbCodTipoMov, "2");
            StockEntryPlant::key(e.dbCodObjCusto, codigo);
            QCOMPARE(messages(), warnings);
            // These are warnings only: code and description stay in place even when both appear.
            // What differs is the focus, which stays in the box after a warning and moves on
            // without one.
            QCOMPARE(field(q, "CODIGO_OBJETO_CUSTO"), codigo);
            QVERIFY(!e.dblObjCusto->text().isEmpty());
            QCOMPARE(QApplication::focusWidget() == e.dbCodObjCusto, !warnings.isEmpty());
        });
    }

    void totalFollowsWeightOrQuantity()
    {
        // With unit value 2.5, DBEdit6 at 10 and DBEdit3 at 4, the two possible factors give
        // different totals: 2.5 × 4 = 10 without a unit and 2.5 × 10 = 25 with KG.
        onNewEntry([&](auto& e, auto& q) {
            StockEntryPlant::key(e.DBEdit4, "2,5");
            StockEntryPlant::key(e.DBEdit6, "10");
            StockEntryPlant::key(e.DBEdit3, "4");
            // No unit: the quantity multiplies.
            QCOMPARE(q.fieldByName("VALOR_TOTAL").asFloat(), 10.0);
            // Letters typed in the unit box are capitals; leaving it does not
            // recompute, leaving a numeric box does.
            e.dbCodUnidade->setFocus();
            QTest::keyClicks(e.dbCodUnidade, "kg");
            QCOMPARE(e.dbCodUnidade->text(), QString("KG"));
            QTest::keyClick(e.dbCodUnidade, Qt::Key_Tab);
            QCOMPARE(q.fieldByName("VALOR_TOTAL").asFloat(), 10.0);
            // The same 4 is typed again just to leave a numeric box. That triggers the
            // calculation, which now sees KG and takes the 10 from DBEdit6, giving 25.
            StockEntryPlant::key(e.DBEdit3, "4");
            QCOMPARE(q.fieldByName("VALOR_TOTAL").asFloat(), 25.0);
            QVERIFY(!e.DBText2->text().isEmpty());
        });
    }

    void unitLookupNeedsAProduct()
    {
        bool opened = false;
        onNewEntry([&](auto& e, auto& q) {
            // One watcher covers both attempts. It is set up before the button is clicked without
            // a product, so opened still being false afterwards shows that no lookup came up, and
            // it is still waiting when F3 opens the real one. The editor is passed as the window
            // to ignore because it is itself modal.
            auto watcher = test::whenModal(
                [&](QWidget* dialog) {
                // Set before the checks, so a failed comparison in the dialog is not also reported
                // as a lookup that never opened.
                opened = true;
                {
                    auto* lookup = static_cast<TF_PesquisaGlobal5*>(dialog);
                    QCOMPARE(lookup->Query.recordCount(), 3);   // KG, CX and PC for Picanha
                    // The row is located by the name of the lookup's second column, so the test
                    // depends on the column order but not on the column's name.
                    QVERIFY(lookup->Query.locate(lookup->Query.field(1).name(), data::Value("CX")));
                    lookup->B_OK->click();
                }
                },
                5000, &e);
            e.bPsqUnidade->click();
            QCOMPARE(messages(), QStringList{"É necessário informar o produto antes de informar a unidade!"});
            QVERIFY(!opened);
            StockEntryPlant::key(e.dbCodProduto, "2001");
            QTest::keyClick(e.dbCodUnidade, Qt::Key_F3);
            QVERIFY(opened);
            QCOMPARE(field(q, "CODIGO_UNIDADE_DIGITADA"), QString("CX"));
        });
    }

    void lookupsByF3()
    {
        onNewEntry([&](auto& e, auto& q) {
            {
                // The watcher must exist before F3 is pressed, because the lookup is modal and the
                // key press does not return until it is closed. The inner block ends this watcher
                // before the next one is created.
                auto watcher = test::whenModal(
                    [&](QWidget* dialog) {
                    auto* lookup = static_cast<TF_PesquisaGlobal5*>(dialog);
                    lookup->Word_Search->setText("Alcatra");
                    QTest::keyClick(lookup->Word_Search, Qt::Key_Return);
                    },
                    5000, &e);
                QTest::keyClick(e.dbCodProduto, Qt::Key_F3);
            }
            QCOMPARE(field(q, "CODIGO_PRODUTO"), QString("2003"));
            QCOMPARE(e.DBText1->text(), QString("Alcatra Resfriada"));
            // Picking a product in the lookup has the same effect as typing its code: description
            // and price are filled as well.
            QCOMPARE(q.fieldByName("VALOR_UNITARIO").asFloat(), 42.5);
            // After the dialog closes the editor must be the active window again, or the focus
            // changes and key presses that follow would not behave as they do for a user.
            QVERIFY(QTest::qWaitFor([&e] { return e.isActiveWindow(); }));

            // The cost-object lookup offers the user's active cost objects;
            // its button is disabled until the movement type requires one.
            int offered = -1;
            // offered starts at -1 so that a lookup that never opened can be told from one that
            // opened with no rows, which would give 0.
            auto watcher = test::whenModal(
                [&](QWidget* dialog) {
                offered = static_cast<TF_PesquisaGlobal5*>(dialog)->Query.recordCount();
                QTest::keyClick(dialog, Qt::Key_Escape);
                },
                300, &e);
            QTest::keyClick(e.dbCodObjCusto, Qt::Key_F3);
            // Keeps the event loop running longer than the 300 given to the watcher, so a lookup
            // opening late would still be noticed and the first watcher has run out before the
            // second is set up.
            QTest::qWait(350);
            QCOMPARE(offered, -1);
            StockEntryPlant::key(e.dbCodTipoMov, "2");
            QVERIFY(e.bPsqObjCusto->isEnabled());
            QVERIFY(e.dbCodObjCusto->isEnabled());
            auto again = test::whenModal(
                [&](QWidget* dialog) {
                offered = static_cast<TF_PesquisaGlobal5*>(dialog)->Query.recordCount();
                QTest::keyClick(dialog, Qt::Key_Escape);
                },
                5000, &e);
            QTest::keyClick(e.dbCodObjCusto, Qt::Key_F3);
            // Checked before the count so that a failing lookup query is reported with its own
            // error text instead of as a wrong number of rows.
            QVERIFY2(plant->errors.isEmpty(), qPrintable(plant->errors.join(" / ")));
            QCOMPARE(offered, 4);   // 100, 110, 120, 130: 140 is inactive
            // Escape closed the lookup, so no cost object may have been taken over.
            QVERIFY(q.fieldByName("CODIGO_OBJETO_CUSTO").isNull());
        });
    }

    // "Repetir último lançamento" (Ctrl+R): the new entry gets the product,
    // warehouse, movement type, cost object, unit, unit value and date of
    // the entry saved last, as if they had been typed (descriptions, the
    // cost-object rule), nothing of its weight, quantity, document or
    // remarks, and the focus goes to the weight box.
    void repeatFillsANewEntryAsIfTyped()
    {
        StockEntryPlant::whileEditorOpen(
            *screen, [this] { screen->B_Novo->click(); },
            [&](auto& e) {
            e.cxDBDateEdit1->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(e.cxDBDateEdit1, "04032024");
            StockEntryPlant::key(e.dbCodProduto, "2003");
            StockEntryPlant::key(e.dbCodAlmoxarifado, "3");
            StockEntryPlant::key(e.dbCodTipoMov, "2");   // takes a cost object
            StockEntryPlant::key(e.dbCodObjCusto, "120");
            StockEntryPlant::key(e.DBEdit6, "10");
            StockEntryPlant::key(e.dbCodUnidade, "CX");
            StockEntryPlant::key(e.DBEdit3, "4");
            // Differs from the list price on purpose: when the repeated entry shows 50, the value
            // came from the saved entry and not from the product's exit handler, which would have
            // filled 42.5.
            StockEntryPlant::key(e.DBEdit4, "50");   // over the price list's 42.5
            StockEntryPlant::key(e.DBEdit7, "DOC-A");
            e.DBMemo1->setFocus();
            QTest::keyClicks(e.DBMemo1, "primeira");
            e.B_Grava->click();
            });
        // The repeat depends on this entry having been saved, so an error here is reported before
        // the second half starts.
        QVERIFY2(plant->errors.isEmpty(), qPrintable(plant->errors.join('\n')));
        QVERIFY(messages().isEmpty());

        onNewEntry([&](auto& e, auto& q) {
            QTest::keyClick(e.cxDBDateEdit1, Qt::Key_R, Qt::ControlModifier);
            QCOMPARE(QApplication::focusWidget(), e.DBEdit6);
            QCOMPARE(e.cxDBDateEdit1->text(), QString("04/03/2024"));
            QCOMPARE(field(q, "CODIGO_PRODUTO"), QString("2003"));
            QCOMPARE(field(q, "CODIGO_MATERIAL"), QString("1102"));
            QCOMPARE(e.DBText1->text(), QString("Alcatra Resfriada"));
            QCOMPARE(field(q, "CODIGO_ALMOXARIFADO"), QString("3"));
            QCOMPARE(e.DBText7->text(), QString("Desossa"));
            QCOMPARE(field(q, "CODIGO_TIPO_MOVIMENTACAO"), QString("2"));
            QVERIFY(!e.dblTipoMov->text().isEmpty());
            QVERIFY(e.dbCodObjCusto->isEnabled());
            QCOMPARE(field(q, "CODIGO_OBJETO_CUSTO"), QString("120"));
            QVERIFY(!e.dblObjCusto->text().isEmpty());
            QCOMPARE(field(q, "CODIGO_UNIDADE_DIGITADA"), QString("CX"));
            QCOMPARE(q.fieldByName("VALOR_UNITARIO").asFloat(), 50.0);
            for (const char* empty : {"QUANTIDADE", "QUANTIDADE2", "DOCUMENTO", "HISTORICO"})
                QVERIFY2(q.fieldByName(empty).isNull(), empty);
            // The unit value of 50 is already there, but with no quantity the total is 0.
            QCOMPARE(q.fieldByName("VALOR_TOTAL").asFloat(), 0.0);
            QVERIFY(messages().isEmpty());
            // The first entry's weight per box again, so the save asks nothing.
            StockEntryPlant::key(e.DBEdit6, "10");
            StockEntryPlant::key(e.DBEdit3, "4");
            // With unit CX the quantity is the factor: 4 × 50 = 200, not 10 × 50 = 500.
            QCOMPARE(q.fieldByName("VALOR_TOTAL").asFloat(), 200.0);
            e.B_Grava->click();
            QVERIFY(!e.isVisible());
        });
        QVERIFY2(plant->errors.isEmpty(), qPrintable(plant->errors.join('\n')));
        const QString columns = "codigo_material, codigo_almoxarifado, codigo_tipo_movimentacao, codigo_objeto_custo, "
                                "codigo_unidade_digitada, valor_unitario, quantidade, quantidade2, valor_total, "
                                "documento, historico";
        // Ledger rows start with the entry's sequence number, which the pattern strips:
        // "12|1102|3" becomes "1102|3". The comparison then does not depend on the numbers
        // assigned.
        QStringList rows = plant->ledger(columns).replaceInStrings(QRegularExpression("^\\d+\\|"), QString());
        // The second row ends in "||" because DOCUMENTO and HISTORICO are empty; everything before
        // them equals the first row.
        QCOMPARE(rows, (QStringList{"1102|3|2|120|CX|50|10|4|200|DOC-A|primeira", "1102|3|2|120|CX|50|10|4|200||"}));
    }

    // A repeated code the plant no longer takes is warned about as if it
    // had been typed, and the focus waits in its box.
    void aRepeatedWarehouseNoLongerActiveIsWarned()
    {
        StockEntryPlant::whileEditorOpen(
            *screen, [this] { screen->B_Novo->click(); },
            [&](auto& e) {
            e.cxDBDateEdit1->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(e.cxDBDateEdit1, "05032024");
            StockEntryPlant::key(e.dbCodProduto, "2001");
            StockEntryPlant::key(e.dbCodAlmoxarifado, "1");
            StockEntryPlant::key(e.dbCodTipoMov, "1");
            StockEntryPlant::key(e.DBEdit6, "7");
            e.B_Grava->click();
            });
        QVERIFY2(plant->errors.isEmpty(), qPrintable(plant->errors.join('\n')));
        // Must run between the two editor visits: the first entry can be saved only while
        // warehouse 1 is active, and the repeat has to find it inactive.
        plant->exec("update orvek_mat.almoxarifado set ativo = 0 where codigo_almoxarifado = 1");
        onNewEntry([&](auto& e, auto& q) {
            QTest::keyClick(e.cxDBDateEdit1, Qt::Key_R, Qt::ControlModifier);
            QCOMPARE(messages(), QStringList{"Almoxarifado não cadastrado ou inativo no Sistema!"});
            QCOMPARE(QApplication::focusWidget(), e.dbCodAlmoxarifado);
            QVERIFY(q.fieldByName("CODIGO_ALMOXARIFADO").isNull());
            // Only the refused warehouse is cleared; the product repeated along with it stays.
            QCOMPARE(field(q, "CODIGO_PRODUTO"), QString("2001"));
        });
        QVERIFY2(plant->errors.isEmpty(), qPrintable(plant->errors.join('\n')));
    }

    void remarksHoldAtMost500Characters()
    {
        onNewEntry([&](auto& e, auto& q) {
            e.DBMemo1->setFocus();
            // Ten characters over the limit: the memo ignores them as they are typed. Leaving it
            // with Tab then hands the text to the field, which must hold the same 500.
            QTest::keyClicks(e.DBMemo1, QString(510, QLatin1Char('a')));
            QCOMPARE(e.DBMemo1->length(), 500);
            QTest::keyClick(e.DBMemo1, Qt::Key_Tab);
            QCOMPARE(field(q, "HISTORICO").size(), 500);
        });
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestLancamentoDetalhe)
#include "tst_lancamento_detalhe.moc"
