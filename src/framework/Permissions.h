#pragma once
// The user's insert / update / delete permission flags, read from the
// database each time a browse screen is shown or an editor is opened. A flag
// is true (forbidden) exactly when the database says 1.

#include <QString>

struct PermissionFlags {
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
};

// The flags statement: one row, the columns NO_INSERT, NO_UPDATE and
// NO_DELETE (0 when the database has no flag for the user).
inline QString permissionsStatement()
{
    return QStringLiteral("SELECT NVL(orvek.pkg_orvek.get_NO_INSERT,0) NO_INSERT, "
                          "NVL(orvek.pkg_orvek.get_NO_UPDATE,0) NO_UPDATE, "
                          "NVL(orvek.pkg_orvek.get_NO_DELETE,0) NO_DELETE from DUAL");
}

// Runs the flags statement on "Data_Base" (a temporary query, freed in every
// case); database errors reach the caller.
PermissionFlags LePermissoes();
