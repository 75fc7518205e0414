/*
 * Holds one connection for a named database and the list of queries attached to it. The connection
 * is opened here from the parameter lines when first needed, or taken over from a host by its
 * handle; adopted_ tells the two apart and decides whether close() may roll back. Driver and
 * parameters are locked while a connection is held. The query list lets closeDataSets() and the
 * destructor reach the queries that use this database.
 */
#include "Database.h"

#include "Driver.h"
#include "Errors.h"
#include "Query.h"
#include "Secrets.h"
#include "Session.h"

#include <QRegularExpression>
#include <algorithm>
#include <exception>

namespace data {

Database::Database(Session& session, const QString& name) : session_(session), name_(name)
{
    session_.registerDatabase(this);
}

Database::Database(const QString& name) : Database(Session::defaultSession(), name) {}

Database::~Database()
{
    // A query being edited would refuse to close, so pending edits are dropped first. The loop
    // runs on a copy of the list.
    for (Query* q : std::vector<Query*>(queries_))
        q->discardEditing();
    try {
        closeDataSets();
    } catch (...) {
        // Nothing is being edited any more; a close handler's error has
        // nowhere to go from here.
    }
    // Queries may outlive the database; those still attached must not keep a pointer to it.
    for (Query* q : queries_)
        q->attachedTo_ = nullptr;
    close();
    session_.unregisterDatabase(this);
}

void Database::setDriverName(const QString& driver)
{
    if (isConnected())
        throw DatabaseError(
            ErrorCategory::Usage,
            QStringLiteral("Não é possível trocar o driver com o banco de dados '%1' conectado.").arg(name_));
    driverName_ = driver;
}

void Database::setParams(const QStringList& lines)
{
    if (isConnected())
        throw DatabaseError(
            ErrorCategory::Usage,
            QStringLiteral("Não é possível alterar os parâmetros com o banco de dados '%1' conectado.").arg(name_));
    params_ = lines;
    // Registered as soon as the list is set, before any attempt to connect.
    const QString password = paramValue(QStringLiteral("PASSWORD"));
    Secrets::add(password);
}

void Database::setParamsText(const QString& text)
{
    // Empty parts are skipped, so blank lines and a final line break add no entries.
    setParams(text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")), Qt::SkipEmptyParts));
}

QString Database::paramValue(const QString& name) const
{
    // Splits at the first '=' only, so "PASSWORD=a=b" gives "a=b". A line without '=' is a name
    // with no value and still ends the search. An absent name and an empty value look alike here;
    // hasParam() tells them apart.
    for (const QString& line : params_) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString key = eq < 0 ? line : line.left(eq);
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return eq < 0 ? QString() : line.mid(eq + 1);
    }
    return {};
}

bool Database::hasParam(const QString& name) const
{
    return std::any_of(params_.begin(), params_.end(), [&](const QString& line) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        return (eq < 0 ? line : line.left(eq)).compare(name, Qt::CaseInsensitive) == 0;
    });
}

void Database::open()
{
    if (isConnected())
        return;
    ConnectParams p;
    p.target = paramValue(QStringLiteral("SERVER NAME"));
    p.userName = paramValue(QStringLiteral("USER NAME"));
    p.password = paramValue(QStringLiteral("PASSWORD"));
    Secrets::add(p.password);
    try {
        // The connection is set before afterConnect runs, so the hook can use it: a nested open()
        // returns at once, while setParams() is refused.
        connection_ = openConnection(driverName_, p);
        adopted_ = false;
        if (afterConnect)
            afterConnect(*this);
    } catch (DatabaseError& e) {
        // A failing hook lands here as well, so the database is never left half set up: it ends
        // detached, and the next open() starts afresh.
        connection_.reset();
        e.noteContext(QStringLiteral("conectando ") + name_);
        throw;
    } catch (...) {
        connection_.reset();
        throw;
    }
}

void Database::close()
{
    // An adopted connection's transaction belongs to the host and is left running; only one on a
    // connection opened here is rolled back.
    if (connection_ && !adopted_ && connection_->inTransaction())
        connection_->rollback();
    connection_.reset();
    adopted_ = false;
}

void Database::adoptHandle(const void* handle)
{
    // Looked up before close(), and the shared pointer keeps the connection alive even when the
    // handle is the one already adopted.
    std::shared_ptr<Connection> c = session_.connectionOf(handle);
    if (!c) {
        // An unknown handle also costs the database the connection it had.
        close();
        throw DatabaseError(ErrorCategory::Usage,
                            QStringLiteral("O handle informado não pertence à sessão '%1'; o banco de dados '%2' "
                                           "continua desconectado.")
                                .arg(session_.name(), name_));
    }
    close();
    connection_ = std::move(c);
    adopted_ = true;
}

Connection& Database::connection()
{
    open();
    return *connection_;
}

void Database::startTransaction()
{
    // Connects if detached, unlike commit() and rollback(), which look only at a connection
    // already held.
    Connection& c = connection();
    if (c.inTransaction())
        throw DatabaseError(ErrorCategory::Usage,
                            QStringLiteral("Já existe uma transação ativa no banco de dados '%1'.").arg(name_));
    try {
        c.beginTransaction();
    } catch (DatabaseError& e) {
        e.noteContext(QStringLiteral("iniciando a transação de ") + name_);
        throw;
    }
}

void Database::commit()
{
    if (!inTransaction())
        throw DatabaseError(ErrorCategory::Usage,
                            QStringLiteral("Não há transação ativa no banco de dados '%1'.").arg(name_));
    try {
        connection_->commit();
    } catch (DatabaseError& e) {
        e.noteContext(QStringLiteral("confirmando a transação de ") + name_);
        throw;
    }
}

void Database::rollback()
{
    // Without a transaction this does nothing, so it can be called from error paths without a
    // check.
    if (inTransaction())
        connection_->rollback();
}

bool Database::inTransaction() const
{
    return connection_ && connection_->inTransaction();
}

void Database::closeDataSets()
{
    // Closing a query may detach or destroy others, so the loop walks a copy and looks each
    // pointer up in the live list before using it.
    const std::vector<Query*> open = queries_;
    std::exception_ptr refused;
    for (Query* q : open) {
        if (std::find(queries_.begin(), queries_.end(), q) == queries_.end())
            continue;
        try {
            q->close();
        } catch (...) {
            // Only the first error is kept; later ones are dropped so that the remaining queries
            // still get closed.
            if (!refused)
                refused = std::current_exception();
        }
    }
    if (refused)
        std::rethrow_exception(refused);
}

void Database::attachQuery(Query* q)
{
    // Attaching twice leaves one entry, so a single detachQuery() is enough.
    if (std::find(queries_.begin(), queries_.end(), q) == queries_.end())
        queries_.push_back(q);
}

void Database::detachQuery(Query* q)
{
    std::erase(queries_, q);
}

}   // namespace data
