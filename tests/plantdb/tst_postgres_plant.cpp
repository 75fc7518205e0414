// The plant on a PostgreSQL server, where several workstations share one
// database: each connection's session table is its own, permission flags
// follow the database user that logged in, SET ROLE checks the role's
// password, and the plant's refusals read as on SQLite.

#include "PlantFixture.h"
#include "ModuleStatements.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace test;

class TestPostgresPlant : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase skips every test of the class, so the tests below can count on a
        // PostgreSQL plant without asking again.
        if (!PgTestDatabase::available() || !onPostgres())
            QSKIP("runs on the PostgreSQL test server only (PLANT_TEST_ENGINE=postgres)");
    }

    // Two connections to one plant write rows that the same LIKE pattern matches. If they shared
    // the table, the single-value query would have two candidates and the counts further down
    // would be 2.
    void sessionTableOfOneConnectionIsNeverSeenByAnother()
    {
        DemoPlant plant(u"orvek$admin"_s, false);
        auto other = plant.connect(u"orvek$producao"_s);
        plant.exec({u"insert into orvek.orvek_session (name, c_value, n_value) values (:n, :v, 1)"_s},
                   {{u"n"_s, data::Value(u"*BDE*USER NAME"_s)}, {u"v"_s, data::Value(u"orvek$admin"_s)}});
        other->exec({u"insert into orvek.orvek_session (name, c_value, n_value) values ('*BDE*LANGUAGE', '3', 1)"_s});
        // The asterisks are plain characters to LIKE; only the percent sign is a wildcard. The
        // pattern takes in both the USER NAME and the LANGUAGE row.
        const QString mine = u"select c_value from orvek.orvek_session where name like '*BDE*%'"_s;
        QCOMPARE(plant.scalar(mine), data::Value(u"orvek$admin"_s));
        QCOMPARE(other->scalar(mine), data::Value(u"3"_s));
        // Consuming the rows deletes one's own only.
        QCOMPARE(plant.exec({statements::consumeSessionParameters()}), 1);
        // The other connection still holds the one row it inserted, although the first has just
        // deleted its own.
        QCOMPARE(other->scalar(u"select count(*) from orvek.orvek_session"_s), data::Value(1.0));
        // A new connection starts with none, whatever the others left.
        QCOMPARE(plant.connect()->scalar(u"select count(*) from orvek.orvek_session"_s), data::Value(0.0));
    }

    // The flags are the three fields of the permissions statement in order, joined by blanks. A 1
    // denies: the production user, who may not delete, has it in the third place only, and an
    // inactive user is treated like a read-only one.
    void permissionFlagsFollowTheConnectedUser_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("flags");
        QTest::newRow("admin") << u"orvek$admin"_s << u"0 0 0"_s;
        QTest::newRow("production may not delete") << u"orvek$producao"_s << u"0 0 1"_s;
        QTest::newRow("read-only") << u"orvek$consulta"_s << u"1 1 1"_s;
        QTest::newRow("inactive user") << u"orvek$desligado"_s << u"1 1 1"_s;
    }

    void permissionFlagsFollowTheConnectedUser()
    {
        QFETCH(QString, user);
        QFETCH(QString, flags);
        // Each row logs in as its own user, since the flags depend on the connection and not on a
        // bind.
        DemoPlant plant(user, false);
        const auto q = plant.open({statements::permissions()});
        QCOMPARE(u"%1 %2 %3"_s.arg(q->field(0).asString(), q->field(1).asString(), q->field(2).asString()), flags);
        // The user comes back in capitals, so orvek$admin is expected as ORVEK$ADMIN.
        QCOMPARE(plant.scalar(statements::currentUser()), data::Value(user.toUpper()));
    }

    // The right password is accepted first, which shows that the later refusals come from the
    // password and not from the statement or the role.
    void setRoleChecksThePassword()
    {
        DemoPlant plant(u"orvek$admin"_s, false);
        plant.exec({statements::setRole()}, {{u"senha"_s, data::Value(kRolePassword)}});
        // The wrong password is tried both as a bind and written into the statement, as the two
        // reach the server by different ways and must be refused alike.
        for (const QString& refused :
             {plant.errorOf({statements::setRole()}, {{u"senha"_s, data::Value(u"ERRADA123"_s)}}),
              plant.errorOf({u"SET ROLE ORVEK_USER IDENTIFIED BY ERRADA123"_s})}) {
            QVERIFY2(refused.contains(u"ORA-01979"), qPrintable(refused));
            // The refusal may be shown or logged, so it must not repeat the password that was
            // typed.
            QVERIFY(!refused.contains(u"ERRADA123"));
        }
    }

    // Each row spoils one column of an entry that is otherwise valid, so the message can only come
    // from that column. The empty data::Value stands for NULL.
    void refusalsReadAsOnSqlite_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<data::Value>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("negative weight") << u"QUANTIDADE"_s << data::Value(-1.0)
                                         << u"O peso do lançamento de estoque não pode ser negativo."_s;
        QTest::newRow("unknown warehouse")
            << u"CODIGO_ALMOXARIFADO"_s << data::Value(99.0) << u"O almoxarifado informado não está cadastrado."_s;
        QTest::newRow("no movement date")
            << u"DATA_SALDO"_s << data::Value() << u"Informe a data do movimento do lançamento de estoque."_s;
        // The message quotes the entry's key, so 900001 here must stay the same as the key
        // refusalsReadAsOnSqlite() gives to newEntry().
        QTest::newRow("type without account") << u"CODIGO_TIPO_MOVIMENTACAO"_s << data::Value(3.0)
                                              << u"A contabilização on-line recusou a operação: Lançamento de estoque "
                                                 u"900001 não contabilizado: o tipo de movimentação 3 - Entrada por "
                                                 u"Ajuste de Inventário não tem conta contábil."_s;
    }

    void refusalsReadAsOnSqlite()
    {
        QFETCH(QString, column);
        QFETCH(data::Value, value);
        QFETCH(QString, message);
        DemoPlant plant(u"orvek$admin"_s, false);
        // This works in two steps: the insert fails with the engine's technical text, then the
        // errorMessage statement turns that text into the sentence for the user. Only the second
        // is compared, so the technical text may differ between engines.
        const QString technical =
            plant.errorOf(statements::insertEntry(), statements::with(statements::newEntry(900001), column, value));
        QCOMPARE(plant.scalar(statements::errorMessage(), {{u"1"_s, data::Value(technical)}}), data::Value(message));
    }

    void rowsMatchTheSqliteDemo()
    {
        // With true the plant comes with the demo's ledger, which the entry count below relies on.
        DemoPlant plant(u"orvek$admin"_s, true);
        QCOMPARE(plant.scalar(u"select count(*) from ORVEK_VEN.PRODUTO"_s), data::Value(37.0));
        const double entries = plant.scalar(u"select count(*) from ORVEK_MAT.CONTA_CORRENTE_ESTOQUE"_s).toFloat();
        QVERIFY(entries > 1000);
        // The sequence continues after the copied keys.
        QCOMPARE(plant.scalar(u"SELECT ORVEK_MAT.SQ_CONTA_CORRENTE_ESTOQUE.NEXTVAL FROM DUAL"_s),
                 data::Value(
                     plant.scalar(u"select max(SEQUENCIAL_MATERIAL) from ORVEK_MAT.CONTA_CORRENTE_ESTOQUE"_s).toFloat()
                     + 1));
    }
};

QTEST_GUILESS_MAIN(TestPostgresPlant)
#include "tst_postgres_plant.moc"
