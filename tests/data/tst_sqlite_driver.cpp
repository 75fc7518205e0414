// What the SQLite driver adds beneath the engine: field types from declared
// column types, blobs, dates as day numbers, and waiting for another writer.

#include "data/Query.h"
#include "data/UpdateSql.h"
#include "data/sqlite/SqliteStatement.h"
#include "support/SqliteFixture.h"

#include <QTest>
#include <thread>

using namespace data;

class TestSqliteDriver : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void typesFromDeclarations_data()
    {
        QTest::addColumn<QString>("declared");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("size");
        QTest::newRow("date") << "DATE" << int(FieldType::DateTime) << 0;
        QTest::newRow("number") << "NUMBER(15,6)" << int(FieldType::Float) << 0;
        QTest::newRow("numeric") << "numeric" << int(FieldType::Float) << 0;
        QTest::newRow("integer") << "INTEGER" << int(FieldType::Float) << 0;
        QTest::newRow("varchar") << "VARCHAR(40)" << int(FieldType::String) << 40;
        QTest::newRow("varchar2") << "VARCHAR2 ( 500 )" << int(FieldType::String) << 500;
        QTest::newRow("char") << "CHAR(1)" << int(FieldType::String) << 1;
        QTest::newRow("text") << "TEXT" << int(FieldType::String) << 0;
        QTest::newRow("blob") << "BLOB" << int(FieldType::Blob) << 0;
        QTest::newRow("none") << "" << int(FieldType::Unknown) << 0;
    }

    void typesFromDeclarations()
    {
        QFETCH(QString, declared);
        QFETCH(int, type);
        QFETCH(int, size);
        int gotSize = -1;
        QCOMPARE(int(sqlite::fieldTypeFromDeclaration(declared, gotSize)), type);
        QCOMPARE(gotSize, size);
    }

    void typesSurviveViewsAndInlineViews()
    {
        test::SqliteFixture fx;
        fx.exec("create table T (D DATE, N NUMBER, S VARCHAR(10))");
        fx.exec("insert into T values (45356.25, 1, 'a')");
        fx.exec("create view V as select D, N, S from T");
        Query q(fx.session);
        q.setSql(QStringLiteral("select * from (select D, N, S, N * 2 as DOBRO, 'x' || S as TXT from V) X"));
        q.open();
        QCOMPARE(q.fieldByName("D").type(), FieldType::DateTime);
        QCOMPARE(q.fieldByName("S").size(), 10);
        // Expressions take their type from the first row.
        QCOMPARE(q.fieldByName("DOBRO").type(), FieldType::Float);
        QCOMPARE(q.fieldByName("TXT").type(), FieldType::String);
        QCOMPARE(q.fieldByName("D").asDateTime(), DateTime::fromDateTime(2024, 3, 5, 6, 0, 0));
    }

    void datesAndBlobsRoundTrip()
    {
        test::SqliteFixture fx;
        fx.exec("create table EMPRESA (CODIGO NUMBER primary key, DATA DATE, LOGOTIPO BLOB)");
        UpdateSql upd;
        upd.insertSql() = QStringList{"insert into EMPRESA values (:CODIGO, :DATA, :LOGOTIPO)"};
        upd.modifySql() = QStringList{"update EMPRESA set LOGOTIPO = :LOGOTIPO where CODIGO = :OLD_CODIGO"};
        Query q(fx.session);
        q.setSql(QStringLiteral("select CODIGO, DATA, LOGOTIPO from EMPRESA"));
        q.setCachedUpdates(true);
        q.setUpdateObject(&upd);
        q.open();
        QCOMPARE(q.fieldByName("LOGOTIPO").type(), FieldType::Blob);
        const QByteArray bitmap("BM\x00\x01\xff\x00zz", 8);
        q.append();
        q.fieldByName("CODIGO").setAsFloat(1);
        q.fieldByName("DATA").setAsDateTime(DateTime::fromDate(2024, 2, 29));
        QVERIFY(!q.fieldByName("LOGOTIPO").isModified());
        q.fieldByName("LOGOTIPO").setValue(Value(bitmap));
        QVERIFY(q.fieldByName("LOGOTIPO").isModified());
        q.post();
        QVERIFY(!q.fieldByName("LOGOTIPO").isModified());
        q.applyUpdates();
        q.commitUpdates();
        QCOMPARE(fx.scalar("select DATA from EMPRESA").toFloat(), DateTime::fromDate(2024, 2, 29).days());
        q.close();
        q.open();
        QCOMPARE(q.fieldByName("LOGOTIPO").value().bytes(), bitmap);
        QCOMPARE(q.fieldByName("DATA").asDateTime().toDateString(), QString("29/02/2024"));
    }

    void secondWriterWaitsForTheFirst()
    {
        test::SqliteFixture fx;
        fx.exec("create table T (A NUMBER)");
        Session other("Workstation2");
        Database db2(other, "Data_Base");
        db2.setParams({"SERVER NAME=" + fx.path()});
        db2.open();

        fx.db->startTransaction();
        fx.exec("insert into T values (1)");
        // The first workstation commits a moment later; the second waits for it.
        std::thread first([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            fx.db->commit();
        });
        db2.startTransaction();
        db2.connection().execute("insert into T values (2)", test::SqliteFixture::noParams());
        db2.commit();
        first.join();
        QCOMPARE(fx.scalar("select count(*) from T").toInteger(), 2);
    }
};

QTEST_GUILESS_MAIN(TestSqliteDriver)
#include "tst_sqlite_driver.moc"
