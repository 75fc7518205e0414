/*
 * Turns one database row into three flags, comparing each column, found by name, with 1; a 0 or a
 * 2 gives false.
 */
#include "Permissions.h"

#include "data/Query.h"

PermissionFlags LePermissoes()
{
    data::Query q;
    q.setSql(permissionsStatement());
    q.open();
    PermissionFlags flags;
    flags.NO_Insert = q.fieldByName(QStringLiteral("NO_INSERT")).asInteger() == 1;
    flags.NO_Update = q.fieldByName(QStringLiteral("NO_UPDATE")).asInteger() == 1;
    flags.NO_Delete = q.fieldByName(QStringLiteral("NO_DELETE")).asInteger() == 1;
    return flags;
}
