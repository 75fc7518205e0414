#pragma once
// The rows the criteria filter tests search: six ledger entries of March
// 2024 written into a plant's ORVEK_MAT.CONTA_CORRENTE_ESTOQUE, with text
// that must be found literally (quotes, a backslash path, wildcards, non-ASCII,
// statements), and the browse statement over them, wrapped as a browse
// screen wraps its own so that a WHERE and an ORDER BY section fit.
//
//   SEQ  DATA_SALDO  DOCUMENTO  HISTORICO                             QUANTIDADE
//   1    01/03/2024  NF-100     O'BRIEN                               10
//   2    05/03/2024  NF-200     100% MAGRO                            20.5
//   3    05/03/2024  A_B        C:\TEMP\X                             30
//   4    10/03/2024  AXB        Ração boa                             40
//   5    15/03/2024  (Null)     ' or 1=1 --                           50
//   6    20/03/2024  NF-300     '); delete from ORVEK_MAT....; --     60

#include "data/DateTime.h"
#include "data/Query.h"
#include "data/Session.h"

#include <QStringList>

namespace test {

inline const QStringList& filterStatement()
{
    static const QStringList lines = {
        QStringLiteral("select * from ("),
        QStringLiteral("  select C.SEQUENCIAL_MATERIAL, C.DATA_SALDO, C.DOCUMENTO, C.HISTORICO, C.QUANTIDADE"),
        QStringLiteral("    from ORVEK_MAT.CONTA_CORRENTE_ESTOQUE C"),
        QStringLiteral("   where C.QUANTIDADE >= :QTD_MIN) X"),
    };
    return lines;
}

// Writes the rows through a query of session (on its "Data_Base").
inline void writeFilterLedger(data::Session& session)
{
    struct Row {
        int seq;
        int day;
        const char* documento;
        const char* historico;
        double quantidade;
    };
    const Row rows[] = {
        {1, 1, "NF-100", "O'BRIEN", 10},
        {2, 5, "NF-200", "100% MAGRO", 20.5},
        {3, 5, "A_B", "C:\\TEMP\\X", 30},
        {4, 10, "AXB", "Ração boa", 40},
        {5, 15, nullptr, "' or 1=1 --", 50},
        {6, 20, "NF-300", "'); delete from ORVEK_MAT.CONTA_CORRENTE_ESTOQUE; --", 60},
    };
    for (const Row& r : rows) {
        data::Query q(session);
        q.setSql(QStringLiteral(
            "insert into ORVEK_MAT.CONTA_CORRENTE_ESTOQUE (SEQUENCIAL_MATERIAL, CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, "
            "DATA_SALDO, ESPECIE, DOCUMENTO, OPERACAO, CODIGO_TIPO_MOVIMENTACAO, QUANTIDADE, HISTORICO, USUARIO, "
            "DATA_DIGITACAO) values (:SEQ, 1, 1102, :DIA, 'MAN', :DOC, 'E', 1, :QTD, :HIST, 'ORVEK$ADMIN', :DIA)"));
        q.paramByName(QStringLiteral("SEQ")).setValue(data::Value(double(r.seq)));
        q.paramByName(QStringLiteral("DIA")).setValue(data::Value(data::DateTime::fromDate(2024, 3, r.day)));
        q.paramByName(QStringLiteral("DOC"))
            .setValue(r.documento ? data::Value(QString::fromUtf8(r.documento)) : data::Value());
        q.paramByName(QStringLiteral("QTD")).setValue(data::Value(r.quantidade));
        q.paramByName(QStringLiteral("HIST")).setValue(data::Value(QString::fromUtf8(r.historico)));
        q.execSql();
    }
}

}   // namespace test
