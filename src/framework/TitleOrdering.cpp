/*
 * Rewrites a statement to order by one column and runs it again. ordenaPorCampo edits a copy of
 * the lines, cutting from the last order marker found below the first line, so a repeated title
 * click replaces the former ordering. reabreOrdenado stores the result in the query and opens it
 * under the hourglass, which the destructor removes even when open throws.
 */
#include "TitleOrdering.h"

#include "data/Query.h"

#include <QApplication>
#include <QCursor>

namespace {

const QString kWhereMarker = QStringLiteral("/* Clausula WHERE */");
const QString kOrderByMarker = QStringLiteral("/* Clausula ORDER BY */");

// The hourglass while a statement runs; the default cursor again afterwards.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace

QStringList ordenaPorCampo(const QStringList& sql, const QString& fieldName, const QString& direction,
                           WhereMarkerRule rule)
{
    QStringList lines = sql;
    const bool hasWhereMarker = lines.join(QLatin1Char('\n')).contains(kWhereMarker);
    qsizetype orderBy = -1;
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        if (lines[i].contains(kOrderByMarker)) {
            orderBy = i;
            break;
        }
    }
    const bool found = orderBy > 0;
    if (found)
        lines.erase(lines.begin() + orderBy, lines.end());
    // One rule looks for the where marker in the text as it was before the cut; the other adds it
    // only when no order marker was cut.
    const bool addWhere = rule == WhereMarkerRule::WhenStatementHasNone ? !hasWhereMarker : !found;
    if (addWhere)
        lines.append(kWhereMarker);
    lines.append(kOrderByMarker);
    // Inside a quoted identifier a double quote is written twice: a"b becomes "a""b".
    QString quoted = fieldName;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    QString clause = QStringLiteral("ORDER BY \"") + quoted + QLatin1Char('"');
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
