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

namespace module {

void LibStartup();
bool started();

// The three hours a modal screen tolerates between the server's clock and
// the workstation's, in days.
constexpr double kMaxClockDifference = 0.125;
// True when a modal screen may open: both comparisons strict, so exactly
// three hours apart is accepted.
bool clocksAgree(double server, double local);

}  // namespace module
