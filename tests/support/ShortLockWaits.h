#pragma once
// Locks held by another connection are waited for briefly while an object of
// this class lives: both drivers' lock waits drop to 200 ms for the
// connections opened meanwhile, and return to what they were afterwards.
//
//   test::ShortLockWaits shortWaits;
//   auto other = data::openConnection(...);   // gives up after 200 ms

#include "data/postgres/PgConnection.h"
#include "data/sqlite/SqliteConnection.h"

#include <utility>

namespace test {

class ShortLockWaits {
public:
    static constexpr int kWaitMs = 200;

    ShortLockWaits()
        : sqliteWait_(std::exchange(data::sqlite::driverSettings().busyTimeoutMs, kWaitMs)),
          postgresWait_(std::exchange(data::postgres::driverSettings().lockTimeoutMs, kWaitMs))
    {
    }
    ~ShortLockWaits()
    {
        data::sqlite::driverSettings().busyTimeoutMs = sqliteWait_;
        data::postgres::driverSettings().lockTimeoutMs = postgresWait_;
    }
    ShortLockWaits(const ShortLockWaits&) = delete;
    ShortLockWaits& operator=(const ShortLockWaits&) = delete;

private:
    int sqliteWait_;
    int postgresWait_;
};

}   // namespace test
