// The C interface: handles are the default session's connection handles, so
// a module's database (in the same session) can adopt them.

#include "dbengine.h"

#include "Driver.h"
#include "Errors.h"
#include "Secrets.h"
#include "Session.h"

#include <QHash>

namespace {

// Kept per thread, since a failed open yields no handle under which to store its message; calls
// with an invalid handle report here too.
thread_local QByteArray lastOpenError;

// Per handle, the UTF-8 copy of its last error that dbengine_last_error returns.
QHash<const void*, QByteArray>& handleErrors()
{
    static QHash<const void*, QByteArray> errors;
    return errors;
}

// Only a cast, so valid() must have accepted the pointer before the result is dereferenced.
data::Handle* toHandle(dbengine_db* db)
{
    return reinterpret_cast<data::Handle*>(db);
}

// Looks the pointer up among the session's handles without reading through it, so an unknown
// pointer is refused; a null connection counts as invalid too.
bool valid(const dbengine_db* db)
{
    return db && data::Session::defaultSession().connectionOf(db) != nullptr;
}

// The message, and on a line of its own the engine's technical text when
// the message says it in the user's words.
QString textOf(const data::Error& e)
{
    // Errors of other types carry no separate detail here and give their message alone.
    const auto* database = dynamic_cast<const data::DatabaseError*>(&e);
    if (!database || database->detail().isEmpty())
        return e.message();
    return e.message() + QLatin1Char('\n') + database->detail();
}

void setError(dbengine_db* db, const QString& message)
{
    handleErrors()[db] = data::Secrets::redact(message).toUtf8();
}

// Runs work on the handle's connection and turns the outcome into 0 or -1. Exceptions from work
// stop here, because they must not cross into a host written in another language.
template <typename F>
int guarded(dbengine_db* db, F&& work)
{
    if (!valid(db)) {
        lastOpenError = "invalid database handle";
        return -1;
    }
    try {
        work(*toHandle(db)->connection);
        // Success clears the handle's message, so an old failure is not read as the latest one.
        setError(db, QString());
        return 0;
    } catch (const data::Error& e) {
        setError(db, textOf(e));
    } catch (const std::exception& e) {
        setError(db, QString::fromUtf8(e.what()));
    } catch (...) {
        setError(db, QStringLiteral("unknown error"));
    }
    return -1;
}

// Names are stored in capitals and a repeated name keeps its last value. With count 0 neither
// array is read, which lets dbengine_exec pass null for both.
QHash<QString, data::Value> boundTexts(int count, const char* const* names, const char* const* values)
{
    QHash<QString, data::Value> bound;
    for (int i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(names[i]).toUpper();
        bound.insert(name, values[i] ? data::Value(QString::fromUtf8(values[i])) : data::Value());
    }
    return bound;
}

// The returned function holds a reference, so bound must outlive it; both callers keep bound in a
// local variable while the statement runs. The name is searched as given, so it must come in
// capitals.
data::ParamLookup lookup(const QHash<QString, data::Value>& bound)
{
    return [&bound](const QString& name) -> data::Value {
        auto it = bound.constFind(name);
        if (it == bound.constEnd())
            throw data::DatabaseError(data::ErrorCategory::Usage,
                                      QStringLiteral("Parâmetro '%1' não informado.").arg(name));
        return *it;
    };
}

}   // namespace

extern "C" {

int dbengine_open(const char* engine, const char* target, const char* user, const char* password, dbengine_db** out)
{
    if (!out) {
        lastOpenError = "no place for the handle";
        return -1;
    }
    *out = nullptr;
    try {
        data::ConnectParams p;
        p.target = QString::fromUtf8(target ? target : "");
        p.userName = QString::fromUtf8(user ? user : "");
        p.password = QString::fromUtf8(password ? password : "");
        // Registered before the connection is tried, so that the password is already known to
        // Secrets when an opening error is redacted.
        data::Secrets::add(p.password);
        auto connection = data::openConnection(QString::fromUtf8(engine ? engine : ""), p);
        data::Handle* h = data::Session::defaultSession().createHandle(std::move(connection));
        *out = reinterpret_cast<dbengine_db*>(h);
        lastOpenError.clear();
        return 0;
    } catch (const data::Error& e) {
        lastOpenError = data::Secrets::redact(textOf(e)).toUtf8();
    } catch (const std::exception& e) {
        lastOpenError = data::Secrets::redact(QString::fromUtf8(e.what())).toUtf8();
    }
    return -1;
}

int dbengine_exec(dbengine_db* db, const char* sql)
{
    return dbengine_exec_params(db, sql, 0, nullptr, nullptr);
}

int dbengine_exec_params(dbengine_db* db, const char* sql, int count, const char* const* names,
                         const char* const* values)
{
    return guarded(db, [&](data::Connection& c) {
        const QHash<QString, data::Value> bound = boundTexts(count, names, values);
        c.execute(QString::fromUtf8(sql ? sql : ""), lookup(bound));
    });
}

int dbengine_exists(dbengine_db* db, const char* sql, int count, const char* const* names, const char* const* values)
{
    bool found = false;
    const int rc = guarded(db, [&](data::Connection& c) {
        const QHash<QString, data::Value> bound = boundTexts(count, names, values);
        const auto cursor = c.openCursor(QString::fromUtf8(sql ? sql : ""), lookup(bound));
        std::vector<data::Value> row;
        // One fetch is enough to answer; the row's content is not used.
        found = cursor->next(row);
    });
    return rc != 0 ? rc : (found ? 1 : 0);
}

const char* dbengine_last_error(const dbengine_db* db)
{
    // For an unknown handle, guarded left its message in lastOpenError, so that text is returned
    // rather than an entry of the map.
    if (!db || !valid(db))
        return lastOpenError.constData();
    auto it = handleErrors().constFind(db);
    return it == handleErrors().constEnd() ? "" : it->constData();
}

void dbengine_close(dbengine_db* db)
{
    if (!valid(db))
        return;
    // Removed with the handle, because a later handle may get the same address and would otherwise
    // show this one's message.
    handleErrors().remove(db);
    data::Session::defaultSession().destroyHandle(toHandle(db));
}

}   // extern "C"
