/*
 * Bridges SQLite's C interface and the Qt types the routine bodies work with. The argument readers
 * turn a value into an optional, or throw RoutineError when it cannot be read as asked; integerArg
 * narrows what numberArg accepts. The state pointer given to addRoutine comes back through
 * stateOf, so routines registered with the same pointer share one ConnectionState.
 */
#include "Routine.h"

#include <cmath>

namespace plantdb::sqlite {

using namespace Qt::StringLiterals;

ConnectionState& stateOf(sqlite3_context* ctx)
{
    return *static_cast<ConnectionState*>(sqlite3_user_data(ctx));
}

bool isNull(sqlite3_value* v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

std::optional<QString> textArg(sqlite3_value* v)
{
    if (isNull(v))
        return std::nullopt;
    // The text call must come before the byte count: it may convert the value to UTF-8, and the
    // count then measures that converted form.
    const auto* utf8 = reinterpret_cast<const char*>(sqlite3_value_text(v));
    QString text = QString::fromUtf8(utf8, sqlite3_value_bytes(v));
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

std::optional<double> numberArg(sqlite3_value* v, const char* routine)
{
    if (isNull(v))
        return std::nullopt;
    // Text that reads as a number counts as one: '12' arrives as SQLITE_INTEGER, while 'abc' stays
    // text and ends in the default branch.
    switch (sqlite3_value_numeric_type(v)) {
    case SQLITE_INTEGER:
        return double(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    default:
        throw RoutineError{u"ORA-01722: número inválido em %1"_s.arg(QLatin1StringView(routine))};
    }
}

std::optional<qint64> integerArg(sqlite3_value* v, const char* routine)
{
    const std::optional<double> n = numberArg(v, routine);
    if (!n)
        return std::nullopt;
    // The limit lies just below 2^53, so every accepted double holds its integer exactly and the
    // cast cannot overflow: 2.0 passes, 2.5 is refused.
    if (!std::isfinite(*n) || std::trunc(*n) != *n || std::fabs(*n) > 9.0e15)
        throw RoutineError{u"ORA-01722: número inválido em %1"_s.arg(QLatin1StringView(routine))};
    return qint64(*n);
}

void resultText(sqlite3_context* ctx, const QString& text)
{
    if (text.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which it needs because utf8 is destroyed on
    // return.
    sqlite3_result_text64(ctx, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

QString currentUser(sqlite3* db)
{
    Statement s(db, "SELECT ORA_USER()", raiseRoutineError);
    return s.step() ? s.text(0) : QString();
}

void raiseRoutineError(sqlite3* db)
{
    // The message is copied at once, since a later SQLite call on db may overwrite it.
    throw RoutineError{QString::fromUtf8(sqlite3_errmsg(db))};
}

void addRoutine(sqlite3* db, const char* name, int argCount, void (*function)(sqlite3_context*, int, sqlite3_value**),
                ConnectionState* state, void (*destroy)(void*))
{
    const int rc =
        sqlite3_create_function_v2(db, name, argCount, SQLITE_UTF8, state, function, nullptr, nullptr, destroy);
    if (rc != SQLITE_OK) {
        throw RoutineError{u"não foi possível registrar a rotina %1: %2"_s.arg(QLatin1StringView(name),
                                                                               QString::fromUtf8(sqlite3_errstr(rc)))};
    }
}

}   // namespace plantdb::sqlite
