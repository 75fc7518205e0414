// The engine's statements and the plant's own code bind a value by one rule:
// each value written through the engine's SQLite connection and through the
// plant database's statement is stored the same, as SQLite types it. The
// plant's statement raises what its maker chose: the plant's database error
// outside a routine, the routine's error inside one.

#include "data/Driver.h"
#include "data/Errors.h"
#include "data/Value.h"
#include "plantdb/SqliteDb.h"

#include <QTemporaryDir>
#include <QTest>

using data::Value;

Q_DECLARE_METATYPE(data::Value)
Q_DECLARE_METATYPE(data::ErrorCategory)

class TestSqliteBinding : public QObject {
    Q_OBJECT

    struct Plant {
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("b.db"));
        plantdb::SqliteDb db{path, plantdb::SqliteDb::Mode::CreateNew};
    };

    // typeof() and the text SQLite gives of the stored value.
    static QString stored(plantdb::SqliteDb& db, qint64 id)
    {
        plantdb::Statement s(db.get(), "select typeof(V) || ':' || coalesce(quote(V), '') from T where ID = ?1",
                             plantdb::raiseDatabaseError);
        s.bind(1, Value(id));
        return s.step() ? s.text(0) : QStringLiteral("(no row)");
    }

private Q_SLOTS:
    void oneRule_data()
    {
        QTest::addColumn<Value>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("null") << Value() << "null:NULL";
        QTest::newRow("integer") << Value(qint64(1) << 40) << "integer:1099511627776";
        QTest::newRow("number") << Value(2.5) << "real:2.5";
        QTest::newRow("date as its day number") << Value(data::DateTime(45000.25)) << "real:45000.25";
        QTest::newRow("boolean") << Value(true) << "integer:1";
        QTest::newRow("empty text is null") << Value(QString("")) << "null:NULL";
        QTest::newRow("text in UTF-8") << Value(QString("Pão d'Alho ç%_\\")) << "text:'Pão d''Alho ç%_\\'";
        QTest::newRow("bytes") << Value(QByteArray("\x01\x02", 2)) << "blob:X'0102'";
        QTest::newRow("empty bytes stay a blob") << Value(QByteArray("")) << "blob:X''";
    }

    void oneRule()
    {
        QFETCH(Value, value);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("b.db"));
        plantdb::SqliteDb db(path, plantdb::SqliteDb::Mode::CreateNew);
        db.exec("create table T (ID integer primary key, V)");

        plantdb::Statement insert(db.get(), "insert into T values (1, ?1)", plantdb::raiseDatabaseError);
        insert.bind(1, value).run();
        const auto engine = data::openConnection(QStringLiteral("sqlite"), {path, {}, {}});
        engine->execute(QStringLiteral("insert into T values (2, :V)"), [&value](const QString&) { return value; });

        QCOMPARE(stored(db, 1), expected);
        QCOMPARE(stored(db, 2), expected);
    }

    // A run leaves the statement ready for its next rows: reset, and no value
    // of the last row still bound.
    void runClearsTheBindings()
    {
        Plant p;
        p.db.exec("create table T (ID integer primary key, V)");
        plantdb::Statement insert(p.db.get(), "insert into T values (?1, ?2)", plantdb::raiseDatabaseError);
        insert.bind(1, Value(1)).bind(2, Value(QStringLiteral("a"))).run();
        insert.bind(1, Value(2)).run();
        QCOMPARE(stored(p.db, 1), QString("text:'a'"));
        QCOMPARE(stored(p.db, 2), QString("null:NULL"));
    }

    // Outside a routine, each failure (in prepare, bind or step) is the
    // plant's database error with SQLite's message, extended code and
    // category.
    void failureOutsideARoutine_data()
    {
        QTest::addColumn<QByteArray>("sql");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("code");
        QTest::addColumn<data::ErrorCategory>("category");
        const QByteArray insert("insert into T values (?1, 'b')");
        QTest::newRow("prepare") << QByteArray("insert into MISSING values (?1)") << 1 << "no such table: MISSING"
                                 << "1" << data::ErrorCategory::Other;
        QTest::newRow("bind") << insert << 3 << "column index out of range"
                              << "25" << data::ErrorCategory::Usage;
        QTest::newRow("step") << insert << 1 << "UNIQUE constraint failed: T.ID"
                              << "1555" << data::ErrorCategory::Unique;
    }

    void failureOutsideARoutine()
    {
        QFETCH(QByteArray, sql);
        QFETCH(int, index);
        QFETCH(QString, message);
        QFETCH(QString, code);
        QFETCH(data::ErrorCategory, category);
        Plant p;
        p.db.exec("create table T (ID integer primary key, V); insert into T values (1, 'a')");
        try {
            plantdb::Statement s(p.db.get(), sql.constData(), plantdb::raiseDatabaseError);
            s.bind(index, Value(1)).run();
            QFAIL("no error");
        } catch (const data::DatabaseError& e) {
            QCOMPARE(e.message(), message);
            QCOMPARE(e.nativeCode(), code);
            QCOMPARE(e.category(), category);
        }
        QCOMPARE(stored(p.db, 1), QString("text:'a'"));
    }

    // Inside a routine, a failure of the routine's own statement (here the
    // company check of SET_EMPRESA, in prepare or in step) fails the
    // statement that called the routine with SQLite's message, as the
    // routine's error: not as the routines' internal error.
    void failureInsideARoutine_data()
    {
        QTest::addColumn<QByteArray>("setup");
        QTest::addColumn<QString>("message");
        QTest::newRow("prepare") << QByteArray("select 1") << "no such table: ORVEK_FIS__EMPRESA";
        QTest::newRow("step") << QByteArray("create view ORVEK_FIS__EMPRESA as"
                                            " select abs(-9223372036854775807 - 1) as CODIGO_EMPRESA")
                              << "integer overflow";
    }

    void failureInsideARoutine()
    {
        QFETCH(QByteArray, setup);
        QFETCH(QString, message);
        Plant p;
        p.db.exec(setup.constData());
        const auto engine = data::openConnection(QStringLiteral("sqlite"), {p.path, {}, {}});
        const auto company = [](const QString&) { return Value(5); };
        try {
            engine->execute(QStringLiteral("select ORVEK__PKG_ORVEK__SET_EMPRESA(:C)"), company);
            QFAIL("no error");
        } catch (const data::DatabaseError& e) {
            QCOMPARE(e.message(), message);
        }
    }

    // The engine refuses a text holding NUL, which other engines would cut.
    void engineRefusesNul()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("b.db"));
        plantdb::SqliteDb db(path, plantdb::SqliteDb::Mode::CreateNew);
        db.exec("create table T (ID integer primary key, V)");
        const auto engine = data::openConnection(QStringLiteral("sqlite"), {path, {}, {}});
        const Value nul(QStringLiteral("a") + QChar(0) + QStringLiteral("b"));
        QVERIFY_THROWS_EXCEPTION(data::DatabaseError, engine->execute(QStringLiteral("insert into T values (1, :V)"),
                                                                      [&nul](const QString&) { return nul; }));
        QCOMPARE(stored(db, 1), QString("(no row)"));
    }
};

QTEST_GUILESS_MAIN(TestSqliteBinding)
#include "tst_sqlite_binding.moc"
