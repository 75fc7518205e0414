/*
 * Creates the demo plant's folder and database; a role password made up here is stored before the
 * database is built, so later calls reuse it.
 */
#include "DemoDatabase.h"

#include "data/InstallationSettings.h"
#include "plantdb/PlantDb.h"

#include <QDir>
#include <QFileInfo>

void createDemoPlant(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString key = QStringLiteral("roles/ORVEK_USER");
    QString password = data::InstallationSettings::value(key);
    if (password.isEmpty()) {
        password = plantdb::randomRolePassword();
        data::InstallationSettings::setValue(key, password);
    }
    plantdb::createDemoDatabase(path, password);
}
