/*
 * Rewrites a statement so that it sorts by one field, and reopens the query with it.
 * ordenaPorCampo works on a copy: it cuts everything from the last ORDER BY marker, adds a WHERE
 * marker if the rule asks for one, then appends a fresh ORDER BY section. Repeated sorts therefore
 * replace the section instead of piling up.
 */
#include "TitleOrdering.h"

#include "data/Query.h"
#include "data/SqlText.h"

#include <QApplication>
#include <QCursor>

namespace {

// The hourglass while a statement runs; the default cursor again afterwards.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}   // namespace

const QString& marcadorWhere()
{
    static const QString marker = QStringLiteral("/* Clausula WHERE */");
    return marker;
}

const QString& marcadorOrderBy()
{
    static const QString marker = QStringLiteral("/* Clausula ORDER BY */");
    return marker;
}

qsizetype ultimaLinhaCom(const QStringList& lines, const QString& marker)
{
    // Stops before index 0, so a found index always leaves at least one line ahead of the marker.
    for (qsizetype i = lines.size() - 1; i > 0; --i)
        if (lines[i].contains(marker))
            return i;
    return -1;
}

QStringList ordenaPorCampo(const QStringList& sql, const QString& fieldName, const QString& direction,
                           WhereMarkerRule rule)
{
    QStringList lines = sql;
    // This test covers the first line too, unlike ultimaLinhaCom.
    const bool hasWhereMarker = lines.join(QLatin1Char('\n')).contains(marcadorWhere());
    const qsizetype orderBy = ultimaLinhaCom(lines, marcadorOrderBy());
    const bool found = orderBy > 0;
    if (found)
        lines.erase(lines.begin() + orderBy, lines.end());
    // Under WhenNoOrderByFound the first sort adds the WHERE marker, and later sorts find the
    // ORDER BY marker and add none.
    const bool addWhere = rule == WhereMarkerRule::WhenStatementHasNone ? !hasWhereMarker : !found;
    if (addWhere)
        lines.append(marcadorWhere());
    lines.append(marcadorOrderBy());
    QString clause = QStringLiteral("ORDER BY ") + data::quotedName(fieldName);
    if (!direction.isEmpty())
        clause += QLatin1Char(' ') + direction;
    lines.append(clause);
    return lines;
}

void reabreOrdenado(data::Query& query, const QString& fieldName, const QString& direction, WhereMarkerRule rule)
{
    BusyCursor busy;
    query.setSql(ordenaPorCampo(query.sql(), fieldName, direction, rule));
    query.open();
}
