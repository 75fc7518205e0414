#pragma once
// One unit of database work that is either kept whole or undone whole.
//
// Start: begins a transaction (refused with DatabaseError when one is
// already open); commit() commits it, and destruction without commit()
// rolls it back.
//
// Join: the same when no transaction is open. Inside an open transaction the
// guard joins it and marks a savepoint instead: commit() keeps the work in
// that transaction, and rollback() or destruction without commit() undoes the
// work done since the guard began, nothing before it. A joined guard never
// commits nor rolls back the transaction it joined: that is for whoever
// opened it.
//
//   data::TransactionGuard tx(db, data::TransactionGuard::Mode::Join);
//   q.applyUpdates();   // throws: the guard's rollback undoes what it wrote
//   tx.commit();
//
// Neither rollback() nor the destructor ever throws.

#include "DataEngineExport.h"

namespace data {

class Database;

class DATAENGINE_EXPORT TransactionGuard {
public:
    enum class Mode { Start, Join };

    explicit TransactionGuard(Database& db, Mode mode = Mode::Start);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    // True when the guard joined a transaction that was open before it.
    bool joined() const { return joined_; }

    // Keeps the work; throws DatabaseError when it was undone already.
    void commit();
    // Undoes the guard's work now; does nothing once committed or undone.
    void rollback() noexcept;

private:
    enum class State { Open, Committed, Undone };

    Database& db_;
    bool joined_ = false;
    State state_ = State::Open;
};

}   // namespace data
