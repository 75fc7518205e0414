#pragma once
// The session's routines of the schema ORVEK:
//
//   ORVEK.PKG_ORVEK.Get_Empresa            the session's company; 1 when a
//                                          connection opens, 0 = all companies
//   ORVEK.PKG_ORVEK.SET_EMPRESA(code)      changes it; a code that is not a
//                                          registered company (nor 0) is refused
//   ORVEK.SET_NLS_PARAMETERS               nothing to set on SQLite; kept so the
//                                          connection set-up runs unchanged
//   orvek.pkg_orvek.get_NO_INSERT / get_NO_UPDATE / get_NO_DELETE
//                                          1 when the connected user may not insert,
//                                          change, delete (ORVEK.USUARIO); a user
//                                          without a row, or inactive, may do nothing
//   orvek.permissao_empresa(code)          1 when the connected user may see the
//                                          company (ORVEK.USUARIO_EMPRESA), else 0
//   SET ROLE r IDENTIFIED BY p             (ORA_SET_ROLE) checks p against the
//                                          role's hash in ORA_ROLES; a wrong role or
//                                          password is refused without echoing it

#include "Routine.h"

namespace plantdb::sqlite {

void registerSessionRoutines(sqlite3* db, ConnectionState* state);

}   // namespace plantdb::sqlite
