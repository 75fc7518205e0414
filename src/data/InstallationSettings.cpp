#include "InstallationSettings.h"

#include "Errors.h"
#include "Secrets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <sys/stat.h>

namespace data::InstallationSettings {

QString filePath()
{
    const QString fromEnvironment = qEnvironmentVariable("DATAENGINE_SETTINGS");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::home().filePath(QStringLiteral(".config"));
    return QDir(config).filePath(QStringLiteral("plant-erp/dataengine.ini"));
}

QString value(const QString& key, const QString& fallback)
{
    const QSettings settings(filePath(), QSettings::IniFormat);
    const QString v = settings.value(key, fallback).toString();
    if (key.startsWith(QLatin1String("roles/")))
        Secrets::add(v);
    return v;
}

namespace {

// While it lives, files and folders are created for their owner only (the
// process's umask is 077): the settings never exist, not even for a moment,
// readable by others.
class OwnerOnly {
public:
    OwnerOnly() : previous_(::umask(077)) {}
    ~OwnerOnly() { ::umask(previous_); }
    OwnerOnly(const OwnerOnly&) = delete;
    OwnerOnly& operator=(const OwnerOnly&) = delete;

private:
    mode_t previous_;
};

}   // namespace

void setValue(const QString& key, const QString& value)
{
    const QString path = filePath();
    const OwnerOnly ownerOnly;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw Error(QStringLiteral("Não foi possível criar a pasta de '%1'.").arg(path));
    // A file that was there before, perhaps readable by others, is not any
    // more, before the value reaches it.
    if (QFileInfo::exists(path))
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    {
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue(key, value);
        settings.sync();
        if (settings.status() != QSettings::NoError)
            throw Error(QStringLiteral("Não foi possível gravar '%1'.").arg(path));
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}   // namespace data::InstallationSettings
