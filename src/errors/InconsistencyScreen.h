#pragma once
// How the error handler reaches the accounting inconsistency screen. The
// screen is built on the single-screen base, a layer above the error dialog,
// so the dialog cannot name it: the module's start-up registers a factory
// here, and the handler creates the screen through it for every refusal of
// the online accounting.
//
//   errors::registerInconsistencyScreen([] { return createTheScreen(); });
//   ...
//   errors::InconsistencyScreen* screen = errors::createInconsistencyScreen();
//   screen->reopenList();
//   if (screen->hasRows())
//       screen->showModal();
//   screen->release();
//
// Ownership: the factory creates the screen through the application's form
// factory, which owns it; release() lets it go (it is freed once the events
// already waiting have been handled), after which the caller must not touch
// it again.

#include <functional>

namespace errors {

class InconsistencyScreen {
public:
    virtual ~InconsistencyScreen() = default;
    // Closes and reopens the list of the recorded inconsistencies. Throws
    // what the database throws.
    virtual void reopenList() = 0;
    virtual bool hasRows() const = 0;
    // Shows the screen modally and returns once the user has closed it.
    virtual void showModal() = 0;
    virtual void release() = 0;
};

using InconsistencyScreenFactory = std::function<InconsistencyScreen*()>;

// Installs the factory; an empty one takes it away again.
void registerInconsistencyScreen(InconsistencyScreenFactory factory);
bool hasInconsistencyScreen();
// A new screen from the registered factory, or null when none is registered.
// Throws what creating the screen throws.
InconsistencyScreen* createInconsistencyScreen();

}   // namespace errors
