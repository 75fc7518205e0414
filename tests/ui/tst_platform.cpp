// The UI platform: the handler guard, message seams, translation dispatcher,
// the pack's deferred units and its localizer.

#include "data/Errors.h"
#include "support/MessageRecorder.h"
#include "ui/Application.h"
#include "ui/Guard.h"
#include "ui/PackLocalizer.h"
#include "ui/Translation.h"

#include <QAction>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <stdexcept>

// Exercises the parts of the UI platform one at a time: errors thrown in slots, translated texts,
// start and stop units, and the localizer's file. Application and DeferredUnits are single
// instances that outlive a test. The tests that set an exception handler therefore clear it at the
// end, and the unit test shuts down first. The remaining tests work on objects of their own.
class TestPlatform : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void guardReportsErrorsAndDropsAbort()
    {
        QStringList reported;
        ui::Application::instance().setExceptionHandler(
            [&](const std::exception& e) { reported << QString::fromUtf8(e.what()); });
        QPushButton button;
        int runs = 0;
        // ui::connect() puts the slot under the guard, so nothing thrown here escapes from
        // click(). The run count picks the case: an Abort first, then a database error, then a
        // plain exception.
        ui::connect(&button, &QPushButton::clicked, &button, [&] {
            ++runs;
            if (runs == 1)
                throw data::Abort();
            if (runs == 2)
                throw data::DatabaseError("ORA-00001: unique constraint violated");
            throw std::runtime_error("plain");
        });
        button.click();
        QVERIFY(reported.isEmpty());   // Abort is silent
        button.click();
        button.click();
        // Three clicks give two reports, in the order thrown. The message text arrives unchanged,
        // whatever the exception's class.
        QCOMPARE(reported, (QStringList{"ORA-00001: unique constraint violated", "plain"}));
        QCOMPARE(runs, 3);
        // guard() returns true when its body ran to the end and false when an exception stopped
        // it, even a silent Abort.
        QVERIFY(ui::guard([] {}));
        QVERIFY(!ui::guard([] { throw data::Abort(); }));
        // The handler refers to the local list, so it must be gone before this function returns.
        ui::Application::instance().setExceptionHandler(nullptr);
    }

    void anErrorInsideTheHandlerStillReachesSomeone()
    {
        // With the recorder in place, a message meant for the user is noted in a list instead of
        // being shown.
        auto* rec = test::MessageRecorder::install();
        int calls = 0;
        ui::Application::instance().setExceptionHandler([&](const std::exception&) {
            ++calls;
            throw std::runtime_error("the handler itself failed");
        });
        // "first" enters the handler, which throws in turn. That second error goes to a message
        // box, because calling the handler again would fail the same way without end.
        ui::guard([] { throw std::runtime_error("first"); });
        QCOMPARE(calls, 1);   // not entered again
        QCOMPARE(rec->texts(), QStringList{"the handler itself failed"});
        QCOMPARE(rec->shown.front().icon, ui::Icon::Error);
        ui::Application::instance().setExceptionHandler(nullptr);
    }

    // What the handler shows besides its own dialog reports its errors to
    // the handler again; the handler's own reporting is never re-entered.
    void errorsInsideWhatTheHandlerShows()
    {
        auto* rec = test::MessageRecorder::install();
        QStringList reported;
        ui::Application& app = ui::Application::instance();
        app.setExceptionHandler([&](const std::exception& e) {
            reported << QString::fromUtf8(e.what());
            // Only the first report raises further errors; without this condition the nested call
            // would raise them again and again.
            if (reported.size() == 1) {
                // Inside reportNested() the handler may be entered a second time, so "printing
                // failed" reaches it. The guard on the next line has no such permission, and its
                // error ends up as a message.
                app.reportNested([] { ui::guard([] { throw std::runtime_error("printing failed"); }); });
                ui::guard([] { throw std::runtime_error("inside the dialog"); });
            }
        });
        ui::guard([] { throw std::runtime_error("CTB_ONLINE"); });
        QCOMPARE(reported, (QStringList{"CTB_ONLINE", "printing failed"}));
        QCOMPARE(rec->texts(), QStringList{"inside the dialog"});
        // Once the handler is done, it takes errors as before.
        ui::guard([] { throw std::runtime_error("later"); });
        // Shows that the mark for a running handler is taken back once it returns; otherwise each
        // later error would bypass it.
        QCOMPARE(reported.last(), QString("later"));
        app.setExceptionHandler(nullptr);
    }

    void dispatcherTranslatesEveryComponent()
    {
        // Declared before the form and the LangComponent, so it outlives both of them.
        ui::LangDispatcher dispatcher;
        QWidget form;
        form.setObjectName("F_Test");
        auto* novo = new QPushButton(&form);
        novo->setObjectName("B_Novo");
        auto* sair = new QAction(&form);
        sair->setObjectName("Sair1");
        ui::LangComponent lang(&form, "siLang_F_Test", &dispatcher);
        // Texts are keyed by object name and listed by language, starting at number 1: language 3
        // takes the third text, "&New".
        lang.setCaption("B_Novo", {"&Novo", "&Nuevo", "&New"});
        lang.setCaption("Sair1", {"&Sair", "&Salir", "E&xit"});
        // The form's own name stands for the form itself, and its caption is the window title. The
        // second text is left empty on purpose, to test the fallback.
        lang.setCaption("F_Test", {"Teste", "", "Test"});
        lang.setString("IDS_0", {"Listagem ", "Listado", "Report"});
        lang.translate();
        QCOMPARE(novo->text(), QString("&Novo"));

        // Changing the language is enough: the dispatcher has the component apply its texts again,
        // with no second call to translate().
        dispatcher.setActiveLanguage(3);
        QCOMPARE(novo->text(), QString("&New"));
        QCOMPARE(sair->text(), QString("E&xit"));
        QCOMPARE(form.windowTitle(), QString("Test"));
        QCOMPARE(lang.string("IDS_0"), QString("Report"));

        dispatcher.setActiveLanguage(2);
        QCOMPARE(form.windowTitle(), QString("Teste"));   // no Spanish text: Portuguese
        QCOMPARE(lang.string("IDS_0"), QString("Listado"));

        // There are three texts for each name, so 7 has none and the first is used. The number
        // itself is kept, not brought into range.
        dispatcher.setActiveLanguage(7);   // passed on unchanged; texts fall back
        QCOMPARE(dispatcher.activeLanguage(), 7);
        QCOMPARE(lang.string("IDS_0"), QString("Listagem "));
        QCOMPARE(novo->text(), QString("&Novo"));
    }

    void deferredUnitsRunOnceInOrder()
    {
        ui::DeferredUnits& units = ui::DeferredUnits::instance();
        // Brings the shared instance to its stopped state before the two units join it.
        units.runShutdown();
        QStringList log;
        units.registerUnit([&] { log << "start A"; }, [&] { log << "stop A"; });
        units.registerUnit([&] { log << "start B"; }, [&] { log << "stop B"; });
        units.runStartup();
        units.runStartup();
        units.runShutdown();
        units.runShutdown();
        // Units stop in reverse order, so B, which started later and may build on A, goes first.
        // The second startup and the second shutdown add nothing to the log.
        QCOMPARE(log, (QStringList{"start A", "start B", "stop B", "stop A"}));
    }

    void localizerReadsItsFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("traducaodevexpress.ini");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The first section numbers the languages from 0, and each language has a section under
        // its own name with its texts by key.
        f.write("[Languages]\n0=English\n1=Portugues\n\n[English]\nGridNoData=<No data to display>\n\n"
                "[Portugues]\nGridNoData=<Nao ha dados>\n");
        // Closing writes out the buffered text; the localizer opens the file by itself and could
        // otherwise find it empty.
        f.close();
        ui::PackLocalizer loc;
        loc.loadFromFile(path);
        QCOMPARE(loc.languages(), (QStringList{"English", "Portugues"}));
        // text() returns its second argument until the localizer is active, and later for keys the
        // file lacks, so a caller has a usable text either way.
        QCOMPARE(loc.text("GridNoData", "builtin"), QString("builtin"));   // not switched on yet
        QVERIFY(loc.setLanguageIndex(1));
        loc.setActive(true);
        QCOMPARE(loc.text("GridNoData", "builtin"), QString("<Nao ha dados>"));
        QCOMPARE(loc.text("Other", "builtin"), QString("builtin"));
        // The file lists two languages, 0 and 1, so 2 is refused with false. A file that cannot be
        // found throws instead.
        QVERIFY(!loc.setLanguageIndex(2));
        QVERIFY_THROWS_EXCEPTION(data::Error, loc.loadFromFile(dir.filePath("missing.ini")));
    }
};

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
