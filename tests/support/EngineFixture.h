#pragma once
// A throwaway database for one test on the engine the test program runs on
// (test::onPostgres(), see TestEngine.h): a SQLite file in a temporary
// folder, or a database of its own on the PostgreSQL test server
// (PgTestDatabase.h). It is registered as "Data_Base" in a session of its
// own and connected.
//
//   test::EngineFixture fx;
//   fx.exec(test::onPostgres() ? pgTable : sqliteTable);
//   fx.exec("insert into T values (:d)", {{"d", data::Value(day)}});

#include "data/Database.h"
#include "data/Driver.h"
#include "data/Errors.h"
#include "data/Session.h"
#include "support/PgTestDatabase.h"
#include "support/SqliteFixture.h"
#include "support/TestEngine.h"

#include <QHash>
#include <QTemporaryDir>
#include <memory>

namespace test {

class EngineFixture {
public:
    explicit EngineFixture(const QString& sessionName = QStringLiteral("Test"))
        : server(onPostgres() ? std::make_unique<PgTestDatabase>() : nullptr),
          session(sessionName),
          db(std::make_unique<data::Database>(session, QStringLiteral("Data_Base")))
    {
        db->setDriverName(engineName());
        db->setParams({QStringLiteral("SERVER NAME=") + target(), QStringLiteral("USER NAME=") + userName()});
        db->open();
    }

    // The SQLite file or the server database's connection string.
    QString target() const { return server ? server->conninfo() : dir.filePath(QStringLiteral("plant.db")); }

    // The database user: on the server, the one of its connection string.
    static QString userName() { return onPostgres() ? QStringLiteral("postgres") : QStringLiteral("tester"); }

    // Runs a statement on the fixture's connection, with the values bound
    // by name.
    void exec(const QString& sql, const QHash<QString, data::Value>& binds = {})
    {
        db->connection().execute(sql, lookup(binds));
    }

    // The first column of the first row, or Null.
    data::Value scalar(const QString& sql)
    {
        auto cursor = db->connection().openCursor(sql, SqliteFixture::noParams());
        std::vector<data::Value> row;
        return cursor->next(row) ? row.at(0) : data::Value();
    }

    QTemporaryDir dir;
    std::unique_ptr<PgTestDatabase> server;   // set on PostgreSQL
    data::Session session;
    std::unique_ptr<data::Database> db;

private:
    static data::ParamLookup lookup(const QHash<QString, data::Value>& binds)
    {
        return [binds](const QString& name) -> data::Value {
            const auto it = binds.constFind(name.toUpper());
            if (it == binds.constEnd())
                throw data::DatabaseError(QStringLiteral("unexpected parameter ") + name);
            return *it;
        };
    }
};

}   // namespace test
