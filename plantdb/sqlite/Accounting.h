#pragma once
// The online accounting of stock postings (package ORVEK_FIS.PKG_INCONSISTENCIA_CONTABIL
// and the check the ledger's triggers call).
//
// Every insert, change and delete of a ledger entry is checked once stored
// (ORVEK_FIS__CTB_ONLINE_ESTOQUE, called by the triggers of schema_estoque.sql).
// A posting is refused when
//   - its movement date lies in a closed accounting period of the company of
//     its warehouse (ORVEK_FIS.PERIODO_CONTABIL, SITUACAO 'F'); a change is
//     also refused when the entry was dated in one;
//   - it is not a delete and its movement type has no accounting account
//     (ORVEK_MAT.TIPO_MOVIMENTACAO.CONTA_CONTABIL empty).
// A refusal fails the statement with
//   "ORA-20900: CTB_ONLINE - Lançamento de estoque 123 não contabilizado: <problems>"
// and adds one inconsistency per problem to the connection's pending list,
// which survives the statement's rollback.
//
//   grava_inconsistencia   writes the pending inconsistencies into the
//                          session's ORVEK_FIS.INCONSISTENCIA_CONTABILIZACAO
//   zera_inconsistencia    empties the pending list
//
// Example (the module's error handler):
//   insert ... -> error "... CTB_ONLINE ..."
//   BEGIN ORVEK_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;   -> rows listed
//   BEGIN ...zera_inconsistencia; DELETE ORVEK_FIS.INCONSISTENCIA_CONTABILIZACAO; END;

#include "Routine.h"

namespace plantdb::sqlite {

void registerAccountingRoutines(sqlite3* db, ConnectionState* state);

}   // namespace plantdb::sqlite
