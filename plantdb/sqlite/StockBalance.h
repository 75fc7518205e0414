#pragma once
// The stock balances of a material, computed from the ledger:
//
//   ORVEK_MAT.ESTOQUE_ATUAL_ALMOXARIFADO(material, warehouse, moment)    kilograms (QUANTIDADE)
//   ORVEK_MAT.ESTOQUE_ATUAL_ALMOXARIFADO2(material, warehouse, moment)   units (QUANTIDADE2)
//
// The balance is the sum of the incoming ('E') minus the outgoing ('S')
// entries of the material dated up to the moment (DATA_SALDO <= moment, so
// every entry of the moment's day counts once the day has begun), voided
// entries (SEQUENCIAL_ANULAMENTO filled) left out, empty quantities counting 0.
// Entries of the caller's open transaction count.
//
// Warehouse 0 (or empty) means every warehouse of the session's company
// (ORVEK.PKG_ORVEK.Get_Empresa); with the session's company 0, every
// warehouse of every company. A material or moment that is empty gives an
// empty result; a material without entries gives 0.
//
// How: the running balance of each material and warehouse
// (ORVEK_MAT__SALDO_ESTOQUE, kept by the ledger's triggers, see
// sql/schema_estoque.sql) minus the entries dated after the moment, read
// through the ledger's index on material, warehouse and date. A call costs a
// few index seeks per warehouse plus the entries after the moment: the same
// for a ledger of a thousand entries or of ten million when the moment is
// now. Sums are taken in whole hundred-thousandths, so the result is the
// exact decimal balance of the entries' quantities at five decimals.
//
// A plant file made before the running balance existed has no such table:
// there the routines sum the material's whole history, as they used to.

#include "Routine.h"

namespace plantdb::sqlite {

void registerStockRoutines(sqlite3* db, ConnectionState* state);

}   // namespace plantdb::sqlite
