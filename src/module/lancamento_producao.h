/*
 * The module's exports, as a host loads them (dlopen / dlsym by name).
 *
 * Order of calls: load the library; connect the plant database and write the
 * connection parameters and the language into the session table
 * orvek.orvek_session as rows named "*BDE*" + NAME (c_value the value, n_value
 * the order); call DBSync once with that connection's handle (from
 * dbengine_open); call Ex_F_LancamentoEstoque each time the user opens the
 * screen; call LibExit after the last screen has closed; unload.
 *
 * All calls come from the host's user-interface thread. A host that is a Qt
 * program creates its QApplication before loading the module; otherwise the
 * module creates one.
 *
 * Errors: the functions have C linkage but are C++ code. An error that leaves
 * an export (a handle of another session, a server clock that cannot be read)
 * reaches the host as a C++ exception derived from std::exception (data::Error
 * and its subclasses from the data engine); a C++ host catches and reports it.
 * Errors inside the screens never leave an export: the module's error dialog
 * shows them. Nothing ever leaves the library's load: a start-up that fails
 * there is undone and written to the log, and the first export starts the
 * module again, reporting a failure as its own error.
 */
#ifndef LANCAMENTO_PRODUCAO_H
#define LANCAMENTO_PRODUCAO_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Attaches the module to the host's connection (handle from dbengine_open)
 * and takes over its parameters and language. ignored1 and ignored2 are
 * accepted and ignored. */
void DBSync(int32_t ignored1, const void* handle, int32_t ignored2);
typedef void (*DBSyncFunction)(int32_t, const void*, int32_t);

/* Opens "Lançamento Manual de Produção": modally when the low byte of modal
 * is not zero (returning when the screen is closed), otherwise returning at
 * once. In modal mode a server clock more than three hours away from the
 * workstation's shows a warning instead of the screen. */
void Ex_F_LancamentoEstoque(int32_t ignored, int32_t modal);
typedef void (*ExFLancamentoEstoqueFunction)(int32_t, int32_t);

/* Frees the module-wide objects; a second call does nothing. */
void LibExit(void);
typedef void (*LibExitFunction)(void);

#ifdef __cplusplus
}
#endif

#endif
