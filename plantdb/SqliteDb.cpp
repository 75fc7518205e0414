#include "SqliteDb.h"

#include "PlantDb.h"
#include "data/Errors.h"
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

}  // namespace

SqliteDb::SqliteDb(const QString& path, Mode mode)
{
    const QFileInfo info(path);
    if (mode == Mode::CreateNew && info.exists() && info.size() > 0)
        throw data::DatabaseError(u"O arquivo '%1' já existe; o banco da planta não foi criado."_s.arg(path));
    if (mode == Mode::OpenExisting && !info.exists())
        throw data::DatabaseError(u"O banco da planta '%1' não existe."_s.arg(path));
    const int flags = SQLITE_OPEN_READWRITE | (mode == Mode::CreateNew ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        const data::DatabaseError error = errorOf(db_, rc);
        sqlite3_close(db_);
        db_ = nullptr;
        throw error;
    }
    sqlite3_extended_result_codes(db_, 1);
    exec("PRAGMA foreign_keys = ON");
}

SqliteDb::~SqliteDb()
{
    sqlite3_close_v2(db_);
}

void SqliteDb::exec(const char* sql)
{
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const QString text = message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(message);
        throw data::DatabaseError(text, QString::number(rc));
    }
}

data::Value SqliteDb::scalar(const char* sql)
{
    SqliteStatement s(*this, sql);
    if (!s.step() || s.isNull(0))
        return data::Value();
    return data::Value(s.real(0));
}

QString SqliteDb::scalarText(const char* sql)
{
    SqliteStatement s(*this, sql);
    return s.step() ? s.text(0) : QString();
}

SqliteStatement::SqliteStatement(SqliteDb& db, const char* sql) : db_(db.get())
{
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
        const data::DatabaseError error = errorOf(db_, SQLITE_ERROR);
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throw error;
    }
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(stmt_);
}

SqliteStatement& SqliteStatement::bind(int index, const data::Value& v)
{
    int rc = SQLITE_OK;
    switch (v.type()) {
    case data::Value::Type::Null: rc = sqlite3_bind_null(stmt_, index); break;
    case data::Value::Type::Integer: rc = sqlite3_bind_int64(stmt_, index, v.integer()); break;
    case data::Value::Type::Float: rc = sqlite3_bind_double(stmt_, index, v.floating()); break;
    case data::Value::Type::DateTime: rc = sqlite3_bind_double(stmt_, index, v.dateTime().days()); break;
    case data::Value::Type::Boolean: rc = sqlite3_bind_int(stmt_, index, v.boolean() ? 1 : 0); break;
    case data::Value::Type::Text: {
        const QByteArray utf8 = v.text().toUtf8();
        rc = sqlite3_bind_text64(stmt_, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT,
                                 SQLITE_UTF8);
        break;
    }
    case data::Value::Type::Bytes:
        rc = sqlite3_bind_blob64(stmt_, index, v.bytes().constData(), sqlite3_uint64(v.bytes().size()),
                                 SQLITE_TRANSIENT);
        break;
    }
    if (rc != SQLITE_OK)
        throw errorOf(db_, rc);
    return *this;
}

bool SqliteStatement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throw errorOf(db_, rc);
}

void SqliteStatement::run()
{
    while (step()) {
    }
    reset();
}

void SqliteStatement::reset()
{
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

bool SqliteStatement::isNull(int column) const
{
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

qint64 SqliteStatement::int64(int column) const
{
    return sqlite3_column_int64(stmt_, column);
}

double SqliteStatement::real(int column) const
{
    return sqlite3_column_double(stmt_, column);
}

QString SqliteStatement::text(int column) const
{
    const auto* utf8 = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return utf8 ? QString::fromUtf8(utf8, sqlite3_column_bytes(stmt_, column)) : QString();
}

bool isPlantDatabase(const QString& path)
{
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file stays missing.
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);
        rc = sqlite3_prepare_v2(db,
                                "select count(*) from sqlite_master where type = 'table'"
                                " and name in ('ORA_DICTIONARY', 'ORVEK__USUARIO', 'ORVEK_FIS__EMPRESA')",
                                -1, &stmt, nullptr);
    }
    if (rc == SQLITE_OK)
        rc = sqlite3_step(stmt);
    const bool plant = rc == SQLITE_ROW && sqlite3_column_int(stmt, 0) == 3;
    const int code = db ? sqlite3_extended_errcode(db) : rc;
    const QString text = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    if (rc != SQLITE_ROW)
        throw data::sqlite::openError(code, text, path);
    return plant;
}

}  // namespace plantdb
