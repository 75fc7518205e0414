#pragma once
// The library's start-up and the module-wide objects, for the exports and for
// tests that link the module directly.
//
// Start-up runs once: when the library is loaded into a process that already
// has a QApplication, at load; otherwise at the first export call (a test
// calls LibStartup itself once its QApplication exists). It runs the grid
// pack's deferred start-up, creates the module-wide objects hidden in their
// order (error dialog, data module; the lookup dialogs join before them),
// registers the accounting inconsistency screen with the error dialog, and
// sets the short date format "dd/mm/yyyy".

//
// Start-up is all or nothing: it counts as done only once every step has
// run. When a step fails, the steps already taken are undone (objects freed,
// the pack's units shut down again) and the error goes on, so the module is
// exactly as before and a later start-up begins afresh. The load hook never
// lets an error out (the host would die inside its dlopen): it writes the
// error to the log, and the first export starts the module again, reporting
// to the host as its own error whatever still fails.

#include <functional>

namespace module {

// Throws whatever a step threw, after undoing the steps before it.
void LibStartup();
bool started();
// What the load hook runs: LibStartup when the process already runs Qt.
// Never throws; false when start-up failed (the cause is in the log).
bool startAtLoad() noexcept;

// The steps of start-up, in order: "DeferredUnits", "F_PesquisaGlobal",
// "F_PesquisaGlobal2", "F_PesquisaGlobal5", "F_PesquisaGlobal5Report",
// "F_Erro", "DataModule_Library", "ShortDateFormat". For tests: the probe is
// called with each step's name before the step runs, and a probe that
// throws makes that step fail. An empty probe removes it.
using StartupProbe = std::function<void(const char* step)>;
void setStartupProbe(StartupProbe probe);

// The three hours a modal screen tolerates between the server's clock and
// the workstation's, in days.
constexpr double kMaxClockDifference = 0.125;
// True when a modal screen may open: both comparisons strict, so exactly
// three hours apart is accepted.
bool clocksAgree(double server, double local);

}   // namespace module
