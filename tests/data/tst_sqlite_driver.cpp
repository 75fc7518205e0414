// What the SQLite driver adds beneath the engine contract (which
// tst_driver_contract holds on both engines): field types from declared
// column types, and a file it cannot open told in the user's words.

#include "data/Query.h"
#include "data/sqlite/SqliteConnection.h"
#include "data/sqlite/SqliteErrors.h"
#include "data/sqlite/SqliteStatement.h"
#include "support/SqliteFixture.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <sqlite3.h>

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
        // Integer columns are expected as Float too, like every other numeric declaration here, so
        // callers can't tell whole-number columns apart by field type.
        QTest::newRow("integer") << "INTEGER" << int(FieldType::Float) << 0;
        QTest::newRow("varchar") << "VARCHAR(40)" << int(FieldType::String) << 40;
        // The spaces around the parentheses and the digit in the type name must not disturb the
        // length: 500 is the size, not 2.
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
        // Starting at -1 makes the rows that expect 0 meaningful: the function has to write the
        // size itself, even for types without a length.
        int gotSize = -1;
        QCOMPARE(int(sqlite::fieldTypeFromDeclaration(declared, gotSize)), type);
        QCOMPARE(gotSize, size);
    }

    void typesSurviveViewsAndInlineViews()
    {
        test::SqliteFixture fx;
        fx.exec("create table T (D DATE, N NUMBER, S VARCHAR(10))");
        // Dates are stored as a day count with the time as a fraction: 45356 is 5 March 2024 and
        // .25 of a day is 06:00, which the last check reads back.
        fx.exec("insert into T values (45356.25, 1, 'a')");
        fx.exec("create view V as select D, N, S from T");
        Query q(fx.session);
        // D and S pass through a view and an inline view as plain columns, so SQLite can still
        // report their declared types. DOBRO and TXT are expressions and have no declaration to
        // report.
        q.setSql(QStringLiteral("select * from (select D, N, S, N * 2 as DOBRO, 'x' || S as TXT from V) X"));
        q.open();
        QCOMPARE(q.fieldByName("D").type(), FieldType::DateTime);
        QCOMPARE(q.fieldByName("S").size(), 10);
        // Expressions take their type from the first row.
        QCOMPARE(q.fieldByName("DOBRO").type(), FieldType::Float);
        QCOMPARE(q.fieldByName("TXT").type(), FieldType::String);
        QCOMPARE(q.fieldByName("D").asDateTime(), DateTime::fromDateTime(2024, 3, 5, 6, 0, 0));
    }

    void openFailuresSayWhichFileAndWhy_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("cause");
        QTest::newRow("not a database") << "texto.db"
                                        << "o arquivo não é um banco de dados";
        QTest::newRow("missing folder") << "nao/existe/plant.db"
                                        << "o arquivo não pode ser aberto (a pasta não existe ou falta permissão)";
        QTest::newRow("locked by another program") << "bloqueado.db"
                                                   << "o arquivo está bloqueado por outro programa";
    }

    void openFailuresSayWhichFileAndWhy()
    {
        QFETCH(QString, file);
        QFETCH(QString, cause);
        QTemporaryDir dir;
        const QString path = dir.filePath(file);
        sqlite3* holder = nullptr;
        // The missing-folder row matches neither branch and prepares nothing, as the absent folder
        // is itself the cause of the failure.
        if (file == QLatin1String("texto.db")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("Relatório de pesagem do dia, não um banco de dados.\n").repeated(20));
        } else if (file == QLatin1String("bloqueado.db")) {
            // Another program holds the file (a database with a rollback journal) exclusively.
            QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &holder), SQLITE_OK);
            // Creating the table first gives the file real database content. The exclusive
            // transaction is left open on purpose, so the lock lasts until holder is closed.
            QCOMPARE(sqlite3_exec(holder, "create table T (A); PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;",
                                  nullptr, nullptr, nullptr),
                     SQLITE_OK);
        }
        // The driver settings are shared by later connections, so the old wait is kept and put
        // back. 100 ms keeps the locked case from waiting out the full busy timeout.
        const int waited = sqlite::driverSettings().busyTimeoutMs;
        sqlite::driverSettings().busyTimeoutMs = 100;
        QString message, detail;
        try {
            // If the open were to succeed, message would stay empty and the comparison below would
            // fail, so no separate check for a missing exception is needed.
            openConnection(QStringLiteral("sqlite"), {path, QStringLiteral("tester"), {}});
        } catch (const DatabaseError& e) {
            message = e.message();
            detail = e.detail();
        }
        // Restoring the timeout and closing the holder come before the first check, because a
        // failing QCOMPARE returns at once and would skip them. Closing a null handle, as in the
        // rows without a lock, does nothing in SQLite.
        sqlite::driverSettings().busyTimeoutMs = waited;
        sqlite3_close(holder);
        QCOMPARE(message, QStringLiteral("Não foi possível abrir o banco de dados \"%1\": %2.").arg(path, cause));
        QVERIFY2(detail.startsWith(QLatin1String("SQLite ")), qPrintable(detail));
        // Nothing was created where the folder is missing.
        if (file.contains(u'/'))
            QVERIFY(!QDir(dir.filePath(QStringLiteral("nao"))).exists());
    }

    void openErrorCauses_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("cause");
        QTest::newRow("read-only") << SQLITE_READONLY << "o arquivo (ou a sua pasta) é somente leitura";
        // An extended result code carries its primary code in the low byte:
        // SQLITE_READONLY_DIRECTORY is 1544, and 1544 & 255 is 8, SQLITE_READONLY. Both rows must
        // therefore give the same cause.
        QTest::newRow("read-only, extended")
            << SQLITE_READONLY_DIRECTORY << "o arquivo (ou a sua pasta) é somente leitura";
        QTest::newRow("disk full") << SQLITE_FULL << "o disco está cheio";
        QTest::newRow("disk error") << SQLITE_IOERR_WRITE << "houve um erro de leitura ou gravação no disco";
        QTest::newRow("corrupted") << SQLITE_CORRUPT << "o arquivo está corrompido";
        QTest::newRow("no permission") << SQLITE_PERM << "falta permissão de acesso ao arquivo";
    }

    void openErrorCauses()
    {
        QFETCH(int, code);
        QFETCH(QString, cause);
        // The error is built straight from a code, so causes such as a full disk can be tested
        // without bringing them about.
        const DatabaseError e = sqlite::openError(code, QStringLiteral("engine text"), QStringLiteral("/p/plant.db"));
        QCOMPARE(e.message(),
                 QStringLiteral("Não foi possível abrir o banco de dados \"/p/plant.db\": %1.").arg(cause));
        // The user's sentence groups related codes, but the detail and the native code keep the
        // exact one: the extended read-only row expects "SQLite 1544: engine text" and "1544".
        QCOMPARE(e.detail(), QStringLiteral("SQLite %1: engine text").arg(code));
        QCOMPARE(e.nativeCode(), QString::number(code));
    }
};

QTEST_GUILESS_MAIN(TestSqliteDriver)
#include "tst_sqlite_driver.moc"
