// The stock entry screen on a PostgreSQL plant whose server goes away in the
// middle of a save: the user is told plainly, the entry stays in the editor
// for correction, and once the server is back nothing of it is found.
//
// Runs on a server of its own (CTest fixture pg_private), since it stops it:
// PLANT_PG_CONNINFO names it and PLANT_PG_CLUSTER holds "script|state|port"
// for pausing and resuming it. Without them the test skips.

#include "StockEntryPlant.h"

#include "data/Session.h"
#include "data/dbengine.h"
#include "plantdb/PlantDb.h"
#include "support/PgTestDatabase.h"

#include <QProcess>
#include <QTest>

namespace {

// Pauses or resumes the test's own server.
void server(const QString& action)
{
    const QStringList cluster = qEnvironmentVariable("PLANT_PG_CLUSTER").split('|');
    QStringList arguments{cluster.value(0), action, cluster.value(1)};
    if (action == QLatin1String("resume"))
        arguments << cluster.value(2);
    QProcess p;
    p.start(QStringLiteral("bash"), arguments);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        qWarning("could not %s the test server: %s", qPrintable(action), p.readAllStandardError().constData());
}

}  // namespace

class TestLancamentoServidor : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!test::PgTestDatabase::available() || qEnvironmentVariableIsEmpty("PLANT_PG_CLUSTER"))
            QSKIP("no PostgreSQL server of the test's own");
    }

    void serverStoppedDuringASave()
    {
        test::PgTestDatabase plant;
        plantdb::createPostgresDemoDatabase(plant.conninfo(), QStringLiteral("SENHA0DE0TESTE0DO0PAPEL00001"),
                                            {QDate::currentDate(), false});
        dbengine_db* handle = nullptr;
        QCOMPARE(dbengine_open("postgres", plant.conninfo().toUtf8().constData(), "orvek$admin", nullptr, &handle), 0);
        module::LibStartup();
        DBSync(0, handle, 0);
        test::MessageRecorder* messages = test::MessageRecorder::install();
        QStringList errors;
        ui::Application::instance().setExceptionHandler(
            [&errors](const std::exception& e) { errors << QString::fromUtf8(e.what()); });

        // The server goes away just as the entry is about to be written.
        bool stopped = false;
        data::Session::defaultSession().statementObserver = [&stopped](const QString& sql) {
            if (!stopped && sql.contains(QLatin1String("insert /*PRG #8257*/"))) {
                stopped = true;
                server(QStringLiteral("pause"));
            }
        };

        {
            TF_LancamentoEstoque s;
            s.show();
            QVERIFY(QTest::qWaitForWindowActive(&s));
            test::StockEntryPlant::localiza(s, "2001", "0", data::DateTime::fromQDateTime(QDateTime::currentDateTime())
                                                                 .addMonths(-1).toDateString(),
                                            data::DateTime::fromQDateTime(QDateTime::currentDateTime()).toDateString());
            const bool stillOpen = test::StockEntryPlant::whileEditorOpen(s, [&] { s.B_Novo->click(); }, [&](auto& e) {
                e.cxDBDateEdit1->setFocus(Qt::TabFocusReason);
                QTest::keyClicks(e.cxDBDateEdit1, QDate::currentDate().toString("ddMMyyyy"));
                test::StockEntryPlant::key(e.dbCodProduto, QStringLiteral("2001"));
                test::StockEntryPlant::key(e.dbCodAlmoxarifado, QStringLiteral("1"));
                test::StockEntryPlant::key(e.dbCodTipoMov, QStringLiteral("1"));
                test::StockEntryPlant::key(e.DBEdit6, QStringLiteral("12,5"));
                test::StockEntryPlant::key(e.DBEdit7, QStringLiteral("OP-77"));
                e.B_Grava->click();
                QVERIFY(stopped);
                // A plain message, the editor open, the entry as keyed.
                QCOMPARE(errors.size(), 1);
                QVERIFY2(errors[0].contains(QStringLiteral("conexão")) && errors[0].contains(QStringLiteral("perdida")),
                         qPrintable(errors[0]));
                QVERIFY(e.isVisible());
                QCOMPARE(s.MainTable.state(), data::DataSetState::Edit);
                QCOMPARE(s.MainTable.fieldByName("DOCUMENTO").asString(), QString("OP-77"));
                QCOMPARE(s.MainTable.fieldByName("QUANTIDADE").asFloat(), 12.5);
                QVERIFY(!s.MainTable.database().inTransaction());
            });
            QVERIFY(stillOpen);
            QVERIFY(messages->shown.isEmpty());
        }
        data::Session::defaultSession().statementObserver = nullptr;
        LibExit();
        dbengine_close(handle);

        // Back again, the server holds nothing of the entry.
        server(QStringLiteral("resume"));
        data::postgres::PostgresConnection check({plant.conninfo(), {}, {}});
        auto rows = check.openCursor(QStringLiteral("select count(*) from orvek_mat.conta_corrente_estoque"),
                                     [](const QString&) { return data::Value(); });
        std::vector<data::Value> row;
        QVERIFY(rows->next(row));
        QCOMPARE(row[0].toInteger(), 0);
    }
};

QTEST_MAIN(TestLancamentoServidor)
#include "tst_lancamento_servidor.moc"
