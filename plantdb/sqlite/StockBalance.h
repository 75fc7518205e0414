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

#include "Routine.h"

namespace plantdb::sqlite {

void registerStockRoutines(sqlite3* db, ConnectionState* state);

}  // namespace plantdb::sqlite
