#pragma once

#include "../Errors.h"

struct sqlite3;

namespace data::sqlite {

// The connection's last error as a DatabaseError: SQLite's message, its
// extended result code, and the statement text.
DatabaseError errorFrom(sqlite3* db, const QString& sql);

}  // namespace data::sqlite
