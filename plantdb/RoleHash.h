#pragma once
// The hash under which a plant database keeps a role's password (table
// ORA_ROLES): PBKDF2-HMAC-SHA256 (RFC 8018) with a random salt, so the
// database file never holds the password itself. Used when a database is
// created and by the extension's SET ROLE.

#include <QByteArray>
#include <QString>

namespace plantdb {

constexpr int kRoleHashIterations = 10000;

// 32 bytes derived from the password's UTF-8 text. iterations >= 1.
QByteArray roleHash(const QString& password, const QByteArray& salt, int iterations);

// Compares two hashes in a time that does not depend on where they differ.
bool sameHash(const QByteArray& a, const QByteArray& b);

}   // namespace plantdb
