#pragma once
// A throwaway plant database for one test: a SQLite file in a temporary
// folder, registered as "Data_Base" in the DEFAULT session (where the module's
// temporary queries look for it), with the ORVEK objects the utility routines
// read:
//   schemas ORVEK, ORVEK_FIS, ORVEK_MAT, ORVEK_VEN and package ORVEK.PKG_ORVEK
//   ORVEK_FIS.EMPRESA        1 "Comércio Ação Ltda" with a BMP logo,
//                            2 "frigorífico sul" without a logo,
//                            3 "Matadouro Norte" whose logo is a PNG
//   ORVEK_VEN.PRODUTO        '10' Picanha (OBS null), '12' Alcatra, "O'Brien"
//   ORVEK_MAT.TIPO_MOVIMENTACAO  1 Produção 'E', 2 Consumo 'S'
//   ORVEK_MAT.SQ_CONTA_CORRENTE_ESTOQUE, last value 41
// The server side is played by functions registered on every connection:
// ORVEK.PKG_ORVEK.Get_Empresa returns `company`, SYSDATE returns `serverClock`.
// Every statement a query of the default session sends lands in `sent`.
// Only one instance may live at a time.

#include "data/Database.h"
#include "data/DateTime.h"
#include "data/Driver.h"
#include "data/Errors.h"
#include "data/Session.h"
#include "data/sqlite/SqliteConnection.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <cstddef>
#include <memory>
#include <sqlite3.h>

namespace test {

class OrvekDatabase {
public:
    OrvekDatabase()
    {
        auto& inits = data::sqlite::driverSettings().initializers;
        initializerIndex_ = inits.size();
        inits.push_back([this](sqlite3* db, const data::ConnectParams&) { registerServerFunctions(db); });

        db = std::make_unique<data::Database>(QStringLiteral("Data_Base"));
        db->setParams({QStringLiteral("SERVER NAME=") + dir.filePath(QStringLiteral("plant.db")),
                       QStringLiteral("USER NAME=orvek$admin")});
        createObjects();
        // The schemas and packages are read when a connection opens.
        db->close();
        db->open();

        data::Session::defaultSession().statementObserver = [this](const QString& sql) { sent << sql; };
    }

    ~OrvekDatabase()
    {
        data::Session::defaultSession().statementObserver = nullptr;
        db.reset();
        auto& inits = data::sqlite::driverSettings().initializers;
        inits.erase(inits.begin() + std::ptrdiff_t(initializerIndex_));
    }

    OrvekDatabase(const OrvekDatabase&) = delete;
    OrvekDatabase& operator=(const OrvekDatabase&) = delete;

    // Runs a statement on the database's connection, outside any query.
    void exec(const QString& sql, const data::Value& param = data::Value())
    {
        db->connection().execute(sql, [param](const QString&) { return param; });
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

    static QByteArray encoded(const QImage& image, const char* format)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return bytes;
    }

    QTemporaryDir dir;
    std::unique_ptr<data::Database> db;
    QStringList sent;
    data::Value company = data::Value(1);   // what Get_Empresa answers
    double serverClock = data::DateTime::fromDateTime(2024, 3, 5, 14, 30, 0).days();   // what SYSDATE answers

private:
    void createObjects()
    {
        exec(QStringLiteral("create table ORA_DICTIONARY(NAME TEXT, KIND TEXT)"));
        exec(QStringLiteral("insert into ORA_DICTIONARY values ('ORVEK', 'SCHEMA'), ('ORVEK_FIS', 'SCHEMA'), "
                            "('ORVEK_MAT', 'SCHEMA'), ('ORVEK_VEN', 'SCHEMA'), ('ORVEK.PKG_ORVEK', 'PACKAGE')"));

        exec(QStringLiteral("create table ORVEK_FIS__EMPRESA(CODIGO_EMPRESA NUMBER, RAZAO_SOCIAL VARCHAR2(100), "
                            "LOGOTIPO BLOB)"));
        exec(QStringLiteral("insert into ORVEK_FIS__EMPRESA values (1, 'Comércio Ação Ltda', :LOGO)"),
             encoded(logo(), "BMP"));
        exec(QStringLiteral("insert into ORVEK_FIS__EMPRESA values (2, 'frigorífico sul', null)"));
        exec(QStringLiteral("insert into ORVEK_FIS__EMPRESA values (3, 'Matadouro Norte', :LOGO)"),
             encoded(logo(), "PNG"));

        exec(QStringLiteral("create table ORVEK_VEN__PRODUTO(CODIGO_PRODUTO VARCHAR2(20), DESCRICAO VARCHAR2(60), "
                            "PRECO NUMBER, OBS VARCHAR2(100), FOTO BLOB)"));
        exec(QStringLiteral("insert into ORVEK_VEN__PRODUTO values ('10', 'Picanha', 10.5, null, null), "
                            "('12', 'Alcatra', 20, 'resfriada', null), ('O''Brien', 'Cupim', 7, null, null)"));

        exec(QStringLiteral("create table ORVEK_MAT__TIPO_MOVIMENTACAO(CODIGO NUMBER, DESCRICAO VARCHAR2(40), "
                            "OPERACAO VARCHAR2(1))"));
        exec(QStringLiteral("insert into ORVEK_MAT__TIPO_MOVIMENTACAO values (1, 'Produção', 'E'), "
                            "(2, 'Consumo', 'S')"));

        exec(QStringLiteral("create table ORA_SEQUENCES(NAME TEXT PRIMARY KEY, LAST_VALUE INTEGER NOT NULL, "
                            "INCREMENT_BY INTEGER NOT NULL DEFAULT 1)"));
        exec(QStringLiteral("insert into ORA_SEQUENCES values ('ORVEK_MAT.SQ_CONTA_CORRENTE_ESTOQUE', 41, 1)"));
    }

    void registerServerFunctions(sqlite3* handle)
    {
        const int flags = SQLITE_UTF8;
        if (sqlite3_create_function_v2(handle, "ORVEK__PKG_ORVEK__GET_EMPRESA", 0, flags, this, &getEmpresa, nullptr,
                                       nullptr, nullptr)
                != SQLITE_OK
            || sqlite3_create_function_v2(handle, "ORA_SYSDATE", 0, flags, this, &sysdate, nullptr, nullptr, nullptr)
                   != SQLITE_OK)
            throw data::DatabaseError(QString::fromUtf8(sqlite3_errmsg(handle)));
    }

    static void getEmpresa(sqlite3_context* ctx, int, sqlite3_value**)
    {
        const data::Value& v = static_cast<OrvekDatabase*>(sqlite3_user_data(ctx))->company;
        switch (v.type()) {
        case data::Value::Type::Integer: sqlite3_result_int64(ctx, v.integer()); break;
        case data::Value::Type::Float: sqlite3_result_double(ctx, v.floating()); break;
        default: sqlite3_result_null(ctx); break;
        }
    }

    static void sysdate(sqlite3_context* ctx, int, sqlite3_value**)
    {
        sqlite3_result_double(ctx, static_cast<OrvekDatabase*>(sqlite3_user_data(ctx))->serverClock);
    }

    size_t initializerIndex_ = 0;
};

}  // namespace test
