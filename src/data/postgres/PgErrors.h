#pragma once
// The server's refusals as DatabaseErrors: the SQLSTATE is the native code,
// and the category follows from it (a full SQLSTATE, else its class of two
// characters).
//
//   serverError("duplicate key value violates ...", "23505").category()   -> Unique
//   serverError("terminating connection ...", "57P01").category()         -> LostConnection

#include "../Errors.h"

namespace data::postgres {

ErrorCategory categoryOf(const QString& sqlState);
DatabaseError serverError(const QString& message, const QString& sqlState, const QString& sql = {});

}   // namespace data::postgres
