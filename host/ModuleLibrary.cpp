/*
 * Loads the module and resolves its exports up front, so a constructed object has all three ready
 * to call.
 */
#include "ModuleLibrary.h"

#include <QFile>
#include <dlfcn.h>
#include <stdexcept>

namespace {

template <typename F>
F resolve(void* handle, const char* name)
{
    void* symbol = dlsym(handle, name);
    if (!symbol)
        throw std::runtime_error(std::string("the module does not export ") + name);
    return reinterpret_cast<F>(symbol);
}

}   // namespace

ModuleLibrary::ModuleLibrary(const QString& path)
{
    // RTLD_NOW makes unresolved functions fail here instead of at a later call.
    handle_ = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_)
        throw std::runtime_error(std::string("cannot load the module: ") + dlerror());
    try {
        DBSync = resolve<DBSyncFunction>(handle_, "DBSync");
        Ex_F_LancamentoEstoque = resolve<ExFLancamentoEstoqueFunction>(handle_, "Ex_F_LancamentoEstoque");
        LibExit = resolve<LibExitFunction>(handle_, "LibExit");
    } catch (...) {
        // The destructor does not run when the constructor throws, so the library is released
        // here.
        dlclose(handle_);
        throw;
    }
}

ModuleLibrary::~ModuleLibrary()
{
    dlclose(handle_);
}
