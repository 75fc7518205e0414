#include "SqliteConnection.h"

#include "../Errors.h"
#include "SqliteErrors.h"
#include "SqliteStatement.h"

#include <sqlite3.h>

namespace data::sqlite {

namespace {

// A statement list of one, with its parameters left as written (":NAME").
oracle::Translation untranslated(const QString& sql)
{
    oracle::Translation t;
    t.statements.push_back(oracle::TranslatedStatement{sql, {}});
    return t;
}

constexpr int kMaxCachedTranslations = 2000;

}  // namespace

DriverSettings& driverSettings()
{
    static DriverSettings settings;
    return settings;
}

SqliteConnection::SqliteConnection(const ConnectParams& params) : userName_(params.userName)
{
    const DriverSettings& settings = driverSettings();
    translator_ = settings.translator;
    const QByteArray path = params.target.toUtf8();
    const int rc = sqlite3_open_v2(path.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const DatabaseError error = db_ ? errorFrom(db_, QString())
                                        : DatabaseError(QStringLiteral("Não foi possível abrir o banco de dados."));
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError(QStringLiteral("Não foi possível abrir o banco de dados '%1': %2")
                                .arg(params.target, error.message()),
                            error.nativeCode());
    }
    try {
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, settings.busyTimeoutMs);
        run(QStringLiteral("PRAGMA journal_mode=WAL"), QString());
        run(QStringLiteral("PRAGMA foreign_keys=ON"), QString());
        run(QStringLiteral("PRAGMA case_sensitive_like=ON"), QString());
        for (const ConnectionInitializer& init : settings.initializers)
            init(db_, params);
    } catch (...) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

SqliteConnection::~SqliteConnection()
{
    if (db_ && !sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db_);
}

void SqliteConnection::setTranslator(Translator translator)
{
    translator_ = std::move(translator);
    translations_.clear();
}

std::shared_ptr<const oracle::Translation> SqliteConnection::translate(const QString& sql)
{
    if (auto it = translations_.constFind(sql); it != translations_.constEnd())
        return *it;
    auto t = std::make_shared<const oracle::Translation>(translator_ ? translator_(sql) : untranslated(sql));
    if (translations_.size() >= kMaxCachedTranslations)
        translations_.clear();
    translations_.insert(sql, t);
    return t;
}

void SqliteConnection::run(const QString& statement, const QString& errorSql)
{
    SqliteStatement s(db_, statement);
    const int rc = sqlite3_step(s.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw errorFrom(db_, errorSql.isEmpty() ? statement : errorSql);
}

std::unique_ptr<Cursor> SqliteConnection::openCursor(const QString& sql, const ParamLookup& params)
{
    const auto t = translate(sql);
    if (t->isBlock || t->statements.size() != 1)
        throw DatabaseError(QStringLiteral("Um bloco PL/SQL não retorna registros; use a execução da instrução."),
                            QString(), sql);
    const oracle::TranslatedStatement& ts = t->statements.front();
    auto statement = std::make_unique<SqliteStatement>(db_, ts.sql);
    statement->bind(ts.parameterNames, params);
    return std::make_unique<SqliteCursor>(std::move(statement), t->keepCaseNames, sql);
}

qint64 SqliteConnection::execute(const QString& sql, const ParamLookup& params)
{
    const auto t = translate(sql);
    // A block runs atomically: all of its statements or none.
    const bool savepoint = t->isBlock || t->statements.size() > 1;
    if (savepoint)
        run(QStringLiteral("SAVEPOINT oracle_block"), sql);
    qint64 changed = 0;
    try {
        for (const oracle::TranslatedStatement& ts : t->statements) {
            SqliteStatement s(db_, ts.sql);
            s.bind(ts.parameterNames, params);
            int rc;
            while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
            }
            if (rc != SQLITE_DONE)
                throw errorFrom(db_, sql);
            if (s.get() && !sqlite3_stmt_readonly(s.get()))
                changed += sqlite3_changes64(db_);
        }
    } catch (...) {
        if (savepoint) {
            sqlite3_exec(db_, "ROLLBACK TO oracle_block", nullptr, nullptr, nullptr);
            sqlite3_exec(db_, "RELEASE oracle_block", nullptr, nullptr, nullptr);
        }
        throw;
    }
    if (savepoint)
        run(QStringLiteral("RELEASE oracle_block"), sql);
    return changed;
}

void SqliteConnection::beginTransaction()
{
    // IMMEDIATE takes the write lock now, waiting up to the busy timeout, so a
    // save never fails half-way because another workstation began writing.
    run(QStringLiteral("BEGIN IMMEDIATE"), QString());
}

void SqliteConnection::commit()
{
    run(QStringLiteral("COMMIT"), QString());
}

void SqliteConnection::rollback()
{
    if (db_ && !sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool SqliteConnection::inTransaction() const
{
    return db_ && !sqlite3_get_autocommit(db_);
}

}  // namespace data::sqlite
