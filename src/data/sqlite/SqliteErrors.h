#pragma once

#include "../DataEngineExport.h"
#include "../Errors.h"

struct sqlite3;

namespace data::sqlite {

// The category of an (extended) result code: the extended code when the
// table knows it, else its primary code (the low byte).
//
//   categoryOf(2067) -> Unique (SQLITE_CONSTRAINT_UNIQUE)
//   categoryOf(261)  -> LockTimeout (SQLITE_BUSY_RECOVERY, as SQLITE_BUSY)
ErrorCategory categoryOf(int extendedCode);

// The connection's last error as a DatabaseError: SQLite's message, its
// extended result code and category, and the statement text. Exported for the
// plant database's code, whose own connections report their failures as the
// engine does.
DATAENGINE_EXPORT DatabaseError errorFrom(sqlite3* db, const QString& sql);

// The failure to open the database file path, for the user: a message in
// Portuguese naming the file and the cause (read-only, not a database,
// corrupted, disk full, locked by another program, missing folder or no
// permission, a disk error), with SQLite's own text and result code as the
// detail. extendedCode is SQLite's (extended) result code.
//
//   openError(26, "file is not a database", "/p/plant.db").message()
//   -> Não foi possível abrir o banco de dados "/p/plant.db": o arquivo não é um banco de dados.
//
// Exported for the plant database's code, which opens plant files of its own
// and reports a failure as the engine does.
DATAENGINE_EXPORT DatabaseError openError(int extendedCode, const QString& engineText, const QString& path);

}   // namespace data::sqlite
