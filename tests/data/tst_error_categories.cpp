// What a refusal is, told alike on every engine: real refusals provoked on
// the engine the program runs on (SQLite, and PostgreSQL as @postgres), each
// with the category both engines agree on beside the engine's own code, and
// the context of what the engine was doing.

#include "data/Query.h"
#include "data/UpdateSql.h"
#include "data/sqlite/SqliteConnection.h"
#include "support/EngineFixture.h"
#include "support/Refusal.h"
#include "support/ShortLockWaits.h"

#include <QFile>
#include <QTest>
#include <functional>
#include <sqlite3.h>

using namespace data;

namespace {

// Provokes a refusal for real and returns it.
using Provoke = std::function<DatabaseError(test::EngineFixture& fx)>;
// Uses the engine wrongly (it must refuse).
using Misuse = std::function<void(test::EngineFixture& fx)>;

// A second connection to the fixture's database, as another workstation's.
std::unique_ptr<Connection> anotherConnection(const test::EngineFixture& fx)
{
    // Same target and user as the fixture, but a connection of its own, so its locks and
    // transactions are separate from those of fx.db. The caller owns it and decides how long it
    // lives.
    return openConnection(test::engineName(), {fx.target(), test::EngineFixture::userName(), {}});
}

}   // namespace

// QTest keeps the cells of a data table as QVariant, so addColumn and QFETCH need these types
// registered with the meta-type system. The macro has to stand at global scope, hence after the
// unnamed namespace is closed.
Q_DECLARE_METATYPE(data::ErrorCategory)
Q_DECLARE_METATYPE(Provoke)
Q_DECLARE_METATYPE(Misuse)

class TestErrorCategories : public QObject {
    Q_OBJECT

    std::unique_ptr<test::EngineFixture> fx;

private Q_SLOTS:
    // QTest calls this before each test function and, for the data-driven ones, before each row. A
    // row may therefore lose its connection or leave data behind without spoiling the next.
    void init()
    {
        fx = std::make_unique<test::EngineFixture>();
        // One table offers a constraint for each refusal wanted: primary key, not null, a
        // reference to itself and a check. TEXTO is there to take up space in the full-disk test.
        fx->exec(test::onPostgres()
                     ? "create table ITEM (ID NUMERIC(10) primary key, NOME VARCHAR(20) not null, "
                       "PAI NUMERIC(10) references ITEM (ID), QTD NUMERIC(6) check (QTD >= 0), TEXTO TEXT)"
                     : "create table ITEM (ID INTEGER primary key, NOME VARCHAR(20) not null, "
                       "PAI INTEGER references ITEM (ID), QTD NUMBER check (QTD >= 0), TEXTO VARCHAR(4000))");
        // Row 1 is what later steps collide with, refer to, lock or edit. Its QTD stays null,
        // which the check lets through, since a comparison with null is not false.
        fx->exec("insert into ITEM (ID, NOME) values (1, 'um')");
    }

    // Without this, init would build the new fixture while the old one was still alive, because
    // make_unique runs before the assignment releases the previous object.
    void cleanup() { fx.reset(); }

    void refusalsOfTheDatabase_data()
    {
        QTest::addColumn<Provoke>("provoke");
        QTest::addColumn<ErrorCategory>("category");
        QTest::addColumn<QString>("sqliteCode");
        QTest::addColumn<QString>("postgresCode");

        // The SQLite codes of the constraint rows are extended result codes: the low byte is the
        // general constraint code 19 and the next byte tells which kind. Here 19 + 6 * 256 = 1555,
        // while the foreign key gives 19 + 3 * 256 = 787.
        QTest::newRow("duplicate key") << Provoke([](test::EngineFixture& fx) {
            return test::refusalOf([&] { fx.exec("insert into ITEM (ID, NOME) values (1, 'outro')"); });
        }) << ErrorCategory::Unique << "1555"
                                       << "23505";
        QTest::newRow("missing parent") << Provoke([](test::EngineFixture& fx) {
            return test::refusalOf([&] { fx.exec("insert into ITEM (ID, NOME, PAI) values (2, 'filho', 99)"); });
        }) << ErrorCategory::ForeignKey << "787"
                                        << "23503";
        QTest::newRow("parent still referred to") << Provoke([](test::EngineFixture& fx) {
            // The child is inserted outside refusalOf, so that only the delete can supply the
            // refusal being examined.
            fx.exec("insert into ITEM (ID, NOME, PAI) values (2, 'filho', 1)");
            return test::refusalOf([&] { fx.exec("delete ITEM where ID = 1"); });
        }) << ErrorCategory::ForeignKey << "787"
                                                  << "23503";
        QTest::newRow("required value missing") << Provoke([](test::EngineFixture& fx) {
            return test::refusalOf([&] { fx.exec("insert into ITEM (ID, NOME) values (2, null)"); });
        }) << ErrorCategory::NotNull << "1299"
                                                << "23502";
        QTest::newRow("check refused") << Provoke([](test::EngineFixture& fx) {
            return test::refusalOf([&] { fx.exec("update ITEM set QTD = -1 where ID = 1"); });
        }) << ErrorCategory::Check << "275"
                                       << "23514";
        QTest::newRow("row held by another connection") << Provoke([](test::EngineFixture& fx) {
            // Declared before the second connection, so it is in place when that one opens and,
            // destroyed in reverse order, outlives it.
            test::ShortLockWaits shortWaits;
            auto other = anotherConnection(fx);
            fx.db->startTransaction();
            // The open transaction keeps this change uncommitted, and with it the lock. SQLite
            // locks the whole database for writing and PostgreSQL just the row, so both statements
            // aim at row 1 to conflict on either engine.
            fx.exec("update ITEM set NOME = 'meu' where ID = 1");
            const DatabaseError e = test::refusalOf([&] {
                other->execute("update ITEM set NOME = 'seu' where ID = 1", [](const QString&) { return Value(); });
            });
            // Ends the transaction only after the refusal has been caught; earlier, the other
            // connection would have found the row free.
            fx.db->rollback();
            return e;
        }) << ErrorCategory::LockTimeout << "5"
                                                        << "55P03";
        QTest::newRow("connection lost") << Provoke([](test::EngineFixture& fx) {
            // Only a server has a connection to lose (no SQLite code: skipped there).
            const qint64 pid = fx.scalar("select pg_backend_pid() from dual").toInteger();
            // The pid was read through the fixture's own connection, so it is that session the
            // administrator ends. The next statement of the fixture is the one that meets the
            // loss.
            test::PgTestDatabase::admin().executeScript(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid));
            return test::refusalOf([&] { fx.exec("update ITEM set NOME = 'x' where ID = 1"); });
        }) << ErrorCategory::LostConnection
                                         << ""
                                         << "08006";
        QTest::newRow("no database there") << Provoke([](test::EngineFixture& fx) {
            // The folder has to be missing, not just the file: SQLite can create a database file
            // but not the folders above it. On PostgreSQL the server is reachable and only the
            // database name is wrong.
            const QString target = test::onPostgres() ? test::PgTestDatabase::serverConninfo() + " dbname=no_such_plant"
                                                      : fx.dir.filePath("no/such/folder/plant.db");
            return test::refusalOf([&] { openConnection(test::engineName(), {target, {}, {}}); });
        }) << ErrorCategory::CannotConnect << "14"
                                           << "08001";
    }

    void refusalsOfTheDatabase()
    {
        QFETCH(Provoke, provoke);
        QFETCH(ErrorCategory, category);
        QFETCH(QString, sqliteCode);
        QFETCH(QString, postgresCode);
        const QString code = test::onPostgres() ? postgresCode : sqliteCode;
        // Decided before provoke runs, since a row may use functions that exist on one engine
        // only, such as pg_backend_pid.
        if (code.isEmpty())
            QSKIP("not on this engine");
        const DatabaseError e = provoke(*fx);
        // Compared by name so that a failure prints readable words for both categories.
        QCOMPARE(categoryName(e.category()), categoryName(category));
        QCOMPARE(e.nativeCode(), code);
        // The wording differs between engines, so the text only has to be present.
        QVERIFY(!e.message().isEmpty());
    }

    // What only a file can be: not a database, or on a full disk.
    void refusalsOfTheFile()
    {
        if (test::onPostgres())
            QSKIP("a server has no file of ours");
        const QString path = fx->dir.filePath("texto.db");
        QFile text(path);
        QVERIFY(text.open(QIODevice::WriteOnly));
        // The content matters: SQLite takes an empty file for a new, empty database, but refuses
        // one whose header is not its own.
        text.write(QByteArray(4096, 'x'));
        text.close();
        const DatabaseError notADatabase = test::refusalOf([&] { openConnection("sqlite", {path, {}, {}}); });
        QCOMPARE(notADatabase.category(), ErrorCategory::NotADatabase);
        QCOMPARE(notADatabase.nativeCode(), QString("26"));

        // The file may not grow by a page: SQLite says the disk is full.
        sqlite3* db = dynamic_cast<sqlite::SqliteConnection&>(fx->db->connection()).handle();
        // SQLite never sets this limit below the present size, so 1 means no more pages than there
        // are now. The limit belongs to the connection, which is why it is set through the
        // fixture's own handle.
        QCOMPARE(sqlite3_exec(db, "PRAGMA max_page_count = 1", nullptr, nullptr, nullptr), SQLITE_OK);
        const DatabaseError full = test::refusalOf([&] {
            // With pages of 4096 bytes, a first text of 4000 characters may still fit in the free
            // space of the table's page; a second cannot. Both stand inside refusalOf, so either
            // may be the one refused.
            fx->exec("insert into ITEM (ID, NOME, TEXTO) values (:ID, 'grande', :TEXTO)",
                     {{"ID", Value(2.0)}, {"TEXTO", Value(QString(4000, u'x'))}});
            fx->exec("insert into ITEM (ID, NOME, TEXTO) values (:ID, 'grande', :TEXTO)",
                     {{"ID", Value(3.0)}, {"TEXTO", Value(QString(4000, u'y'))}});
        });
        QCOMPARE(full.category(), ErrorCategory::DiskFull);
        QCOMPARE(full.nativeCode(), QString("13"));
    }

    // The engine's own refusals of a wrong use: no native code, the same
    // category on every engine.
    void usageErrorsOfTheEngine_data()
    {
        QTest::addColumn<Misuse>("misuse");
        QTest::newRow("unknown field") << Misuse([](test::EngineFixture& fx) {
            Query q(fx.session);
            q.setSql("select ID from ITEM");
            q.open();
            q.fieldByName("NAO_EXISTE");
        });
        QTest::newRow("unknown parameter") << Misuse([](test::EngineFixture& fx) {
            Query q(fx.session);
            q.setSql("select ID from ITEM where ID = :ID");
            q.paramByName("OUTRO");
        });
        QTest::newRow("unknown database") << Misuse([](test::EngineFixture& fx) {
            Query q(fx.session);
            q.setDatabaseName("Outra_Base");
            q.setSql("select ID from ITEM");
            q.open();
        });
        QTest::newRow("a block opened as a query") << Misuse([](test::EngineFixture& fx) {
            Query q(fx.session);
            q.setSql("BEGIN DELETE ITEM WHERE ID = 0; END;");
            q.open();
        });
        QTest::newRow("transaction started twice") << Misuse([](test::EngineFixture& fx) {
            // The first start is valid and stays open after the second is refused; the rollback in
            // usageErrorsOfTheEngine ends it.
            fx.db->startTransaction();
            fx.db->startTransaction();
        });
        QTest::newRow("commit without a transaction") << Misuse([](test::EngineFixture& fx) { fx.db->commit(); });
        QTest::newRow("closed while editing") << Misuse([](test::EngineFixture& fx) {
            Query q(fx.session);
            q.setCachedUpdates(true);
            q.setSql("select ID, NOME from ITEM");
            q.open();
            q.edit();
            q.close();
        });
        QTest::newRow("text with a NUL character") << Misuse([](test::EngineFixture& fx) {
            // The text is joined around QChar(0) because a plain literal would be cut at its first
            // NUL on conversion to QString.
            fx.exec("update ITEM set NOME = :NOME where ID = 1", {{"NOME", Value(QString("a") + QChar(0) + "b")}});
        });
    }

    void usageErrorsOfTheEngine()
    {
        QFETCH(Misuse, misuse);
        // The whole misuse runs inside refusalOf, preparation included. A refusal by the database
        // during preparation would still fail the test, by its category or its native code.
        const DatabaseError e = test::refusalOf([&] { misuse(*fx); });
        QCOMPARE(categoryName(e.category()), categoryName(ErrorCategory::Usage));
        QVERIFY(e.nativeCode().isEmpty());
        // Runs after every row, so rollback must be accepted even where no transaction was
        // started.
        fx->db->rollback();
    }

    // Each step says what it was doing, outermost first.
    void contextOfTheRefusal()
    {
        Query q(fx->session);
        q.setName("Q_Item");
        q.setSql("select ID, NOME from TABELA_QUE_NAO_EXISTE");
        const DatabaseError missing = test::refusalOf([&] { q.open(); });
        QCOMPARE(missing.context(), QString("abrindo Q_Item"));

        UpdateSql upd;
        upd.setSql(UpdateKind::Insert, {"insert into ITEM (ID, NOME) values (:ID, :NOME)"});
        q.setUpdateObject(&upd);
        q.setCachedUpdates(true);
        q.setSql("select ID, NOME from ITEM");
        q.open();
        q.append();
        // ID 1 is already in the table, but with cached updates post only keeps the row in memory.
        // The duplicate is met when applyUpdates sends the insert.
        q.fieldByName("ID").setAsFloat(1);
        q.fieldByName("NOME").setAsString("repetido");
        q.post();
        const DatabaseError duplicate = test::refusalOf([&] { q.applyUpdates(); });
        QCOMPARE(duplicate.category(), ErrorCategory::Unique);
        QCOMPARE(duplicate.context(), QString("gravando as alterações de Q_Item: inclusão"));
        // A refused row stays in the cache, so the change is not lost with the failure.
        QVERIFY(q.updatesPending());

        Query unnamed(fx->session);
        unnamed.setSql("delete ITEM where NAO_EXISTE = 1");
        QCOMPARE(test::refusalOf([&] { unnamed.execSql(); }).context(), QString("executando consulta sem nome"));

        // A connection that cannot be made, met by a query that opens it.
        Session other("Outra");
        Database far(other, "Data_Base");
        far.setDriverName(test::engineName());
        far.setParams({"SERVER NAME="
                       + (test::onPostgres() ? test::PgTestDatabase::serverConninfo() + " dbname=no_such_plant"
                                             : fx->dir.filePath("no/such/folder/plant.db"))});
        Query remote(other);
        remote.setName("Q_Remota");
        remote.setSql("select 1 X from dual");
        // Nothing has opened the database before, so the query's open has to connect first and
        // fails there. That gives two steps in the context, the query's and then the connection's.
        const DatabaseError unreachable = test::refusalOf([&] { remote.open(); });
        QCOMPARE(unreachable.category(), ErrorCategory::CannotConnect);
        QCOMPARE(unreachable.context(), QString("abrindo Q_Remota > conectando Data_Base"));
    }
};

QTEST_MAIN(TestErrorCategories)
#include "tst_error_categories.moc"
