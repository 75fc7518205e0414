// The driver registry: which connection class serves which driver name. The
// drivers fill it from their own files; this one knows none of them.

#include "Driver.h"
#include "Errors.h"

#include <QMap>

#include <cstdio>
#include <cstdlib>

namespace data {

namespace {

// Built on first use, so that it exists whatever order the drivers' static
// registrations run in.
QMap<QString, ConnectionFactory>& registry()
{
    static QMap<QString, ConnectionFactory> factories;
    return factories;
}

}   // namespace

DriverRegistration::DriverRegistration(std::initializer_list<const char*> names, ConnectionFactory factory)
{
    for (const char* name : names) {
        const QString key = QString::fromLatin1(name).toLower();
        if (registry().contains(key)) {
            // Runs while the library loads, where nothing could catch it.
            std::fprintf(stderr, "dataengine: the driver name '%s' is registered twice\n", name);
            std::abort();
        }
        registry().insert(key, factory);
    }
}

QStringList registeredDrivers()
{
    return registry().keys();
}

std::unique_ptr<Connection> openConnection(const QString& driverName, const ConnectParams& params)
{
    const auto found = registry().constFind(driverName.toLower());
    if (found == registry().constEnd())
        throw DatabaseError(ErrorCategory::Usage,
                            QStringLiteral("Driver de banco de dados desconhecido: '%1'.").arg(driverName));
    return (*found)(params);
}

void requireBindableText(const QString& text)
{
    if (text.contains(QChar(u'\0')))
        throw DatabaseError(ErrorCategory::Usage,
                            QStringLiteral("O texto informado contém o caractere nulo (U+0000), que o banco de dados "
                                           "não aceita. Retire-o e tente de novo."));
}

}   // namespace data
