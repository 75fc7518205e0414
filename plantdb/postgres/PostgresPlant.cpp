// The plant on PostgreSQL (see createPostgresSchema in PlantDb.h): the
// objects of postgres/sql/, the roles, and the demo plant copied row by row
// from the SQLite demo, so that both engines hold the same plant.

#include "plantdb/PlantDb.h"
#include "plantdb/PlantDbInternal.h"
#include "plantdb/RoleHash.h"
#include "plantdb/SqliteDb.h"
#include "plantdb/Statement.h"
#include "plantdb/EmbeddedPgSql.h"
#include "plantdb/EmbeddedSql.h"

#include "data/Errors.h"
#include "data/postgres/OracleFunctions.h"
#include "data/postgres/PgConnection.h"

#include <QHash>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace plantdb {

using namespace Qt::StringLiterals;
using data::postgres::PostgresConnection;

namespace {

using Binds = QHash<QString, data::Value>;

// The lookup refers to binds without copying it, so the map must live as long as the lookup is
// called; a temporary built in a call's arguments lasts to the end of that statement. Names are
// matched exactly, and one without a value throws instead of becoming NULL.
data::ParamLookup bound(const Binds& binds)
{
    return [&binds](const QString& name) -> data::Value {
        const auto it = binds.constFind(name);
        if (it == binds.constEnd())
            throw data::DatabaseError(u"Parâmetro '%1' não informado."_s.arg(name));
        return *it;
    };
}

// Tables of the plant in an order in which every reference points back.
const char* const kDemoTables[] = {
    "ORVEK_FIS.EMPRESA",
    "ORVEK_FIS.PERIODO_CONTABIL",
    "ORVEK.USUARIO",
    "ORVEK.USUARIO_EMPRESA",
    "ORVEK_RH.FUNCIONARIO",
    "ORVEK_GER.OBJETO_CUSTO",
    "ORVEK_GER.OBJETO_CUSTO_FUNCIONARIO",
    "ORVEK_MAT.UNIDADE_MEDIDA",
    "ORVEK_MAT.MATERIAL",
    "ORVEK_MAT.UNIDADE_EQUIVALENTE",
    "ORVEK_MAT.ALMOXARIFADO",
    "ORVEK_MAT.TIPO_MOVIMENTACAO",
    "ORVEK_VEN.PRODUTO",
    "ORVEK_VEN.TABELA_PRECO",
    "ORVEK_VEN.ITEM_PRECO",
    "ORVEK_VEN.PARAMETROS",
    "ORVEK_MAT.ANULAMENTO_ESTOQUE",
    "ORVEK_MAT.CONTA_CORRENTE_ESTOQUE",
    "ORVEK_MAT.ITEM_ENTRADA",
};

// Roles are the server's, shared by its databases: another database may
// create the same one at the same moment.
constexpr char kRoles[] = R"sql(
DO $$
BEGIN
    BEGIN
        CREATE ROLE orvek_user NOLOGIN;
    EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL;
    END;
END $$;
GRANT USAGE ON SCHEMA orvek, orvek_mat, orvek_ven, orvek_fis, orvek_ger, orvek_rh TO orvek_user;
GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA orvek, orvek_mat, orvek_ven, orvek_fis, orvek_ger, orvek_rh TO orvek_user;
GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA orvek_mat TO orvek_user;
REVOKE ALL ON orvek_fis.inconsistencia_pendente FROM orvek_user;
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON orvek_mat.saldo_estoque FROM orvek_user;
)sql";

// Makes one login role per row of orvek.usuario, named by the lower-cased user name, so the users
// must be in the table first. Each CREATE ROLE sits in its own block: a name that exists already
// is caught there and skipped without aborting the surrounding transaction.
constexpr char kLoginRoles[] = R"sql(
DO $$
DECLARE
    u TEXT;
BEGIN
    FOR u IN SELECT lower(username) FROM orvek.usuario LOOP
        BEGIN
            EXECUTE format('CREATE ROLE %I LOGIN IN ROLE orvek_user', u);
        EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL;
        END;
    END LOOP;
END $$;
)sql";

// Runs inside the caller's transaction. The order matters: GRANT ON ALL TABLES reaches only the
// tables that exist when it runs, so one created after kRoles would be left without rights for
// orvek_user.
void applySchema(PostgresConnection& c, const QString& rolePassword)
{
    c.executeScript(QString::fromUtf8(sql::pg_routines));
    c.executeScript(QString::fromUtf8(sql::pg_tables));
    // The same user texts as the SQLite plant's, in the table's real schema.
    c.executeScript(
        QString::fromUtf8(sql::schema_mensagens).replace(u"ORVEK__MENSAGEM_ERRO"_s, u"ORVEK.MENSAGEM_ERRO"_s));
    c.executeScript(QString::fromUtf8(kRoles));

    QByteArray salt(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), salt.size() / 4);
    c.execute(
        u"INSERT INTO ORA_ROLES (NAME, SALT, ITERATIONS, PASSWORD_HASH) VALUES (:n, :s, :i, :h)"_s,
        bound({{u"N"_s, data::Value(u"ORVEK_USER"_s)},
               {u"S"_s, data::Value(QString::fromLatin1(salt.toHex()))},
               {u"I"_s, data::Value(qint64(kRoleHashIterations))},
               {u"H"_s, data::Value(QString::fromLatin1(roleHash(rolePassword, salt, kRoleHashIterations).toHex()))}}));
}

std::unique_ptr<PostgresConnection> openEmptyPlant(const QString& conninfo, const QString& rolePassword)
{
    if (rolePassword.isEmpty())
        throw data::DatabaseError(u"Informe a senha do papel ORVEK_USER."_s);
    auto c = std::make_unique<PostgresConnection>(data::ConnectParams{conninfo, {}, {}});
    // PostgreSQL folds unquoted names to lower case, so the schema is looked up as orvek. Its
    // presence alone refuses the database, before any object is created.
    auto exists = c->openCursor(u"SELECT 1 FROM PG_NAMESPACE WHERE NSPNAME = 'orvek'"_s, bound({}));
    std::vector<data::Value> row;
    if (exists->next(row))
        throw data::DatabaseError(u"O banco de dados já tem os objetos da planta; o banco da planta não foi criado."_s);
    data::postgres::installOracleFunctions(*c);
    return c;
}

// Copies one table of the SQLite plant; DATE columns hold day numbers there.
void copyTable(sqlite3* from, PostgresConnection& to, const QString& table)
{
    // ORVEK_FIS.EMPRESA is the table ORVEK_FIS__EMPRESA in SQLite. The insert names the columns
    // the select returns, so the engines may order them differently, but each name must exist on
    // both sides.
    const QByteArray select = "SELECT * FROM " + QString(table).replace(u'.', u"__"_s).toUtf8();
    Statement rows(from, select.constData(), raiseDatabaseError);
    const int count = rows.columnCount();
    QStringList columns, placeholders;
    std::vector<bool> isDate;
    for (int i = 0; i < count; ++i) {
        columns << rows.columnName(i);
        placeholders << u":"_s + QString::number(i + 1);
        // The declared type is what tells a date from a plain number, as SQLite stores both alike.
        isDate.push_back(rows.declaredType(i).toUpper().startsWith("DATE"));
    }
    const QString insert =
        u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(table, columns.join(u", "_s), placeholders.join(u", "_s));
    while (rows.step()) {
        Binds binds;
        for (int i = 0; i < count; ++i) {
            data::Value v;
            // In SQLite the type belongs to the value, not the column, so it is asked for in each
            // row. With 45000 in a DATE column v becomes a DateTime for day 45000, elsewhere the
            // integer 45000; a NULL leaves v as a default Value.
            switch (rows.type(i)) {
            case SQLITE_NULL:
                break;
            case SQLITE_INTEGER:
                v = isDate[size_t(i)] ? data::Value(data::DateTime(double(rows.int64(i)))) : data::Value(rows.int64(i));
                break;
            case SQLITE_FLOAT:
                v = isDate[size_t(i)] ? data::Value(data::DateTime(rows.real(i))) : data::Value(rows.real(i));
                break;
            case SQLITE_BLOB:
                v = data::Value(rows.bytes(i));
                break;
            default:
                v = data::Value(rows.text(i));
            }
            // The keys count from 1, as the placeholders :1, :2 of the insert do.
            binds.insert(QString::number(i + 1), v);
        }
        to.execute(insert, bound(binds));
    }
}

// Sets each sequence of the PostgreSQL plant to the last value its SQLite
// twin handed out.
void moveSequences(sqlite3* from, PostgresConnection& to)
{
    Statement sequences(from, "SELECT NAME, LAST_VALUE FROM ORA_SEQUENCES", raiseDatabaseError);
    while (sequences.step()) {
        const qint64 last = sequences.int64(1);
        // Below 1 the PostgreSQL sequence is left at its start. Otherwise SETVAL marks the value
        // as used: with 57 copied, a sequence stepping by 1 hands out 58 next.
        if (last < 1)
            continue;
        to.openCursor(u"SELECT SETVAL(:s, :v) FROM DUAL"_s,
                      bound({{u"S"_s, data::Value(sequences.text(0))}, {u"V"_s, data::Value(last)}}));
    }
}

}   // namespace

void createPostgresSchema(const QString& conninfo, const QString& rolePassword)
{
    auto c = openEmptyPlant(conninfo, rolePassword);
    // Tables, texts, roles and password take effect together at commit. If a step throws, commit
    // is not reached and PostgreSQL discards the open transaction when the connection ends.
    c->beginTransaction();
    applySchema(*c, rolePassword);
    c->commit();
}

void createPostgresDemoDatabase(const QString& conninfo, const QString& rolePassword, const DemoOptions& options)
{
    // Opened first, so that a failed connection or an existing plant is reported before the demo
    // is built.
    auto c = openEmptyPlant(conninfo, rolePassword);
    // Declared before demo and so destroyed after it: the SQLite file is closed by the time its
    // directory is removed.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"demo.db"_s);
    createDemoDatabase(path, rolePassword, options);
    SqliteDb demo(path, SqliteDb::Mode::OpenExisting);

    c->beginTransaction();
    applySchema(*c, rolePassword);
    // History brought in by a loader is not posted to the accounting again.
    c->executeScript(u"SET LOCAL plantdb.carga = 'on'"_s);
    // SET LOCAL ends with the transaction, so it has to stand between beginTransaction and these
    // copies. ORA_ROLES is not among the tables: applySchema has already stored the role's hash
    // with a salt of its own.
    for (const char* table : kDemoTables)
        copyTable(demo.get(), *c, QString::fromLatin1(table));
    moveSequences(demo.get(), *c);
    // Comes after the copies because it reads the users from ORVEK.USUARIO.
    c->executeScript(QString::fromUtf8(kLoginRoles));
    c->commit();
}

}   // namespace plantdb
