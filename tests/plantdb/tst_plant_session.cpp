// The session's objects: permission flags and visible companies per
// connected user, the session's company, the session table private to each
// connection, the role's password check, and the company's name and logo.

#include "ModuleStatements.h"
#include "PlantFixture.h"

#include "data/sqlite/SqliteConnection.h"

#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QTest>
#include <sqlite3.h>

using namespace Qt::StringLiterals;
using namespace test;
using namespace test::statements;

// Each test builds its own DemoPlant, some under a named user, and runs the module's statements on
// it. Session state belongs to one connection, so tests that need a second workstation call
// connect() on the same plant and compare what the two see.
class TestPlantSession : public QObject {
    Q_OBJECT

    const QString kCompany = currentCompany();
    // Expects the company in a bind named "empresa"; kCompany reads the result back on the same
    // connection.
    const QString kSetCompany = setCompany();

private Q_SLOTS:
    void permissionFlagsFollowTheUser_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QList<int>>("flags");   // NO_INSERT, NO_UPDATE, NO_DELETE

        QTest::newRow("full rights") << u"orvek$admin"_s << QList<int>{0, 0, 0};
        // A flag of 1 forbids the action: this user may insert and update but not delete. Inactive
        // and unknown users get 1 throughout, so a missing registration denies rather than
        // permits.
        QTest::newRow("no delete") << u"orvek$producao"_s << QList<int>{0, 0, 1};
        QTest::newRow("read-only") << u"ORVEK$CONSULTA"_s << QList<int>{1, 1, 1};
        QTest::newRow("inactive user") << u"orvek$desligado"_s << QList<int>{1, 1, 1};
        QTest::newRow("unknown user") << u"visitante"_s << QList<int>{1, 1, 1};
    }

    void permissionFlagsFollowTheUser()
    {
        QFETCH(QString, user);
        QFETCH(QList<int>, flags);
        DemoPlant plant(user);
        const auto q = plant.open({permissions()});
        // The outer parentheses keep the commas of the braced list from being taken as separate
        // macro arguments.
        QCOMPARE((QList<int>{int(q->fieldByName(u"NO_INSERT"_s).asInteger()),
                             int(q->fieldByName(u"NO_UPDATE"_s).asInteger()),
                             int(q->fieldByName(u"NO_DELETE"_s).asInteger())}),
                 flags);
    }

    void visibleCompanies_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QList<int>>("visible");   // permissao_empresa of companies 1 and 2
        QTest::addColumn<int>("warehouses");       // rows of the screen's warehouse lookup

        QTest::newRow("plant user") << u"orvek$admin"_s << QList<int>{1, 0} << 6;
        // Seeing company 2 as well adds its two warehouses to the plant user's six, giving 8.
        QTest::newRow("head office") << u"orvek$matriz"_s << QList<int>{1, 1} << 8;
        QTest::newRow("inactive user") << u"orvek$desligado"_s << QList<int>{0, 0} << 0;
        QTest::newRow("unknown user") << u"visitante"_s << QList<int>{0, 0} << 0;
    }

    // Checks the permission twice: by asking the function for each company, and by its effect on
    // the rows a screen's lookup returns.
    void visibleCompanies()
    {
        QFETCH(QString, user);
        QFETCH(QList<int>, visible);
        QFETCH(int, warehouses);
        DemoPlant plant(user);
        const QString check = u"select orvek.permissao_empresa(:e) P from dual"_s;
        QCOMPARE((QList<int>{int(plant.scalar(check, {{u"e"_s, data::Value(1.0)}}).toInteger()),
                             int(plant.scalar(check, {{u"e"_s, data::Value(2.0)}}).toInteger())}),
                 visible);
        // The lookup is wrapped as a subquery, with bare comments where a screen would put its
        // filter and order, so the count covers whatever the user may see.
        const auto lookup = plant.open({u"SELECT T.*  FROM ("_s, warehouseLookup().join(u'\n'), u") T "_s,
                                        u"/* Clausula WHERE */"_s, u"/* Clausula ORDER BY */"_s});
        QCOMPARE(lookup->recordCount(), warehouses);
    }

    void companyOfTheSession()
    {
        DemoPlant plant;
        // A new session starts in company 1 without having been told.
        QCOMPARE(plant.scalar(kCompany).toInteger(), 1);

        plant.exec({kSetCompany}, {{u"empresa"_s, data::Value(2.0)}});
        QCOMPARE(plant.scalar(kCompany).toInteger(), 2);
        // Another workstation keeps its own company.
        QCOMPARE(plant.connect()->scalar(kCompany).toInteger(), 1);

        // Zero is accepted and means no company, unlike the negative and empty values refused in
        // unknownCompanyIsRefused().
        plant.exec({kSetCompany}, {{u"empresa"_s, data::Value(0.0)}});
        QCOMPARE(plant.scalar(kCompany).toInteger(), 0);
    }

    void unknownCompanyIsRefused_data()
    {
        QTest::addColumn<data::Value>("company");
        QTest::addColumn<QString>("message");
        QTest::newRow("not registered") << data::Value(9.0) << u"Empresa 9 não cadastrada"_s;
        QTest::newRow("negative") << data::Value(-1.0) << u"Informe o código da empresa"_s;
        QTest::newRow("empty") << data::Value() << u"Informe o código da empresa"_s;
        // 1.5 must be refused, not rounded or cut to a registered company such as 1 or 2.
        QTest::newRow("fraction") << data::Value(1.5) << u"número inválido"_s;
    }

    void unknownCompanyIsRefused()
    {
        QFETCH(data::Value, company);
        QFETCH(QString, message);
        DemoPlant plant;
        // Starts from 2 and not from the default 1, so a refusal that reset the company would show
        // in the last check.
        plant.exec({kSetCompany}, {{u"empresa"_s, data::Value(2.0)}});
        const QString error = plant.errorOf({kSetCompany}, {{u"empresa"_s, company}});
        QVERIFY2(error.contains(message), qPrintable(error));
        QCOMPARE(plant.scalar(kCompany).toInteger(), 2);
    }

    void companyNameAndLogo()
    {
        DemoPlant plant;
        // The name is looked up by the company passed in, while the logo below takes no bind and
        // depends on the session.
        QCOMPARE(plant.scalar(companyName(), {{u"empresa"_s, data::Value(1.0)}}),
                 data::Value(u"Frigorífico Santa Helena Comércio e Indústria de Carnes Ltda."_s));

        const QStringList logo = companyLogo();
        auto q = plant.open(logo);
        QCOMPARE(q->field(0).type(), data::FieldType::Blob);
        // Kept aside because q is reopened below for the other company and the two images are
        // compared.
        const QByteArray first = q->field(0).value().bytes();
        // "BM" are the two bytes that open a BMP file.
        QVERIFY(first.startsWith("BM"));
        const QImage image = QImage::fromData(first, "BMP");
        QCOMPARE(image.size(), QSize(240, 96));

        // The logo follows the session's company.
        plant.exec({kSetCompany}, {{u"empresa"_s, data::Value(2.0)}});
        q = plant.open(logo);
        // Both checks are needed: the second logo must decode as an image and must differ from the
        // first.
        QVERIFY(!QImage::fromData(q->field(0).value().bytes(), "BMP").isNull());
        QVERIFY(q->field(0).value().bytes() != first);
        // No company: no row.
        plant.exec({kSetCompany}, {{u"empresa"_s, data::Value(0.0)}});
        QCOMPARE(plant.open(logo)->recordCount(), 0);
    }

    void sessionTableIsPrivateToTheConnection()
    {
        DemoPlant host;
        const auto otherWorkstation = host.connect();
        const QString write = u"insert into orvek.orvek_session (name, c_value, n_value) values (:n, :c, :o)"_s;
        host.exec({write}, {{u"n"_s, data::Value(u"*BDE*SERVER NAME"_s)},
                            {u"c"_s, data::Value(u"PLANTA"_s)},
                            {u"o"_s, data::Value(1.0)}});
        host.exec(
            {write},
            {{u"n"_s, data::Value(u"*BDE*LANGUAGE"_s)}, {u"c"_s, data::Value(u"3"_s)}, {u"o"_s, data::Value(2.0)}});
        // The same parameter name as in the host's second row, with another value: the two must
        // neither clash nor mix.
        otherWorkstation->exec(
            {write},
            {{u"n"_s, data::Value(u"*BDE*LANGUAGE"_s)}, {u"c"_s, data::Value(u"1"_s)}, {u"o"_s, data::Value(1.0)}});

        const QStringList read{sessionParameters()};
        auto rows = host.open(read);
        QCOMPARE(rows->recordCount(), 2);
        QCOMPARE(rows->fieldByName(u"NAME"_s).asString(), u"*BDE*SERVER NAME"_s);
        // This is the declared width of the column, not the length of the value "PLANTA".
        QCOMPARE(rows->fieldByName(u"C_VALUE"_s).size(), 4000);
        rows->next();
        QCOMPARE(rows->fieldByName(u"C_VALUE"_s).asString(), u"3"_s);

        // Consuming empties the table for the host alone; the other workstation keeps its one row.
        host.exec({consumeSessionParameters()});
        QCOMPARE(host.open(read)->recordCount(), 0);
        QCOMPARE(otherWorkstation->open(read)->recordCount(), 1);
        // Nothing of it reached the file: a new connection starts empty.
        QCOMPARE(host.connect()->open(read)->recordCount(), 0);
    }

    void role_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("error");   // empty: enabled

        QTest::newRow("installation password") << u"SET ROLE ORVEK_USER IDENTIFIED BY "_s + kRolePassword << QString();
        // The keywords and the role name ignore case, but the password does not, as the row with
        // the lowered password shows.
        QTest::newRow("role in small letters") << u"set role orvek_user identified by "_s + kRolePassword << QString();
        QTest::newRow("wrong password") << u"SET ROLE ORVEK_USER IDENTIFIED BY SENHAERRADA123"_s
                                        << u"ORA-01979: senha inválida para o papel ORVEK_USER"_s;
        QTest::newRow("password in small letters") << u"SET ROLE ORVEK_USER IDENTIFIED BY "_s + kRolePassword.toLower()
                                                   << u"ORA-01979: senha inválida para o papel ORVEK_USER"_s;
        // The password is right here, so the error must come from the role's name and carry a
        // different code.
        QTest::newRow("unknown role") << u"SET ROLE ORVEK_ADMIN IDENTIFIED BY "_s + kRolePassword
                                      << u"ORA-01924: papel 'ORVEK_ADMIN' não concedido ou não existe"_s;
    }

    void role()
    {
        QFETCH(QString, statement);
        QFETCH(QString, error);
        DemoPlant plant;
        // exec() throws on failure, so coming back from it is the whole check.
        if (error.isEmpty()) {
            plant.exec({statement});
            return;
        }
        // The exception is caught here, not through errorOf(), because its sql() and what() are
        // examined as well as its message.
        try {
            plant.exec({statement});
            QFAIL("the role was enabled");
        } catch (const data::DatabaseError& e) {
            QCOMPARE(e.message(), error);
            // The password given travels nowhere.
            const QString given = statement.section(u' ', -1);
            QVERIFY(!e.sql().contains(given));
            QVERIFY(!QString::fromUtf8(e.what()).contains(given));
        }
    }

    void refusedRoleLeavesThePasswordNowhere()
    {
        // What the engine receives as statement text, as the server would
        // log it: the SQLite statements as prepared, the PostgreSQL
        // server's own log.
        static QStringList prepared;
        // The list is static so that the captureless callback, passed to SQLite as a plain
        // function pointer, can reach it; being static, it must be emptied at the start.
        prepared.clear();
        auto& initializers = data::sqlite::driverSettings().initializers;
        if (!onPostgres()) {
            // The hook has to be in place before DemoPlant opens its connection. It is taken out
            // right after, so connections opened later are not traced.
            initializers.push_back([](sqlite3* db, const data::ConnectParams&) {
                sqlite3_trace_v2(
                    db, SQLITE_TRACE_STMT,
                    [](unsigned, void*, void*, void* text) {
                    // SQLite hands over the statement's text with its placeholders unexpanded, so
                    // a bound password does not appear here, while one written into the text
                    // would.
                    prepared << QString::fromUtf8(static_cast<const char*>(text));
                    return 0;
                    },
                    nullptr);
            });
        }
        DemoPlant plant;
        if (!onPostgres())
            initializers.pop_back();

        // The time makes the password new on each run, so a search of the server's log cannot hit
        // text left by an earlier one.
        const QString password = u"Recusada%1Xq"_s.arg(QDateTime::currentMSecsSinceEpoch());
        // Written into the text, quoted, and bound as the module sends it.
        const QList<std::pair<QString, Binds>> refused{
            {u"SET ROLE ORVEK_USER IDENTIFIED BY "_s + password, {}},
            {u"SET ROLE ORVEK_USER IDENTIFIED BY '"_s + password + u"''x'"_s, {}},
            {setRole(), {{u"senha"_s, data::Value(password)}}},
        };
        // The refusals must look alike whether the password came bare, quoted with a doubled quote
        // inside, or bound.
        for (const auto& [statement, binds] : refused) {
            try {
                plant.exec({statement}, binds);
                QFAIL("the role was enabled");
            } catch (const data::DatabaseError& e) {
                QVERIFY(e.message().startsWith(u"ORA-01979"_s));
            }
        }
        if (onPostgres()) {
            // The file named by this variable holds the cluster's directory; the server's log is
            // read from there.
            QFile state(qEnvironmentVariable("PLANT_PG_CLUSTER_STATE"));
            if (!state.open(QIODevice::ReadOnly))
                QSKIP("the test cluster's log is not known here");
            QFile log(QString::fromUtf8(state.readAll()).trimmed() + u"/server.log"_s);
            QVERIFY2(log.open(QIODevice::ReadOnly), qPrintable(log.fileName()));
            const QString text = QString::fromUtf8(log.readAll());
            // Without this check, a log that held nothing of the test would pass the search for
            // the password.
            QVERIFY(text.contains(u"ORA-01979"_s));   // the refusal was logged, with its statement
            QVERIFY2(!text.contains(password), "the password reached the server's log");
        } else {
            // Proves that the trace did catch the role statement, so the password's absence below
            // means something.
            QVERIFY(prepared.join(u'\n').contains(u"ORA_SET_ROLE"_s));
            QVERIFY2(!prepared.join(u'\n').contains(password), "the password reached a statement's text");
        }
    }

    void replacingARoutineKeepsTheSessionState()
    {
        // Test fixtures replace single routines (a fixed company, a clock);
        // the rest of the connection's state must survive that.
        if (onPostgres())
            QSKIP("replaces a routine of the SQLite extension");
        auto& initializers = data::sqlite::driverSettings().initializers;
        // SQLite replaces a function registered again with the same name, argument count and
        // encoding. The replacement takes no arguments and returns 7, a value easily told from
        // companies 1 and 2.
        initializers.push_back([](sqlite3* db, const data::ConnectParams&) {
            sqlite3_create_function_v2(
                db, "ORVEK__PKG_ORVEK__GET_EMPRESA", 0, SQLITE_UTF8, nullptr,
                [](sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_int(ctx, 7); }, nullptr, nullptr,
                nullptr);
        });
        DemoPlant plant;
        // Removed once the plant's connection is open, so later tests get the real routine.
        initializers.pop_back();

        // Shows that the replacement is in force; the company set next is therefore stored but not
        // reported by this query.
        QCOMPARE(plant.scalar(kCompany).toInteger(), 7);
        plant.exec({kSetCompany}, {{u"empresa"_s, data::Value(2.0)}});
        // Warehouse 0 is every warehouse of the session's company (2), which
        // the replaced routine does not report.
        const QString branch = u"select ORVEK_MAT.ESTOQUE_ATUAL_ALMOXARIFADO(M, 0, SYSDATE + 1) - "
                               u"ORVEK_MAT.ESTOQUE_ATUAL_ALMOXARIFADO(M, 10, SYSDATE + 1) - "
                               u"ORVEK_MAT.ESTOQUE_ATUAL_ALMOXARIFADO(M, 11, SYSDATE + 1) from "
                               u"(select 1001 M from dual)"_s;
        // The stock of material 1001 over the whole company, less that of warehouses 10 and 11,
        // leaves 0 only if the sum still covers company 2 and not the reported 7.
        QCOMPARE(plant.scalar(branch).toFloat(), 0.0);
        // Passes if it runs without an error: the accounting routines must still find their state
        // on this connection.
        plant.exec({recordInconsistencies()});
    }

    void sessionSetUpRunsInOrder()
    {
        // What a connection of the module's own runs after connecting.
        DemoPlant plant(u"orvek$producao"_s);
        // The password travels as a bind, the form that refusedRoleLeavesThePasswordNowhere()
        // checks for traces.
        plant.exec({setRole()}, {{u"senha"_s, data::Value(kRolePassword)}});
        plant.exec({nlsParameters()});
        plant.exec({kSetCompany}, {{u"empresa"_s, data::Value(1.0)}});
        QCOMPARE(plant.scalar(kCompany).toInteger(), 1);
        // The user connected in small letters and is reported in capitals.
        QCOMPARE(plant.scalar(currentUser()), data::Value(u"ORVEK$PRODUCAO"_s));
    }
};

// Runs without a GUI application; decoding the logo with QImage does not need one.
QTEST_GUILESS_MAIN(TestPlantSession)
#include "tst_plant_session.moc"
