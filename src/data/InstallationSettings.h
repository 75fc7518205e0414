#pragma once
// The data engine's installation settings: what an installation keeps outside
// the code, such as the password of the database role that a self-opened
// connection enables, or the server a module connects to by itself.
//
// They live in an INI file: the path in the environment variable
// DATAENGINE_SETTINGS, or else $XDG_CONFIG_HOME/plant-erp/dataengine.ini
// (~/.config/plant-erp/dataengine.ini). Keys used by this system:
//   roles/ORVEK_USER     password of the role ORVEK_USER (a secret)
//   database/driver      driver of a self-opened connection ("sqlite")
//   database/server      SERVER NAME of a self-opened connection
// Values read under roles/ are registered as secrets. Writing creates the file
// and any missing folder of its path for their owner only, from the first
// byte (the umask is 077 while it writes), and makes an existing file the
// owner's only.

#include "DataEngineExport.h"

#include <QString>

namespace data::InstallationSettings {

DATAENGINE_EXPORT QString filePath();
DATAENGINE_EXPORT QString value(const QString& key, const QString& fallback = QString());
// Throws Error when the file cannot be written.
DATAENGINE_EXPORT void setValue(const QString& key, const QString& value);

}   // namespace data::InstallationSettings
