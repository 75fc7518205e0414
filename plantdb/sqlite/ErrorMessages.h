#pragma once
// orvek.pkg_erro.mensagem_erro(text): the user text for a technical error
// message, in Portuguese.
//
//   refusal                         recognised by                          user text
//   online accounting               "CTB_ONLINE"                           "A contabilização on-line recusou ..."
//   lost connection                 ORA-03113/03114/03135/12xxx, "server   "A conexão com o banco de dados foi
//                                   closed the connection", "disk I/O ..."  perdida. ..."
//   locked or busy                  ORA-00054/00060, "database is locked"   "... em uso por outro usuário ..."
//   repeated unique key             ORA-00001, "UNIQUE constraint failed"   ORVEK.MENSAGEM_ERRO text, else generic
//   required value missing          ORA-01400/01407, "NOT NULL constraint"  ORVEK.MENSAGEM_ERRO text, else generic
//   unknown reference / in use      ORA-02291 / 02292, "FOREIGN KEY ..."    ORVEK.MENSAGEM_ERRO text, else generic
//   check rule                      ORA-02290, "CHECK constraint failed"    ORVEK.MENSAGEM_ERRO text, else generic
//   anything else                   the text without its technical prefix ("ORA-20010: ", "ERROR: ")
//                                   and without the ORA-06512 call-stack lines
//
// The texts of ORVEK.MENSAGEM_ERRO are found by constraint name, by
// SCHEMA.TABLE.COLUMN for a required column or by SCHEMA.TABLE(COL,...) for
// a unique key (SQLite's table ORVEK_MAT__X reads as ORVEK_MAT.X).

#include "Routine.h"

#include <functional>

namespace plantdb::sqlite {

// The user text; lookup returns the stored text for a key, or an empty one.
QString userMessage(const QString& technical, const std::function<QString(const QString& key)>& lookup);

void registerErrorRoutines(sqlite3* db, ConnectionState* state);

}   // namespace plantdb::sqlite
