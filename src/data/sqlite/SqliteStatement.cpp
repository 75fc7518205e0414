#include "SqliteStatement.h"

#include "../Errors.h"
#include "SqliteErrors.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace data::sqlite {

SqliteStatement::SqliteStatement(sqlite3* db, const QString& sql) : sql_(sql)
{
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt_, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throw errorFrom(db, sql);
    }
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(stmt_);
}

void SqliteStatement::bind(const QStringList& positionalNames, const ParamLookup& params)
{
    if (!stmt_)
        return;
    const int count = sqlite3_bind_parameter_count(stmt_);
    for (int i = 1; i <= count; ++i) {
        const char* raw = sqlite3_bind_parameter_name(stmt_, i);
        QString name;
        if (!raw) {
            name = i <= positionalNames.size() ? positionalNames[i - 1] : QString::number(i);
        } else if (raw[0] == '?') {
            const int n = QByteArray(raw + 1).toInt();
            name = n >= 1 && n <= positionalNames.size() ? positionalNames[n - 1] : QString::fromUtf8(raw + 1);
        } else {
            name = QString::fromUtf8(raw + 1).toUpper();
        }
        const Value v = params(name);
        int rc = SQLITE_OK;
        switch (v.type()) {
        case Value::Type::Null: rc = sqlite3_bind_null(stmt_, i); break;
        case Value::Type::Integer: rc = sqlite3_bind_int64(stmt_, i, v.integer()); break;
        case Value::Type::Float: rc = sqlite3_bind_double(stmt_, i, v.floating()); break;
        case Value::Type::DateTime: rc = sqlite3_bind_double(stmt_, i, v.dateTime().days()); break;
        case Value::Type::Boolean: rc = sqlite3_bind_int(stmt_, i, v.boolean() ? 1 : 0); break;
        case Value::Type::Text:
            // Oracle reads an empty text as Null.
            if (v.text().isEmpty()) {
                rc = sqlite3_bind_null(stmt_, i);
                break;
            }
            requireBindableText(v.text());
            rc = sqlite3_bind_text16(stmt_, i, v.text().utf16(), int(v.text().size() * 2), SQLITE_TRANSIENT);
            break;
        case Value::Type::Bytes:
            rc = sqlite3_bind_blob64(stmt_, i, v.bytes().constData(), sqlite3_uint64(v.bytes().size()), SQLITE_TRANSIENT);
            break;
        }
        if (rc != SQLITE_OK)
            throw errorFrom(sqlite3_db_handle(stmt_), sql_);
    }
}

void SqliteStatement::reset()
{
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

FieldType fieldTypeFromDeclaration(const QString& declared, int& size)
{
    size = 0;
    const QString d = declared.trimmed().toUpper();
    if (d.isEmpty())
        return FieldType::Unknown;
    if (d.startsWith(QLatin1String("DATE")) || d.startsWith(QLatin1String("TIMESTAMP")))
        return FieldType::DateTime;
    if (d.contains(QLatin1String("CHAR")) || d.contains(QLatin1String("TEXT")) || d.contains(QLatin1String("CLOB"))) {
        static const QRegularExpression sizeRe(QStringLiteral("\\(\\s*(\\d+)"));
        const QRegularExpressionMatch m = sizeRe.match(d);
        if (m.hasMatch())
            size = m.captured(1).toInt();
        return FieldType::String;
    }
    if (d.contains(QLatin1String("BLOB")) || d.contains(QLatin1String("RAW")))
        return FieldType::Blob;
    if (d.contains(QLatin1String("INT")) || d.contains(QLatin1String("NUM")) || d.contains(QLatin1String("REAL"))
        || d.contains(QLatin1String("FLOA")) || d.contains(QLatin1String("DOUB")) || d.contains(QLatin1String("DEC")))
        return FieldType::Float;
    if (d.startsWith(QLatin1String("BOOL")))
        return FieldType::Boolean;
    return FieldType::Unknown;
}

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
    if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) {
        if (type == FieldType::String)
            return Value(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column))));
        return Value(sqlite3_column_double(stmt, column));
    }
    // The database keeps UTF-8: read it as stored and let Qt convert it,
    // rather than have SQLite convert every cell into a buffer of its own.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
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
    hasRow_ = step();
    // Expression columns have no declared type: take it from the first row.
    if (hasRow_) {
        for (int i = 0; i < count; ++i) {
            ColumnInfo& c = columns_[size_t(i)];
            if (c.type != FieldType::Unknown)
                continue;
            switch (sqlite3_column_type(stmt, i)) {
            case SQLITE_INTEGER:
            case SQLITE_FLOAT: c.type = FieldType::Float; break;
            case SQLITE_TEXT: c.type = FieldType::String; break;
            case SQLITE_BLOB: c.type = FieldType::Blob; break;
            default: break;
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
    throw errorFrom(sqlite3_db_handle(stmt), errorSql_);
}

bool SqliteCursor::next(std::vector<Value>& row)
{
    if (!hasRow_)
        return false;
    sqlite3_stmt* stmt = statement_->get();
    row.resize(columns_.size());
    for (size_t i = 0; i < columns_.size(); ++i)
        row[i] = columnValue(stmt, int(i), columns_[i].type);
    hasRow_ = step();
    return true;
}

}  // namespace data::sqlite
