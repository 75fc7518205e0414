#pragma once
// A throwaway database for one test, on the engine the test program runs on
// (test::onPostgres()), registered as "Data_Base" in the DEFAULT session
// (where the module's temporary queries look for it) for the user
// ORVEK$ADMIN, with the ORVEK objects the utility routines read:
//   schemas ORVEK, ORVEK_FIS, ORVEK_MAT, ORVEK_VEN and package ORVEK.PKG_ORVEK
//   ORVEK_FIS.EMPRESA        1 "Comércio Ação Ltda" with a BMP logo,
//                            2 "frigorífico sul" without a logo,
//                            3 "Matadouro Norte" whose logo is a PNG
//   ORVEK_VEN.PRODUTO        '10' Picanha (OBS null), '12' Alcatra, "O'Brien"
//   ORVEK_MAT.TIPO_MOVIMENTACAO  1 Produção 'E', 2 Consumo 'S'
//   ORVEK_MAT.SQ_CONTA_CORRENTE_ESTOQUE, last value 41
// The server side is played by the database itself: ORVEK.PKG_ORVEK.Get_Empresa
// answers the row of its table TEST_COMPANY (setCompany), SYSDATE the test's
// server clock (setServerClock, see ServerClock.h). The database is a copy
// of a template the test program makes on first use: a file, or a database
// on the PostgreSQL test server. Every statement a query of the default session
// sends lands in `sent`. Only one instance may live at a time.

#include "data/Database.h"
#include "data/DateTime.h"
#include "data/Driver.h"
#include "data/Errors.h"
#include "data/Session.h"
#include "data/sqlite/SqliteConnection.h"
#include "support/PgTestDatabase.h"
#include "support/ServerClock.h"
#include "support/SqliteRowFunction.h"
#include "support/TestEngine.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace test {

class OrvekDatabase {
public:
    OrvekDatabase()
    {
        QString target;
        if (onPostgres()) {
            server_ = std::make_unique<PgTestDatabase>(postgresTemplate());
            target = server_->conninfo();
        } else {
            target = dir.filePath(QStringLiteral("plant.db"));
            if (!QFile::copy(sqliteTemplate(), target))
                throw data::DatabaseError(QStringLiteral("could not copy the test database"));
        }
        db = std::make_unique<data::Database>(QStringLiteral("Data_Base"));
        db->setDriverName(engineName());
        db->setParams({QStringLiteral("SERVER NAME=") + target, QStringLiteral("USER NAME=orvek$admin")});
        db->open();
        data::Session::defaultSession().statementObserver = [this](const QString& sql) { sent << sql; };
    }

    ~OrvekDatabase()
    {
        data::Session::defaultSession().statementObserver = nullptr;
        db.reset();
    }

    OrvekDatabase(const OrvekDatabase&) = delete;
    OrvekDatabase& operator=(const OrvekDatabase&) = delete;

    // What ORVEK.PKG_ORVEK.Get_Empresa answers from now on.
    void setCompany(const data::Value& company) { exec(QStringLiteral("update TEST_COMPANY set CODE = :c"), company); }
    void setServerClock(data::DateTime now) { ServerClock::set(db->connection(), now); }

    // Drops a table of the plant (SCHEMA.TABLE), as its owner.
    void dropTable(const QString& table)
    {
        if (server_)
            data::postgres::PostgresConnection(data::ConnectParams{server_->conninfo(), {}, {}})
                .executeScript(QStringLiteral("DROP TABLE ") + table);
        else
            exec(QStringLiteral("drop table ") + QString(table).replace(QLatin1Char('.'), QStringLiteral("__")));
    }

    // The logo stored for company 1: a 3 x 2 bitmap with distinct pixels.
    static QImage logo()
    {
        QImage image(3, 2, QImage::Format_RGB32);
        image.fill(QColor(200, 30, 40));
        image.setPixelColor(0, 0, QColor(10, 120, 250));
        image.setPixelColor(2, 1, QColor(0, 255, 0));
        return image;
    }

    QTemporaryDir dir;
    std::unique_ptr<data::Database> db;
    QStringList sent;

private:
    static QByteArray encoded(const QImage& image, const char* format)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return bytes;
    }

    // Runs a statement on the database's connection, outside any query.
    void exec(const QString& sql, const data::Value& param = data::Value())
    {
        db->connection().execute(sql, [param](const QString&) { return param; });
    }

    // The rows every engine's database holds, written through c.
    static void insertRows(data::Connection& c)
    {
        const auto run = [&c](const QString& sql, const data::Value& param = data::Value()) {
            c.execute(sql, [param](const QString&) { return param; });
        };
        run(QStringLiteral("insert into ORVEK_FIS.EMPRESA values (1, 'Comércio Ação Ltda', :LOGO)"),
            data::Value(encoded(logo(), "BMP")));
        run(QStringLiteral("insert into ORVEK_FIS.EMPRESA values (2, 'frigorífico sul', null)"));
        run(QStringLiteral("insert into ORVEK_FIS.EMPRESA values (3, 'Matadouro Norte', :LOGO)"),
            data::Value(encoded(logo(), "PNG")));
        run(QStringLiteral("insert into ORVEK_VEN.PRODUTO values ('10', 'Picanha', 10.5, null, null)"));
        run(QStringLiteral("insert into ORVEK_VEN.PRODUTO values ('12', 'Alcatra', 20, 'resfriada', null)"));
        run(QStringLiteral("insert into ORVEK_VEN.PRODUTO values ('O''Brien', 'Cupim', 7, null, null)"));
        run(QStringLiteral("insert into ORVEK_MAT.TIPO_MOVIMENTACAO values (1, 'Produção', 'E')"));
        run(QStringLiteral("insert into ORVEK_MAT.TIPO_MOVIMENTACAO values (2, 'Consumo', 'S')"));
        run(QStringLiteral("insert into TEST_COMPANY (CODE) values (1)"));
    }

    // The file of this test program's template, made on first use.
    // Get_Empresa is played on every connection of this program to a file
    // that holds TEST_COMPANY.
    static QString sqliteTemplate()
    {
        static QTemporaryDir templates;
        const QString path = templates.filePath(QStringLiteral("orvek.db"));
        if (QFile::exists(path))
            return path;
        data::sqlite::driverSettings().initializers.push_back([](sqlite3* handle, const data::ConnectParams&) {
            if (hasSqliteTable(handle, "TEST_COMPANY"))
                registerRowFunction(handle, "ORVEK__PKG_ORVEK__GET_EMPRESA", "SELECT CODE FROM TEST_COMPANY");
        });
        {
            auto c = data::openConnection(QStringLiteral("sqlite"), {path, {}, {}});
            for (const char* sql :
                 {"create table ORA_DICTIONARY(NAME TEXT, KIND TEXT)",
                  "insert into ORA_DICTIONARY values ('ORVEK', 'SCHEMA'), ('ORVEK_FIS', 'SCHEMA'), "
                  "('ORVEK_MAT', 'SCHEMA'), ('ORVEK_VEN', 'SCHEMA'), ('ORVEK.PKG_ORVEK', 'PACKAGE')",
                  "create table ORA_SEQUENCES(NAME TEXT PRIMARY KEY, LAST_VALUE INTEGER NOT NULL, "
                  "INCREMENT_BY INTEGER NOT NULL DEFAULT 1)",
                  "insert into ORA_SEQUENCES values ('ORVEK_MAT.SQ_CONTA_CORRENTE_ESTOQUE', 41, 1)",
                  "create table ORVEK_FIS__EMPRESA(CODIGO_EMPRESA NUMBER, RAZAO_SOCIAL VARCHAR2(100), LOGOTIPO BLOB)",
                  "create table ORVEK_VEN__PRODUTO(CODIGO_PRODUTO VARCHAR2(20), DESCRICAO VARCHAR2(60), PRECO NUMBER, "
                  "OBS VARCHAR2(100), FOTO BLOB)",
                  "create table ORVEK_MAT__TIPO_MOVIMENTACAO(CODIGO NUMBER, DESCRICAO VARCHAR2(40), "
                  "OPERACAO VARCHAR2(1))",
                  // No type: the answer keeps the kind of number it was given.
                  "create table TEST_COMPANY(CODE)"})
                c->execute(QString::fromUtf8(sql), [](const QString&) { return data::Value(); });
        }
        // The schemas and packages are read when a connection opens.
        insertRows(*data::openConnection(QStringLiteral("sqlite"), {path, {}, {}}));
        ServerClock::install(path);
        return path;
    }

    // The database of this test program's template on the server, made on
    // first use; the plant's users read it through the role ORVEK_USER.
    static QString postgresTemplate()
    {
        static std::unique_ptr<PgTestDatabase> t;
        if (t)
            return t->name();
        t = std::make_unique<PgTestDatabase>();
        data::postgres::PostgresConnection owner({t->conninfo(), {}, {}});
        owner.executeScript(QStringLiteral(R"sql(
DO $$
BEGIN
    CREATE ROLE orvek_user NOLOGIN;
EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL;
END $$;
CREATE SCHEMA orvek;
CREATE SCHEMA orvek_fis;
CREATE SCHEMA orvek_mat;
CREATE SCHEMA orvek_ven;
CREATE TABLE orvek_fis.empresa (codigo_empresa NUMERIC, razao_social VARCHAR(100), logotipo BYTEA);
CREATE TABLE orvek_ven.produto (codigo_produto VARCHAR(20), descricao VARCHAR(60), preco NUMERIC, obs VARCHAR(100),
                                foto BYTEA);
CREATE TABLE orvek_mat.tipo_movimentacao (codigo NUMERIC, descricao VARCHAR(40), operacao VARCHAR(1));
CREATE SEQUENCE orvek_mat.sq_conta_corrente_estoque;
SELECT setval('orvek_mat.sq_conta_corrente_estoque', 41);
CREATE TABLE public.test_company (code NUMERIC);
CREATE FUNCTION orvek.pkg_orvek__get_empresa() RETURNS NUMERIC LANGUAGE sql STABLE
    AS $f$ SELECT code FROM public.test_company $f$;
GRANT USAGE ON SCHEMA orvek, orvek_fis, orvek_mat, orvek_ven TO orvek_user;
GRANT SELECT ON ALL TABLES IN SCHEMA orvek_fis, orvek_mat, orvek_ven TO orvek_user;
GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA orvek_mat TO orvek_user;
GRANT SELECT, UPDATE ON public.test_company TO orvek_user;
)sql"));
        owner.refreshDialect();
        insertRows(owner);
        ServerClock::install(t->conninfo());
        PgTestDatabase::ensureLoginRole(QStringLiteral("orvek$admin"));
        return t->name();
    }

    std::unique_ptr<PgTestDatabase> server_;   // set on PostgreSQL
};

}   // namespace test
