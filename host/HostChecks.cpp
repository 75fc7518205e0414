/*
 * Refuses a plant, user or company the host should not go on with. checkPlantFile() needs only a
 * path and goes from the simplest test to the deepest: the path, the file header, then plantdb's
 * own test. checkUserAndCompany() needs an open session, since it asks the database itself. Each
 * refusal leaves through refuse() as an exception, so a normal return means that the checks
 * passed.
 */
#include "HostChecks.h"

#include "data/Errors.h"
#include "plantdb/PlantDb.h"

#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace {

// The text travels as UTF-8 and the host's main() decodes it as such, so accents survive.
[[noreturn]] void refuse(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

// The first bytes of every SQLite database file.
const QByteArray kSqliteHeader("SQLite format 3", 16);

// Whether the query found a row; a failure is refused with what the engine
// said. name and value: its one parameter, if any.
bool exists(dbengine_db* db, const char* sql, const char* name = nullptr, const QString& value = {})
{
    // Kept in a variable because values holds a bare pointer into it, which must last until the
    // call returns.
    const QByteArray v = value.toUtf8();
    const char* names[] = {name};
    const char* values[] = {v.constData()};
    const int rc = dbengine_exists(db, sql, name ? 1 : 0, names, values);
    if (rc < 0)
        refuse(
            QStringLiteral("Não foi possível consultar a planta: %1").arg(QString::fromUtf8(dbengine_last_error(db))));
    return rc == 1;
}

}   // namespace

void checkPlantFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        refuse(QStringLiteral("O banco de dados da planta \"%1\" não existe. Nada foi criado: confira o caminho "
                              "informado em --database.")
                   .arg(path));
    if (!info.isFile())
        refuse(QStringLiteral("\"%1\" não é um arquivo de banco de dados da planta.").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        refuse(QStringLiteral("Não foi possível ler o banco de dados da planta \"%1\": %2.")
                   .arg(path, file.errorString()));
    // The 16 bytes are the 15 characters and the terminating zero; an empty or shorter file gives
    // fewer bytes and so never matches.
    const QByteArray header = file.read(kSqliteHeader.size());
    file.close();
    if (header != kSqliteHeader)
        refuse(QStringLiteral("O arquivo \"%1\" não é um banco de dados da planta%2.")
                   .arg(path, header.isEmpty() ? QStringLiteral(" (está vazio)") : QString()));
    try {
        // This refusal is a plain std::runtime_error and passes the handler below, which turns
        // engine errors into the same type.
        if (!plantdb::isPlantDatabase(path))
            refuse(QStringLiteral("O arquivo \"%1\" é um banco de dados, mas não de uma planta.").arg(path));
    } catch (const data::DatabaseError& e) {
        refuse(e.detail().isEmpty() ? e.message() : e.message() + QLatin1Char('\n') + e.detail());
    }
}

void checkUserAndCompany(dbengine_db* db, const QString& user, const QString& company)
{
    // The session's own user, as the plant names it (USER).
    if (!exists(db, "select 1 from orvek.usuario where username = user"))
        refuse(QStringLiteral("O usuário \"%1\" não está cadastrado na planta.").arg(user));
    // Asked second, so an unknown user is reported as missing, not as inactive.
    if (!exists(db, "select 1 from orvek.usuario where username = user and ativo = 1"))
        refuse(QStringLiteral("O usuário \"%1\" está inativo na planta.").arg(user));
    if (company.trimmed() != QLatin1String("0")
        && !exists(db, "select 1 from orvek_fis.empresa where codigo_empresa = :empresa", "empresa", company.trimmed()))
        refuse(QStringLiteral("A empresa %1 não existe na planta.").arg(company.trimmed()));
}
