/*
 * Turns SQLite result codes into DatabaseError values along two routes. errorFrom reads the code
 * and message still held by the connection, so it must run before another call there replaces
 * them; openError is handed both and words the cause from the code. The two take their category
 * from one table, searched by the whole code and then by its low byte.
 */
#include "SqliteErrors.h"

#include <sqlite3.h>

namespace data::sqlite {

namespace {

struct CodeCategory {
    int code;
    ErrorCategory category;
};

// Extended and primary codes can share the table because an extended code never equals a primary
// one. The plain SQLITE_CONSTRAINT row serves the constraint kinds without a row of their own.
constexpr CodeCategory kCategories[] = {
    {SQLITE_CONSTRAINT_UNIQUE, ErrorCategory::Unique},
    {SQLITE_CONSTRAINT_PRIMARYKEY, ErrorCategory::Unique},
    {SQLITE_CONSTRAINT_ROWID, ErrorCategory::Unique},
    {SQLITE_CONSTRAINT_FOREIGNKEY, ErrorCategory::ForeignKey},
    {SQLITE_CONSTRAINT_NOTNULL, ErrorCategory::NotNull},
    {SQLITE_CONSTRAINT_CHECK, ErrorCategory::Check},
    // A trigger's RAISE and a function's refusal are the plant's own
    // refusals, as a routine's exception is on a server.
    {SQLITE_CONSTRAINT_TRIGGER, ErrorCategory::Other},
    {SQLITE_CONSTRAINT_FUNCTION, ErrorCategory::Other},
    {SQLITE_CONSTRAINT, ErrorCategory::Constraint},
    {SQLITE_BUSY, ErrorCategory::LockTimeout},
    {SQLITE_LOCKED, ErrorCategory::LockTimeout},
    {SQLITE_CANTOPEN, ErrorCategory::CannotConnect},
    {SQLITE_NOTADB, ErrorCategory::NotADatabase},
    {SQLITE_FULL, ErrorCategory::DiskFull},
    {SQLITE_MISUSE, ErrorCategory::Usage},
    {SQLITE_RANGE, ErrorCategory::Usage},
};

ErrorCategory lookUp(int code)
{
    for (const CodeCategory& c : kCategories)
        if (c.code == code)
            return c.category;
    return ErrorCategory::Other;
}

}   // namespace

ErrorCategory categoryOf(int extendedCode)
{
    for (const CodeCategory& c : kCategories)
        if (c.code == extendedCode)
            return c.category;
    // The low byte is the primary code: SQLITE_BUSY_SNAPSHOT is 517 = 2 * 256 + 5, so it is found
    // as SQLITE_BUSY (5).
    return lookUp(extendedCode & 0xff);
}

DatabaseError errorFrom(sqlite3* db, const QString& sql)
{
    // Without a connection there is no message or code to ask for, so both are supplied here.
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
    const int code = db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM;
    return DatabaseError(categoryOf(code), message, QString::number(code), sql);
}

namespace {

QString openCause(int code)
{
    // Only the primary code counts: SQLITE_READONLY_DIRECTORY (1544 = 6 * 256 + 8) gets the text
    // of SQLITE_READONLY (8).
    switch (code & 0xff) {
    case SQLITE_READONLY:
        return QStringLiteral("o arquivo (ou a sua pasta) é somente leitura");
    case SQLITE_NOTADB:
        return QStringLiteral("o arquivo não é um banco de dados");
    case SQLITE_CORRUPT:
        return QStringLiteral("o arquivo está corrompido");
    case SQLITE_FULL:
        return QStringLiteral("o disco está cheio");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("o arquivo está bloqueado por outro programa");
    case SQLITE_CANTOPEN:
        return QStringLiteral("o arquivo não pode ser aberto (a pasta não existe ou falta permissão)");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("falta permissão de acesso ao arquivo");
    case SQLITE_IOERR:
        return QStringLiteral("houve um erro de leitura ou gravação no disco");
    case SQLITE_NOMEM:
        return QStringLiteral("falta memória");
    default:
        return QStringLiteral("o banco de dados recusou a abertura");
    }
}

}   // namespace

DatabaseError openError(int extendedCode, const QString& engineText, const QString& path)
{
    // The path and the cause go into one arg call, so a "%2" inside a file name is not taken for a
    // placeholder.
    return DatabaseError(
        categoryOf(extendedCode),
        QStringLiteral("Não foi possível abrir o banco de dados \"%1\": %2.").arg(path, openCause(extendedCode)),
        QString::number(extendedCode), QString(), QStringLiteral("SQLite %1: %2").arg(extendedCode).arg(engineText));
}

}   // namespace data::sqlite
