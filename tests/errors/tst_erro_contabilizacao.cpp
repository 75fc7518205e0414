// The error handler's road for a refusal of the online accounting: the
// plant's inconsistencies recorded, listed on the inconsistency screen when
// there are any, and cleared again in every case; the error dialog stays
// closed. March 2024 is a closed accounting month of the test plant.

#include "accounting/U_ProcessarContabilizacaoInconsistencia.h"
#include "data/Database.h"
#include "data/Errors.h"
#include "data/Query.h"
#include "data/Session.h"
#include "errors/InconsistencyScreen.h"
#include "errors/U_Erro.h"
#include "module/LibMain.h"
#include "module/lancamento_producao.h"
#include "session/U_Datamodule_Library.h"
#include "support/MessageRecorder.h"
#include "support/ModalHelper.h"
#include "support/PlantHost.h"
#include "ui/Application.h"
#include "ui/GridTableView.h"
#include "ui/Guard.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>

namespace {

const QString kRecord = QStringLiteral("BEGIN  ORVEK_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
const QString kClear = QStringLiteral("BEGIN  ORVEK_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"
                                      "  DELETE ORVEK_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");

// What the handler did for one error.
struct Seen {
    bool screen = false;      // the inconsistency screen came up
    bool dialog = false;      // the error dialog came up
    QStringList keys;         // the screen's rows: CHAVE and the grid's description
    QString shown;            // the dialog's text
    QPointer<QWidget> form;   // the screen, as it was shown
};

// A screen of the test's own, to see the handler keep its protocol when the
// listing fails at one step or another.
struct FakeScreen : errors::InconsistencyScreen {
    QString failAt;
    QStringList* calls;
    FakeScreen(QString at, QStringList* log) : failAt(std::move(at)), calls(log) {}
    void step(const QString& name)
    {
        *calls << name;
        if (failAt == name)
            throw data::DatabaseError(QStringLiteral("falhou em ") + name);
    }
    void reopenList() override { step(QStringLiteral("reopen")); }
    bool hasRows() const override { return true; }
    void showModal() override { step(QStringLiteral("show")); }
    void release() override
    {
        *calls << QStringLiteral("release");
        delete this;
    }
};

}   // namespace

class TestErroContabilizacao : public QObject {
    Q_OBJECT

    std::unique_ptr<test::PlantHost> host;
    test::MessageRecorder* messages = nullptr;
    QStringList sent;   // the statements of the module's session, as sent

    // The plant's refusal of a new ledger entry dated in the closed month.
    data::DatabaseError refusal(int key)
    {
        try {
            data::Query q;
            q.setSql(QStringLiteral(
                "insert into orvek_mat.conta_corrente_estoque (sequencial_material, codigo_almoxarifado, "
                "codigo_material, data_saldo, valor_unitario, valor_total, especie, documento, operacao, "
                "codigo_tipo_movimentacao, quantidade_digitada, codigo_unidade_digitada, quantidade, quantidade2, "
                "usuario, data_digitacao) values (:k, 1, 1102, to_date('05/03/2024', 'DD/MM/YYYY'), 10, 100, 'MAN', "
                ":doc, 'E', 1, 10, 'KG', 10, 1, 'ORVEK$ADMIN', to_date('05/03/2024', 'DD/MM/YYYY'))"));
            q.paramByName("k").setAsInteger(key);
            q.paramByName("doc").setAsString(QStringLiteral("OP-%1").arg(key));
            q.execSql();
        } catch (const data::DatabaseError& e) {
            return e;
        }
        QTest::qFail("the plant took an entry of a closed month", __FILE__, __LINE__);
        return data::DatabaseError(QString());
    }

    int count(const QString& sql)
    {
        data::Query q;
        q.setSql(sql);
        q.open();
        return q.field(0).asInteger();
    }
    int listed() { return count(QStringLiteral("select count(*) from orvek_fis.inconsistencia_contabilizacao")); }

    // Raises error inside a guarded handler; whatever comes up modally is
    // looked at and closed as a user would.
    Seen raise(const data::DatabaseError& error)
    {
        Seen seen;
        auto watcher = test::whenModal(
            [&](QWidget* modal) {
            if (modal == F_Erro) {
                seen.dialog = true;
                seen.shown = F_Erro->Memo1->toPlainText();
                F_Erro->SpeedButton1Click();
                return;
            }
            auto* screen = qobject_cast<TF_ProcessarContabilizacaoInconsistencia*>(modal);
            if (!screen)
                return;
            seen.screen = true;
            seen.form = screen;
            QCOMPARE(F_ProcessarContabilizacaoInconsistencia, screen);
            ui::GridTableView& grid = *screen->cxGrid1DBTableView1;
            for (int row = 0; row < grid.dataModel().rowCount(); ++row)
                seen.keys << grid.displayText(row, 2) + QLatin1Char(' ') + grid.displayText(row, 5);
            QTest::mouseClick(screen->B_Sair, Qt::LeftButton);
            },
            1000);
        ui::guard([&] { throw error; });
        return seen;
    }

private Q_SLOTS:
    void init()
    {
        host = std::make_unique<test::PlantHost>(test::PlantHost::Contents::DemoMasterData);
        module::LibStartup();
        DBSync(0, host->handle, 0);
        messages = test::MessageRecorder::install();
        host->exec("insert into orvek_fis.periodo_contabil (codigo_empresa, data_inicial, data_final, situacao) "
                   "values (1, to_date('01/03/2024', 'DD/MM/YYYY'), to_date('31/03/2024', 'DD/MM/YYYY'), 'F')");
        sent.clear();
        data::Session::defaultSession().statementObserver = [this](const QString& sql) { sent << sql; };
    }

    void cleanup()
    {
        data::Session::defaultSession().statementObserver = nullptr;
        LibExit();
        host.reset();
    }

    void refusalListsTheInconsistenciesAndClearsThem()
    {
        refusal(900001);
        const data::DatabaseError error = refusal(900002);
        QVERIFY(error.message().contains("CTB_ONLINE"));
        sent.clear();

        const Seen seen = raise(error);
        QVERIFY(seen.screen);
        QVERIFY(!seen.dialog);
        QCOMPARE(seen.keys.size(), 2);
        QVERIFY2(seen.keys[0].startsWith("900001 ") && seen.keys[1].startsWith("900002 "),
                 qPrintable(seen.keys.join(" / ")));
        QVERIFY2(seen.keys[0].contains("período contábil fechado"), qPrintable(seen.keys[0]));
        QVERIFY(F_Erro->sMensagemTecnica.isEmpty());

        // Recorded, listed, cleared: in that order, each once.
        QCOMPARE(sent.count(kRecord), 1);
        QCOMPARE(sent.count(kClear), 1);
        QVERIFY(sent.indexOf(kRecord) < sent.indexOf(kClear));
        // The list is empty, and nothing waits to be recorded again.
        QCOMPARE(listed(), 0);
        data::Query again;
        again.setSql(kRecord);
        again.execSql();
        QCOMPARE(listed(), 0);
        QCOMPARE(count("select count(*) from orvek_mat.conta_corrente_estoque"), 0);

        // The screen is let go of once the waiting events are handled.
        QVERIFY(seen.form);
        QVERIFY(!seen.form->isVisible());
        QCOMPARE(F_ProcessarContabilizacaoInconsistencia, nullptr);
        QTRY_VERIFY(!seen.form);
    }

    void refusalWithNothingRecordedShowsNothing()
    {
        const int forms = ui::Application::instance().formCount();
        const Seen seen = raise(data::DatabaseError("ORA-20900: CTB_ONLINE - nada a contabilizar"));
        QVERIFY(!seen.screen);
        QVERIFY(!seen.dialog);
        QVERIFY(messages->shown.isEmpty());
        QCOMPARE(sent.count(kRecord), 1);
        QCOMPARE(sent.count(kClear), 1);
        QVERIFY(sent.indexOf(kRecord) < sent.indexOf(kClear));
        QTRY_COMPARE(ui::Application::instance().formCount(), forms);
    }

    void theMarkerIsCaseSensitive_data()
    {
        QTest::addColumn<QString>("message");
        QTest::newRow("small letters") << "ORA-20900: ctb_online - recusado";
        QTest::newRow("mixed") << "ORA-20900: Ctb_Online - recusado";
    }

    void theMarkerIsCaseSensitive()
    {
        QFETCH(QString, message);
        refusal(900003);   // inconsistencies pending: an ordinary error leaves them be
        const Seen seen = raise(data::DatabaseError(message));
        QVERIFY(seen.dialog);
        QVERIFY(!seen.screen);
        QVERIFY(!seen.shown.isEmpty());
        QCOMPARE(F_Erro->sMensagemTecnica.section(QStringLiteral("\r\n"), 0, 0), message);
        QVERIFY(!sent.contains(kRecord));
        QVERIFY(!sent.contains(kClear));
    }

    // The recording block fails (the connection is gone): its error leaves
    // the handler, reported by the platform; no screen, no clearing.
    void failingRecordingBlockEndsTheHandler()
    {
        DataModule_Library->Database1.close();
        DataModule_Library->Database1.setDriverName(test::engineName());
        DataModule_Library->Database1.setParams({"SERVER NAME=" + host->unreachableTarget()});
        const Seen seen = raise(data::DatabaseError("ORA-20900: CTB_ONLINE - recusado"));
        QVERIFY(!seen.screen);
        QVERIFY(!seen.dialog);
        QVERIFY(!sent.contains(kClear));
        QCOMPARE(messages->shown.size(), 1);
        QCOMPARE(messages->shown[0].icon, ui::Icon::Error);
        QCOMPARE(F_ProcessarContabilizacaoInconsistencia, nullptr);
    }

    // Whatever fails while listing, the screen is let go of, the clearing
    // block runs, and then the failure is reported.
    void listingFailuresStillClear_data()
    {
        QTest::addColumn<QString>("failAt");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("no screen registered") << "unregistered" << QStringList{};
        QTest::newRow("creation") << "create" << QStringList{};
        QTest::newRow("reopening the list") << "reopen" << QStringList{"reopen", "release"};
        QTest::newRow("showing") << "show" << QStringList{"reopen", "show", "release"};
    }

    void listingFailuresStillClear()
    {
        QFETCH(QString, failAt);
        QFETCH(QStringList, calls);
        QStringList made;
        if (failAt == "unregistered") {
            errors::registerInconsistencyScreen(nullptr);
        } else {
            errors::registerInconsistencyScreen([&made, failAt]() -> errors::InconsistencyScreen* {
                if (failAt == "create")
                    throw data::DatabaseError("falhou em create");
                return new FakeScreen(failAt, &made);
            });
        }
        refusal(900004);
        sent.clear();
        const Seen seen = raise(data::DatabaseError("ORA-20900: CTB_ONLINE - recusado"));
        QVERIFY(!seen.dialog);
        QCOMPARE(made, calls);
        QCOMPARE(sent.count(kClear), 1);
        QCOMPARE(listed(), 0);
        if (failAt == "unregistered") {
            QVERIFY(messages->shown.isEmpty());
        } else {
            QCOMPARE(messages->texts(), QStringList{"falhou em " + failAt});
        }
    }

    // An error raised while the screen is up (printing its report) is an
    // ordinary error: the error dialog shows it over the screen, which stays.
    void anErrorInsideTheScreenShowsTheDialog()
    {
        refusal(900005);
        bool dialogOverScreen = false;
        bool screenStayed = false;
        auto watcher = test::whenModal([&](QWidget* modal) {
            auto* screen = qobject_cast<TF_ProcessarContabilizacaoInconsistencia*>(modal);
            QVERIFY(screen);
            auto inner = test::whenModal(
                [&](QWidget* dialog) {
                dialogOverScreen = dialog == F_Erro;
                F_Erro->SpeedButton1Click();
                },
                2000, screen);
            ui::guard([] { throw data::DatabaseError("ORA-99999: impressora indisponível"); });
            screenStayed = screen->isVisible();
            screen->B_Sair->click();
        });
        const data::DatabaseError error = refusal(900006);
        ui::guard([&] { throw error; });
        QVERIFY(dialogOverScreen);
        QVERIFY(screenStayed);
        QCOMPARE(F_Erro->sMensagemTecnica.section(QStringLiteral("\r\n"), 0, 0),
                 QString("ORA-99999: impressora indisponível"));
        QVERIFY(messages->shown.isEmpty());
        QCOMPARE(listed(), 0);
    }
};

QTEST_MAIN(TestErroContabilizacao)
#include "tst_erro_contabilizacao.moc"
