#pragma once
// A session groups databases, registered by name (looked up without regard to
// case, "Data_Base" = "data_base"), and the connection handles opened in it.
// A handle is what a host gets from the C API and passes to a module; only a
// database of the same session may adopt it.

#include "DataEngineExport.h"

#include <QString>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace data {

class Connection;
class Database;

// A connection as handed over between programs. Owned by its session; the
// connection itself is shared with every database that adopted it.
struct DATAENGINE_EXPORT Handle {
    std::shared_ptr<Connection> connection;
    QString lastError;
};

class DATAENGINE_EXPORT Session {
public:
    explicit Session(QString name);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    static Session& defaultSession();   // "Default"

    const QString& name() const { return name_; }

    Database* findDatabase(const QString& name) const;
    Database& database(const QString& name) const;   // throws DatabaseError

    Handle* createHandle(std::unique_ptr<Connection> connection);
    void destroyHandle(Handle* handle);
    // The handle's connection when the handle belongs to this session, else
    // null. Never dereferences a pointer it did not create.
    std::shared_ptr<Connection> connectionOf(const void* handle) const;

    // Sees every statement a query of this session sends, as written, before
    // it is sent (a statement monitor for tests and diagnostics). Must not throw.
    std::function<void(const QString& sql)> statementObserver;
    void traceStatement(const QString& sql) const
    {
        if (statementObserver)
            statementObserver(sql);
    }

private:
    friend class Database;
    void registerDatabase(Database* db);
    void unregisterDatabase(Database* db);

    QString name_;
    std::vector<Database*> databases_;
    std::set<std::unique_ptr<Handle>, std::less<>> handles_;
};

}   // namespace data
