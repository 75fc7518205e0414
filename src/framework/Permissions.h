#pragma once
// The user's insert / update / delete permission flags, read from the
// database each time a browse screen is shown or an editor is opened. A flag
// is true (forbidden) exactly when the database says 1.

struct PermissionFlags {
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
};

// Runs the flags statement on "Data_Base" (a temporary query, freed in every
// case); database errors reach the caller.
PermissionFlags LePermissoes();
