#pragma once
// A connection to one SQLite file: WAL journal, a busy timeout so that a
// second workstation writing waits instead of failing at once, case-sensitive
// LIKE as in Oracle, and every statement translated once per distinct text by
// the connection's translator before it is prepared.

#include "../Driver.h"
#include "../oracle/Translation.h"

#include <QHash>
#include <functional>
#include <memory>

struct sqlite3;

namespace data::sqlite {

using Translator = std::function<oracle::Translation(const QString& sql)>;

// Runs on every connection the driver opens, after the connection is set up
// (registers functions, loads extensions). Throws DatabaseError to refuse.
using ConnectionInitializer = std::function<void(sqlite3* db, const ConnectParams& params)>;

struct DriverSettings {
    int busyTimeoutMs = 10000;
    Translator translator;                        // empty: statements run as written
    std::vector<ConnectionInitializer> initializers;
};

// The driver's settings for connections opened from now on. Only the
// user-interface thread changes them, before it opens connections.
DriverSettings& driverSettings();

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

    sqlite3* handle() const { return db_; }
    void setTranslator(Translator translator);

private:
    std::shared_ptr<const oracle::Translation> translate(const QString& sql);
    void run(const QString& statement, const QString& errorSql);

    sqlite3* db_ = nullptr;
    QString userName_;
    Translator translator_;
    QHash<QString, std::shared_ptr<const oracle::Translation>> translations_;
};

}  // namespace data::sqlite
