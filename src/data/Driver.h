#pragma once
// What a database driver provides to the engine: connections that run
// statements in Oracle's dialect (the driver translates them for its engine),
// cursors that deliver rows, and transactions. Drivers only prepare, bind,
// fetch and convert; every dataset rule lives in Query.
//
// Parameters are bound by name through a ParamLookup that receives the name in
// capitals without the colon and returns its value (it throws DatabaseError for
// a name it does not know).

#include "DataEngineExport.h"
#include "FieldType.h"
#include "Value.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace data {

using ParamLookup = std::function<Value(const QString& upperName)>;

struct DATAENGINE_EXPORT ColumnInfo {
    QString name;   // as Oracle reports it (capitals unless a quoted alias)
    FieldType type = FieldType::Unknown;
    int size = 0;   // declared size of text columns, 0 when not known
};

// The rows of one executed SELECT. Owned by the caller; valid while its
// connection lives.
class DATAENGINE_EXPORT Cursor {
public:
    virtual ~Cursor() = default;
    virtual const std::vector<ColumnInfo>& columns() const = 0;
    // Fills row (resized to the column count) with the next row; false at the end.
    virtual bool next(std::vector<Value>& row) = 0;
};

// Settings for opening a connection. The password is registered as a secret
// by the engine before the driver sees it.
struct DATAENGINE_EXPORT ConnectParams {
    QString target;   // SQLite: file path; PostgreSQL: connection string
    QString userName;
    QString password;
};

class DATAENGINE_EXPORT Connection {
public:
    virtual ~Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    virtual QString driverName() const = 0;
    virtual QString userName() const = 0;

    virtual std::unique_ptr<Cursor> openCursor(const QString& sql, const ParamLookup& params) = 0;
    // Runs a statement or an anonymous block; returns the rows it changed.
    virtual qint64 execute(const QString& sql, const ParamLookup& params) = 0;

    virtual void beginTransaction() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;   // never throws
    virtual bool inTransaction() const = 0;

    // Savepoints inside the open transaction, named by the engine itself
    // (never from input). undoToSavepoint undoes the work done since the
    // most recent savepoint of that name and drops it; it never throws.
    // releaseSavepoint drops it and keeps the work.
    virtual void setSavepoint(const char* name) = 0;
    virtual void releaseSavepoint(const char* name) = 0;
    virtual void undoToSavepoint(const char* name) noexcept = 0;

protected:
    Connection() = default;
};

// Opens a connection on the named driver ("sqlite", "postgres"; the name is
// looked up without regard to case); throws DatabaseError for a name no driver
// registered and for what the driver refuses.
DATAENGINE_EXPORT std::unique_ptr<Connection> openConnection(const QString& driverName, const ConnectParams& params);

// Drivers register themselves, so that the engine's core knows none of them:
// each driver defines one static DriverRegistration beside its connection
// class, naming the driver names it serves and how to open a connection.
//
//   static const DriverRegistration registration({"sqlite"}, [](const ConnectParams& p) {
//       return std::make_unique<SqliteConnection>(p);
//   });
//
// Registrations happen while the engine's library is loaded, before anybody
// can open a connection. A name registered twice is a programming error.
using ConnectionFactory = std::function<std::unique_ptr<Connection>(const ConnectParams&)>;

class DATAENGINE_EXPORT DriverRegistration {
public:
    DriverRegistration(std::initializer_list<const char*> names, ConnectionFactory factory);
    DriverRegistration(const DriverRegistration&) = delete;
    DriverRegistration& operator=(const DriverRegistration&) = delete;
};

// The names of the registered drivers, in small letters and sorted.
DATAENGINE_EXPORT QStringList registeredDrivers();

// For the drivers, before a text is bound: refuses (DatabaseError) a text
// holding the character U+0000, which neither engine would receive whole
// (it would be cut short there, and a search would find what was not typed).
DATAENGINE_EXPORT void requireBindableText(const QString& text);

}   // namespace data
