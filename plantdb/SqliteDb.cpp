/*
 * Opens plant files and runs fixed SQL on them, turning SQLite's failures into exceptions. The
 * constructor prepares a connection for building: foreign keys and the index functions have to be
 * in place before a schema is created or rows are written. exec reports with the message
 * sqlite3_exec hands back, while the scalar readers go through Statement and raiseDatabaseError.
 * isPlantDatabase needs no SqliteDb and probes a file over its own read-only connection.
 */
#include "SqliteDb.h"

#include "PlantDb.h"
#include "data/Errors.h"
#include "data/sqlite/OracleFunctions.h"
#include "data/sqlite/SqliteErrors.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace plantdb {

using namespace Qt::StringLiterals;

namespace {

data::DatabaseError errorOf(sqlite3* db, int rc)
{
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    return data::DatabaseError(message, QString::number(db ? sqlite3_extended_errcode(db) : rc));
}

}   // namespace

void raiseDatabaseError(sqlite3* db)
{
    throw data::sqlite::errorFrom(db, {});
}

SqliteDb::SqliteDb(const QString& path, Mode mode)
{
    const QFileInfo info(path);
    // An empty file passes, because SQLite takes a file of zero bytes for a new database.
    if (mode == Mode::CreateNew && info.exists() && info.size() > 0)
        throw data::DatabaseError(u"O arquivo '%1' já existe; o banco da planta não foi criado."_s.arg(path));
    if (mode == Mode::OpenExisting && !info.exists())
        throw data::DatabaseError(u"O banco da planta '%1' não existe."_s.arg(path));
    const int flags = SQLITE_OPEN_READWRITE | (mode == Mode::CreateNew ? SQLITE_OPEN_CREATE : 0);
    int rc = SQLITE_OK;
    db_ = data::sqlite::openDatabase(QFile::encodeName(path).constData(), flags, rc);
    if (rc != SQLITE_OK)
        throw errorOf(db_.get(), rc);
    sqlite3_extended_result_codes(db_.get(), 1);
    // SQLite keeps this setting per connection and ignores a change inside a transaction, so it is
    // made here, before any BEGIN.
    exec("PRAGMA foreign_keys = ON");
    // Indexes of the plant are built on these (schema_cadastros.sql).
    data::sqlite::registerIndexFunctions(db_.get());
}

SqliteDb::~SqliteDb() = default;

void SqliteDb::exec(const char* sql)
{
    char* message = nullptr;
    // Stops at the first statement that fails; those before it keep their effect, an open BEGIN
    // included.
    const int rc = sqlite3_exec(db_.get(), sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const QString text = message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(message);
        throw data::DatabaseError(text, QString::number(rc));
    }
}

data::Value SqliteDb::scalar(const char* sql)
{
    Statement s(db_.get(), sql, raiseDatabaseError);
    // No row and a NULL both give Null; as a double, integers beyond 2^53 can lose digits.
    if (!s.step() || s.isNull(0))
        return data::Value();
    return data::Value(s.real(0));
}

QString SqliteDb::scalarText(const char* sql)
{
    Statement s(db_.get(), sql, raiseDatabaseError);
    return s.step() ? s.text(0) : QString();
}

bool isPlantDatabase(const QString& path)
{
    // Without SQLITE_OPEN_CREATE a missing file stays missing.
    int rc = SQLITE_OK;
    const data::sqlite::DatabaseHandle db =
        data::sqlite::openDatabase(QFile::encodeName(path).constData(), SQLITE_OPEN_READONLY, rc);
    // Declared after db so that it is destroyed first: a statement has to be finalised before its
    // connection closes.
    data::sqlite::StatementHandle stmt;
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db.get(), 1);
        sqlite3_busy_timeout(db.get(), 2000);
        stmt = data::sqlite::prepare(db.get(),
                                     "select count(*) from sqlite_master where type = 'table'"
                                     " and name in ('ORA_DICTIONARY', 'ORVEK__USUARIO', 'ORVEK_FIS__EMPRESA')",
                                     rc);
    }
    if (rc == SQLITE_OK)
        rc = sqlite3_step(stmt.get());
    // Table names are unique in sqlite_master, so a count of 3 means that all three exist. A count
    // yields a row even when it is 0, so any other result is a failure, such as a file that is not
    // a database, and is thrown instead of answered with false.
    const bool plant = rc == SQLITE_ROW && sqlite3_column_int(stmt.get(), 0) == 3;
    if (rc != SQLITE_ROW) {
        const int code = db ? sqlite3_extended_errcode(db.get()) : rc;
        throw data::sqlite::openError(code, QString::fromUtf8(db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc)),
                                      path);
    }
    return plant;
}

}   // namespace plantdb
