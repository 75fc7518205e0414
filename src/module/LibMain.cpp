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
#include "ui/Application.h"
#include "ui/Messages.h"
#include "ui/Translation.h"

#include <QApplication>
#include <memory>

namespace module {

namespace {

bool isStarted = false;

template <typename T>
void freeGlobal(T*& global)
{
    // Cleared before the object is freed, so a second call finds nothing.
    T* object = global;
    global = nullptr;
    delete object;
}

// The library's load: start at once when the host already runs Qt.
[[gnu::constructor]] void onLoad()
{
    if (QCoreApplication::instance())
        LibStartup();
}

// The library's unload: the application object and the screens it still owns
// go with it, while the host's Qt is still there to free them.
[[gnu::destructor]] void onUnload()
{
    if (QCoreApplication::instance())
        ui::Application::destroy();
}

}  // namespace

bool started()
{
    return isStarted;
}

void LibStartup()
{
    if (isStarted)
        return;
    isStarted = true;
    ui::Application::ensureQApplication();
    ui::DeferredUnits::instance().runStartup();
    F_PesquisaGlobal = new TF_PesquisaGlobal();
    F_PesquisaGlobal2 = new TF_PesquisaGlobal2();
    F_PesquisaGlobal5 = new TF_PesquisaGlobal5();
    F_PesquisaGlobal5Report = new TF_PesquisaGlobal5Report();
    F_Erro = new TF_Erro();
    errors::registerInconsistencyScreen([] { return TF_ProcessarContabilizacaoInconsistencia::Cria(); });
    DataModule_Library = new TDataModule_Library();
    data::formatSettings().shortDateFormat = QStringLiteral("dd/mm/yyyy");
}

bool clocksAgree(double server, double local)
{
    return !(server - kMaxClockDifference > local) && !(server + kMaxClockDifference < local);
}

}  // namespace module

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
    const data::DateTime server = DataHoraServidor();
    const data::DateTime local = ui::clock().now();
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

}  // extern "C"
