#pragma once
// The statement of the criteria filter's own rows, line by line as the filter
// holds it: one empty row set with the columns' widths, edited in the cache
// only. Widget-free, so that the plant database's tests run this very text on
// each engine.

#include <QStringList>

namespace filtro::sql {

// The criteria rows (connector, field, operator, first and second value).
inline QStringList criteriaRows()
{
    return {
        QStringLiteral("select  rpad(' ',2) conector, "),
        QStringLiteral("           rpad(' ',30) campo,"),
        QStringLiteral("           rpad(' ',15) operador,"),
        QStringLiteral("           rpad(' ',40) valor1,"),
        QStringLiteral("           rpad(' ',40) valor2"),
        QStringLiteral("    from dual"),
        QStringLiteral("where 1 = 0"),
    };
}

}   // namespace filtro::sql
