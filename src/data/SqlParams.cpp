/*
 * Reads a statement once from left to right to collect its parameter names. Each branch consumes a
 * whole quoted text, comment or colon form before the next test, which is why a colon inside a
 * text or comment is never taken for a parameter.
 */
#include "SqlParams.h"

namespace data {

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

}   // namespace

QStringList parameterNames(const QString& sql)
{
    QStringList names;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Quoted text or identifier; a doubled quote stays inside.
            ++i;
            while (i < n) {
                if (sql[i] == c) {
                    if (i + 1 < n && sql[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            // Passes the closing quote; when it is missing, i becomes n + 1, which ends the outer
            // loop too.
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char(':')) {
            if (i + 1 < n && (sql[i + 1] == QLatin1Char(':') || sql[i + 1] == QLatin1Char('='))) {
                // Both characters go together, or the second colon of "::text" would start a
                // parameter TEXT.
                i += 2;
                continue;
            }
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            // With "a = :x1)", i is 4 and j stops at 7, so mid(5, 2) gives "x1", kept as "X1"; a
            // lone colon adds no name.
            if (j > i + 1) {
                const QString name = sql.mid(i + 1, j - i - 1).toUpper();
                if (!names.contains(name))
                    names.append(name);
            }
            i = j;
        } else {
            ++i;
        }
    }
    return names;
}

}   // namespace data
