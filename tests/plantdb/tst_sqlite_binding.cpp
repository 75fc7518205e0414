// The engine's statements and the plant's own code bind a value by one rule:
// each value written through the engine's SQLite connection and through the
// plant database's statement is stored the same, as SQLite types it.

#include "data/Errors.h"
#include "data/Value.h"
#include "data/sqlite/SqliteConnection.h"
#include "plantdb/SqliteDb.h"

#include <QTemporaryDir>
#include <QTest>

using data::Value;

Q_DECLARE_METATYPE(data::Value)

class TestSqliteBinding : public QObject {
    Q_OBJECT

    // typeof() and the text SQLite gives of the stored value.
    static QString stored(plantdb::SqliteDb& db, qint64 id)
    {
        plantdb::SqliteStatement s(db, "select typeof(V) || ':' || coalesce(quote(V), '') from T where ID = ?1");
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

        plantdb::SqliteStatement insert(db, "insert into T values (1, ?1)");
        insert.bind(1, value).run();
        data::sqlite::SqliteConnection engine({path, {}, {}});
        engine.execute(QStringLiteral("insert into T values (2, :V)"), [&value](const QString&) { return value; });

        QCOMPARE(stored(db, 1), expected);
        QCOMPARE(stored(db, 2), expected);
    }

    // The engine refuses a text holding NUL, which other engines would cut.
    void engineRefusesNul()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("b.db"));
        plantdb::SqliteDb db(path, plantdb::SqliteDb::Mode::CreateNew);
        db.exec("create table T (ID integer primary key, V)");
        data::sqlite::SqliteConnection engine({path, {}, {}});
        const Value nul(QStringLiteral("a") + QChar(0) + QStringLiteral("b"));
        QVERIFY_THROWS_EXCEPTION(data::DatabaseError, engine.execute(QStringLiteral("insert into T values (1, :V)"),
                                                                     [&nul](const QString&) { return nul; }));
        QCOMPARE(stored(db, 1), QString("(no row)"));
    }
};

QTEST_GUILESS_MAIN(TestSqliteBinding)
#include "tst_sqlite_binding.moc"
