#pragma once
// What a host does before it calls the module, for tests that link the module
// directly: a plant database with every object (no data) of its own, on the
// engine the test program runs on (test::onPostgres(), see TestEngine.h),
// opened through the engine's C interface as the host opens it, for the user
// ORVEK$ADMIN, with the server's clock under the test's control
// (ServerClock.h; it shows 05/03/2024 14:30 until the test sets it). With
// Contents::DemoMasterData the database holds the demo plant's master data
// (products, warehouses, movement types, cost objects, units, users; no
// ledger).
//
// On SQLite the plant is a file in a temporary folder; on PostgreSQL a
// database of its own on the test server, copied from a template that the
// test program creates on first use. There the host's user may also create
// tables of its own in the schema public, as tests bring a table of theirs
// (the plant's own objects keep their grants).
//
//   test::PlantHost host;                 // before the first connection opens
//   host.writeSessionRows({{"LANGUAGE", "3"}});
//   host.setServerClock(data::DateTime::fromDateTime(2024, 3, 5, 17, 30, 0));
//   DBSync(0, host.handle, 0);

#include "data/DateTime.h"
#include "data/Driver.h"
#include "data/Session.h"
#include "data/dbengine.h"
#include "plantdb/PlantDb.h"
#include "support/PgTestDatabase.h"
#include "support/ServerClock.h"
#include "support/TestEngine.h"

#include <QDate>
#include <QFile>
#include <QPair>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace test {

class PlantHost {
public:
    enum class Contents { Empty, DemoMasterData };

    // The role password of the test plants.
    static QString rolePassword() { return QStringLiteral("SENHA0DE0TESTE0DO0PAPEL00001"); }

    explicit PlantHost(Contents contents = Contents::Empty)
    {
        if (onPostgres()) {
            server_ = std::make_unique<PgTestDatabase>(templateOf(contents));
            target_ = server_->conninfo();
        } else {
            target_ = dir.filePath(QStringLiteral("plant.db"));
            if (!QFile::copy(templateOf(contents), target_))
                qFatal("cannot copy the test plant");
        }
        if (dbengine_open(engineName().toUtf8().constData(), target_.toUtf8().constData(), "orvek$admin", nullptr,
                          &handle)
            != 0)
            qFatal("cannot open the test plant: %s", dbengine_last_error(nullptr));
    }

    ~PlantHost() { dbengine_close(handle); }

    PlantHost(const PlantHost&) = delete;
    PlantHost& operator=(const PlantHost&) = delete;

    // The SQLite file or the server database's connection string.
    const QString& target() const { return target_; }

    // Where a module that connects by itself finds no database.
    QString unreachableTarget() const
    {
        return onPostgres() ? PgTestDatabase::serverConninfo() + QStringLiteral(" dbname=no_such_plant")
                            : dir.filePath(QStringLiteral("no/such/folder/x.db"));
    }

    // Rows "*BDE*" + name in the session table, in the order given.
    void writeSessionRows(const QList<QPair<QString, QString>>& rows)
    {
        int order = 0;
        for (const auto& [name, value] : rows)
            writeRow(QStringLiteral("*BDE*") + name, value, ++order);
    }

    void writeRow(const QString& name, const QString& value, int order)
    {
        const QByteArray n = name.toUtf8(), v = value.toUtf8(), o = QByteArray::number(order);
        const char* names[] = {"n", "v", "o"};
        const char* values[] = {n.constData(), v.constData(), o.constData()};
        QCOMPARE(dbengine_exec_params(handle,
                                      "insert into orvek.orvek_session (name, c_value, n_value) "
                                      "values (:n, :v, :o)",
                                      3, names, values),
                 0);
    }

    // Runs a statement of the host's on its connection; fails the test when
    // the database refuses it.
    void exec(const char* sql) { QVERIFY2(dbengine_exec(handle, sql) == 0, dbengine_last_error(handle)); }

    // PostgreSQL only: runs PostgreSQL's own SQL as the database's owner, on
    // a connection of its own (what the plant's users may not do).
    void execAsOwner(const char* sql)
    {
        QVERIFY(server_);
        data::postgres::PostgresConnection owner({target_, {}, {}});
        owner.executeScript(QString::fromUtf8(sql));
    }

    // The connection behind the handle (the one the module adopts).
    data::Connection& connection() const { return *data::Session::defaultSession().connectionOf(handle); }

    void setServerClock(data::DateTime now) { ServerClock::set(connection(), now); }
    data::DateTime serverClock() const { return ServerClock::read(connection()); }

    QTemporaryDir dir;
    dbengine_db* handle = nullptr;

private:
    // The plant of this test program with the contents asked, created on
    // first use with its clock: a file, or the name of a template database.
    static QString templateOf(Contents contents)
    {
        const bool demo = contents == Contents::DemoMasterData;
        if (onPostgres()) {
            static std::unique_ptr<PgTestDatabase> templates[2];
            std::unique_ptr<PgTestDatabase>& t = templates[demo ? 1 : 0];
            if (!t) {
                t = std::make_unique<PgTestDatabase>();
                if (demo)
                    plantdb::createPostgresDemoDatabase(t->conninfo(), rolePassword(), {QDate::currentDate(), false});
                else
                    plantdb::createPostgresSchema(t->conninfo(), rolePassword());
                ServerClock::install(t->conninfo());
                data::postgres::PostgresConnection owner({t->conninfo(), {}, {}});
                owner.executeScript(QStringLiteral("GRANT CREATE ON SCHEMA public TO orvek_user"));
                PgTestDatabase::ensureLoginRole(QStringLiteral("orvek$admin"));
            }
            return t->name();
        }
        static QTemporaryDir templates;
        const QString path = templates.filePath(demo ? QStringLiteral("cadastros.db") : QStringLiteral("vazio.db"));
        if (!QFile::exists(path)) {
            if (demo)
                plantdb::createDemoDatabase(path, rolePassword(), {QDate::currentDate(), false});
            else
                plantdb::createSchema(path, rolePassword());
            ServerClock::install(path);
        }
        return path;
    }

    std::unique_ptr<PgTestDatabase> server_;   // set on PostgreSQL
    QString target_;
};

}   // namespace test
