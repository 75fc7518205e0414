#include "TransactionGuard.h"

#include "Database.h"
#include "Driver.h"
#include "Errors.h"

namespace data {

namespace {

// The guards' savepoint: nested joined guards reuse the name, and each undo
// or release reaches the most recent one, which is the innermost guard's.
constexpr const char* kSavepoint = "engine_guard";

}   // namespace

TransactionGuard::TransactionGuard(Database& db, Mode mode) : db_(db)
{
    if (mode == Mode::Join && db_.inTransaction()) {
        db_.connection().setSavepoint(kSavepoint);
        joined_ = true;
        return;
    }
    db_.startTransaction();
}

TransactionGuard::~TransactionGuard()
{
    rollback();
}

void TransactionGuard::commit()
{
    if (state_ == State::Committed)
        return;
    if (state_ == State::Undone)
        throw DatabaseError(ErrorCategory::Usage, QStringLiteral("O trabalho da transação já foi desfeito."));
    if (joined_)
        db_.connection().releaseSavepoint(kSavepoint);
    else
        db_.commit();
    state_ = State::Committed;
}

void TransactionGuard::rollback() noexcept
{
    if (state_ != State::Open)
        return;
    state_ = State::Undone;
    if (!joined_)
        db_.rollback();
    else if (db_.inTransaction())
        db_.connection().undoToSavepoint(kSavepoint);
}

}   // namespace data
