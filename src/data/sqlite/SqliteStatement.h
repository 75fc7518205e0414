#pragma once
// A prepared SQLite statement (RAII: finalized in the destructor) and the
// cursor that reads its rows.

#include "../Driver.h"
#include "SqliteHandles.h"

#include <QSet>
#include <QStringList>
#include <memory>

namespace data::sqlite {

class StatementCache;

class SqliteStatement {
public:
    // Prepares sql, or takes it prepared from the cache, to which the
    // destructor gives it back. Throws DatabaseError.
    SqliteStatement(sqlite3* db, const QString& sql, std::weak_ptr<StatementCache> cache = {});
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    sqlite3_stmt* get() const { return stmt_.get(); }
    const QString& sql() const { return sql_; }

    // Binds every placeholder: "?N" takes positionalNames[N - 1], ":NAME" its
    // own name; values come from the lookup, bound by the rule of
    // SqliteHandles.h; a text holding NUL is refused (requireBindableText).
    void bind(const QStringList& positionalNames, const ParamLookup& params);
    void reset();

private:
    StatementHandle stmt_;
    QString sql_;
    std::weak_ptr<StatementCache> cache_;
};

// Column types from the declared type: DATE gives DateTime; NUMBER, NUMERIC,
// INTEGER and the other numeric names give Float; VARCHAR, CHAR and TEXT give
// String with the declared size; BLOB gives Blob.
FieldType fieldTypeFromDeclaration(const QString& declared, int& size);

// Reads the current row's column as the field type wants it.
Value columnValue(sqlite3_stmt* stmt, int column, FieldType type);

class SqliteCursor : public Cursor {
public:
    // Takes the statement after binding; steps to the first row at once to
    // settle the types of expression columns. errorSql is the text for errors.
    SqliteCursor(std::unique_ptr<SqliteStatement> statement, const QSet<QString>& keepCaseNames,
                 const QString& errorSql);
    const std::vector<ColumnInfo>& columns() const override { return columns_; }
    bool next(std::vector<Value>& row) override;

private:
    bool step();

    std::unique_ptr<SqliteStatement> statement_;
    QString errorSql_;
    std::vector<ColumnInfo> columns_;
    bool hasRow_ = false;    // the statement stands on a row not read yet
    bool stepDue_ = false;   // the row was read: step before the next one
};

}   // namespace data::sqlite
