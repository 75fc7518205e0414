/*
 * Keeps the screen factory in a function-local static, built on first use, so registering works
 * even while other globals are still being initialised.
 */
#include "InconsistencyScreen.h"

namespace errors {

namespace {

InconsistencyScreenFactory& factory()
{
    static InconsistencyScreenFactory registered;
    return registered;
}

}   // namespace

void registerInconsistencyScreen(InconsistencyScreenFactory f)
{
    factory() = std::move(f);
}

bool hasInconsistencyScreen()
{
    return bool(factory());
}

InconsistencyScreen* createInconsistencyScreen()
{
    return factory() ? factory()() : nullptr;
}

}   // namespace errors
