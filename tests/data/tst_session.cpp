// Sessions, databases, handles and the C interface a host uses. The cases
// on a database of the fixture run on PostgreSQL too (@postgres); the C
// interface's cases use SQLite files.

#include "data/Query.h"
#include "data/Driver.h"
#include "data/TransactionGuard.h"
#include "data/dbengine.h"
#include "support/EngineFixture.h"

#include <QTest>

using namespace data;

// Qt Test keeps the values of a data column as a QVariant, so the type has to be known to the
// meta-type system for addColumn() and QFETCH. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(data::TransactionGuard::Mode)

class TestSession : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Lookup, creation and a query's database name all have to treat differently cased names as
    // the same. A second database whose name differs only in case is therefore refused by its
    // constructor.
    void databaseNamesIgnoreCase()
    {
        test::EngineFixture fx;
        QCOMPARE(fx.session.findDatabase("data_base"), fx.db.get());
        QCOMPARE(&fx.session.database("DATA_BASE"), fx.db.get());
        QVERIFY(!fx.session.findDatabase("Outro"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, Database(fx.session, "DATA_base"));
        Query q(fx.session);
        q.setDatabaseName("dAtA_bAsE");
        q.setSql(QStringLiteral("select 1 as UM"));
        q.open();
        QCOMPARE(q.fieldByName("um").asInteger(), 1);
    }

    // Entries are kept as they come, duplicates included: LANGUAGE and language make three entries
    // with the server name, and the final line break adds none. A missing entry reads as empty
    // text, so hasParam() is what tells it from an empty one.
    void parameterListIsNameValueLines()
    {
        Session s("Params");
        Database db(s, "Data_Base");
        db.setParamsText("SERVER NAME=x\r\nLANGUAGE=3\r\nlanguage=2\r\n");
        QCOMPARE(db.params().size(), 3);
        QCOMPARE(db.paramValue("Language"), QString("3"));   // the first entry counts
        QVERIFY(db.hasParam("server name"));
        QVERIFY(!db.hasParam("PASSWORD"));
        QCOMPARE(db.paramValue("PASSWORD"), QString());
    }

    // Plays a host that opens a connection through the C interface and hands it to the C++ side.
    // Both then work on one connection, and the host remains its owner.
    void hostHandleIsAdoptedAndShared()
    {
        if (test::onPostgres())
            QSKIP("about SQLite files; see data/tst_session");
        QTemporaryDir dir;
        const QByteArray path = dir.filePath("host.db").toUtf8();
        dbengine_db* h = nullptr;
        QCOMPARE(dbengine_open("sqlite", path.constData(), "orvek$admin", nullptr, &h), 0);
        QCOMPARE(dbengine_exec(h, "create table SESSAO (NAME VARCHAR(60), C_VALUE VARCHAR(200), N_VALUE NUMBER)"), 0);
        const char* names[] = {"n", "v"};
        // The value contains a quote and a whole statement. Bound as a parameter it is plain data,
        // and the query below must read it back unchanged.
        const char* values[] = {"*BDE*LANGUAGE", "3'; drop table SESSAO; --"};
        QCOMPARE(dbengine_exec_params(h, "insert into SESSAO values (:n, :v, 1)", 2, names, values), 0);
        QCOMPARE(QString(dbengine_last_error(h)), QString());

        Database db("Data_Base");   // the default session, like the host's handle
        db.adoptHandle(h);
        QVERIFY(db.isConnected());
        QVERIFY(db.isAdopted());
        Query q;
        q.setSql(QStringLiteral("select C_VALUE from SESSAO"));
        q.open();
        QCOMPARE(q.field(0).asString(), QString("3'; drop table SESSAO; --"));
        QCOMPARE(db.connection().userName(), QString("orvek$admin"));

        // A transaction started by the module is the host's too.
        db.startTransaction();
        QVERIFY(db.inTransaction());
        // The deletion is made through the host's handle but inside the transaction db started, so
        // db's rollback undoes it. The query is closed and opened again to read the table anew,
        // and finds its one row.
        QCOMPARE(dbengine_exec(h, "delete from SESSAO"), 0);
        db.rollback();
        q.close();
        q.open();
        QCOMPARE(q.recordCount(), 1);

        db.close();   // lets go of the handle; the host's connection stays
        QVERIFY(!db.isConnected());
        // A successful statement on the handle shows that db.close() did not end the host's
        // connection.
        QCOMPARE(dbengine_exec(h, "delete from SESSAO"), 0);
        q.close();
        dbengine_close(h);
    }

    // A handle opened through the C interface belongs to the default session, so a database of
    // another session must refuse it and stay unconnected. A pointer that is no handle at all is
    // refused in the same way.
    void handleOfAnotherSessionIsRefused()
    {
        if (test::onPostgres())
            QSKIP("about SQLite files; see data/tst_session");
        QTemporaryDir dir;
        dbengine_db* h = nullptr;
        QCOMPARE(dbengine_open("sqlite", dir.filePath("a.db").toUtf8().constData(), "u", nullptr, &h), 0);
        Session other("Other");
        Database db(other, "Data_Base");
        try {
            db.adoptHandle(h);
            QFAIL("expected a refusal");
        } catch (const DatabaseError& e) {
            QVERIFY2(e.message().contains("não pertence"), qPrintable(e.message()));
        }
        QVERIFY(!db.isConnected());
        int stranger = 0;
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db.adoptHandle(&stranger));
        QVERIFY(!db.isConnected());
        dbengine_close(h);
        // A closed handle is no longer known either.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, Database("Data_Base").adoptHandle(h));
    }

    void cInterfaceReportsFailures()
    {
        if (test::onPostgres())
            QSKIP("about SQLite files; see data/tst_session");
        dbengine_db* h = nullptr;
        // When opening fails no handle is returned, so the error text has to be asked for with a
        // null handle.
        QCOMPARE(dbengine_open("oracle8", "x", "u", "p", &h), -1);
        QVERIFY(!h);
        QVERIFY(QString(dbengine_last_error(nullptr)).contains("oracle8"));
        QTemporaryDir dir;
        QCOMPARE(dbengine_open("sqlite", dir.filePath("b.db").toUtf8().constData(), "u", nullptr, &h), 0);
        QCOMPARE(dbengine_exec(h, "select * from NOTHING_HERE"), -1);
        QVERIFY(QString(dbengine_last_error(h)).contains("no such table"));
        QCOMPARE(dbengine_exec(h, "create table T (A NUMBER)"), 0);
        // A successful call clears the error left by the failed one, so the host can't mistake an
        // old message for a new one.
        QCOMPARE(QString(dbengine_last_error(h)), QString());
        dbengine_close(h);
        // Closing a null handle must do nothing, as a host may do after a failed open.
        dbengine_close(nullptr);
    }

    void driversRegisterThemselves()
    {
        // The PostgreSQL driver answers to two names, and the list comes back sorted.
        QCOMPARE(registeredDrivers(), QStringList({"postgres", "postgresql", "sqlite"}));
        if (test::onPostgres())
            return;
        // Driver names are looked up without regard to case.
        QTemporaryDir dir;
        const auto connection = openConnection("SQLite", {dir.filePath("c.db"), "u", {}});
        QCOMPARE(connection->driverName().toLower(), QString("sqlite"));
    }

    // The password is among the database's parameters, and from there it has to be kept out of
    // every error that quotes a statement. This is checked for a statement that fails while
    // connecting and for a query that fails later.
    void secretsNeverReachErrorTexts()
    {
        const test::EngineFixture fx;   // a bare database, without the plant's routines
        Session s("Secrets");
        Database db(s, "Data_Base");
        db.setDriverName(test::engineName());
        db.setParams({"SERVER NAME=" + fx.target(), "USER NAME=" + fx.userName(), "PASSWORD=Tr0ub4dor&3xyzSECRET"});
        // The handler runs as part of open(). Its failure must make open() fail and leave the
        // database unconnected, not half set up.
        db.afterConnect = [](Database& d) {
            d.connection().execute("SET ROLE ORVEK_USER IDENTIFIED BY Tr0ub4dor&3xyzSECRET",
                                   test::SqliteFixture::noParams());
        };
        try {
            db.open();
            QFAIL("SET ROLE cannot run on a bare database");
        } catch (const DatabaseError& e) {
            QVERIFY(!e.message().contains("Tr0ub4dor"));
            QVERIFY(!e.sql().contains("Tr0ub4dor"));
            QVERIFY(!QString::fromUtf8(e.what()).contains("Tr0ub4dor"));
            // Only the secret is taken out; the beginning of the statement must remain so that the
            // error can still be understood.
            QVERIFY(e.sql().startsWith("SET ROLE ORVEK_USER IDENTIFIED BY"));
        }
        QVERIFY(!db.isConnected());
        // Without the handler the same database can be opened, which the second check needs.
        db.afterConnect = nullptr;
        db.open();
        Query q(s);
        q.setSql(QStringLiteral("select 'Tr0ub4dor&3xyzSECRET' from NOWHERE"));
        try {
            q.open();
            QFAIL("expected an error");
        } catch (const DatabaseError& e) {
            QVERIFY(!e.sql().contains("Tr0ub4dor"));
        }
    }

    // Without an open transaction both modes own one: kept by commit(),
    // undone otherwise. Only Start refuses an open one.
    void transactionGuardOwnsItsTransaction_data()
    {
        QTest::addColumn<TransactionGuard::Mode>("mode");
        QTest::newRow("start") << TransactionGuard::Mode::Start;
        QTest::newRow("join, none open") << TransactionGuard::Mode::Join;
    }

    void transactionGuardOwnsItsTransaction()
    {
        QFETCH(TransactionGuard::Mode, mode);
        test::EngineFixture fx;
        fx.exec("create table T (A NUMERIC)");
        {
            // The guard is left without commit(), so its destructor rolls back and the inserted
            // row is gone: the count is 0.
            TransactionGuard tx(*fx.db, mode);
            QVERIFY(!tx.joined());
            fx.exec("insert into T values (1)");
        }
        QVERIFY(!fx.db->inTransaction());
        QCOMPARE(fx.scalar("select count(*) from T").toInteger(), 0);
        {
            TransactionGuard tx(*fx.db, mode);
            fx.exec("insert into T values (1)");
            tx.commit();
            QVERIFY(!fx.db->inTransaction());
        }
        QCOMPARE(fx.scalar("select count(*) from T").toInteger(), 1);
        {
            TransactionGuard tx(*fx.db, mode);
            fx.exec("insert into T values (2)");
            tx.rollback();
            QVERIFY(!fx.db->inTransaction());
            // rollback() finishes the guard's work, so a later commit() must throw and not pretend
            // that the row was kept. The count stays at 1 from the block before.
            QVERIFY_THROWS_EXCEPTION(DatabaseError, tx.commit());
        }
        QCOMPARE(fx.scalar("select count(*) from T").toInteger(), 1);
        fx.db->startTransaction();
        // The refused guard must leave the transaction it found alone; it is still open afterwards
        // and is ended by the test itself.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, TransactionGuard(*fx.db, TransactionGuard::Mode::Start));
        QVERIFY(fx.db->inTransaction());
        fx.db->rollback();
    }

    // A joined guard undoes only its own work, also after a statement the
    // server refused (which aborts a whole transaction on PostgreSQL unless
    // taken back to a savepoint), keeps it on commit() and never ends the
    // transaction it joined; its owner does, with everything in it.
    void joinedGuardLeavesTheTransactionToItsOwner()
    {
        test::EngineFixture fx;
        fx.exec("create table T (A NUMERIC primary key)");
        // Reads through the same connection that holds the transaction, so rows not yet committed
        // are seen as well.
        const auto rows = [&fx] {
            QStringList out;
            auto c =
                fx.db->connection().openCursor("select A from T order by A", [](const QString&) { return Value(); });
            std::vector<Value> row;
            while (c->next(row))
                out << row.at(0).toText();
            return out.join(',');
        };
        fx.db->startTransaction();
        fx.exec("insert into T values (1)");
        {
            // The duplicate key makes the last insert fail. When the guard then ends without
            // commit(), its row 2 is undone too, but row 1, inserted before the guard, stays.
            TransactionGuard tx(*fx.db, TransactionGuard::Mode::Join);
            QVERIFY(tx.joined());
            fx.exec("insert into T values (2)");
            QVERIFY_THROWS_EXCEPTION(DatabaseError, fx.exec("insert into T values (1)"));
        }
        QVERIFY(fx.db->inTransaction());
        QCOMPARE(rows(), QString("1"));
        {
            TransactionGuard outer(*fx.db, TransactionGuard::Mode::Join);
            fx.exec("insert into T values (3)");
            {
                // The inner guard is not committed and takes back only row 4. Rows 3 and 5 belong
                // to the outer one, which commits, so 1, 3 and 5 remain.
                TransactionGuard inner(*fx.db, TransactionGuard::Mode::Join);
                fx.exec("insert into T values (4)");
            }
            fx.exec("insert into T values (5)");
            outer.commit();
        }
        QVERIFY(fx.db->inTransaction());
        QCOMPARE(rows(), QString("1,3,5"));
        fx.exec("insert into T values (6)");
        // The owner's rollback removes everything, including the rows the joined guard had kept
        // with commit().
        fx.db->rollback();
        QCOMPARE(rows(), QString());

        fx.db->startTransaction();
        fx.exec("insert into T values (7)");
        {
            TransactionGuard tx(*fx.db, TransactionGuard::Mode::Join);
            fx.exec("insert into T values (8)");
            tx.commit();
        }
        fx.db->commit();
        QCOMPARE(rows(), QString("7,8"));
    }

    // Two queries are open at once, so the test fails if closing stops after the first.
    void closeDataSetsClosesOpenQueries()
    {
        test::EngineFixture fx;
        Query a(fx.session), b(fx.session);
        a.setSql(QStringLiteral("select 1 as X"));
        b.setSql(QStringLiteral("select 2 as X"));
        a.open();
        b.open();
        fx.db->closeDataSets();
        QVERIFY(!a.isActive());
        QVERIFY(!b.isActive());
    }
};

QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
