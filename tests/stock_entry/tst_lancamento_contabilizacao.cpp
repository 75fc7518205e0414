// An entry the plant's online accounting refuses (dated in March 2024, a
// closed accounting month): saving or deleting it shows the inconsistency
// screen with what the plant recorded instead of the error dialog, nothing
// is written, the editor keeps the entry for correction, and once the screen
// is closed the inconsistency list is empty again.

#include "StockEntryPlant.h"
#include "accounting/U_ProcessarContabilizacaoInconsistencia.h"
#include "errors/U_Erro.h"
#include "ui/GridTableView.h"

#include <QTest>

using test::StockEntryPlant;

namespace {

// What the inconsistency screen listed: CHAVE, ESPECIE and the description.
struct Listed {
    bool shown = false;
    QStringList rows;
};

// Closes the next inconsistency screen with "&Sair" once it is up, keeping
// what it listed; ignore: a modal window already up (the editor).
test::ModalWatcher whenInconsistencies(Listed& listed, QWidget* ignore = nullptr)
{
    return test::whenModal(
        [&listed](QWidget* modal) {
        auto* screen = qobject_cast<TF_ProcessarContabilizacaoInconsistencia*>(modal);
        if (!screen)
            return;
        listed.shown = true;
        const ui::GridTableView& grid = *screen->cxGrid1DBTableView1;
        for (int row = 0; row < grid.dataModel().rowCount(); ++row)
            listed.rows << grid.displayText(row, 2) + '|' + grid.displayText(row, 3) + '|' + grid.displayText(row, 5);
        screen->B_Sair->click();
        },
        5000, ignore);
}

void closeMarch(StockEntryPlant& plant)
{
    plant.exec("insert into orvek_fis.periodo_contabil (codigo_empresa, data_inicial, data_final, situacao) "
               "values (1, to_date('01/03/2024', 'DD/MM/YYYY'), to_date('31/03/2024', 'DD/MM/YYYY'), 'F')");
}

}   // namespace

class TestLancamentoContabilizacao : public QObject {
    Q_OBJECT

    std::unique_ptr<StockEntryPlant> plant;

    int inconsistencies()
    {
        data::Query q;
        q.setSql("select count(*) from orvek_fis.inconsistencia_contabilizacao");
        q.open();
        return q.field(0).asInteger();
    }

private Q_SLOTS:
    void init()
    {
        plant = std::make_unique<StockEntryPlant>();
        // Errors go to the module's own handler, as in the product.
        ui::Application::instance().setExceptionHandler([](const std::exception& e) { F_Erro->Translate(e); });
    }

    void cleanup() { plant.reset(); }

    void refusedSaveListsTheInconsistencies()
    {
        closeMarch(*plant);
        TF_LancamentoEstoque& s = plant->openScreen();
        StockEntryPlant::localiza(s, "0", "0");
        Listed listed;
        const bool stillOpen = StockEntryPlant::whileEditorOpen(
            s, [&] { s.B_Novo->click(); },
            [&](auto& e) {
            e.cxDBDateEdit1->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(e.cxDBDateEdit1, "05032024");
            StockEntryPlant::key(e.dbCodProduto, "2001");
            StockEntryPlant::key(e.dbCodAlmoxarifado, "1");
            StockEntryPlant::key(e.dbCodTipoMov, "1");
            StockEntryPlant::key(e.DBEdit6, "12,5");
            StockEntryPlant::key(e.dbCodUnidade, "KG");
            StockEntryPlant::key(e.DBEdit3, "3");
            StockEntryPlant::key(e.DBEdit7, "OP-MARCO");
            const QString key = s.MainTable.fieldByName("SEQUENCIAL_MATERIAL").asString();
            {
                auto watcher = whenInconsistencies(listed, &e);
                e.B_Grava->click();
            }
            QVERIFY(listed.shown);
            QCOMPARE(listed.rows.size(), 1);
            QVERIFY2(listed.rows[0].startsWith(key + "|MAN|A data 05/03/2024 está no período contábil fechado"),
                     qPrintable(listed.rows[0]));
            QVERIFY(!F_Erro->isVisible());
            QVERIFY(F_Erro->sMensagemTecnica.isEmpty());

            // Nothing written, the list empty again, the entry kept for correction.
            QVERIFY(plant->ledger("1").isEmpty());
            QCOMPARE(inconsistencies(), 0);
            QVERIFY(e.isVisible());
            QCOMPARE(s.MainTable.state(), data::DataSetState::Edit);
            QCOMPARE(s.MainTable.fieldByName("DOCUMENTO").asString(), QString("OP-MARCO"));
            QVERIFY(!s.MainTable.database().inTransaction());

            // Dated in February (open), it is saved once. (No window manager
            // gives the editor back its activation here.)
            e.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&e));
            e.cxDBDateEdit1->setFocus(Qt::TabFocusReason);
            QTest::keyClick(e.cxDBDateEdit1, Qt::Key_Home);
            QTest::keyClicks(e.cxDBDateEdit1, "29022024");
            e.DBEdit7->setFocus(Qt::TabFocusReason);
            QCOMPARE(s.MainTable.fieldByName("DATA_SALDO").asDateTime().toDateString(), QString("29/02/2024"));
            Listed again;
            auto watcher = whenInconsistencies(again, &e);
            e.B_Grava->click();
            QVERIFY2(!again.shown, qPrintable(again.rows.join(" / ")));
            });
        QVERIFY(!stillOpen);
        QCOMPARE(plant->ledger("documento"),
                 QStringList{s.MainTable.fieldByName("SEQUENCIAL_MATERIAL").asString() + "|OP-MARCO"});
        QVERIFY(!F_Erro->isVisible());
        QCOMPARE(inconsistencies(), 0);
    }

    void refusedDeleteListsTheInconsistencies()
    {
        plant->entry({.seq = 40, .date = "05/03/2024"});
        closeMarch(*plant);   // closed after the entry was keyed
        TF_LancamentoEstoque& s = plant->openScreen();
        StockEntryPlant::localiza(s, "0", "0");
        plant->messages->answers = {ui::Answer::Yes};
        Listed listed;
        {
            auto watcher = whenInconsistencies(listed);
            s.B_Exclui->click();
        }
        QVERIFY(listed.shown);
        QCOMPARE(listed.rows.size(), 1);
        QVERIFY2(listed.rows[0].startsWith("40|MAN|A data 05/03/2024 está no período contábil fechado"),
                 qPrintable(listed.rows[0]));
        QVERIFY(!F_Erro->isVisible());
        QCOMPARE(plant->ledger("1"), QStringList{"40|1"});
        QCOMPARE(s.MainTable.recordCount(), 1);
        QCOMPARE(s.MainTable.fieldByName("SEQUENCIAL_MATERIAL").asInteger(), 40);
        QCOMPARE(inconsistencies(), 0);
    }
};

QTEST_MAIN(TestLancamentoContabilizacao)
#include "tst_lancamento_contabilizacao.moc"
