// The module as a host sees it: start-up, the hand-over of the host's
// connection and parameters, the clock rule of the screen's export, LibExit.

#include "data/Errors.h"
#include "data/Query.h"
#include "errors/U_Erro.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "module/LibMain.h"
#include "module/lancamento_producao.h"
#include "session/U_Datamodule_Library.h"
#include "stock_entry/U_LancamentoEstoque.h"
#include "support/ModalHelper.h"
#include "support/MessageRecorder.h"
#include "support/PlantHost.h"
#include "ui/Application.h"
#include "ui/Translation.h"

#include <QPointer>
#include <QTest>

namespace {

// An aggregate without grouping gives one row even for an empty table, so field 0 can be read
// without testing for eof. The query is handed no session, so the caller runs DBSync first.
int sessionRows()
{
    data::Query q;
    q.setSql(QStringLiteral("select count(*) N from orvek.orvek_session"));
    q.open();
    return int(q.field(0).asInteger());
}

}   // namespace

// Each test, and each data row of a test, gets its own host and a freshly started module. The
// tests then act as the host would: they write session rows, call DBSync and open the screen
// through Ex_F_LancamentoEstoque.
class TestModule : public QObject {
    Q_OBJECT

    std::unique_ptr<test::PlantHost> host;
    // Replaced by install() before each test and not deleted here.
    test::MessageRecorder* messages = nullptr;

private Q_SLOTS:
    void init()
    {
        host = std::make_unique<test::PlantHost>();
        module::LibStartup();
        messages = test::MessageRecorder::install();
    }

    void cleanup()
    {
        // The module goes while the host is still alive, because after DBSync it works on a
        // connection adopted from that host.
        LibExit();
        host.reset();
        // Drops the fixed clock that clockRule() installs, so the next test does not run on a
        // shifted time.
        ui::setClock(nullptr);
    }

    void startupCreatesTheModuleWideObjects()
    {
        QVERIFY(F_PesquisaGlobal5);
        QVERIFY(F_Erro);
        QVERIFY(DataModule_Library);
        QVERIFY(!F_Erro->isVisible());
        QVERIFY(!F_PesquisaGlobal5->isVisible());
        QCOMPARE(DataModule_Library->Database1.name(), QString("Data_Base"));
        QVERIFY(!DataModule_Library->Database1.isConnected());
        // A user name is there before any hand-over, but no PASSWORD entry.
        QVERIFY(!DataModule_Library->Database1.paramValue("USER NAME").isEmpty());
        QVERIFY(!DataModule_Library->Database1.hasParam("PASSWORD"));
        // Day and month differ on purpose: swapped, the text would read 03/05/2024.
        QCOMPARE(data::DateTime::fromDate(2024, 3, 5).toDateString(), QString("05/03/2024"));
    }

    void handOverTakesParametersAndLanguage()
    {
        host->writeSessionRows({{"SERVER NAME", "X"}, {"LANGUAGE", "3"}});
        QCOMPARE(DataModule_Library->Database1.isConnected(), false);
        DBSync(0, host->handle, 0);
        data::Database& db = DataModule_Library->Database1;
        QVERIFY(db.isAdopted());
        // The whole list is compared, so the USER NAME present since start-up must be gone: the
        // hand-over replaces the list instead of adding to it.
        QCOMPARE(db.params(), (QStringList{"SERVER NAME=X", "LANGUAGE=3"}));
        QCOMPARE(DataModule_Library->siLangDispatcher_Main.activeLanguage(), 3);
        // The hand-over uses up its rows. A second DBSync therefore finds nothing unless the host
        // writes again.
        QCOMPARE(sessionRows(), 0);
        QVERIFY(ui::Application::instance().hasMainWindow());
        QVERIFY(ui::Application::instance().hasExceptionHandler());
    }

    void sessionRowsBecomeLines_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("language");
        QTest::newRow("in n_value order") << QStringList{"*BDE*SERVER NAME", "*BDE*LANGUAGE"} << QStringList{"X", "3"}
                                          << "SERVER NAME=X\r\nLANGUAGE=3\r\n"
                                          << 3;
        // Every occurrence of the prefix is cut out, not just the leading one: *BDE*A*BDE*B leaves
        // AB.
        QTest::newRow("prefix twice") << QStringList{"*BDE*A*BDE*B"} << QStringList{"1"} << "AB=1\r\n" << 1;
        // A value that is no number still becomes a line, but the language falls back to 1.
        QTest::newRow("language letter") << QStringList{"*BDE*LANGUAGE"} << QStringList{"E"} << "LANGUAGE=E\r\n" << 1;
        QTest::newRow("no language") << QStringList{"*BDE*USER NAME"} << QStringList{"orvek$admin"}
                                     << "USER NAME=orvek$admin\r\n"
                                     << 1;
        // An empty value keeps its line, with nothing after the equals sign. OUTRA*BDE* holds the
        // prefix but does not start with it, so it gives no line.
        QTest::newRow("null value and other rows")
            << QStringList{"*BDE*DEFAULT COMPANY", "OUTRA*BDE*"} << QStringList{"", "fica"} << "DEFAULT COMPANY=\r\n"
            << 1;
        QTest::newRow("lower-case prefix is not ours") << QStringList{"*bde*LANGUAGE"} << QStringList{"2"} << "" << 1;
    }

    void sessionRowsBecomeLines()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, values);
        QFETCH(QString, text);
        QFETCH(int, language);
        DBSync(0, host->handle, 0);
        // No case expects 2, so a result of 1 proves that DBSync reset the language and did not
        // just leave it alone.
        DataModule_Library->siLangDispatcher_Main.setActiveLanguage(2);
        for (int i = 0; i < names.size(); ++i)
            host->writeRow(names[i], values[i], i + 1);
        DBSync(0, host->handle, 0);
        // join() puts the line break only between entries, while the expected text ends each line
        // with one. The last break is added here, except when no line is expected.
        QCOMPARE(DataModule_Library->Database1.params().join("\r\n") + (text.isEmpty() ? "" : "\r\n"), text);
        QCOMPARE(DataModule_Library->siLangDispatcher_Main.activeLanguage(), language);
    }

    void secondHandOverWithoutRowsResets()
    {
        host->writeSessionRows({{"LANGUAGE", "2"}, {"USER NAME", "orvek$producao"}});
        DBSync(0, host->handle, 0);
        QCOMPARE(DataModule_Library->siLangDispatcher_Main.activeLanguage(), 2);
        // A query left open across the second hand-over shows that DBSync closes open queries,
        // even when the handle is the same as before.
        data::Query open;
        open.setSql(QStringLiteral("select 1 X from dual"));
        open.open();
        DBSync(0, host->handle, 0);
        QVERIFY(DataModule_Library->Database1.params().isEmpty());
        QCOMPARE(DataModule_Library->siLangDispatcher_Main.activeLanguage(), 1);
        QVERIFY(!open.isActive());
    }

    void failedReadKeepsTheOldListAndLanguage()
    {
        host->writeSessionRows({{"LANGUAGE", "3"}});
        DBSync(0, host->handle, 0);
        // The session table is the connection's own: a temporary table on
        // SQLite, a view over one on PostgreSQL, which only its owner drops.
        if (test::onPostgres())
            host->execAsOwner("drop view orvek.orvek_session");
        else
            host->exec("drop table temp.ORVEK__ORVEK_SESSION");
        // A failed read differs from an empty one: the exception reaches the caller and the old
        // list and language 3 stay, where an empty read would clear the list and set language 1.
        QVERIFY_THROWS_EXCEPTION(data::DatabaseError, DBSync(0, host->handle, 0));
        QCOMPARE(DataModule_Library->Database1.params(), QStringList{"LANGUAGE=3"});
        QCOMPARE(DataModule_Library->siLangDispatcher_Main.activeLanguage(), 3);
        QVERIFY(DataModule_Library->Database1.isAdopted());
    }

    void handleOfAnotherSessionIsRefused()
    {
        // The address of a local variable stands for a handle that belongs to no connection; the
        // database must stay unconnected after the refusal.
        int stranger = 0;
        QVERIFY_THROWS_EXCEPTION(data::DatabaseError, DBSync(0, &stranger, 0));
        QVERIFY(!DataModule_Library->Database1.isConnected());
    }

    void clockRule_data()
    {
        QTest::addColumn<int>("modal");
        QTest::addColumn<int>("serverAheadSeconds");
        QTest::addColumn<bool>("warned");
        // The limit itself is still accepted, in both directions: 10800 seconds pass, 10801 warn.
        const int threeHours = 3 * 3600;
        QTest::newRow("modal, server 3h ahead") << 1 << threeHours << false;
        QTest::newRow("modal, server 3h 1s ahead") << 1 << threeHours + 1 << true;
        QTest::newRow("modal, server 3h behind") << 1 << -threeHours << false;
        QTest::newRow("modal, server 3h 1s behind") << 1 << -threeHours - 1 << true;
        // Only the low byte decides: 0x201 has 1 there and is modal, 0x100 has 0 and is not,
        // although the whole number is non-zero.
        QTest::newRow("modal flag in the low byte") << 0x201 << threeHours + 1 << true;
        QTest::newRow("high bytes only: not modal") << 0x100 << 86400 << false;
        QTest::newRow("not modal, a day apart") << 0 << 86400 << false;
    }

    void clockRule()
    {
        QFETCH(int, modal);
        QFETCH(int, serverAheadSeconds);
        QFETCH(bool, warned);
        DBSync(0, host->handle, 0);
        // addDays() counts in days, hence the division by 86400. A positive figure sets the local
        // clock back, which puts the server ahead.
        const data::DateTime local = host->serverClock().addDays(-serverAheadSeconds / 86400.0);
        ui::setClock(std::make_unique<test::FixedClock>(local));
        // A modal screen that opens is closed by the user at once.
        bool openedModally = false;
        // Set up before the call, since a modal screen holds Ex_F_LancamentoEstoque until it is
        // closed.
        auto watcher = test::whenModal(
            [&](QWidget* dialog) {
            // The name is checked so that another modal window does not count as the screen.
            openedModally = dialog->objectName() == QLatin1String("F_LancamentoEstoque");
            dialog->close();
            },
            2000);
        Ex_F_LancamentoEstoque(0, modal);
        if (modal & 0xff) {
            // A warning takes the place of the screen: a modal call shows one or the other.
            QCOMPARE(openedModally, !warned);
            // The modal screen is freed when the call ends, shown or not.
            QVERIFY(F_LancamentoEstoque.isNull());
        } else {
            QVERIFY(!openedModally);
            QVERIFY(F_LancamentoEstoque && F_LancamentoEstoque->isVisible());
        }
        if (warned) {
            // Comparing the full list also proves there is exactly one message, so front() below
            // is valid.
            QCOMPARE(messages->texts(), QStringList{"Data/hora do servidor é muito diferente do computador local."});
            QCOMPARE(messages->shown.front().icon, ui::Icon::Warning);
        } else {
            QVERIFY(messages->shown.isEmpty());
        }
    }

    void nonModalTwiceOpensTwoScreens()
    {
        DBSync(0, host->handle, 0);
        Ex_F_LancamentoEstoque(0, 0);
        // Kept before the second call points the global at the new screen. Being a QPointer, it
        // turns null when the first screen is destroyed, which the end of the test relies on.
        QPointer<TF_LancamentoEstoque> first = F_LancamentoEstoque.data();
        Ex_F_LancamentoEstoque(0, 0);
        QVERIFY(first);
        QVERIFY(F_LancamentoEstoque);
        QVERIFY(F_LancamentoEstoque != first);
        QVERIFY(first->isVisible() && F_LancamentoEstoque->isVisible());
        QCOMPARE(F_LancamentoEstoque->windowTitle(), QString("Lançamento Manual de Produção"));
        // Both stay with the application object until it goes.
        ui::Application::destroy();
        QVERIFY(!first);
        QVERIFY(!F_LancamentoEstoque);
    }

    void serverClockUnreadableReachesTheHost()
    {
        // Never attached: the module tries to connect by itself and finds no database.
        DataModule_Library->Database1.close();
        DataModule_Library->Database1.setDriverName(test::engineName());
        DataModule_Library->Database1.setParams({"SERVER NAME=" + host->unreachableTarget()});
        // Modal, because the clock rule applies only then. The error must leave the export as an
        // exception, with no message shown by the module itself.
        QVERIFY_THROWS_EXCEPTION(data::DatabaseError, Ex_F_LancamentoEstoque(0, 1));
        QVERIFY(messages->shown.isEmpty());
    }

    void libExitTwice()
    {
        int shutdowns = 0;
        // The shutdown function holds a reference to the local counter, so it has to run before
        // this test returns; the first LibExit() sees to that.
        ui::DeferredUnits::instance().registerUnit([] {}, [&] { ++shutdowns; });
        ui::DeferredUnits::instance().runStartup();
        LibExit();
        QVERIFY(!F_PesquisaGlobal5);
        QVERIFY(!F_Erro);
        QVERIFY(!DataModule_Library);
        QCOMPARE(shutdowns, 1);
        // With the module already gone, a second call must do no harm and must not run the unit's
        // shutdown again: the count stays 1.
        LibExit();
        QCOMPARE(shutdowns, 1);
        module::LibStartup();   // for cleanup()
    }
};

// Supplies main() and runs the private slots in the order declared. The moc file is included below
// because a Q_OBJECT class defined in a .cpp file needs its generated code in the same unit.
QTEST_MAIN(TestModule)
#include "tst_module.moc"
