#include "SqliteConnection.h"

#include "../Errors.h"
#include "../oracle/Translator.h"
#include "OracleFunctions.h"
#include "SqliteErrors.h"
#include "SqliteStatement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>
#include <sqlite3.h>

namespace data::sqlite {

namespace {

// A statement list of one, with its parameters left as written (":NAME").
oracle::Translation untranslated(const QString& sql)
{
    oracle::Translation t;
    oracle::TranslatedStatement only;
    only.sql = sql;
    t.statements.push_back(only);
    return t;
}

constexpr int kMaxCachedTranslations = 2000;

// The statement's parameters: the texts the translation supplies, then params.
ParamLookup withSuppliedTexts(const oracle::TranslatedStatement& ts, const ParamLookup& params)
{
    if (ts.suppliedTexts.isEmpty())
        return params;
    return [&ts, &params](const QString& name) {
        const auto supplied = ts.suppliedTexts.constFind(name);
        return supplied != ts.suppliedTexts.cend() ? Value(*supplied) : params(name);
    };
}

// The text to run: without the ranges of prefix searches when a pattern
// has no fixed start, where the range would cover the whole index.
const QString& textToRun(const oracle::TranslatedStatement& ts, const ParamLookup& params)
{
    for (int number : ts.rangedParameters) {
        const Value pattern = params(ts.parameterNames.at(number - 1));
        if (pattern.isNull() || likePrefix(pattern.toText()).isEmpty())
            return ts.sqlWithoutRanges;
    }
    return ts.sql;
}

}   // namespace

QStringList DriverSettings::defaultExtensions()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<const void*>(&driverSettings), &info) || !info.dli_fname)
        return {};
    const QString path = QFileInfo(QString::fromLocal8Bit(info.dli_fname))
                             .absoluteDir()
                             .filePath(QStringLiteral("libplantdb_sqlite.so"));
    return QFileInfo::exists(path) ? QStringList{path} : QStringList{};
}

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
    // A connection is used by one thread at a time (the one that runs the
    // screens), so SQLite's own lock around every call buys nothing.
    int rc = SQLITE_OK;
    DatabaseHandle opened =
        openDatabase(path.constData(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, rc);
    if (rc != SQLITE_OK) {
        sqlite3* failed = opened.get();
        const int code = failed ? sqlite3_extended_errcode(failed) : rc;
        const QString text = QString::fromUtf8(failed ? sqlite3_errmsg(failed) : sqlite3_errstr(rc));
        throw openError(code, text, params.target);
    }
    // Owned from here on: a failure below closes it on the way out.
    handle_ = std::move(opened);
    sqlite3_extended_result_codes(db(), 1);
    // A misspelled "Name" must be an error, never silently a text literal.
    sqlite3_db_config(db(), SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db(), SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_busy_timeout(db(), settings.busyTimeoutMs);
    // The first statements are the first to read and write the file:
    // their failures are the file's (read-only, not a database, locked...).
    try {
        run(QStringLiteral("PRAGMA journal_mode=WAL"), QString());
        run(QStringLiteral("PRAGMA foreign_keys=ON"), QString());
        run(QStringLiteral("PRAGMA case_sensitive_like=ON"), QString());
        run(QStringLiteral("PRAGMA cache_size=-%1").arg(qMax(settings.pageCacheKiB, 0)), QString());
    } catch (const DatabaseError& e) {
        throw openError(e.nativeCode().toInt(), e.message(), params.target);
    }
    registerOracleFunctions(db(), params.userName);
    statements_ = std::make_shared<StatementCache>(size_t(qMax(settings.keptStatements, 0)));
    for (const QString& extension : settings.extensions)
        loadExtension(extension);
    for (const ConnectionInitializer& init : settings.initializers)
        init(db(), params);
    if (!translator_) {
        oracle_ = std::make_shared<oracle::Translator>(dialectFromDictionary(db()));
        translator_ = [t = oracle_](const QString& sql) { return t->translate(sql); };
    }
}

SqliteConnection::~SqliteConnection()
{
    if (handle_ && !sqlite3_get_autocommit(handle_.get()))
        sqlite3_exec(handle_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteConnection::loadExtension(const QString& path)
{
    // Extensions load through the C interface only; SQL can never load one.
    sqlite3_db_config(db(), SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 1, nullptr);
    char* message = nullptr;
    const int rc = sqlite3_load_extension(db(), QFile::encodeName(path).constData(), nullptr, &message);
    sqlite3_db_config(db(), SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    if (rc != SQLITE_OK) {
        const QString text = message ? QString::fromUtf8(message) : QStringLiteral("unknown error");
        sqlite3_free(message);
        throw DatabaseError(categoryOf(rc),
                            QStringLiteral("Não foi possível carregar a extensão '%1': %2").arg(path, text),
                            QString::number(rc));
    }
}

oracle::Dialect SqliteConnection::dialectFromDictionary(sqlite3* db)
{
    oracle::Dialect d;
    d.target = oracle::Dialect::Target::SQLite;
    int rc = SQLITE_OK;
    const StatementHandle statement = prepare(db, "select NAME, KIND from ORA_DICTIONARY", rc);
    if (!statement)
        return d;   // not a plant database: no schemas to map
    sqlite3_stmt* raw = statement.get();
    while (sqlite3_step(raw) == SQLITE_ROW) {
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)));
        const QString kind = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(raw, 1)));
        if (kind.compare(QLatin1String("SCHEMA"), Qt::CaseInsensitive) == 0)
            d.schemas << name;
        else if (kind.compare(QLatin1String("PACKAGE"), Qt::CaseInsensitive) == 0)
            d.packages << name;
    }
    return d;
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
    SqliteStatement s(db(), statement);
    const int rc = sqlite3_step(s.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw errorFrom(db(), errorSql.isEmpty() ? statement : errorSql);
}

std::unique_ptr<Cursor> SqliteConnection::openCursor(const QString& sql, const ParamLookup& params)
{
    const auto t = translate(sql);
    if (t->isBlock || t->statements.size() != 1)
        throw DatabaseError(ErrorCategory::Usage,
                            QStringLiteral("Um bloco PL/SQL não retorna registros; use a execução da instrução."),
                            QString(), sql);
    const oracle::TranslatedStatement& ts = t->statements.front();
    const ParamLookup values = withSuppliedTexts(ts, params);
    auto statement = std::make_unique<SqliteStatement>(db(), textToRun(ts, values), statements_);
    statement->bind(ts.parameterNames, values);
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
            const ParamLookup values = withSuppliedTexts(ts, params);
            SqliteStatement s(db(), textToRun(ts, values), statements_);
            s.bind(ts.parameterNames, values);
            int rc;
            while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
            }
            if (rc != SQLITE_DONE)
                throw errorFrom(db(), sql);
            if (s.get() && !sqlite3_stmt_readonly(s.get()))
                changed += sqlite3_changes64(db());
        }
    } catch (...) {
        if (savepoint) {
            sqlite3_exec(db(), "ROLLBACK TO oracle_block", nullptr, nullptr, nullptr);
            sqlite3_exec(db(), "RELEASE oracle_block", nullptr, nullptr, nullptr);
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
    if (db() && !sqlite3_get_autocommit(db()))
        sqlite3_exec(db(), "ROLLBACK", nullptr, nullptr, nullptr);
}

bool SqliteConnection::inTransaction() const
{
    return db() && !sqlite3_get_autocommit(db());
}

void SqliteConnection::setSavepoint(const char* name)
{
    run(QStringLiteral("SAVEPOINT ") + QLatin1String(name), QString());
}

void SqliteConnection::releaseSavepoint(const char* name)
{
    run(QStringLiteral("RELEASE SAVEPOINT ") + QLatin1String(name), QString());
}

void SqliteConnection::undoToSavepoint(const char* name) noexcept
{
    // Fails only when the whole transaction is gone already (SQLite rolls
    // it all back after a full disk or an I/O error): nothing is left to undo.
    if (!inTransaction())
        return;
    const QByteArray sql = QByteArray("ROLLBACK TO SAVEPOINT ") + name + "; RELEASE SAVEPOINT " + name;
    sqlite3_exec(db(), sql.constData(), nullptr, nullptr, nullptr);
}

namespace {
const DriverRegistration registration({"sqlite"}, [](const ConnectParams& params) -> std::unique_ptr<Connection> {
    return std::make_unique<SqliteConnection>(params);
});
}   // namespace

}   // namespace data::sqlite
