// Start-up that cannot take the host down: a step that fails half-way leaves
// nothing behind and the module startable again, the load hook lets nothing
// out, and the exports report a start-up that still fails as their own error.

#include "data/Database.h"
#include "data/Errors.h"
#include "data/InstallationSettings.h"
#include "data/Query.h"
#include "errors/InconsistencyScreen.h"
#include "errors/U_Erro.h"
#include "lookup/C_PesquisaGlobal.h"
#include "lookup/C_PesquisaGlobal2.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/C_PesquisaGlobal5Report.h"
#include "module/LibMain.h"
#include "module/lancamento_producao.h"
#include "session/U_Datamodule_Library.h"
#include "support/MessageRecorder.h"
#include "support/PlantHost.h"
#include "ui/PackLocalizer.h"
#include "ui/Translation.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <QTest>
#include <new>
#include <stdexcept>

namespace {

const QStringList kSteps = {"DeferredUnits",       "F_PesquisaGlobal",        "F_PesquisaGlobal2",
                            "F_PesquisaGlobal5",   "F_PesquisaGlobal5Report", "F_Erro",
                            "InconsistencyScreen", "DataModule_Library",      "ShortDateFormat"};

// A unit of the grid pack that counts its start-ups and shut-downs.
struct PackUnit {
    int startups = 0;
    int shutdowns = 0;
    bool failStartup = false;

    void registerIn(ui::DeferredUnits& units)
    {
        units.registerUnit(
            [this] {
            if (failStartup)
                throw std::runtime_error("pack unit refused to start");
            ++startups;
            },
            [this] { ++shutdowns; });
    }
};

enum class Thrown { DatabaseError, StdException, OutOfMemory, NotAnException };
void throwOne(Thrown kind)
{
    switch (kind) {
    case Thrown::DatabaseError:
        throw data::DatabaseError(QStringLiteral("recusado pelo servidor"), QStringLiteral("08006"));
    case Thrown::StdException:
        throw std::runtime_error("step failed");
    case Thrown::OutOfMemory:
        throw std::bad_alloc();
    case Thrown::NotAnException:
        throw 42;
    }
}

}   // namespace

Q_DECLARE_METATYPE(Thrown)

class TestStartup : public QObject {
    Q_OBJECT

    std::unique_ptr<test::PlantHost> host;
    PackUnit unit;
    PackUnit second;   // registered by the tests that need two

    // Nothing of a start-up is left: no module-wide object, no link to a
    // freed one, the pack's units shut down again.
    void verifyNothingLeft()
    {
        QVERIFY(!module::started());
        QVERIFY(!F_PesquisaGlobal);
        QVERIFY(!F_PesquisaGlobal2);
        QVERIFY(!F_PesquisaGlobal5);
        QVERIFY(!F_PesquisaGlobal5Report);
        QVERIFY(!F_Erro);
        QVERIFY(!errors::hasInconsistencyScreen());
        QVERIFY(!DataModule_Library);
        QVERIFY(!ui::LangDispatcher::main());
        QVERIFY(!ui::PackLocalizer::main());
        QVERIFY(!ui::DeferredUnits::instance().started());
        QCOMPARE(unit.shutdowns, unit.startups);
    }

    // The host's own path once the cause is gone: attach, and the module
    // works on the host's connection.
    void verifyAttachWorks()
    {
        host->writeSessionRows({{"LANGUAGE", "2"}});
        DBSync(0, host->handle, 0);
        QVERIFY(module::started());
        QVERIFY(F_PesquisaGlobal && F_PesquisaGlobal2 && F_PesquisaGlobal5 && F_PesquisaGlobal5Report && F_Erro);
        QVERIFY(DataModule_Library->Database1.isAdopted());
        QCOMPARE(DataModule_Library->siLangDispatcher_Main.activeLanguage(), 2);
        QCOMPARE(ui::LangDispatcher::main(), &DataModule_Library->siLangDispatcher_Main);
        QCOMPARE(unit.startups - unit.shutdowns, 1);
        data::Query q;
        q.setSql(QStringLiteral("select count(*) N from orvek.orvek_session"));
        q.open();
        QCOMPARE(q.field(0).asInteger(), qint64(0));
    }

private Q_SLOTS:
    void init()
    {
        host = std::make_unique<test::PlantHost>();
        unit = PackUnit();
        second = PackUnit();
        unit.registerIn(ui::DeferredUnits::instance());
        test::MessageRecorder::install();
    }

    void cleanup()
    {
        module::setStartupProbe(nullptr);
        LibExit();
        host.reset();
    }

    void stepsRunInOrder()
    {
        QStringList seen;
        module::setStartupProbe([&](const char* step) { seen << QString::fromLatin1(step); });
        module::LibStartup();
        QCOMPARE(seen, kSteps);
        QVERIFY(module::started());
        module::LibStartup();   // started: nothing runs again
        QCOMPARE(seen.size(), kSteps.size());
    }

    void failureHalfWayIsUndone_data()
    {
        QTest::addColumn<QString>("failing");
        for (const QString& step : kSteps)
            QTest::newRow(qPrintable(step)) << step;
    }

    void failureHalfWayIsUndone()
    {
        QFETCH(QString, failing);
        module::setStartupProbe([&](const char* step) {
            if (failing == QLatin1String(step))
                throw std::runtime_error("step failed");
        });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, module::LibStartup());
        verifyNothingLeft();
        // Undone once, not twice, however often it fails.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, module::LibStartup());
        verifyNothingLeft();
        module::setStartupProbe(nullptr);
        verifyAttachWorks();
    }

    void realCausesAreUndone_data()
    {
        QTest::addColumn<bool>("packUnitFails");
        QTest::newRow("a unit of the pack throws") << true;
        QTest::newRow("the database name is taken") << false;
    }

    void realCausesAreUndone()
    {
        QFETCH(bool, packUnitFails);
        // The first unit, started before the failing one, is shut down again.
        second.failStartup = packUnitFails;
        second.registerIn(ui::DeferredUnits::instance());
        // Another "Data_Base" in the default session: the data module cannot
        // publish its own.
        std::unique_ptr<data::Database> squatter;
        if (!packUnitFails)
            squatter = std::make_unique<data::Database>(QStringLiteral("DATA_BASE"));
        QVERIFY_THROWS_EXCEPTION(std::exception, module::LibStartup());
        verifyNothingLeft();
        QCOMPARE(second.shutdowns, second.startups);
        second.failStartup = false;
        squatter.reset();
        verifyAttachWorks();
        QCOMPARE(second.startups - second.shutdowns, 1);
    }

    void loadHookLetsNothingOut_data()
    {
        QTest::addColumn<Thrown>("thrown");
        QTest::newRow("database error") << Thrown::DatabaseError;
        QTest::newRow("standard exception") << Thrown::StdException;
        QTest::newRow("out of memory") << Thrown::OutOfMemory;
        QTest::newRow("not an exception class") << Thrown::NotAnException;
    }

    void loadHookLetsNothingOut()
    {
        QFETCH(Thrown, thrown);
        module::setStartupProbe([&](const char* step) {
            if (qstrcmp(step, "F_Erro") == 0)
                throwOne(thrown);
        });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("start-up failed at load"));
        // startAtLoad is noexcept: anything that escaped would end this program.
        QCOMPARE(module::startAtLoad(), false);
        verifyNothingLeft();
        module::setStartupProbe(nullptr);
        verifyAttachWorks();
    }

    void loadHookStartsTheModule()
    {
        QVERIFY(module::startAtLoad());
        QVERIFY(module::started());
        QVERIFY(F_Erro && DataModule_Library);
        QCOMPARE(unit.startups, 1);
    }

    void exportsReportAFailingStartUp()
    {
        module::setStartupProbe([](const char* step) {
            if (qstrcmp(step, "DataModule_Library") == 0)
                throw data::DatabaseError(QStringLiteral("recusado"));
        });
        QVERIFY_THROWS_EXCEPTION(data::DatabaseError, DBSync(0, host->handle, 0));
        verifyNothingLeft();
        QVERIFY_THROWS_EXCEPTION(data::DatabaseError, Ex_F_LancamentoEstoque(0, 0));
        verifyNothingLeft();
        // Nothing started, so nothing to free and no shut-down to run.
        LibExit();
        verifyNothingLeft();
        module::setStartupProbe(nullptr);
        verifyAttachWorks();
    }

    void refusedRoleLeavesTheOwnConnectionClosed()
    {
        // Never attached: the module opens a connection of its own, whose
        // first statements enable the role with the installation's password.
        QTemporaryDir settingsDir;
        qputenv("DATAENGINE_SETTINGS", settingsDir.filePath(QStringLiteral("dataengine.ini")).toUtf8());
        const auto restore = qScopeGuard([] { qunsetenv("DATAENGINE_SETTINGS"); });
        data::InstallationSettings::setValue(QStringLiteral("roles/ORVEK_USER"), QStringLiteral("SENHA0ERRADA"));
        module::LibStartup();
        // A plant with its companies: the connection's last statement sets one.
        test::PlantHost plant(test::PlantHost::Contents::DemoMasterData);
        data::Database& db = DataModule_Library->Database1;
        db.setDriverName(test::engineName());
        db.setParams({"SERVER NAME=" + plant.target(), "USER NAME=orvek$admin"});
        data::Query q;
        q.setSql(QStringLiteral("select 1 X from dual"));
        QVERIFY_THROWS_EXCEPTION(data::DatabaseError, q.open());
        QVERIFY(!db.isConnected());
        data::InstallationSettings::setValue(QStringLiteral("roles/ORVEK_USER"), test::PlantHost::rolePassword());
        q.open();
        QVERIFY(db.isConnected());
        QVERIFY(!db.isAdopted());
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
