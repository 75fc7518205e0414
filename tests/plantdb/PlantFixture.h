#pragma once
// Plant databases for the plantdb tests.
//
// DemoPlant: a private copy of the demo plant (created once per test program,
// dated today), opened as "Data_Base" for a database user, in a session of its
// own: a file in a temporary folder, or on PostgreSQL (test::onPostgres()) a
// database of its own on the test server. PlantConnection: one more
// connection (another workstation) to the same database. Statements are the module's Oracle texts,
// run through data::Query with bound values:
//
//   test::DemoPlant plant(u"orvek$consulta"_s);
//   auto q = plant.open({u"select :x X from dual"_s}, {{u"x"_s, data::Value(1.0)}});

#include "data/Database.h"
#include "data/Errors.h"
#include "data/Query.h"
#include "data/Session.h"
#include "data/postgres/PgConnection.h"
#include "data/sqlite/SqliteConnection.h"
#include "plantdb/PlantDb.h"
#include "support/PgTestDatabase.h"
#include "support/TestEngine.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <utility>

namespace test {

using Binds = QList<std::pair<QString, data::Value>>;

// The role password of every test database.
inline const QString kRolePassword = QStringLiteral("K7Q2M9XW4R8T1Z6P3N5B0V2C8L4J7");

class PlantConnection {
public:
    PlantConnection(const QString& path, const QString& user)
        : session_(QStringLiteral("plantdb-") + QString::number(++counter())),
          db_(std::make_unique<data::Database>(session_, QStringLiteral("Data_Base")))
    {
        if (onPostgres())
            PgTestDatabase::ensureLoginRole(user);
        db_->setDriverName(engineName());
        db_->setParams({QStringLiteral("SERVER NAME=") + path, QStringLiteral("USER NAME=") + user});
        db_->open();
    }

    data::Session& session() { return session_; }
    data::Database& db() { return *db_; }

    // Opens a SELECT given as the module holds it (one string per line).
    std::unique_ptr<data::Query> open(const QStringList& lines, const Binds& binds = {})
    {
        auto q = prepare(lines, binds);
        q->open();
        return q;
    }

    // Runs a statement or block that returns no rows; returns the rows changed.
    qint64 exec(const QStringList& lines, const Binds& binds = {})
    {
        auto q = prepare(lines, binds);
        q->execSql();
        return q->rowsAffected();
    }

    // The first column of the first row, or Null.
    data::Value scalar(const QString& sql, const Binds& binds = {})
    {
        auto q = open({sql}, binds);
        return q->isEmpty() ? data::Value() : q->field(0).value();
    }

    // The engine's plan of a SELECT, one step a line: SQLite's EXPLAIN QUERY
    // PLAN, or PostgreSQL's EXPLAIN with sequential scans switched off for
    // it, so that an index that can serve the statement shows serving it
    // on the small demo tables.
    QString planOf(const QStringList& lines, const Binds& binds = {})
    {
        QStringList plan;
        if (onPostgres()) {
            exec({QStringLiteral("SET enable_seqscan = off")});
            const auto q = open(QStringList{QStringLiteral("EXPLAIN")} << lines, binds);
            for (q->first(); !q->eof(); q->next())
                plan << q->field(0).asString();
            exec({QStringLiteral("SET enable_seqscan = on")});
        } else {
            const auto q = open(QStringList{QStringLiteral("EXPLAIN QUERY PLAN")} << lines, binds);
            for (q->first(); !q->eof(); q->next())
                plan << q->fieldByName(QStringLiteral("DETAIL")).asString();
        }
        return plan.join(QLatin1Char('\n'));
    }

    // The message of the DatabaseError a statement raises; fails the test
    // when it runs.
    QString errorOf(const QStringList& lines, const Binds& binds = {})
    {
        try {
            exec(lines, binds);
        } catch (const data::DatabaseError& e) {
            return e.message();
        }
        QTest::qFail("the statement was accepted", __FILE__, __LINE__);
        return QString();
    }

private:
    static int& counter()
    {
        static int n = 0;
        return n;
    }

    std::unique_ptr<data::Query> prepare(const QStringList& lines, const Binds& binds)
    {
        auto q = std::make_unique<data::Query>(session_);
        q->setSql(lines);
        for (const auto& [name, value] : binds)
            q->paramByName(name).setValue(value);
        return q;
    }

    data::Session session_;
    std::unique_ptr<data::Database> db_;
};

// A private copy of the demo plant: a file in a temporary folder, or a
// database copied from a template on the PostgreSQL test server.
class DemoCopy {
public:
    explicit DemoCopy(bool withLedger)
    {
        if (onPostgres()) {
            database_ = std::make_unique<PgTestDatabase>(templatePath(withLedger));
            return;
        }
        if (!QFile::copy(templatePath(withLedger), path()))
            throw data::DatabaseError(QStringLiteral("could not copy the demo plant"));
    }

    // The file, or the connection string of the database.
    QString path() const { return database_ ? database_->conninfo() : dir_.filePath(QStringLiteral("plant.db")); }

    // The demo plant of this test program (with or without its year of
    // entries), created on first use: a file, or on PostgreSQL the name of
    // the template database.
    static QString templatePath(bool withLedger)
    {
        if (onPostgres()) {
            static std::unique_ptr<PgTestDatabase> templates[2];
            std::unique_ptr<PgTestDatabase>& t = templates[withLedger ? 1 : 0];
            if (!t) {
                t = std::make_unique<PgTestDatabase>();
                plantdb::createPostgresDemoDatabase(t->conninfo(), kRolePassword, {QDate::currentDate(), withLedger});
            }
            return t->name();
        }
        static QTemporaryDir dir;
        const QString path = dir.filePath(withLedger ? QStringLiteral("demo.db") : QStringLiteral("cadastros.db"));
        if (!QFile::exists(path))
            plantdb::createDemoDatabase(path, kRolePassword, {QDate::currentDate(), withLedger});
        return path;
    }

private:
    QTemporaryDir dir_;
    std::unique_ptr<PgTestDatabase> database_;
};

// A new plant with its objects and no data but the dictionary
// (plantdb::createSchema / createPostgresSchema).
class EmptyPlant {
public:
    EmptyPlant()
    {
        if (onPostgres()) {
            database_ = std::make_unique<PgTestDatabase>();
            plantdb::createPostgresSchema(database_->conninfo(), kRolePassword);
        } else {
            plantdb::createSchema(path(), kRolePassword);
        }
    }

    QString path() const { return database_ ? database_->conninfo() : dir_.filePath(QStringLiteral("vazio.db")); }

private:
    QTemporaryDir dir_;
    std::unique_ptr<PgTestDatabase> database_;
};

// While it lives, connections opened give up at once, instead of waiting,
// on a row (PostgreSQL) or a database (SQLite) another connection holds.
class NoLockWait {
public:
    NoLockWait()
    {
        data::sqlite::driverSettings().busyTimeoutMs = 0;
        data::postgres::driverSettings().lockTimeoutMs = 1;   // 0 there waits without limit
    }
    ~NoLockWait()
    {
        data::sqlite::driverSettings().busyTimeoutMs = sqliteWait_;
        data::postgres::driverSettings().lockTimeoutMs = postgresWait_;
    }
    NoLockWait(const NoLockWait&) = delete;
    NoLockWait& operator=(const NoLockWait&) = delete;

private:
    const int sqliteWait_ = data::sqlite::driverSettings().busyTimeoutMs;
    const int postgresWait_ = data::postgres::driverSettings().lockTimeoutMs;
};

// The copy is made (first base) before the connection opens it.
class DemoPlant : private DemoCopy, public PlantConnection {
public:
    explicit DemoPlant(const QString& user = QStringLiteral("orvek$admin"), bool withLedger = true)
        : DemoCopy(withLedger), PlantConnection(DemoCopy::path(), user)
    {
    }

    using DemoCopy::path;

    // Another connection (another workstation) to the same file.
    std::unique_ptr<PlantConnection> connect(const QString& user = QStringLiteral("orvek$admin")) const
    {
        return std::make_unique<PlantConnection>(path(), user);
    }
};

}   // namespace test

Q_DECLARE_METATYPE(test::Binds)
Q_DECLARE_METATYPE(data::Value)
