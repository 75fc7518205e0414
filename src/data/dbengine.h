/*
 * Plain C interface of the data engine, for host programs in any language.
 *
 * A host opens a plant database, runs its own statements on it, and hands the
 * returned handle to a module, whose database adopts it: both then work on the
 * same connection, session state and transactions. The handle stays the
 * host's: the module never closes it.
 *
 * Texts are UTF-8. Statements are written in Oracle's dialect, as the plant's
 * statements are; the engine translates them for the engine actually used.
 * Functions returning int give 0 on success and -1 on failure; the reason is
 * then in dbengine_last_error.
 */
#ifndef DBENGINE_H
#define DBENGINE_H

#include "DataEngineExport.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct dbengine_db dbengine_db;

/* engine: "sqlite" (target: file path, created when missing: a host that
 * must not create one checks the path first) or
 * "postgres" (target: connection string). The password may be NULL. */
DATAENGINE_EXPORT int dbengine_open(const char* engine, const char* target, const char* user, const char* password,
                                    dbengine_db** out);

/* Runs one statement or anonymous block that returns no rows. */
DATAENGINE_EXPORT int dbengine_exec(dbengine_db* db, const char* sql);

/* The same with named parameters bound as text: names[i] (without the colon)
 * takes values[i]; a NULL value binds Null. User data must travel this way,
 * never inside the statement's text. */
DATAENGINE_EXPORT int dbengine_exec_params(dbengine_db* db, const char* sql, int count, const char* const* names,
                                           const char* const* values);

/* Runs a query with named parameters bound as dbengine_exec_params does and
 * tells whether it returned a row: 1 when it did, 0 when it did not, -1 on
 * failure. */
DATAENGINE_EXPORT int dbengine_exists(dbengine_db* db, const char* sql, int count, const char* const* names,
                                      const char* const* values);

/* The message of the last failure on db, or of the last failed
 * dbengine_open of this thread when db is NULL. Never NULL; "" after success.
 * A message in the user's words may be followed, on a line of its own, by
 * the engine's technical text. Valid until the next call on the same db
 * (or thread). */
DATAENGINE_EXPORT const char* dbengine_last_error(const dbengine_db* db);

/* Frees the handle. The connection closes (rolling back an open
 * transaction) once no module's database holds it any more. NULL and unknown
 * handles are ignored. */
DATAENGINE_EXPORT void dbengine_close(dbengine_db* db);

#ifdef __cplusplus
}
#endif

#endif
