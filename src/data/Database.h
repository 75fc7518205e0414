#pragma once
// A named database of a session, as every query reaches it. It is either
// detached, attached to a connection handle that a host handed over (adopted:
// closing only lets go of it), or connected on its own (opened from its
// driver name and parameter list; then afterConnect runs).
//
// Parameters are NAME=VALUE lines; names are matched without regard to case
// and the first entry of a name counts. The list may change only while no
// connection is held. For a connection of its own the database reads
// SERVER NAME (SQLite: the file; PostgreSQL: the connection string),
// USER NAME and PASSWORD; the password is registered as a secret.

#include "DataEngineExport.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace data {

class Connection;
class Query;
class Session;

class DATAENGINE_EXPORT Database {
public:
    Database(Session& session, const QString& name);
    explicit Database(const QString& name);   // in the default session
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    Session& session() const { return session_; }
    const QString& name() const { return name_; }

    const QString& driverName() const { return driverName_; }
    void setDriverName(const QString& driver);

    const QStringList& params() const { return params_; }
    void setParams(const QStringList& lines);   // throws DatabaseError while connected
    void setParamsText(const QString& text);    // lines split at CR / LF
    // Value of the first NAME=... line, or empty.
    QString paramValue(const QString& name) const;
    bool hasParam(const QString& name) const;

    bool isConnected() const { return connection_ != nullptr; }
    bool isAdopted() const { return adopted_; }
    // Connects on its own when detached; runs afterConnect.
    void open();
    // Lets go of an adopted handle or closes its own connection. Open queries
    // stay open on their cached rows (see closeDataSets()).
    void close();
    // Attaches to a host's handle. Throws DatabaseError, leaving the database
    // detached, when the handle is not one of this session's.
    void adoptHandle(const void* handle);

    // The live connection; opens one of its own when detached.
    Connection& connection();

    // Transactions on the current connection.
    void startTransaction();
    void commit();
    void rollback();   // never throws
    bool inTransaction() const;

    // Closes every open query that runs on this database; one whose record
    // is being inserted or edited stays open, and its refusal is thrown once
    // the others are closed.
    void closeDataSets();

    std::function<void(Database&)> afterConnect;

private:
    friend class Query;
    void attachQuery(Query* q);
    void detachQuery(Query* q);

    Session& session_;
    QString name_;
    QString driverName_ = QStringLiteral("sqlite");
    QStringList params_;
    std::shared_ptr<Connection> connection_;
    bool adopted_ = false;
    std::vector<Query*> queries_;
};

}   // namespace data
