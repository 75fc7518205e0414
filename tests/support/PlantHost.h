#pragma once
// What a host does before it calls the module, for tests that link the module
// directly: a plant database with every object (no data) in a temporary
// folder, opened through the engine's C interface as the host opens it, with
// the server's clock under the test's control. With Contents::DemoMasterData
// the database holds the demo plant's master data (products, warehouses,
// movement types, cost objects, units, users; no ledger).
//
//   test::PlantHost host;                 // before the first connection opens
//   host.writeSessionRows({{"LANGUAGE", "3"}});
//   DBSync(0, host.handle, 0);

#include "data/DateTime.h"
#include "data/Driver.h"
#include "data/dbengine.h"
#include "data/sqlite/SqliteConnection.h"
#include "plantdb/PlantDb.h"

#include <QDate>
#include <QPair>
#include <QTemporaryDir>
#include <QTest>
#include <cstddef>
#include <sqlite3.h>

namespace test {

class PlantHost {
public:
    enum class Contents { Empty, DemoMasterData };

    explicit PlantHost(Contents contents = Contents::Empty)
    {
        path = dir.filePath(QStringLiteral("plant.db"));
        const QString password = QStringLiteral("SENHA0DE0TESTE0DO0PAPEL00001");
        if (contents == Contents::DemoMasterData)
            plantdb::createDemoDatabase(path, password, {QDate::currentDate(), false});
        else
            plantdb::createSchema(path, password);
        auto& inits = data::sqlite::driverSettings().initializers;
        initializer_ = inits.size();
        inits.push_back([this](sqlite3* db, const data::ConnectParams&) {
            sqlite3_create_function_v2(db, "ORA_SYSDATE", 0, SQLITE_UTF8, this, &PlantHost::sysdate, nullptr, nullptr,
                                       nullptr);
        });
        if (dbengine_open("sqlite", path.toUtf8().constData(), "orvek$admin", nullptr, &handle) != 0)
            qFatal("cannot open the test plant: %s", dbengine_last_error(nullptr));
    }

    ~PlantHost()
    {
        dbengine_close(handle);
        auto& inits = data::sqlite::driverSettings().initializers;
        inits.erase(inits.begin() + std::ptrdiff_t(initializer_));
    }

    PlantHost(const PlantHost&) = delete;
    PlantHost& operator=(const PlantHost&) = delete;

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
        QCOMPARE(dbengine_exec_params(handle, "insert into orvek.orvek_session (name, c_value, n_value) "
                                              "values (:n, :v, :o)",
                                      3, names, values),
                 0);
    }

    void exec(const char* sql) { QCOMPARE(dbengine_exec(handle, sql), 0); }

    QTemporaryDir dir;
    QString path;
    dbengine_db* handle = nullptr;
    data::DateTime serverClock = data::DateTime::fromDateTime(2024, 3, 5, 14, 30, 0);

private:
    static void sysdate(sqlite3_context* ctx, int, sqlite3_value**)
    {
        sqlite3_result_double(ctx, static_cast<PlantHost*>(sqlite3_user_data(ctx))->serverClock.days());
    }

    size_t initializer_ = 0;
};

}  // namespace test
