/*
 * Turns the SQLSTATE of a failed PostgreSQL call into the program's own error category and builds
 * the DatabaseError that carries both. A state is matched in full first and by its class of two
 * characters second.
 */
#include "PgErrors.h"

#include <QLatin1StringView>

namespace data::postgres {

namespace {

struct StateCategory {
    QLatin1StringView state;   // five characters, or a class of two
    ErrorCategory category{};
};

// The order of rows does not matter between full states and classes, since categoryOf searches
// them in separate passes.
constexpr StateCategory kCategories[] = {
    {QLatin1StringView("23505"), ErrorCategory::Unique},
    {QLatin1StringView("23503"), ErrorCategory::ForeignKey},
    {QLatin1StringView("23502"), ErrorCategory::NotNull},
    {QLatin1StringView("23514"), ErrorCategory::Check},
    {QLatin1StringView("23"), ErrorCategory::Constraint},
    {QLatin1StringView("55P03"), ErrorCategory::LockTimeout},   // lock_timeout ran out
    {QLatin1StringView("40P01"), ErrorCategory::LockTimeout},   // deadlock
    {QLatin1StringView("08001"), ErrorCategory::CannotConnect},
    {QLatin1StringView("08004"), ErrorCategory::CannotConnect},
    {QLatin1StringView("57P03"), ErrorCategory::CannotConnect},   // server starting or stopping
    {QLatin1StringView("08"), ErrorCategory::LostConnection},
    {QLatin1StringView("57P01"), ErrorCategory::LostConnection},   // backend terminated
    {QLatin1StringView("57P02"), ErrorCategory::LostConnection},   // server crashed
    {QLatin1StringView("53100"), ErrorCategory::DiskFull},
};

}   // namespace

ErrorCategory categoryOf(const QString& sqlState)
{
    for (const StateCategory& c : kCategories)
        if (c.state.size() == 5 && sqlState == c.state)
            return c.category;
    // 23P01 has no row of its own and becomes Constraint through 23, while 08001 has already
    // matched as CannotConnect and never reaches the class 08.
    for (const StateCategory& c : kCategories)
        if (c.state.size() == 2 && sqlState.size() == 5 && sqlState.startsWith(c.state))
            return c.category;
    // Also the answer for an empty state.
    return ErrorCategory::Other;
}

DatabaseError serverError(const QString& message, const QString& sqlState, const QString& sql)
{
    return DatabaseError(categoryOf(sqlState), message, sqlState, sql);
}

}   // namespace data::postgres
