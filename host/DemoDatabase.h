#pragma once

#include <QString>

// Creates the demo plant in a new SQLite file. The password of the database
// role the module enables on a connection of its own is an installation
// setting of the data engine: taken from there, or made up now and stored
// there (never shown).
void createDemoPlant(const QString& path);
