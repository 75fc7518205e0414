#pragma once
// The statement of the accounting inconsistency screen, line by line as the
// screen holds it: the inconsistencies the online accounting recorded, oldest
// first. Widget-free, so that the plant database's tests run this very text
// on each engine.

#include <QStringList>

namespace contabilizacao::sql {

// The screen's list (Q_Inconsistencia); the description cut to the grid's
// 250 characters.
inline QStringList inconsistencies()
{
    return {
        QStringLiteral("select i.*,"),
        QStringLiteral("       substr(i.descricao_erro, 1, 250) descricao"),
        QStringLiteral("  from orvek_fis.inconsistencia_contabilizacao i"),
        QStringLiteral("order by i.data,"),
        QStringLiteral("         i.especie"),
        QStringLiteral(" "),
    };
}

}   // namespace contabilizacao::sql
