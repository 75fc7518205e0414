#include "Permissions.h"

#include "data/Query.h"

PermissionFlags LePermissoes()
{
    data::Query q;
    q.setSql(QStringLiteral("SELECT NVL(orvek.pkg_orvek.get_NO_INSERT,0) NO_INSERT, "
                            "NVL(orvek.pkg_orvek.get_NO_UPDATE,0) NO_UPDATE, "
                            "NVL(orvek.pkg_orvek.get_NO_DELETE,0) NO_DELETE from DUAL"));
    q.open();
    PermissionFlags flags;
    flags.NO_Insert = q.fieldByName(QStringLiteral("NO_INSERT")).asInteger() == 1;
    flags.NO_Update = q.fieldByName(QStringLiteral("NO_UPDATE")).asInteger() == 1;
    flags.NO_Delete = q.fieldByName(QStringLiteral("NO_DELETE")).asInteger() == 1;
    return flags;
}
