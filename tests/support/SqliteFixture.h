#pragma once
// A throwaway SQLite database for one test: a file in a temporary folder,
// registered as "Data_Base" in a session of its own and connected.

#include "data/Database.h"
#include "data/Driver.h"
#include "data/Errors.h"
#include "data/Session.h"

#include <QTemporaryDir>
#include <memory>

namespace test {

class SqliteFixture {
public:
    explicit SqliteFixture(const QString& sessionName = QStringLiteral("Test"))
        : session(sessionName), db(std::make_unique<data::Database>(session, QStringLiteral("Data_Base")))
    {
        db->setParams({QStringLiteral("SERVER NAME=") + path(), QStringLiteral("USER NAME=tester")});
        db->open();
    }

    QString path() const { return dir.filePath(QStringLiteral("plant.db")); }

    // Runs a statement with no parameters on the fixture's connection.
    void exec(const QString& sql) { db->connection().execute(sql, noParams()); }

    // The first column of the first row, or Null.
    data::Value scalar(const QString& sql)
    {
        auto cursor = db->connection().openCursor(sql, noParams());
        std::vector<data::Value> row;
        return cursor->next(row) ? row.at(0) : data::Value();
    }

    static data::ParamLookup noParams()
    {
        return [](const QString& name) -> data::Value {
            throw data::DatabaseError(QStringLiteral("unexpected parameter ") + name);
        };
    }

    QTemporaryDir dir;
    data::Session session;
    std::unique_ptr<data::Database> db;
};

}   // namespace test
