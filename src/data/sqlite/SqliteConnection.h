#pragma once
// A connection to one SQLite file: WAL journal, a busy timeout so that a
// second workstation writing waits instead of failing at once, case-sensitive
// LIKE as in Oracle, the Oracle functions, the configured extensions, and
// every statement translated once per distinct text before it is prepared.
//
// The translation knows the database's schemas and packages from the table
// ORA_DICTIONARY(NAME, KIND) when the database has one (KIND 'SCHEMA' or
// 'PACKAGE', names such as ORVEK_MAT and ORVEK.PKG_ORVEK); tables of a schema
// are named SCHEMA__TABLE in the one file.

#include "../DataEngineExport.h"
#include "../Driver.h"
#include "../oracle/Translation.h"
#include "../oracle/Translator.h"
#include "SqliteHandles.h"
#include "StatementCache.h"

#include <QHash>
#include <functional>
#include <memory>

namespace data::sqlite {

using Translator = std::function<oracle::Translation(const QString& sql)>;

// Runs on every connection the driver opens, after the connection is set up
// (registers functions, loads extensions). Throws DatabaseError to refuse.
using ConnectionInitializer = std::function<void(sqlite3* db, const ConnectParams& params)>;

struct DriverSettings {
    int busyTimeoutMs = 10000;
    // Each connection's page cache, in KiB (SQLite's default is 2 MiB, which
    // leaves a lookup over a plant's products reading the file page by page).
    int pageCacheKiB = 64 * 1024;
    // Prepared statements each connection keeps for their next run.
    int keptStatements = 64;
    // Replaces the Oracle translation for connections opened from now on
    // (tests, other dialects); empty: the Oracle translator.
    Translator translator;
    // Loadable extensions loaded into every connection, as a server has its
    // routines installed. By default the plant database's routines,
    // libplantdb_sqlite.so beside the engine library, when that file exists.
    QStringList extensions = defaultExtensions();
    std::vector<ConnectionInitializer> initializers;

    static QStringList defaultExtensions();
};

// The driver's settings for connections opened from now on. Only the
// user-interface thread changes them, before it opens connections. Exported
// for the tests, which shorten the busy wait and add their own functions to
// the connections of the screens they drive.
DATAENGINE_EXPORT DriverSettings& driverSettings();

class SqliteConnection : public Connection {
public:
    explicit SqliteConnection(const ConnectParams& params);   // throws DatabaseError
    ~SqliteConnection() override;

    QString driverName() const override { return QStringLiteral("sqlite"); }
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

    sqlite3* handle() const { return handle_.get(); }
    void setTranslator(Translator translator);

private:
    std::shared_ptr<const oracle::Translation> translate(const QString& sql);
    void run(const QString& statement, const QString& errorSql);
    void loadExtension(const QString& path);
    static oracle::Dialect dialectFromDictionary(sqlite3* db);

    sqlite3* db() const { return handle_.get(); }

    DatabaseHandle handle_;
    std::shared_ptr<StatementCache> statements_;   // after handle_: finalised before it closes
    QString userName_;
    Translator translator_;
    std::shared_ptr<oracle::Translator> oracle_;
    QHash<QString, std::shared_ptr<const oracle::Translation>> translations_;
};

}   // namespace data::sqlite
