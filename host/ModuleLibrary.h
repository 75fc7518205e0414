#pragma once
// The module's shared library, loaded for the life of this object (RAII:
// unloaded in the destructor) with its three exports resolved.

#include "module/lancamento_producao.h"

#include <QString>

class ModuleLibrary {
public:
    explicit ModuleLibrary(const QString& path);   // throws std::runtime_error
    ~ModuleLibrary();
    ModuleLibrary(const ModuleLibrary&) = delete;
    ModuleLibrary& operator=(const ModuleLibrary&) = delete;

    DBSyncFunction DBSync = nullptr;
    ExFLancamentoEstoqueFunction Ex_F_LancamentoEstoque = nullptr;
    LibExitFunction LibExit = nullptr;

private:
    void* handle_ = nullptr;
};
