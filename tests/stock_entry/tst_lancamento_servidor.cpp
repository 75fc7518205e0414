// The stock entry screen on a PostgreSQL plant: a save goes through; and when
// the server goes away in the middle of a save, the user is told plainly, the
// entry stays in the editor for correction, and once the server is back
// nothing of it is found.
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

// Keys a valid new entry of today: product 2001, warehouse 1, type 1, 12,5 kg.
void keyEntry(TF_LancamentoEstoqueDetalhe& e)
{
    e.cxDBDateEdit1->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(e.cxDBDateEdit1, QDate::currentDate().toString("ddMMyyyy"));
    test::StockEntryPlant::key(e.dbCodProduto, QStringLiteral("2001"));
    test::StockEntryPlant::key(e.dbCodAlmoxarifado, QStringLiteral("1"));
    test::StockEntryPlant::key(e.dbCodTipoMov, QStringLiteral("1"));
    test::StockEntryPlant::key(e.DBEdit6, QStringLiteral("12,5"));
    test::StockEntryPlant::key(e.DBEdit7, QStringLiteral("OP-77"));
}

// The demo plant's master data in a database of its own on the server, the
// module attached to a connection of ORVEK$ADMIN as a host opens it.
struct ServerPlant {
    ServerPlant()
    {
        plantdb::createPostgresDemoDatabase(database.conninfo(), QStringLiteral("SENHA0DE0TESTE0DO0PAPEL00001"),
                                            {QDate::currentDate(), false});
        if (dbengine_open("postgres", database.conninfo().toUtf8().constData(), "orvek$admin", nullptr, &handle) != 0)
            qFatal("cannot open the plant: %s", dbengine_last_error(nullptr));
        module::LibStartup();
        DBSync(0, handle, 0);
        messages = test::MessageRecorder::install();
        ui::Application::instance().setExceptionHandler(
            [this](const std::exception& e) { errors << QString::fromUtf8(e.what()); });
    }
    ~ServerPlant() { detach(); }

    void detach()
    {
        if (!handle)
            return;
        LibExit();
        dbengine_close(handle);
        handle = nullptr;
    }

    // The screen shown and its list read with product 2001 for the last month.
    static void show(TF_LancamentoEstoque& s)
    {
        s.show();
        QVERIFY(QTest::qWaitForWindowActive(&s));
        const data::DateTime now = data::DateTime::fromQDateTime(QDateTime::currentDateTime());
        test::StockEntryPlant::localiza(s, "2001", "0", now.addMonths(-1).toDateString(), now.toDateString());
    }

    // A count read on a connection of its own.
    qint64 count(const char* sql)
    {
        data::postgres::PostgresConnection check({database.conninfo(), {}, {}});
        auto rows = check.openCursor(QString::fromUtf8(sql), [](const QString&) { return data::Value(); });
        std::vector<data::Value> row;
        return rows->next(row) ? row[0].toInteger() : -1;
    }

    test::PgTestDatabase database;
    dbengine_db* handle = nullptr;
    test::MessageRecorder* messages = nullptr;
    QStringList errors;
};

}   // namespace

class TestLancamentoServidor : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!test::PgTestDatabase::available() || qEnvironmentVariableIsEmpty("PLANT_PG_CLUSTER"))
            QSKIP("no PostgreSQL server of the test's own");
    }

    void aSaveOnTheServer()
    {
        ServerPlant plant;
        TF_LancamentoEstoque s;
        plant.show(s);
        const bool stillOpen = test::StockEntryPlant::whileEditorOpen(
            s, [&] { s.B_Novo->click(); },
            [&](auto& e) {
            keyEntry(e);
            e.B_Grava->click();
            });
        QVERIFY2(!stillOpen, qPrintable(plant.errors.join(" / ")));
        QVERIFY(plant.errors.isEmpty());
        QCOMPARE(s.MainTable.fieldByName("PRODUTO").asString(), QString("2001 - Picanha Resfriada"));
        // Written with the keyed quantity, and counted in the balance.
        QCOMPARE(plant.count("select count(*) from orvek_mat.conta_corrente_estoque "
                             "where quantidade_digitada = 12.5 and documento = 'OP-77' and usuario = 'ORVEK$ADMIN'"),
                 1);
        QCOMPARE(s.Q_Saldo.fieldByName("SALDO_ATUAL_KG").asFloat(), 12.5);
    }

    void serverStoppedDuringASave()
    {
        ServerPlant plant;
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
            plant.show(s);
            const bool stillOpen = test::StockEntryPlant::whileEditorOpen(
                s, [&] { s.B_Novo->click(); },
                [&](auto& e) {
                keyEntry(e);
                e.B_Grava->click();
                QVERIFY(stopped);
                // A plain message, the editor open, the entry as keyed.
                QCOMPARE(plant.errors.size(), 1);
                QVERIFY2(plant.errors[0].contains(QStringLiteral("conexão"))
                             && plant.errors[0].contains(QStringLiteral("perdida")),
                         qPrintable(plant.errors[0]));
                QVERIFY(e.isVisible());
                QCOMPARE(s.MainTable.state(), data::DataSetState::Edit);
                QCOMPARE(s.MainTable.fieldByName("DOCUMENTO").asString(), QString("OP-77"));
                QCOMPARE(s.MainTable.fieldByName("QUANTIDADE").asFloat(), 12.5);
                QVERIFY(!s.MainTable.database().inTransaction());
                });
            QVERIFY(stillOpen);
            QVERIFY(plant.messages->shown.isEmpty());
        }
        data::Session::defaultSession().statementObserver = nullptr;
        plant.detach();

        // Back again, the server holds nothing of the entry.
        server(QStringLiteral("resume"));
        QCOMPARE(plant.count("select count(*) from orvek_mat.conta_corrente_estoque"), 0);
    }
};

QTEST_MAIN(TestLancamentoServidor)
#include "tst_lancamento_servidor.moc"
