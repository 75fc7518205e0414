/*
 * Puts text between quotes for use in a statement, doubling the quote character inside so that it
 * cannot end the quoted part early.
 */
#include "SqlText.h"

#include "Errors.h"

namespace data {

QString stringLiteral(const QString& text)
{
    if (text.contains(QChar(u'\0')))
        throw ConversionError(QStringLiteral("Um texto com o caractere nulo não pode fazer parte de um comando."));
    QString literal = text;
    // Done before the outer quotes are added, since those must stay single.
    literal.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + literal + QLatin1Char('\'');
}

QString quotedName(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}   // namespace data
