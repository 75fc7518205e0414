#pragma once
// Which engine an engine-neutral test program runs on: SQLite unless the
// environment variable PLANT_TEST_ENGINE says "postgres" (CTest runs such
// programs a second time as NAME@postgres, with the server of
// pg_test_cluster.sh; see PgTestDatabase.h).

#include <QString>

namespace test {

inline bool onPostgres()
{
    return qEnvironmentVariable("PLANT_TEST_ENGINE") == QLatin1String("postgres");
}

inline QString engineName()
{
    return onPostgres() ? QStringLiteral("postgres") : QStringLiteral("sqlite");
}

}   // namespace test
