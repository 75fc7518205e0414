#include "data/Errors.h"
#include "data/Secrets.h"

#include <QTest>
#include <QThread>

#include <memory>
#include <vector>

using namespace data;

class TestErrors : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void messageAndWhat();
    void registeredSecretNeverShown();
    void longerSecretMaskedWhole();
    void emptySecretIgnored();
    void identifiedBy_data();
    void identifiedBy();
    void concurrentUse();
};

void TestErrors::messageAndWhat()
{
    const DatabaseError e(QStringLiteral("Violação de chave"), QStringLiteral("ORA-00001"),
                          QStringLiteral("INSERT INTO T VALUES (1)"));
    QCOMPARE(e.message(), QStringLiteral("Violação de chave"));
    QCOMPARE(QByteArray(e.what()), QStringLiteral("Violação de chave").toUtf8());
    QCOMPARE(e.nativeCode(), QStringLiteral("ORA-00001"));
    QCOMPARE(e.sql(), QStringLiteral("INSERT INTO T VALUES (1)"));
}

void TestErrors::registeredSecretNeverShown()
{
    Secrets::add(QStringLiteral("Pw#4471x"));
    const QString secret = QStringLiteral("Pw#4471x");

    const Error plain(QStringLiteral("logon de PCP/%1 recusado").arg(secret));
    QCOMPARE(plain.message(), QStringLiteral("logon de PCP/******** recusado"));
    QVERIFY(!QByteArray(plain.what()).contains(secret.toUtf8()));

    const DatabaseError db(QStringLiteral("senha %1 expirada").arg(secret.toUpper()), QStringLiteral("ORA-28001"),
                           QStringLiteral("ALTER USER PCP IDENTIFIED BY \"novo\" REPLACE %1").arg(secret));
    QVERIFY(!db.message().contains(secret, Qt::CaseInsensitive));
    QVERIFY(!db.sql().contains(secret, Qt::CaseInsensitive));
    QVERIFY(!db.sql().contains(QStringLiteral("novo")));

    const ConversionError conversion(QStringLiteral("'%1' não é um número válido").arg(secret));
    QVERIFY(!conversion.message().contains(secret));
}

void TestErrors::longerSecretMaskedWhole()
{
    Secrets::add(QStringLiteral("k9q"));
    Secrets::add(QStringLiteral("k9qzz81"));
    QCOMPARE(Secrets::redact(QStringLiteral("a k9qzz81 b k9q")), QStringLiteral("a ******** b ********"));
}

void TestErrors::emptySecretIgnored()
{
    Secrets::add(QString());
    QCOMPARE(Secrets::redact(QStringLiteral("texto comum")), QStringLiteral("texto comum"));
    QCOMPARE(Secrets::redact(QString()), QString());
}

void TestErrors::identifiedBy_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("set role") << "SET ROLE X IDENTIFIED BY ABC123" << "SET ROLE X IDENTIFIED BY ********";
    QTest::newRow("lower case, line break")
        << "alter user u identified   by\n  s3nha" << "alter user u identified   by\n  ********";
    QTest::newRow("quoted with blanks") << "CREATE USER U IDENTIFIED BY \"a b;c\" DEFAULT TABLESPACE T"
                                        << "CREATE USER U IDENTIFIED BY ******** DEFAULT TABLESPACE T";
    QTest::newRow("two roles") << "SET ROLE A IDENTIFIED BY x1, B IDENTIFIED BY y2"
                               << "SET ROLE A IDENTIFIED BY ********, B IDENTIFIED BY ********";
    QTest::newRow("statement end") << "SET ROLE R IDENTIFIED BY pw;" << "SET ROLE R IDENTIFIED BY ********;";
    QTest::newRow("inside a word") << "NOTIDENTIFIED BY me" << "NOTIDENTIFIED BY me";
}

void TestErrors::identifiedBy()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(Secrets::redact(text), expected);
    QCOMPARE(DatabaseError(QString(), QString(), text).sql(), expected);
}

void TestErrors::concurrentUse()
{
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back(QThread::create([t] {
            for (int i = 0; i < 200; ++i) {
                Secrets::add(QStringLiteral("thr%1secret%2").arg(t).arg(i));
                Secrets::redact(QStringLiteral("x thr%1secret%2 y").arg(t).arg(i));
            }
        }));
        threads.back()->start();
    }
    for (auto& thread : threads)
        thread->wait();
    QCOMPARE(Secrets::redact(QStringLiteral("x thr3secret199 y")), QStringLiteral("x ******** y"));
}

QTEST_GUILESS_MAIN(TestErrors)
#include "tst_errors.moc"
