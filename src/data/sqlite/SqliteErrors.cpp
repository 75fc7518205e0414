#include "SqliteErrors.h"

#include <sqlite3.h>

namespace data::sqlite {

DatabaseError errorFrom(sqlite3* db, const QString& sql)
{
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
    const int code = db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM;
    return DatabaseError(message, QString::number(code), sql);
}

}  // namespace data::sqlite
