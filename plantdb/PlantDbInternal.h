#pragma once
// Pieces shared by the sources of the plantdb library; not part of its API.

#include "SqliteDb.h"

#include <QString>
#include <functional>

namespace plantdb::internal {

// Creates every object of a plant database on db (inside the caller's
// transaction) and the role ORVEK_USER with the password's hash.
void applySchema(SqliteDb& db, const QString& rolePassword);

// Gives a loader's connection the one routine the ledger's triggers call,
// without the online accounting (history is not posted again).
void registerLoaderRoutines(SqliteDb& db);

// Creates a new database file at path and fills it with build; removes the
// file again when build throws.
void buildNewDatabase(const QString& path, const std::function<void(SqliteDb&)>& build);

}   // namespace plantdb::internal
