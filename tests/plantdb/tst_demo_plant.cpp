// The demo plant holds what the screens need to be tried out, its ledger is
// consistent, and the generator appends large, consistent ledgers.

#include "PlantFixture.h"

#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace test;

// Checks the generated demo plant, the plant creation functions and the ledger generator by asking
// the database itself, mostly with counts. The data-driven tests carry one SQL count a row:
// demoHolds wants it positive, demoLedgerIsConsistent wants it zero, and both run on a private
// copy, so a test may draw sequence keys or append rows without disturbing the next. The later
// tests start from a plant without entries, or from none, to see what creation refuses and what
// the generator adds. Those that depend on the SQLite generator are skipped on PostgreSQL.
class TestDemoPlant : public QObject {
    Q_OBJECT

    double count(PlantConnection& c, const QString& sql) { return c.scalar(sql).toFloat(); }

private Q_SLOTS:
    // A row passes when its count is above zero, so a query that needs more than one match
    // subtracts one less than the minimum it wants. A query without a subtraction asks for at
    // least one row.
    void demoHolds_data()
    {
        QTest::addColumn<QString>("sql");   // a count the demo must make positive

        // With two logos the query gives 2 - 1 = 1 and passes; with one it gives 0 and fails.
        QTest::newRow("two companies with bitmap logos")
            << u"select count(*) - 1 from ORVEK_FIS.EMPRESA where LOGOTIPO is not null"_s;
        // Needs at least 31 products, since 30 - 30 = 0 is not positive.
        QTest::newRow("a few dozen products") << u"select count(*) - 30 from ORVEK_VEN.PRODUTO"_s;
        // The inner query leaves one row per material that has two or more products, so the outer
        // count is the number of shared materials, not of products.
        QTest::newRow("products sharing a material")
            << u"select count(*) from (select CODIGO_MATERIAL from ORVEK_VEN.PRODUTO group by CODIGO_MATERIAL "
               u"having count(*) > 1)"_s;
        // With one row per code, the four units give 4 - 3 = 1. If one is missing the result is 0
        // and the row fails.
        QTest::newRow("units KG, UN, CX, PC")
            << u"select count(*) - 3 from ORVEK_MAT.UNIDADE_MEDIDA where CODIGO_UNIDADE_MEDIDA in ('KG','UN','CX','PC')"_s;
        QTest::newRow("equivalent units") << u"select count(*) from ORVEK_MAT.UNIDADE_EQUIVALENTE"_s;
        QTest::newRow("an inactive warehouse") << u"select count(*) from ORVEK_MAT.ALMOXARIFADO where ATIVO = 0"_s;
        QTest::newRow("a warehouse of the branch")
            << u"select count(*) from ORVEK_MAT.ALMOXARIFADO where CODIGO_EMPRESA = 2"_s;
        QTest::newRow("incoming types needing a cost object")
            << u"select count(*) from ORVEK_MAT.TIPO_MOVIMENTACAO where OPERACAO = 'E' and REQUER_OBJETO_CUSTO = 1"_s;
        QTest::newRow("outgoing types") << u"select count(*) from ORVEK_MAT.TIPO_MOVIMENTACAO where OPERACAO = 'S'"_s;
        QTest::newRow("a type without accounting account")
            << u"select count(*) from ORVEK_MAT.TIPO_MOVIMENTACAO where CONTA_CONTABIL is null"_s;
        QTest::newRow("an inactive cost object") << u"select count(*) from ORVEK_GER.OBJETO_CUSTO where ATIVO = 0"_s;
        // The subquery looks for a release to the employee whose user is ORVEK$ADMIN, so what
        // counts is a cost object of company 1 that this user does not have. A release to some
        // other employee does not rule it out.
        QTest::newRow("a cost object released to nobody of the plant")
            << u"select count(*) from ORVEK_GER.OBJETO_CUSTO O where O.CODIGO_EMPRESA = 1 and not exists (select 1 "
               u"from ORVEK_GER.OBJETO_CUSTO_FUNCIONARIO C, ORVEK_RH.FUNCIONARIO F where C.CODIGO_OBJETO_CUSTO = "
               u"O.CODIGO_OBJETO_CUSTO and F.CODIGO_FUNCIONARIO = C.CODIGO_FUNCIONARIO and F.USERNAME = 'ORVEK$ADMIN')"_s;
        // The three flags must be set together on a user that is still active; a blocked account
        // with the same flags would not count.
        QTest::newRow("a read-only user")
            << u"select count(*) from ORVEK.USUARIO where NO_INSERT = 1 and NO_UPDATE = 1 "
               u"and NO_DELETE = 1 and ATIVO = 1"_s;
        QTest::newRow("a user without delete") << u"select count(*) from ORVEK.USUARIO where NO_INSERT = 0 and "
                                                  u"NO_DELETE = 1"_s;
        // Follows the price table that company 1's parameters name for stock. Prices in other
        // tables do not count, so a parameter pointing at an empty table fails here.
        QTest::newRow("stock prices")
            << u"select count(*) from ORVEK_VEN.PARAMETROS P, ORVEK_VEN.ITEM_PRECO I where P.CODIGO_EMPRESA = 1 "
               u"and I.SEQUENCIAL_TABELA_PRECO = P.TABELA_PRECO_ESTOQUE"_s;
        QTest::newRow("a closed accounting period")
            << u"select count(*) from ORVEK_FIS.PERIODO_CONTABIL where SITUACAO = 'F'"_s;
        QTest::newRow("entries of about a year")
            << u"select count(*) from ORVEK_MAT.CONTA_CORRENTE_ESTOQUE where DATA_SALDO <= TRUNC(SYSDATE) - 350"_s;
        // The equality with TRUNC(SYSDATE) matches entries dated at midnight; one with a time of
        // day would be missed. The ledger test below checks that the dates are whole days.
        QTest::newRow("entries up to today")
            << u"select count(*) from ORVEK_MAT.CONTA_CORRENTE_ESTOQUE where DATA_SALDO = TRUNC(SYSDATE) "
               u"or DATA_SALDO = TRUNC(SYSDATE) - 1"_s;
        // Narrowed to manual incoming entries, so a voided goods receipt or a voided outgoing
        // entry does not satisfy the row.
        QTest::newRow("voided entries")
            << u"select count(*) from ORVEK_MAT.V_CONTA_CORRENTE_ESTOQUE where SEQUENCIAL_ANULAMENTO is not null "
               u"and ESPECIE = 'MAN' and OPERACAO = 'E'"_s;
        QTest::newRow("goods receipts")
            << u"select count(*) from ORVEK_MAT.CONTA_CORRENTE_ESTOQUE C, "
               u"ORVEK_MAT.ITEM_ENTRADA I where I.SEQUENCIAL_MATERIAL = C.SEQUENCIAL_MATERIAL "
               u"and C.ESPECIE = 'NFE'"_s;
        QTest::newRow("manual entries with cost objects")
            << u"select count(*) from ORVEK_MAT.CONTA_CORRENTE_ESTOQUE where ESPECIE = 'MAN' and "
               u"CODIGO_OBJETO_CUSTO is not null"_s;
        QTest::newRow("entries in the branch")
            << u"select count(*) from ORVEK_MAT.V_CONTA_CORRENTE_ESTOQUE where CODIGO_EMPRESA = 2"_s;
        QTest::newRow("entries in the inactive warehouse")
            << u"select count(*) from ORVEK_MAT.CONTA_CORRENTE_ESTOQUE where CODIGO_ALMOXARIFADO = 5"_s;
    }

    // The default DemoPlant has its year of entries, which the ledger rows need. The template is
    // generated once per program and copied for each data row.
    void demoHolds()
    {
        QFETCH(QString, sql);
        DemoPlant plant;
        QVERIFY2(count(plant, sql) > 0, qPrintable(plant.scalar(sql).toText()));
    }

    // Here a query selects the offenders, the reverse of demoHolds_data: a row passes when nothing
    // matches. A comparison with a null is not true in SQL, so an entry lacking one of the
    // compared values is not counted as an offender.
    void demoLedgerIsConsistent_data()
    {
        QTest::addColumn<QString>("sql");   // a count of rows breaking a rule

        QTest::newRow("operation of the movement type")
            << u"select count(*) from ORVEK_MAT.CONTA_CORRENTE_ESTOQUE C, ORVEK_MAT.TIPO_MOVIMENTACAO T "
               u"where T.CODIGO_TIPO_MOVIMENTACAO = C.CODIGO_TIPO_MOVIMENTACAO and T.OPERACAO <> C.OPERACAO"_s;
        QTest::newRow("cost object where the type needs one")
            << u"select count(*) from ORVEK_MAT.CONTA_CORRENTE_ESTOQUE C, ORVEK_MAT.TIPO_MOVIMENTACAO T "
               u"where T.CODIGO_TIPO_MOVIMENTACAO = C.CODIGO_TIPO_MOVIMENTACAO and T.REQUER_OBJETO_CUSTO = 1 "
               u"and C.CODIGO_OBJETO_CUSTO is null"_s;
        // The admissible units are the material's own unit together with its equivalent units,
        // joined by the union.
        QTest::newRow("admissible unit")
            << u"select count(*) from ORVEK_MAT.CONTA_CORRENTE_ESTOQUE C where C.CODIGO_UNIDADE_DIGITADA not in "
               u"(select CODIGO_UNIDADE_MEDIDA from ORVEK_MAT.MATERIAL M where M.CODIGO_MATERIAL = C.CODIGO_MATERIAL "
               u"union all select CODIGO_UNIDADE_MEDIDA from ORVEK_MAT.UNIDADE_EQUIVALENTE E "
               u"where E.CODIGO_MATERIAL = C.CODIGO_MATERIAL)"_s;
        // The price applies to QUANTIDADE when the entry is keyed in KG and to QUANTIDADE2 for
        // other units. At 69.90 with 10 kg and 8 pieces, the total is 699.00 in KG and 559.20 in
        // pieces. The 0.01 leaves room for rounding to cents.
        QTest::newRow("total as the screen computes it")
            << u"select count(*) from ORVEK_MAT.CONTA_CORRENTE_ESTOQUE where abs(VALOR_TOTAL - VALOR_UNITARIO * "
               u"DECODE(CODIGO_UNIDADE_DIGITADA, 'KG', QUANTIDADE, QUANTIDADE2)) > 0.01"_s;
        // Holds whatever the keyed unit is: even where the total is computed from QUANTIDADE2, the
        // keyed quantity equals QUANTIDADE.
        QTest::newRow("keyed quantity is the weight")
            << u"select count(*) from ORVEK_MAT.CONTA_CORRENTE_ESTOQUE where QUANTIDADE_DIGITADA <> QUANTIDADE"_s;
        QTest::newRow("movement dates are whole days")
            << u"select count(*) from ORVEK_MAT.CONTA_CORRENTE_ESTOQUE where DATA_SALDO <> TRUNC(DATA_SALDO)"_s;
        // The grouping yields each material and warehouse pair that has entries, and the balance
        // function is then asked once per pair. Balances are judged per warehouse, so a surplus in
        // one cannot hide a shortage in another.
        QTest::newRow("no negative balance of a material in a warehouse")
            << u"select count(*) from (select CODIGO_MATERIAL M, CODIGO_ALMOXARIFADO A from "
               u"ORVEK_MAT.CONTA_CORRENTE_ESTOQUE group by CODIGO_MATERIAL, CODIGO_ALMOXARIFADO) "
               u"where ORVEK_MAT.ESTOQUE_ATUAL_ALMOXARIFADO(M, A, SYSDATE + 1) < 0"_s;
        // SQLite keeps the sequences in a table; the server's are its own objects.
        QTest::newRow("keys below the sequence")
            << u"select count(*) from ORVEK_MAT.CONTA_CORRENTE_ESTOQUE where SEQUENCIAL_MATERIAL > (%1)"_s.arg(
                   onPostgres()
                       ? u"select LAST_VALUE from ORVEK_MAT.SQ_CONTA_CORRENTE_ESTOQUE"_s
                       : u"select LAST_VALUE from ORA_SEQUENCES where NAME = 'ORVEK_MAT.SQ_CONTA_CORRENTE_ESTOQUE'"_s);
    }

    void demoLedgerIsConsistent()
    {
        QFETCH(QString, sql);
        DemoPlant plant;
        QCOMPARE(count(plant, sql), 0.0);
    }

    void demoReferencesHold()
    {
        if (onPostgres())
            QSKIP("the server checks every reference as the rows are copied");
        DemoPlant plant;
        QCOMPARE(plant.scalar(u"select count(*) from pragma_foreign_key_check"_s), data::Value(0.0));
    }

    // Stricter than the "keys below the sequence" row, which would also accept a sequence far
    // ahead. The highest key is read before NEXTVAL: if it is 5000, the key drawn must be 5001.
    void nextKeyFollowsTheLedger()
    {
        DemoPlant plant;
        const double last = count(plant, u"select max(SEQUENCIAL_MATERIAL) from ORVEK_MAT.CONTA_CORRENTE_ESTOQUE"_s);
        QCOMPARE(count(plant, u"SELECT ORVEK_MAT.SQ_CONTA_CORRENTE_ESTOQUE.NEXTVAL SEQUENCIAL FROM DUAL"_s), last + 1);
    }

    // The signature alone would accept a truncated picture, so the bytes are decoded as well.
    // There is no filter on LOGOTIPO, so a company without a logo fails at the signature.
    void logosAreBitmaps()
    {
        DemoPlant plant;
        const auto q = plant.open({u"select CODIGO_EMPRESA, LOGOTIPO from ORVEK_FIS.EMPRESA order by 1"_s});
        for (q->first(); !q->eof(); q->next()) {
            const QByteArray bytes = q->field(1).value().bytes();
            QVERIFY(bytes.startsWith("BM"));
            QVERIFY(!QImage::fromData(bytes, "BMP").isNull());
        }
    }

    // A bare schema has an empty ledger but a filled message dictionary. NVL would turn a missing
    // flag into 0, so the 1 expected at the end must come from the permission function itself,
    // which bars an unregistered user from inserting.
    void schemaOnly()
    {
        EmptyPlant plant;
        PlantConnection c(plant.path(), u"orvek$admin"_s);
        QCOMPARE(count(c, u"select count(*) from ORVEK_MAT.CONTA_CORRENTE_ESTOQUE"_s), 0.0);
        QCOMPARE(count(c, u"select count(*) from ORVEK.MENSAGEM_ERRO"_s) > 0, true);
        // The password is appended without quotes, which works because the constant starts with a
        // letter and holds just letters and digits.
        c.exec({u"SET ROLE ORVEK_USER IDENTIFIED BY "_s + kRolePassword});
        // Nobody is registered yet.
        QCOMPARE(count(c, u"select NVL(orvek.pkg_orvek.get_NO_INSERT,0) from dual"_s), 1.0);
    }

    // Each row has one cause for refusal: the first pairs a taken target with a valid password,
    // the second a free target with an empty one. The message for a taken target depends on the
    // engine, as one finds plant objects in a database and the other finds a file.
    void creationRefuses_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("an existing plant")
            << true << kRolePassword << (onPostgres() ? u"já tem os objetos da planta"_s : u"já existe"_s);
        QTest::newRow("an empty password") << false << QString() << u"Informe a senha"_s;
    }

    void creationRefuses()
    {
        QFETCH(bool, existing);
        QFETCH(QString, password);
        QFETCH(QString, message);
        if (onPostgres()) {
            // A database holding a plant already, or an empty one.
            DemoCopy target(false);
            std::unique_ptr<PgTestDatabase> empty;
            if (!existing)
                empty = std::make_unique<PgTestDatabase>();
            const QString conninfo = existing ? target.path() : empty->conninfo();
            // The unary plus turns each lambda into a plain function pointer, giving the list a
            // single element type. The lambdas also let both functions be called with two
            // arguments, leaving the demo creator's options at their default.
            for (auto create :
                 {+[](const QString&c, const QString&pw) { plantdb::createPostgresSchema(c, pw); },
                  +[](const QString&c, const QString&pw) { plantdb::createPostgresDemoDatabase(c, pw); }}) {
                try {
                    create(conninfo, password);
                    QFAIL("created");
                } catch (const data::DatabaseError& e) {
                    QVERIFY2(e.message().contains(message), qPrintable(e.message()));
                }
            }
            // The plant found is untouched; nothing is left in the empty database.
            PlantConnection c(conninfo, u"orvek$admin"_s);
            // Looked at after both creators were refused: the 37 products of the demo plant are
            // still there, or the empty database has no orvek schema, so a refused creation left
            // nothing half-made.
            if (existing)
                QCOMPARE(c.scalar(u"select count(*) from ORVEK_VEN.PRODUTO"_s), data::Value(37.0));
            else
                QCOMPARE(c.scalar(u"select count(*) from pg_namespace where nspname = 'orvek'"_s), data::Value(0.0));
            return;
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(u"planta.db"_s);
        // The content is not a database at all, so the refusal has to rest on the file being there
        // and not on finding a plant inside. The inner scope closes the file, and so writes it
        // out, before the creators run.
        if (existing) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("dados de outro sistema");
        }
        for (auto create : {+[](const QString&p, const QString&pw) { plantdb::createSchema(p, pw); },
                            +[](const QString&p, const QString&pw) { plantdb::createDemoDatabase(p, pw); }}) {
            try {
                create(path, password);
                QFAIL("created");
            } catch (const data::DatabaseError& e) {
                QVERIFY2(e.message().contains(message), qPrintable(e.message()));
            }
            // Checked after each creator, so the second one meets the same starting state. With an
            // empty password this shows that no file was left behind.
            QCOMPARE(QFile::exists(path), existing);
        }
        if (existing) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("dados de outro sistema"));
        }
    }

    // Starts from a copy with master data and no entries, so the totals below belong to the
    // generator alone.
    void generatorAppends()
    {
        if (onPostgres())
            QSKIP("the generator writes SQLite plants");
        DemoCopy base(false);
        constexpr qint64 rows = 20000;
        const plantdb::GeneratorReport report = plantdb::generateLedger(base.path(), rows, 7);
        QCOMPARE(report.rows, rows);

        PlantConnection c(base.path(), u"orvek$admin"_s);
        QCOMPARE(count(c, u"select count(*) from ORVEK_MAT.CONTA_CORRENTE_ESTOQUE"_s), double(rows));
        // Keys without gaps span exactly as many numbers as there are rows: 1 to 20000 gives 20000
        // - 1 + 1 = 20000. A skipped key would make the span larger than the row count.
        QCOMPARE(count(c, u"select max(SEQUENCIAL_MATERIAL) - min(SEQUENCIAL_MATERIAL) + 1 from "
                          u"ORVEK_MAT.CONTA_CORRENTE_ESTOQUE"_s),
                 double(rows));
        QCOMPARE(count(c, u"select count(*) from pragma_foreign_key_check"_s), 0.0);
        // This check draws key 20001 and so moves the sequence; the expected key at the end of the
        // test counts on it.
        QCOMPARE(count(c, u"SELECT ORVEK_MAT.SQ_CONTA_CORRENTE_ESTOQUE.NEXTVAL SEQUENCIAL FROM DUAL"_s),
                 double(rows + 1));
        QVERIFY(
            count(c, u"select count(*) from ORVEK_MAT.CONTA_CORRENTE_ESTOQUE where SEQUENCIAL_ANULAMENTO is not null"_s)
            > 0);
        QVERIFY(count(c, u"select count(*) from ORVEK_MAT.ITEM_ENTRADA"_s) > 0);
        QCOMPARE(count(c, u"select max(DATA_SALDO) from ORVEK_MAT.CONTA_CORRENTE_ESTOQUE"_s),
                 count(c, u"select TRUNC(SYSDATE) from dual"_s));
        QCOMPARE(count(c, u"select count(*) from (select CODIGO_MATERIAL M, CODIGO_ALMOXARIFADO A from "
                          u"ORVEK_MAT.CONTA_CORRENTE_ESTOQUE group by CODIGO_MATERIAL, CODIGO_ALMOXARIFADO) "
                          u"where ORVEK_MAT.ESTOQUE_ATUAL_ALMOXARIFADO(M, A, SYSDATE + 1) < 0"_s),
                 0.0);

        // Appending again continues the keys after the sequence.
        c.exec({u"SELECT ORVEK_MAT.SQ_CONTA_CORRENTE_ESTOQUE.NEXTVAL SEQUENCIAL FROM DUAL"_s});
        plantdb::generateLedger(base.path(), 100, 8);
        // Key 20001 went to the check above and 20002 to the draw just before the second run, so
        // the first appended entry is 20003, which is rows + 3. A generator that continued from
        // the highest key in the ledger would give 20001 instead.
        QCOMPARE(c.scalar(u"select min(SEQUENCIAL_MATERIAL) from ORVEK_MAT.CONTA_CORRENTE_ESTOQUE where "
                          u"SEQUENCIAL_MATERIAL > :k"_s,
                          {{u"k"_s, data::Value(double(rows))}}),
                 data::Value(double(rows + 3)));
    }

    void generatorIsRepeatable()
    {
        if (onPostgres())
            QSKIP("the generator writes SQLite plants");
        // Two separate copies are needed because a second run on the same one would append after
        // the first, with other keys.
        DemoCopy a(false), b(false);
        plantdb::generateLedger(a.path(), 3000, 11);
        plantdb::generateLedger(b.path(), 3000, 11);
        // The key is a factor in the first sum, so it notices values that moved between rows. With
        // material 1, keys 1 and 2 and quantities 5 and 7 give 5 + 14 = 19; swapped, they give 7 +
        // 10 = 17. The second sum covers warehouse, date and total.
        const QString digest =
            u"select sum(SEQUENCIAL_MATERIAL * CODIGO_MATERIAL * QUANTIDADE), "
            u"sum(CODIGO_ALMOXARIFADO * DATA_SALDO * VALOR_TOTAL) from ORVEK_MAT.CONTA_CORRENTE_ESTOQUE"_s;
        PlantConnection ca(a.path(), u"orvek$admin"_s), cb(b.path(), u"orvek$admin"_s);
        const auto qa = ca.open({digest});
        const auto qb = cb.open({digest});
        QCOMPARE(qa->field(0).value(), qb->field(0).value());
        QCOMPARE(qa->field(1).value(), qb->field(1).value());
    }

    // A schema without master data has no materials or warehouses to make entries from, and the
    // generator must say so with its own message instead of a database error about some statement.
    void generatorNeedsThePlantsMasterData()
    {
        if (onPostgres())
            QSKIP("the generator writes SQLite plants");
        QTemporaryDir dir;
        const QString path = dir.filePath(u"vazio.db"_s);
        plantdb::createSchema(path, kRolePassword);
        try {
            plantdb::generateLedger(path, 10);
            QFAIL("generated");
        } catch (const data::DatabaseError& e) {
            QCOMPARE(e.message(), u"O banco não tem os cadastros da planta de demonstração."_s);
        }
    }

    // The shape is one letter and 28 letters or digits, 29 characters in all. The set drops
    // duplicates, so a single repeated password would leave it below 200.
    void randomRolePasswords()
    {
        // Usable unquoted after IDENTIFIED BY: a letter first.
        static const QRegularExpression shape(u"^[A-Z][A-Z0-9]{28}$"_s);
        QSet<QString> seen;
        for (int i = 0; i < 200; ++i) {
            const QString password = plantdb::randomRolePassword();
            QVERIFY2(shape.match(password).hasMatch(), qPrintable(password));
            seen.insert(password);
        }
        QCOMPARE(seen.size(), 200);
    }
};

// No GUI application is created, so the test runs without a display; decoding a QImage does not
// need one.
QTEST_GUILESS_MAIN(TestDemoPlant)
#include "tst_demo_plant.moc"
