/*
 * Spells single Oracle constructs as PostgreSQL text, one method per construct, without keeping
 * state between calls. Schema objects and routines are named through pgName, which leaves plain
 * Oracle names bare and quotes the rest, while plain values become literals through quoteLiteral.
 * Operands and expressions arrive as finished SQL and are inserted unchanged inside the CAST or
 * call built around them.
 */
#include "PostgresRules.h"

#include <QHash>

namespace data::oracle {

using namespace Qt::StringLiterals;

namespace {

// Accepts capitals, digits, '_' and '$', with no digit first. A name with a small letter, '#' or
// an accent fails, and pgName then quotes it.
bool isOracleName(const QString& name)
{
    if (name.isEmpty() || name.front().isDigit())
        return false;
    for (QChar c : name) {
        if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'$'))
            return false;
    }
    return true;
}

// An Oracle name (capitals) written bare, so the server folds it as it
// folded the name when the object was created; anything else quoted.
QString pgName(const QString& name)
{
    return isOracleName(name) ? name : u'"' + QString(name).replace(u'"', u"\"\""_s) + u'"';
}

}   // namespace

QString PostgresRules::placeholder(int number) const
{
    return u'$' + QString::number(number);
}

QString PostgresRules::nullTested(const QString& placeholder) const
{
    return u"CAST("_s + placeholder + u" AS TEXT)"_s;
}

QString PostgresRules::schemaObject(const QString& schema, const QString& name) const
{
    return pgName(schema) + u'.' + pgName(name);
}

QString PostgresRules::routine(const QStringList& parts) const
{
    // The joined name is tested as one: A, PKG, RUN gives A.PKG__RUN, while A, Pkg, RUN gives
    // A."Pkg__RUN". Other counts of parts are joined with dots.
    if (parts.size() == 3)
        return pgName(parts[0]) + u'.' + pgName(parts[1] + u"__"_s + parts[2]);
    QStringList names;
    for (const QString& p : parts)
        names << pgName(p);
    return names.join(u'.');
}

QString PostgresRules::nextValue(const QString& sequence) const
{
    return u"nextval("_s + quoteLiteral(sequence) + u')';
}

QString PostgresRules::functionName(const QString& upperName) const
{
    static const QHash<QString, QString> names = {
        {u"NVL"_s, u"COALESCE"_s},    {u"TRUNC"_s, u"ORA_TRUNC"_s},   {u"TO_DATE"_s, u"ORA_TO_DATE"_s},
        {u"RPAD"_s, u"ORA_RPAD"_s},   {u"SUBSTR"_s, u"ORA_SUBSTR"_s}, {u"UPPER"_s, u"ORA_UPPER"_s},
        {u"LOWER"_s, u"ORA_LOWER"_s},
    };
    // A name outside the table gives an empty string, not the name itself.
    return names.value(upperName);
}

QString PostgresRules::sysdate() const
{
    return u"ORA_SYSDATE()"_s;
}

QString PostgresRules::currentUser() const
{
    // USER is the user who logged in, whatever role SET ROLE enabled since.
    return u"UPPER(SESSION_USER)"_s;
}

QString PostgresRules::dateLiteral(const QString& isoDate) const
{
    return u"CAST("_s + quoteLiteral(isoDate) + u" AS TIMESTAMP)"_s;
}

QString PostgresRules::nullSafeEquals() const
{
    return u"IS NOT DISTINCT FROM"_s;
}

QString PostgresRules::nullAsEmpty(const QString& operand) const
{
    return u"COALESCE(ORA_TEXT("_s + operand + u"),'')"_s;
}

QString PostgresRules::asNumber(const QString& expression) const
{
    return u"CAST("_s + expression + u" AS NUMERIC)"_s;
}

QString PostgresRules::rowid(const QString& qualifier) const
{
    // Qualifier T gives CAST(T.ctid AS VARCHAR(18)); an empty one leaves out the dot as well.
    return u"CAST("_s + (qualifier.isEmpty() ? QString() : qualifier + u'.') + u"ctid AS VARCHAR(18))"_s;
}

QString PostgresRules::setRole(const QString& role, const QString& passwordSql) const
{
    // role is a plain name and becomes a literal, whereas passwordSql is already an SQL
    // expression.
    return u"SELECT ORA_SET_ROLE("_s + quoteLiteral(role) + u", "_s + passwordSql + u')';
}

QString PostgresRules::quotedIdentifier(const Token& token) const
{
    const QString name = token.name();
    // The quotes stay around the small letters, so a reserved word such as "ORDER" still works as
    // a name.
    if (isOracleName(name))
        return u'"' + name.toLower() + u'"';
    return token.text;
}

}   // namespace data::oracle
