#pragma once
// Ordering a screen's query by a column title click. The statement keeps its
// own sections behind marker lines: everything from the last line holding
// "/* Clausula ORDER BY */" to the end is the ORDER BY section, replaced at
// every click; a WHERE section (the filter's) lies before it and stays.
//
//   select * from (...)                    select * from (...)
//   /* Clausula WHERE */              ->   /* Clausula WHERE */
//   /* Clausula ORDER BY */                /* Clausula ORDER BY */
//   ORDER BY "A"                           ORDER BY "B"
//
// A marker on the very first line (index 0) counts as no marker. The field
// name is written in double quotes with inner double quotes doubled, so no
// name can change the statement.

#include <QString>
#include <QStringList>

namespace data {
class Query;
}

// The marker lines, and the index of the last line holding a marker: -1 when
// none does, and also when only the first line (index 0) does.
const QString& marcadorWhere();     // "/* Clausula WHERE */"
const QString& marcadorOrderBy();   // "/* Clausula ORDER BY */"
qsizetype ultimaLinhaCom(const QStringList& lines, const QString& marker);

// When the WHERE marker line is added to a statement that gets its first
// ORDER BY section: the browse screens add it only when the statement holds
// none; the editor's sub-grids whenever no ORDER BY marker line was found.
enum class WhereMarkerRule { WhenStatementHasNone, WhenNoOrderByFound };

QStringList ordenaPorCampo(const QStringList& sql, const QString& fieldName, const QString& direction,
                           WhereMarkerRule rule);

// Sets the ordered statement on query and opens it again, with the hourglass
// cursor while it runs (restored in every case). An error while reopening
// propagates; the statement keeps its new ORDER BY section.
void reabreOrdenado(data::Query& query, const QString& fieldName, const QString& direction, WhereMarkerRule rule);
