/*
 * Runs Oracle-dialect statements on a PostgreSQL session through libpq. The constructor logs in,
 * fixes the session settings and reads the catalogue to build the translator, in that order. After
 * that a statement goes from openCursor or execute to the translator, then to runTranslated, which
 * binds its parameters; commands written here and installation scripts go straight to run. Both
 * paths hand a failed result to fail, which throws DatabaseError. atomically wraps work in a
 * savepoint or a transaction, depending on what the server reports through inTransaction, so no
 * flag for it is kept here.
 */
#include "PgConnection.h"

#include "../Errors.h"
#include "../Secrets.h"
#include "PgCursor.h"
#include "PgErrors.h"
#include "PgValues.h"

#include <libpq-fe.h>

#include <QHash>
#include <vector>

namespace data::postgres {

using namespace Qt::StringLiterals;

namespace {

// Given to errors here when the connection is gone, since the server can no longer send a SQLSTATE
// of its own.
constexpr char kLostConnection[] = "08006";

// Server notices (CREATE ... IF NOT EXISTS, RAISE NOTICE) are not the
// user's business; libpq would print them on stderr.
void ignoreNotice(void*, const char*) {}

QString libpqMessage(const PGconn* conn)
{
    // The text belongs to the connection, so it is copied here, before a caller closes conn.
    return QString::fromUtf8(PQerrorMessage(conn)).trimmed();
}

// Oracle user names ignore case unless quoted, as PostgreSQL's unquoted
// identifiers do; the server's roles are in small letters.
QByteArray roleName(const QString& user)
{
    // "Orvek" in quotes gives Orvek with its case kept, while ORVEK without them gives orvek. The
    // size test keeps a lone quote from counting as both the opening and the closing one.
    if (user.size() >= 2 && user.startsWith(u'"') && user.endsWith(u'"'))
        return user.mid(1, user.size() - 2).toUtf8();
    return user.toLower().toUtf8();
}

}   // namespace

DriverSettings& driverSettings()
{
    // Created at the first call and shared by all callers. A connection reads the timeout once,
    // while opening, so a later change leaves open sessions as they are.
    static DriverSettings settings;
    return settings;
}

PostgresConnection::PostgresConnection(const ConnectParams& params) : userName_(params.userName)
{
    // These byte arrays must live until PQconnectdbParams returns, because the vectors below hold
    // only pointers into them.
    const QByteArray conninfo = params.target.toUtf8();
    const QByteArray user = roleName(params.userName);
    const QByteArray password = params.password.toUtf8();
    // The final argument 1 makes libpq expand dbname as a whole connection string. Later keys
    // override what it contains, so dbname stays first: UTF8 and a given user or password then
    // win, while an empty user or password is left out and the string's own value holds.
    std::vector<const char*> keys{"dbname", "client_encoding", "fallback_application_name"};
    std::vector<const char*> values{conninfo.constData(), "UTF8", "plant-erp"};
    if (!user.isEmpty()) {
        keys.push_back("user");
        values.push_back(user.constData());
    }
    if (!password.isEmpty()) {
        keys.push_back("password");
        values.push_back(password.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    conn_.reset(PQconnectdbParams(keys.data(), values.data(), 1));
    if (!conn_)
        throw DatabaseError(ErrorCategory::CannotConnect, u"Sem memória para conectar ao servidor PostgreSQL."_s);
    if (PQstatus(conn_.get()) != CONNECTION_OK) {
        // The message has to be read before reset closes the connection that owns it.
        const QString message = libpqMessage(conn_.get());
        conn_.reset();
        throw serverError(u"Não foi possível conectar ao servidor PostgreSQL: %1"_s.arg(message), u"08001"_s);
    }
    PQsetNoticeProcessor(conn_.get(), ignoreNotice, nullptr);
    if (userName_.isEmpty())
        userName_ = QString::fromUtf8(PQuser(conn_.get()));
    // Dates are read back in ISO form; the lock timeout is a number of ours.
    // A backslash in a quoted text is a plain character, as in Oracle and in
    // every statement we write: a server that cannot promise it is refused.
    run(QStringLiteral("SET DateStyle = 'ISO, YMD'; SET IntervalStyle = 'postgres'; SET lock_timeout = %1; "
                       "SET standard_conforming_strings = on")
            .arg(driverSettings().lockTimeoutMs)
            .toUtf8()
            .constData(),
        QString());
    // Must come before refreshDialect, whose package query relies on backslashes being plain. Were
    // they escapes, '\_' would shrink to the wildcard '_', and the pattern would match any name of
    // two or more characters.
    requireStandardStrings();
    refreshDialect();
}

PostgresConnection::~PostgresConnection()
{
    // PQfinish ends the session; the server rolls back what was left open.
}

void PostgresConnection::requireStandardStrings()
{
    // libpq answers from the values the server has reported, without another query; null means it
    // reported none.
    const char* status = PQparameterStatus(conn_.get(), "standard_conforming_strings");
    const QString reported = QString::fromUtf8(status ? status : "nada");
    if (reported == u"on"_s)
        return;
    conn_.reset();
    throw serverError(u"O servidor PostgreSQL não aceitou standard_conforming_strings = on (informa \"%1\"); "
                      u"sem essa garantia o sistema não trabalha com ele."_s.arg(reported),
                      u"08004"_s);
}

void PostgresConnection::refreshDialect()
{
    // The new translator is complete before it replaces the old one, so if a catalogue query
    // throws, the old one stays in use.
    translator_ = std::make_unique<oracle::Translator>(dialectFromCatalog());
}

oracle::Dialect PostgresConnection::dialectFromCatalog()
{
    oracle::Dialect d;
    d.target = oracle::Dialect::Target::PostgreSQL;
    const PgResultHandle schemas = run("SELECT upper(nspname) FROM pg_catalog.pg_namespace"
                                       " WHERE nspname !~ '^pg_' AND nspname <> 'information_schema'",
                                       QString());
    for (int i = 0; i < PQntuples(schemas.get()); ++i)
        d.schemas << QString::fromUtf8(PQgetvalue(schemas.get(), i, 0));
    // A package is the prefix of functions named PACKAGE__MEMBER.
    const PgResultHandle packages =
        run("SELECT DISTINCT upper(n.nspname || '.' || split_part(p.proname, '__', 1))"
            " FROM pg_catalog.pg_proc p JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace"
            " WHERE p.proname LIKE '%\\_\\_%' AND n.nspname !~ '^pg_' AND n.nspname <> 'information_schema'",
            QString());
    // Functions orders__open and orders__close in the schema plant give the single entry
    // PLANT.ORDERS.
    for (int i = 0; i < PQntuples(packages.get()); ++i)
        d.packages << QString::fromUtf8(PQgetvalue(packages.get(), i, 0));
    return d;
}

void PostgresConnection::fail(const PGresult* result, const QString& sql) const
{
    // Tested first, because a lost connection may leave no result, or one without a SQLSTATE, and
    // the error would then fall into the category Other.
    if (PQstatus(conn_.get()) == CONNECTION_BAD) {
        throw serverError(u"A conexão com o servidor PostgreSQL foi perdida: %1"_s.arg(libpqMessage(conn_.get())),
                          QString::fromLatin1(kLostConnection), sql);
    }
    QString message;
    QString state;
    if (result) {
        message = QString::fromUtf8(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY));
        state = QString::fromLatin1(PQresultErrorField(result, PG_DIAG_SQLSTATE));
    }
    if (message.isEmpty())
        message = libpqMessage(conn_.get());
    throw serverError(message, state, sql);
}

PgResultHandle PostgresConnection::run(const char* sql, const QString& errorSql)
{
    // With several statements in sql, PQexec stops at the first that fails and otherwise returns
    // the last one's result, so one status check covers them all.
    PgResultHandle result(PQexec(conn_.get(), sql));
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        fail(result.get(), errorSql.isEmpty() ? QString::fromUtf8(sql) : errorSql);
    return result;
}

PgResultHandle PostgresConnection::runTranslated(const oracle::TranslatedStatement& statement,
                                                 const ParamLookup& params, const QString& errorSql)
{
    const qsizetype count = statement.parameterNames.size();
    std::vector<PgParam> bound;
    bound.reserve(size_t(count));
    // Each place of a name has a placeholder of its own: the name is looked
    // up and converted once, and every one of its placeholders gets the value.
    QHash<QString, size_t> firstPlace;
    // For the places A, B, A the third copies bound[0], so three values are sent but params is
    // asked only twice. A text supplied by the translation goes before the caller's lookup, which
    // is then not asked for that name.
    for (const QString& name : statement.parameterNames) {
        const auto seen = firstPlace.constFind(name);
        if (seen != firstPlace.cend()) {
            bound.push_back(bound[*seen]);
            continue;
        }
        firstPlace.insert(name, bound.size());
        const auto supplied = statement.suppliedTexts.constFind(name);
        bound.push_back(toParam(supplied != statement.suppliedTexts.cend() ? Value(*supplied) : params(name)));
    }
    // libpq wants parallel arrays. values points into bound, which must not change until the call
    // returns. A null pointer is what makes a parameter NULL; an empty text keeps a valid pointer.
    std::vector<Oid> types(bound.size());
    std::vector<const char*> values(bound.size());
    std::vector<int> lengths(bound.size());
    std::vector<int> formats(bound.size());
    for (size_t i = 0; i < bound.size(); ++i) {
        types[i] = bound[i].type;
        values[i] = bound[i].isNull ? nullptr : bound[i].data.constData();
        lengths[i] = int(bound[i].data.size());
        formats[i] = bound[i].binary ? 1 : 0;
    }
    const QByteArray sql = statement.sql.toUtf8();
    // A type 0 is left to the server: it infers it from the parameter's place.
    PgResultHandle result(PQexecParams(conn_.get(), sql.constData(), int(count), types.data(), values.data(),
                                       lengths.data(), formats.data(), 0));
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        fail(result.get(), errorSql);
    return result;
}

void PostgresConnection::undo(bool hadTransaction) noexcept
{
    if (PQstatus(conn_.get()) != CONNECTION_OK)
        return;
    // ROLLBACK TO leaves the savepoint itself in place, so it is released too. PQexec is used
    // directly because run throws, which a noexcept method called from a catch block cannot allow.
    const char* sql =
        hadTransaction ? "ROLLBACK TO SAVEPOINT ora_statement; RELEASE SAVEPOINT ora_statement" : "ROLLBACK";
    PQclear(PQexec(conn_.get(), sql));
}

template <typename Work>
auto PostgresConnection::atomically(const QString& errorSql, Work&& work)
{
    // Read once, before BEGIN changes the answer; the closing command and undo must match the
    // opening one.
    const bool hadTransaction = inTransaction();
    run(hadTransaction ? "SAVEPOINT ora_statement" : "BEGIN", errorSql);
    try {
        auto result = work();
        // Kept inside the try, so that a failing release or commit is undone as well.
        run(hadTransaction ? "RELEASE SAVEPOINT ora_statement" : "COMMIT", errorSql);
        return result;
    } catch (...) {
        undo(hadTransaction);
        throw;
    }
}

std::unique_ptr<Cursor> PostgresConnection::openCursor(const QString& sql, const ParamLookup& params)
{
    const oracle::Translation t = translator_->translate(sql);
    if (t.isBlock || t.statements.size() != 1)
        throw DatabaseError(ErrorCategory::Usage,
                            u"Um bloco PL/SQL não retorna registros; use a execução da instrução."_s, QString(), sql);
    auto query = [&] { return runTranslated(t.statements.front(), params, sql); };
    // Outside a transaction a single query needs no wrapper, as the server undoes a failed
    // statement itself. Releasing the savepoint before the rows are read is harmless, since the
    // result is already in memory.
    PgResultHandle result = inTransaction() ? atomically(sql, query) : query();
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK)
        throw DatabaseError(ErrorCategory::Usage, u"O comando não retorna registros."_s, QString(), sql);
    return std::make_unique<PgCursor>(std::move(result), t.keepCaseNames);
}

qint64 PostgresConnection::execute(const QString& sql, const ParamLookup& params)
{
    const oracle::Translation t = translator_->translate(sql);
    auto all = [&] {
        // Sums over the statements: a block that updates 2 rows and deletes 3 returns 5. Commands
        // that report no count add 0.
        qint64 changed = 0;
        for (const oracle::TranslatedStatement& s : t.statements) {
            const PgResultHandle result = runTranslated(s, params, sql);
            // A procedure call is a SELECT: its rows are no changed rows.
            if (!QByteArray(PQcmdStatus(result.get())).startsWith("SELECT"))
                changed += QByteArray(PQcmdTuples(result.get())).toLongLong();
        }
        return changed;
    };
    if (inTransaction() || t.isBlock || t.statements.size() > 1)
        return atomically(sql, all);
    return all();
}

void PostgresConnection::executeScript(const QString& sql)
{
    run(sql.toUtf8().constData(), sql.left(200));
}

void PostgresConnection::beginTransaction()
{
    run("BEGIN", QString());
}

void PostgresConnection::commit()
{
    // COMMIT of a failed transaction "succeeds" as a rollback: say so.
    if (PQtransactionStatus(conn_.get()) == PQTRANS_INERROR) {
        // Rolls back before throwing, so the caller gets the error with the transaction already
        // ended.
        rollback();
        throw serverError(u"A transação foi desfeita por um erro anterior."_s, u"25P02"_s);
    }
    run("COMMIT", QString());
}

void PostgresConnection::rollback()
{
    if (inTransaction())
        PQclear(PQexec(conn_.get(), "ROLLBACK"));
}

void PostgresConnection::setSavepoint(const char* name)
{
    // The name enters the SQL unquoted, so it must be a plain identifier.
    run((QByteArray("SAVEPOINT ") + name).constData(), QString());
}

void PostgresConnection::releaseSavepoint(const char* name)
{
    run((QByteArray("RELEASE SAVEPOINT ") + name).constData(), QString());
}

void PostgresConnection::undoToSavepoint(const char* name) noexcept
{
    // Also takes a transaction that a failed statement left aborted back to
    // the savepoint, where it can go on.
    if (!inTransaction())
        return;
    const QByteArray sql = QByteArray("ROLLBACK TO SAVEPOINT ") + name + "; RELEASE SAVEPOINT " + name;
    PQclear(PQexec(conn_.get(), sql.constData()));
}

bool PostgresConnection::inTransaction() const
{
    // PQTRANS_UNKNOWN for a lost connection: the server has no transaction of ours.
    const PGTransactionStatusType status = PQtransactionStatus(conn_.get());
    // A failed transaction counts as open, because it still needs a ROLLBACK before the session
    // can work again.
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

namespace {
// Both names share one factory. Opening happens in the constructor, so the factory itself throws
// when the login fails.
const DriverRegistration registration({"postgres", "postgresql"},
                                      [](const ConnectParams& params) -> std::unique_ptr<Connection> {
                                          return std::make_unique<PostgresConnection>(params);
                                      });
}   // namespace

}   // namespace data::postgres
