/*
 * Keeps a list of databases, found by name without regard to case, and owns the connection handles
 * given out as raw pointers. The databases are only pointed to, so each must be unregistered
 * before it goes away.
 */
#include "Session.h"

#include "Database.h"
#include "Driver.h"
#include "Errors.h"

#include <algorithm>

namespace data {

Session::Session(QString name) : name_(std::move(name)) {}

Session::~Session() = default;

Session& Session::defaultSession()
{
    static Session session(QStringLiteral("Default"));
    return session;
}

Database* Session::findDatabase(const QString& name) const
{
    for (Database* db : databases_)
        if (db->name().compare(name, Qt::CaseInsensitive) == 0)
            return db;
    return nullptr;
}

Database& Session::database(const QString& name) const
{
    if (Database* db = findDatabase(name))
        return *db;
    throw DatabaseError(ErrorCategory::Usage,
                        QStringLiteral("Banco de dados '%1' não encontrado na sessão '%2'.").arg(name, name_));
}

void Session::registerDatabase(Database* db)
{
    // The lookup ignores case, so "Main" is refused once "MAIN" is registered; throwing here
    // leaves the list unchanged.
    if (findDatabase(db->name()))
        throw DatabaseError(
            ErrorCategory::Usage,
            QStringLiteral("Já existe um banco de dados chamado '%1' na sessão '%2'.").arg(db->name(), name_));
    databases_.push_back(db);
}

void Session::unregisterDatabase(Database* db)
{
    std::erase(databases_, db);
}

Handle* Session::createHandle(std::unique_ptr<Connection> connection)
{
    auto handle = std::make_unique<Handle>();
    handle->connection = std::move(connection);
    // Taken before the move below, which leaves the local pointer empty.
    Handle* raw = handle.get();
    handles_.insert(std::move(handle));
    return raw;
}

void Session::destroyHandle(Handle* handle)
{
    // Compares addresses without dereferencing the argument, so a null or already destroyed handle
    // matches nothing and is ignored.
    auto it = std::find_if(handles_.begin(), handles_.end(), [handle](const auto& h) { return h.get() == handle; });
    if (it != handles_.end())
        handles_.erase(it);
}

// The returned pointer shares ownership: the connection outlives destroyHandle() while a caller
// holds it. An unknown handle gives null.
std::shared_ptr<Connection> Session::connectionOf(const void* handle) const
{
    for (const auto& h : handles_)
        if (h.get() == handle)
            return h->connection;
    return nullptr;
}

}   // namespace data
