#pragma once
// A database of its own on the tests' PostgreSQL server, dropped again at the
// end. The server is the throwaway cluster CTest starts (see
// pg_test_cluster.sh); its connection string, for the superuser, is in the
// environment variable PLANT_PG_CONNINFO. Without it the PostgreSQL tests
// skip.
//
//   if (!test::PgTestDatabase::available()) QSKIP("no PostgreSQL server");
//   test::PgTestDatabase db;              // empty, with the Oracle functions
//   data::openConnection("postgres", {db.conninfo(), {}, {}});

#include "data/Errors.h"
#include "data/postgres/OracleFunctions.h"
#include "data/postgres/PgConnection.h"

#include <QCoreApplication>
#include <QString>

namespace test {

class PgTestDatabase {
public:
    static QString serverConninfo() { return qEnvironmentVariable("PLANT_PG_CONNINFO"); }
    static bool available() { return !serverConninfo().isEmpty(); }

    // A new database, a copy of templateName when given (which then must
    // have no other connection), else empty with the Oracle functions.
    explicit PgTestDatabase(const QString& templateName = {})
        : name_(QStringLiteral("t_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter()))
    {
        admin().executeScript(
            QStringLiteral("CREATE DATABASE %1%2")
                .arg(name_, templateName.isEmpty() ? QString() : QStringLiteral(" TEMPLATE ") + templateName));
        if (templateName.isEmpty()) {
            data::postgres::PostgresConnection c({conninfo(), {}, {}});
            data::postgres::installOracleFunctions(c);
        }
    }

    ~PgTestDatabase()
    {
        try {
            admin().executeScript(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_));
        } catch (const data::Error&) {
            // The server is gone; the cluster goes with it.
        }
    }

    PgTestDatabase(const PgTestDatabase&) = delete;
    PgTestDatabase& operator=(const PgTestDatabase&) = delete;

    const QString& name() const { return name_; }
    QString conninfo() const { return serverConninfo() + QStringLiteral(" dbname=") + name_; }

    // A connection as the superuser to the server's maintenance database.
    static data::postgres::PostgresConnection admin()
    {
        return data::postgres::PostgresConnection({serverConninfo() + QStringLiteral(" dbname=postgres"), {}, {}});
    }

    // Makes sure the server has a login role for a database user (roles
    // are the server's, not one database's), member of the plant's role
    // ORVEK_USER, which a plant on the server has created: a user the
    // plant does not register still logs in and reaches its objects, which
    // then grant nothing.
    static void ensureLoginRole(const QString& user)
    {
        auto c = admin();
        const QString role = user.toLower();
        auto missing = c.openCursor(
            QStringLiteral("SELECT format('CREATE ROLE %I LOGIN IN ROLE orvek_user', CAST(:r AS VARCHAR(100))) "
                           "WHERE NOT EXISTS (SELECT 1 FROM PG_ROLES WHERE ROLNAME = CAST(:r AS VARCHAR(100)))"),
            [&role](const QString&) { return data::Value(role); });
        std::vector<data::Value> row;
        if (!missing->next(row))
            return;
        try {
            c.executeScript(row.front().toText());
        } catch (const data::DatabaseError&) {
            // Another test program created it in the meantime.
        }
    }

private:
    static int& counter()
    {
        static int n = 0;
        return n;
    }

    QString name_;
};

}   // namespace test
