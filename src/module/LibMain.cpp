/*
 * Gives the host its exported calls and brings the module up and down around them. Start-up is a
 * table of named steps, each paired with its undo, which LibStartup walks forwards and, after a
 * failure, backwards. The load hook tries it first, and DBSync and Ex_F_LancamentoEstoque call it
 * again, so whichever comes first with a working start-up does the job. The isStarted flag ties
 * these paths together: LibStartup sets it after the last step and LibExit clears it, after which
 * the next export starts afresh.
 */
#include "LibMain.h"

#include "accounting/U_ProcessarContabilizacaoInconsistencia.h"
#include "errors/InconsistencyScreen.h"
#include "errors/U_Erro.h"
#include "lookup/C_PesquisaGlobal.h"
#include "lookup/C_PesquisaGlobal2.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/C_PesquisaGlobal5Report.h"
#include "lancamento_producao.h"
#include "session/U_Datamodule_Library.h"
#include "session/U_ORVEK.h"
#include "stock_entry/U_LancamentoEstoque.h"
#include "data/Errors.h"
#include "data/FormatSettings.h"
#include "data/Secrets.h"
#include "ui/Application.h"
#include "ui/Messages.h"
#include "ui/Translation.h"

#include <QApplication>
#include <memory>
#include <vector>

namespace module {

namespace {

bool isStarted = false;
StartupProbe startupProbe;

// Takes the pointer by reference so that the module-wide variable itself is cleared. A null
// pointer is fine, because delete ignores it.
template <typename T>
void freeGlobal(T*& global)
{
    // Cleared before the object is freed, so a second call finds nothing.
    T* object = global;
    global = nullptr;
    delete object;
}

// One step of start-up and how to take it back. Undoing never throws.
struct StartupStep {
    const char* name;
    std::function<void()> run;
    std::function<void()> undo;
};

// The stored lambdas outlive this call, so they refer to the module-wide pointer itself and not to
// a copy of its value. If the constructor throws, the pointer is never assigned.
template <typename T>
StartupStep creation(const char* name, T*& global)
{
    return {name, [&global] { global = new T(); }, [&global] { freeGlobal(global); }};
}

const std::vector<StartupStep>& startupSteps()
{
    // The order matters in both directions: F_Erro exists before the inconsistency screen is
    // registered, and a rollback withdraws that registration before freeing F_Erro. The last step
    // can have an empty undo because no later step can fail and cause it to be taken back.
    static const std::vector<StartupStep> steps = {
        {"DeferredUnits", [] { ui::DeferredUnits::instance().runStartup(); },
         [] { ui::DeferredUnits::instance().undoStartup(); }},
        creation("F_PesquisaGlobal", F_PesquisaGlobal),
        creation("F_PesquisaGlobal2", F_PesquisaGlobal2),
        creation("F_PesquisaGlobal5", F_PesquisaGlobal5),
        creation("F_PesquisaGlobal5Report", F_PesquisaGlobal5Report),
        creation("F_Erro", F_Erro),
        {"InconsistencyScreen",
         [] { errors::registerInconsistencyScreen([] { return TF_ProcessarContabilizacaoInconsistencia::Cria(); }); },
         [] { errors::registerInconsistencyScreen(nullptr); }},
        creation("DataModule_Library", DataModule_Library),
        {"ShortDateFormat", [] { data::formatSettings().shortDateFormat = QStringLiteral("dd/mm/yyyy"); }, [] {}},
    };
    return steps;
}

QString describe(const std::exception& e)
{
    // A data::Error supplies its own message; the what() text of other exceptions passes through
    // redact before it reaches the log.
    if (const auto* error = dynamic_cast<const data::Error*>(&e))
        return error->message();
    return data::Secrets::redact(QString::fromUtf8(e.what()));
}

// The library's load: start at once when the host already runs Qt.
[[gnu::constructor]] void onLoad()
{
    startAtLoad();
}

// The library's unload: the application object and the screens it still owns
// go with it, while the host's Qt is still there to free them.
[[gnu::destructor]] void onUnload()
{
    if (QCoreApplication::instance())
        ui::Application::destroy();
}

}   // namespace

bool started()
{
    return isStarted;
}

void setStartupProbe(StartupProbe probe)
{
    startupProbe = std::move(probe);
}

void LibStartup()
{
    if (isStarted)
        return;
    // Stands before the steps because Qt cannot build widgets without an application object. It is
    // outside the try block, so a rollback leaves that object in place.
    ui::Application::ensureQApplication();
    const std::vector<StartupStep>& steps = startupSteps();
    size_t done = 0;
    try {
        for (; done < steps.size(); ++done) {
            // The probe runs inside the try block and before done advances, so a probe that throws
            // is handled like a failure of the step itself.
            if (startupProbe)
                startupProbe(steps[done].name);
            steps[done].run();
        }
    } catch (...) {
        // done is the index of the step that failed, and that step is not undone itself. If F_Erro
        // fails, done is 5 and steps 4 down to 0 are undone, newest first.
        while (done > 0)
            steps[--done].undo();
        throw;
    }
    isStarted = true;
}

bool startAtLoad() noexcept
{
    try {
        if (QCoreApplication::instance())
            LibStartup();
        // Without a Qt application nothing was tried, and this returns false with no log entry.
        return isStarted;
    } catch (const std::exception& e) {
        qWarning("lancamento_producao: start-up failed at load, it runs again at the first call: %s",
                 qUtf8Printable(describe(e)));
    } catch (...) {
        qWarning("lancamento_producao: start-up failed at load, it runs again at the first call");
    }
    return false;
}

bool clocksAgree(double server, double local)
{
    // With server at 10.0, a local time of 10.125 is accepted and 10.13 is refused.
    return !(server - kMaxClockDifference > local) && !(server + kMaxClockDifference < local);
}

}   // namespace module

extern "C" {

void DBSync(int32_t, const void* handle, int32_t)
{
    module::LibStartup();
    ui::Application& app = ui::Application::instance();
    app.createMainWindow();
    if (F_Erro)
        app.setExceptionHandler([](const std::exception& e) { F_Erro->Translate(e); });
    if (!DataModule_Library)
        throw data::Error(QStringLiteral("O módulo não foi iniciado corretamente: o módulo de dados não existe."));
    DataModule_Library->HandOver(handle);
}

void Ex_F_LancamentoEstoque(int32_t, int32_t modal)
{
    module::LibStartup();
    ui::Application& app = ui::Application::instance();
    app.createMainWindow();
    TF_LancamentoEstoque* screen = app.createForm<TF_LancamentoEstoque>(app.mainWindow());
    F_LancamentoEstoque = screen;
    // Both clocks are read before the mode is looked at, so an error in reading the server's time
    // reaches the host for a modeless screen too.
    const data::DateTime server = DataHoraServidor();
    const data::DateTime local = ui::clock().now();
    // Only the low byte counts: 256 opens the screen modeless, 257 modal.
    if ((modal & 0xff) == 0) {
        screen->show();
        return;
    }
    // A modal screen is freed when this call ends, whatever happens.
    const std::unique_ptr<TF_LancamentoEstoque> owned(screen);
    if (!module::clocksAgree(server.days(), local.days())) {
        ui::messages().warning(QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
                               QStringLiteral("Aviso"));
        return;
    }
    screen->exec();
}

void LibExit(void)
{
    module::freeGlobal(F_PesquisaGlobal);
    module::freeGlobal(F_PesquisaGlobal2);
    module::freeGlobal(F_PesquisaGlobal5);
    module::freeGlobal(F_PesquisaGlobal5Report);
    module::freeGlobal(F_Erro);
    errors::registerInconsistencyScreen(nullptr);
    module::freeGlobal(DataModule_Library);
    ui::DeferredUnits::instance().runShutdown();
    module::isStarted = false;
}

}   // extern "C"
