// The driver registry: which connection class serves which driver name.

#include "Driver.h"
#include "Errors.h"
#include "postgres/PgConnection.h"
#include "sqlite/SqliteConnection.h"

namespace data {

std::unique_ptr<Connection> openConnection(const QString& driverName, const ConnectParams& params)
{
    if (driverName.compare(QLatin1String("sqlite"), Qt::CaseInsensitive) == 0)
        return std::make_unique<sqlite::SqliteConnection>(params);
    if (driverName.compare(QLatin1String("postgres"), Qt::CaseInsensitive) == 0
        || driverName.compare(QLatin1String("postgresql"), Qt::CaseInsensitive) == 0)
        return std::make_unique<postgres::PostgresConnection>(params);
    throw DatabaseError(QStringLiteral("Driver de banco de dados desconhecido: '%1'.").arg(driverName));
}

void requireBindableText(const QString& text)
{
    if (text.contains(QChar(u'\0')))
        throw DatabaseError(QStringLiteral("O texto informado contém o caractere nulo (U+0000), que o banco de dados "
                                           "não aceita. Retire-o e tente de novo."));
}

}  // namespace data
