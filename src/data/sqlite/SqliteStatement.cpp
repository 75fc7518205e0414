/*
 * Carries one prepared statement from its parameters to typed rows. SqliteStatement takes a handle
 * from the cache or prepares one, binds it by name through a lookup, and offers it back when
 * destroyed. SqliteCursor owns such a statement, settles the column names and types, and converts
 * each row with columnValue. Binding must come before the cursor is built, because its constructor
 * already steps to the first row.
 */
#include "SqliteStatement.h"

#include "../Errors.h"
#include "SqliteBind.h"
#include "SqliteErrors.h"
#include "StatementCache.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace data::sqlite {

// The cache is held weakly: with no cache, or after it is gone, the statement is prepared here and
// finalised by its own handle.
SqliteStatement::SqliteStatement(sqlite3* db, const QString& sql, std::weak_ptr<StatementCache> cache)
    : sql_(sql), cache_(std::move(cache))
{
    if (const auto kept = cache_.lock()) {
        stmt_ = kept->take(sql);
        if (stmt_)
            return;
    }
    const QByteArray utf8 = sql.toUtf8();
    int rc = SQLITE_OK;
    stmt_ = prepare(db, utf8.constData(), int(utf8.size()), rc);
    // The code is tested, not the handle: blank or comment-only text prepares without error to a
    // null handle, which bind and step then check for.
    if (rc != SQLITE_OK)
        throw errorFrom(db, sql);
}

SqliteStatement::~SqliteStatement()
{
    if (const auto kept = cache_.lock())
        kept->giveBack(sql_, std::move(stmt_));
}

// The lookup is asked by name. Plain ? and ?N take theirs from positionalNames, where entry 0
// belongs to parameter 1; the other forms carry their own.
void SqliteStatement::bind(const QStringList& positionalNames, const ParamLookup& params)
{
    sqlite3_stmt* stmt = stmt_.get();
    if (!stmt)
        return;
    const int count = sqlite3_bind_parameter_count(stmt);
    // SQLite numbers parameters from 1, and a name used twice has one number, so it is looked up
    // and bound once.
    for (int i = 1; i <= count; ++i) {
        const char* raw = sqlite3_bind_parameter_name(stmt, i);
        QString name;
        if (!raw) {
            name = i <= positionalNames.size() ? positionalNames[i - 1] : QString::number(i);
        } else if (raw[0] == '?') {
            // With the names A, B and C, ?3 asks for C; ?7 is past the list and asks for "7".
            const int n = QByteArray(raw + 1).toInt();
            name = n >= 1 && n <= positionalNames.size() ? positionalNames[n - 1] : QString::fromUtf8(raw + 1);
        } else {
            // Drops the leading mark and asks in capitals, so :qtd and :QTD both look up QTD.
            name = QString::fromUtf8(raw + 1).toUpper();
        }
        const Value v = params(name);
        // A NUL would be kept here but cut or refused by other engines.
        if (v.type() == Value::Type::Text)
            requireBindableText(v.text());
        if (bindValue(stmt, i, v) != SQLITE_OK)
            throw errorFrom(sqlite3_db_handle(stmt), sql_);
    }
}

// A reset alone would keep the bound values, hence the second call.
void SqliteStatement::reset()
{
    sqlite3_reset(stmt_.get());
    sqlite3_clear_bindings(stmt_.get());
}

// The first matching test decides, so their order matters. VARCHAR2(30) gives String with size 30,
// and NUMBER(10,2) gives Float with size 0, as size is filled in for texts only.
FieldType fieldTypeFromDeclaration(const QString& declared, int& size)
{
    size = 0;
    const QString d = declared.trimmed().toUpper();
    if (d.isEmpty())
        return FieldType::Unknown;
    if (d.startsWith(QLatin1String("DATE")) || d.startsWith(QLatin1String("TIMESTAMP")))
        return FieldType::DateTime;
    if (d.contains(QLatin1String("CHAR")) || d.contains(QLatin1String("TEXT")) || d.contains(QLatin1String("CLOB"))) {
        // Takes the first number after a parenthesis: 30 from "VARCHAR2(30 CHAR)". CLOB has none
        // and keeps size 0.
        static const QRegularExpression sizeRe(QStringLiteral("\\(\\s*(\\d+)"));
        const QRegularExpressionMatch m = sizeRe.match(d);
        if (m.hasMatch())
            size = m.captured(1).toInt();
        return FieldType::String;
    }
    if (d.contains(QLatin1String("BLOB")) || d.contains(QLatin1String("RAW")))
        return FieldType::Blob;
    // Whole-number declarations such as INTEGER become Float too; Integer is never returned here.
    if (d.contains(QLatin1String("INT")) || d.contains(QLatin1String("NUM")) || d.contains(QLatin1String("REAL"))
        || d.contains(QLatin1String("FLOA")) || d.contains(QLatin1String("DOUB")) || d.contains(QLatin1String("DEC")))
        return FieldType::Float;
    if (d.startsWith(QLatin1String("BOOL")))
        return FieldType::Boolean;
    return FieldType::Unknown;
}

// SQLite types each cell, not the column, so a cell may disagree with the column's type. The
// storage class is read first because it is no longer defined once another column call has
// converted the value.
Value columnValue(sqlite3_stmt* stmt, int column, FieldType type)
{
    const int storage = sqlite3_column_type(stmt, column);
    if (storage == SQLITE_NULL)
        return Value();
    switch (type) {
    case FieldType::Float:
        return Value(sqlite3_column_double(stmt, column));
    case FieldType::Integer:
        return Value(qint64(sqlite3_column_int64(stmt, column)));
    // A date held as a number is a day count; one held as text leaves the switch and is returned
    // as text below.
    case FieldType::DateTime:
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)
            return Value(DateTime(sqlite3_column_double(stmt, column)));
        break;
    case FieldType::Boolean:
        return Value(sqlite3_column_int(stmt, column) != 0);
    default:
        break;
    }
    if (storage == SQLITE_BLOB || type == FieldType::Blob) {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, column));
        return Value(QByteArray(bytes, sqlite3_column_bytes(stmt, column)));
    }
    // A number in a String column comes back as text, 12 as "12"; in a column of Unknown type it
    // becomes a double.
    if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) {
        if (type == FieldType::String)
            return Value(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column))));
        return Value(sqlite3_column_double(stmt, column));
    }
    // The database keeps UTF-8: read it as stored and let Qt convert it,
    // rather than have SQLite convert every cell into a buffer of its own.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    // The byte count is asked for after the text, so it measures the UTF-8 form, and passing it
    // keeps characters beyond an embedded NUL.
    return Value(QString::fromUtf8(text, sqlite3_column_bytes(stmt, column)));
}

SqliteCursor::SqliteCursor(std::unique_ptr<SqliteStatement> statement, const QSet<QString>& keepCaseNames,
                           const QString& errorSql)
    : statement_(std::move(statement)), errorSql_(errorSql)
{
    sqlite3_stmt* stmt = statement_->get();
    const int count = stmt ? sqlite3_column_count(stmt) : 0;
    columns_.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        ColumnInfo& c = columns_[size_t(i)];
        const QString name = QString::fromUtf8(sqlite3_column_name(stmt, i));
        c.name = keepCaseNames.contains(name) ? name : name.toUpper();
        const char* decl = sqlite3_column_decltype(stmt, i);
        c.type = fieldTypeFromDeclaration(decl ? QString::fromUtf8(decl) : QString(), c.size);
    }
    // Stepping here makes a query that fails at once throw from the constructor, and gives the
    // loop below a row to inspect.
    hasRow_ = step();
    // Expression columns have no declared type: take it from the first row.
    if (hasRow_) {
        for (int i = 0; i < count; ++i) {
            ColumnInfo& c = columns_[size_t(i)];
            if (c.type != FieldType::Unknown)
                continue;
            switch (sqlite3_column_type(stmt, i)) {
            case SQLITE_INTEGER:
            case SQLITE_FLOAT:
                c.type = FieldType::Float;
                break;
            case SQLITE_TEXT:
                c.type = FieldType::String;
                break;
            case SQLITE_BLOB:
                c.type = FieldType::Blob;
                break;
            // A NULL in the first row tells nothing, so the column stays Unknown and columnValue
            // follows each cell's storage.
            default:
                break;
            }
        }
    }
}

bool SqliteCursor::step()
{
    sqlite3_stmt* stmt = statement_->get();
    if (!stmt)
        return false;
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Reports the text given as errorSql, which may differ from the SQL that ran.
    throw errorFrom(sqlite3_db_handle(stmt), errorSql_);
}

bool SqliteCursor::next(std::vector<Value>& row)
{
    // The step to a row comes when that row is asked for, so that a row the
    // engine fails to compute fails its own read, not the one before it.
    if (stepDue_) {
        // Both flags are cleared before the step: if it throws, the next call returns false
        // instead of stepping the failed statement again.
        stepDue_ = false;
        hasRow_ = false;
        hasRow_ = step();
    }
    // After the end no step is due, so further calls stop here; stepping a finished statement
    // would start the query over.
    if (!hasRow_)
        return false;
    sqlite3_stmt* stmt = statement_->get();
    row.resize(columns_.size());
    for (size_t i = 0; i < columns_.size(); ++i)
        row[i] = columnValue(stmt, int(i), columns_[i].type);
    stepDue_ = true;
    return true;
}

}   // namespace data::sqlite
