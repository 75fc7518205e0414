#pragma once
// What the host checks before it hands a plant to the module, so that a
// clerk never posts entries to the wrong plant or as the wrong user. Every
// refusal is a std::runtime_error whose text, in Portuguese, names what is
// wrong (the path, the user, the company).

#include "data/dbengine.h"

#include <QString>

// The SQLite plant database at path may be opened: the file exists, is not
// empty and is a plant database. Nothing is created or changed, whatever the
// outcome.
void checkPlantFile(const QString& path);

// The session's user is registered and active in the plant, and the company
// exists there (0 stands for every company, as the plant reads it).
void checkUserAndCompany(dbengine_db* db, const QString& user, const QString& company);
