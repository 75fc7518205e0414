#pragma once
// The server's clock of a test's own throwaway database, under the test's
// control, the same on both engines: installing it into the database adds
// the one-row table TEST_SERVER_CLOCK(SERVER_TIME), and SYSDATE then answers
// what that row holds. Setting the clock is an UPDATE of the row, on any
// connection to the database (the host's, so that it joins what the test
// does there).
//
// On PostgreSQL the database's own ORA_SYSDATE function is replaced by one
// that reads the row. On SQLite, where ORA_SYSDATE is registered by the
// driver on each connection, every connection this test program opens to a
// database holding the table gets an ORA_SYSDATE that reads it (install
// before the connections open). A plant database never has the table: its
// clock stays the server's, and no session can move it.
//
//   test::ServerClock::install(path);                 // as the database's owner
//   test::ServerClock::set(connection, data::DateTime::fromDateTime(2024, 3, 5, 14, 30, 0));

#include "data/DateTime.h"
#include "data/Driver.h"
#include "data/Errors.h"
#include "data/postgres/PgConnection.h"
#include "data/sqlite/SqliteConnection.h"
#include "support/SqliteRowFunction.h"
#include "support/TestEngine.h"

namespace test {

class ServerClock {
public:
    // What the clock shows once installed: 05/03/2024 14:30:00.
    static data::DateTime initial() { return data::DateTime::fromDateTime(2024, 3, 5, 14, 30, 0); }

    // Installs the clock into the database at target (a SQLite file, or the
    // connection string of a PostgreSQL database as its owner) on the engine
    // the test program runs on.
    static void install(const QString& target)
    {
        if (onPostgres()) {
            data::postgres::PostgresConnection owner({target, {}, {}});
            owner.executeScript(QStringLiteral(
                "CREATE TABLE public.test_server_clock (server_time timestamp(0) NOT NULL);"
                "GRANT SELECT, UPDATE ON public.test_server_clock TO PUBLIC;"
                "CREATE OR REPLACE FUNCTION public.ora_sysdate() RETURNS timestamp LANGUAGE sql VOLATILE AS"
                " $$ SELECT server_time FROM public.test_server_clock $$;"));
            insertInitial(owner);
            return;
        }
        readRowOnSqlite();
        auto owner = data::openConnection(QStringLiteral("sqlite"), {target, {}, {}});
        owner->execute(QStringLiteral("create table TEST_SERVER_CLOCK (SERVER_TIME DATE not null)"), noParams());
        insertInitial(*owner);
    }

    static void set(data::Connection& c, data::DateTime now)
    {
        c.execute(QStringLiteral("update TEST_SERVER_CLOCK set SERVER_TIME = :t"),
                  [now](const QString&) { return data::Value(now); });
    }

    // What SYSDATE answers now on c.
    static data::DateTime read(data::Connection& c)
    {
        auto cursor = c.openCursor(QStringLiteral("select SYSDATE from dual"), noParams());
        std::vector<data::Value> row;
        if (!cursor->next(row))
            throw data::DatabaseError(QStringLiteral("SYSDATE returned no row"));
        return row.at(0).toDateTime();
    }

private:
    static data::ParamLookup noParams()
    {
        return [](const QString& name) -> data::Value {
            throw data::DatabaseError(QStringLiteral("unexpected parameter ") + name);
        };
    }

    static void insertInitial(data::Connection& c)
    {
        c.execute(QStringLiteral("insert into TEST_SERVER_CLOCK (SERVER_TIME) values (:t)"),
                  [](const QString&) { return data::Value(initial()); });
    }

    // From now on, connections of this program to a SQLite database that
    // holds the clock's table take SYSDATE from it.
    static void readRowOnSqlite()
    {
        static const bool installed = [] {
            data::sqlite::driverSettings().initializers.push_back([](sqlite3* db, const data::ConnectParams&) {
                if (hasSqliteTable(db, "TEST_SERVER_CLOCK"))
                    registerRowFunction(db, "ORA_SYSDATE", "SELECT SERVER_TIME FROM TEST_SERVER_CLOCK");
            });
            return true;
        }();
        (void)installed;
    }
};

}   // namespace test
