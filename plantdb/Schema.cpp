// The plant's objects (sqlite/sql/schema_*.sql) and the role's password.

#include "PlantDb.h"
#include "PlantDbInternal.h"
#include "RoleHash.h"
#include "plantdb/EmbeddedSql.h"

#include "data/Errors.h"

#include <QFile>
#include <QRandomGenerator>
#include <sqlite3.h>

namespace plantdb {

using namespace Qt::StringLiterals;

namespace internal {

namespace {

// Takes the place of the real stock check while a loader writes: whatever the eight arguments hold
// it answers NULL, the answer the real check gives for an accepted posting.
void noAccounting(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_null(ctx);
}

}   // namespace

void applySchema(SqliteDb& db, const QString& rolePassword)
{
    // Tested again before any SQL runs, since a caller may come here without passing through
    // createSchema.
    if (rolePassword.isEmpty())
        throw data::DatabaseError(u"Informe a senha do papel ORVEK_USER."_s);
    db.exec(sql::schema_dicionario);
    db.exec(sql::schema_cadastros);
    db.exec(sql::schema_estoque);
    db.exec(sql::schema_mensagens);

    // The sixteen bytes are filled as four 32-bit words, so the salt's length must stay a multiple
    // of 4. The hash is taken over these raw bytes while the table keeps them as hexadecimal text,
    // so whoever checks a password has to decode that text first.
    QByteArray salt(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), salt.size() / 4);
    Statement role(db.get(), "INSERT INTO ORA_ROLES (NAME, SALT, ITERATIONS, PASSWORD_HASH) VALUES (?1, ?2, ?3, ?4)",
                   raiseDatabaseError);
    role.bind(1, u"ORVEK_USER"_s)
        .bind(2, QString::fromLatin1(salt.toHex()))
        .bind(3, qint64(kRoleHashIterations))
        .bind(4, QString::fromLatin1(roleHash(rolePassword, salt, kRoleHashIterations).toHex()));
    role.run();
}

void registerLoaderRoutines(SqliteDb& db)
{
    // The ledger's triggers call the online accounting; entries brought in by
    // a loader are history and are not posted again.
    const int rc = sqlite3_create_function_v2(db.get(), "ORVEK_FIS__CTB_ONLINE_ESTOQUE", 8, SQLITE_UTF8, nullptr,
                                              noAccounting, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw data::DatabaseError(QString::fromUtf8(sqlite3_errstr(rc)), QString::number(rc));
}

void buildNewDatabase(const QString& path, const std::function<void(SqliteDb&)>& build)
{
    // Stays false when the constructor throws, for instance because path already holds a database;
    // the handler then deletes nothing.
    bool created = false;
    try {
        SqliteDb db(path, SqliteDb::Mode::CreateNew);
        created = true;
        build(db);
    } catch (...) {
        // db was declared inside the try block, so its connection is already closed here and the
        // files can be removed.
        if (created) {
            for (const QString& suffix : {u""_s, u"-journal"_s, u"-wal"_s, u"-shm"_s})
                QFile::remove(path + suffix);
        }
        throw;
    }
}

}   // namespace internal

void createSchema(const QString& path, const QString& rolePassword)
{
    if (rolePassword.isEmpty())
        throw data::DatabaseError(u"Informe a senha do papel ORVEK_USER."_s);
    internal::buildNewDatabase(path, [&](SqliteDb& db) {
        db.exec("BEGIN");
        internal::applySchema(db, rolePassword);
        db.exec("COMMIT");
    });
}

QString randomRolePassword()
{
    // Sent unquoted after IDENTIFIED BY, the password must read as an
    // identifier: it begins with a letter.
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    constexpr int kLetters = 26;
    constexpr int kLength = 29;
    QRandomGenerator* random = QRandomGenerator::system();
    QString password;
    password.reserve(kLength);
    password += QLatin1Char(kAlphabet[random->bounded(kLetters)]);
    // sizeof counts the terminating zero, hence the minus one: bounded(36) yields 0 to 35, 'A' to
    // '9'. The first character used bounded(26), which yields 'A' to 'Z'.
    while (password.size() < kLength)
        password += QLatin1Char(kAlphabet[random->bounded(int(sizeof kAlphabet) - 1)]);
    return password;
}

}   // namespace plantdb
