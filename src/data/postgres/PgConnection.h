#pragma once
// A connection to a PostgreSQL server through libpq.
//
// The target is a libpq connection string ("host=127.0.0.1 port=5432
// dbname=plant"); the user name and password of ConnectParams, when given,
// take precedence over the string's; the user name, as in Oracle, ignores
// case unless it is double-quoted (ORVEK$ADMIN logs in as the role
// orvek$admin). Statements are Oracle's dialect,
// translated once per distinct text (oracle/Translator.h); the translation
// learns the database's schemas and packages from the catalogue when the
// connection opens (a package member SCHEMA.PKG.MEMBER is the function
// SCHEMA.PKG__MEMBER). The Oracle functions the translation calls must be
// installed in the database (see OracleFunctions.h).
//
// As in Oracle, a statement that fails inside a transaction undoes only its
// own work: the transaction stays usable (each statement runs under a
// savepoint). An anonymous block runs atomically. A row held by another
// transaction is waited for up to DriverSettings::lockTimeoutMs, then the
// statement fails with SQLSTATE 55P03.
//
// Quoted texts are standard: the connection sets standard_conforming_strings
// on and refuses a server that does not report it on afterwards, so that a
// backslash can never end a quoted text early.
//
// A lost connection (server stopped, network gone) raises DatabaseError with
// SQLSTATE 08006 and a message that says so; from then on the connection
// reports no transaction, and every statement fails the same way.

#include "../DataEngineExport.h"
#include "../Driver.h"
#include "../oracle/Translator.h"
#include "PgHandles.h"

#include <memory>

namespace data::postgres {

struct DriverSettings {
    int lockTimeoutMs = 10000;   // 0: wait without limit
};

// Settings for connections opened from now on; changed only by the
// user-interface thread before it opens connections. Exported for the tests,
// which shorten the lock waits of the screens they drive.
DATAENGINE_EXPORT DriverSettings& driverSettings();

// Exported for the plant database's code, which installs the plant's objects
// through executeScript, and for the tests' connections of a database owner.
class DATAENGINE_EXPORT PostgresConnection : public Connection {
public:
    explicit PostgresConnection(const ConnectParams& params);   // throws DatabaseError
    ~PostgresConnection() override;

    QString driverName() const override { return QStringLiteral("postgres"); }
    QString userName() const override { return userName_; }

    std::unique_ptr<Cursor> openCursor(const QString& sql, const ParamLookup& params) override;
    qint64 execute(const QString& sql, const ParamLookup& params) override;

    void beginTransaction() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override;
    void setSavepoint(const char* name) override;
    void releaseSavepoint(const char* name) override;
    void undoToSavepoint(const char* name) noexcept override;

    // Runs SQL text exactly as written (PostgreSQL's dialect, one or more
    // statements, no parameters): for installing database objects.
    void executeScript(const QString& sql);

    // Reads the catalogue again (after objects were installed) so that new
    // schemas and packages are translated.
    void refreshDialect();

    PGconn* handle() const { return conn_.get(); }

private:
    PgResultHandle run(const char* sql, const QString& errorSql);
    PgResultHandle runTranslated(const oracle::TranslatedStatement& statement, const ParamLookup& params,
                                 const QString& errorSql);
    // Runs work under a savepoint (in a transaction) or in a transaction of
    // its own, so that a failure leaves nothing of it behind.
    template <typename Work>
    auto atomically(const QString& errorSql, Work&& work);
    void undo(bool hadTransaction) noexcept;
    [[noreturn]] void fail(const PGresult* result, const QString& sql) const;
    oracle::Dialect dialectFromCatalog();
    void requireStandardStrings();

    PgConnHandle conn_;
    QString userName_;
    std::unique_ptr<oracle::Translator> translator_;
};

}   // namespace data::postgres
