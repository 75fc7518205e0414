/*
 * Checks that passwords never show in the text of the error classes or in what Secrets::redact
 * returns: registered secrets and whatever follows IDENTIFIED BY come out as eight asterisks. A
 * test first registers its secrets with Secrets::add, then either redacts a text directly or
 * builds an error and reads it back through its accessors. The registry is shared by the whole
 * process and no test empties it, so secrets stay known to the tests that run later until newer
 * ones push them out. The last test overfills it on purpose.
 */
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
    // Qt Test runs these slots in the order declared, and calls a slot ending in _data first to
    // fill the rows of the test it is named after.
    void messageAndWhat();
    void registeredSecretNeverShown();
    void longerSecretMaskedWhole();
    void emptySecretIgnored();
    void quotedSecretMaskedWhole_data();
    void quotedSecretMaskedWhole();
    void tooShortSecretsIgnored();
    void identifiedBy_data();
    void identifiedBy();
    void concurrentUse();
    void registryKeepsTheNewest();
};

void TestErrors::messageAndWhat()
{
    const DatabaseError e(QStringLiteral("Violação de chave"), QStringLiteral("ORA-00001"),
                          QStringLiteral("INSERT INTO T VALUES (1)"));
    QCOMPARE(e.message(), QStringLiteral("Violação de chave"));
    // what() gives UTF-8 bytes, so the accented letters must survive the conversion.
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

    // The message holds the secret in capitals, so masking has to ignore case. In the SQL, "novo"
    // was never registered and goes only because it follows IDENTIFIED BY, while the word after
    // REPLACE is hidden by the registry alone.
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
    // The first secret is the start of the second. Replacing the shorter one first would turn
    // k9qwzz81 into ********zz81 and show the tail.
    Secrets::add(QStringLiteral("k9qw"));
    Secrets::add(QStringLiteral("k9qwzz81"));
    QCOMPARE(Secrets::redact(QStringLiteral("a k9qwzz81 b k9qw")), QStringLiteral("a ******** b ********"));
}

void TestErrors::emptySecretIgnored()
{
    // An empty text is found at every position, so registering it would put a mask between all the
    // letters.
    Secrets::add(QString());
    QCOMPARE(Secrets::redact(QStringLiteral("texto comum")), QStringLiteral("texto comum"));
    QCOMPARE(Secrets::redact(QString()), QString());
}

void TestErrors::quotedSecretMaskedWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The secret is ab'cd"9: inside a quoted text or name its quote is doubled.
    QTest::newRow("as written") << "senha ab'cd\"9 recusada"
                                << "senha ******** recusada";
    // The enclosing quotes belong to the match, so the mask replaces them too. Only the single
    // quote is doubled here; the double quote stands as it is.
    QTest::newRow("string literal") << "select 'ab''cd\"9' from T"
                                    << "select ******** from T";
    // In a quoted name it is the other way round: the double quote is doubled and the single one
    // is not.
    QTest::newRow("quoted name") << "coluna \"ab'cd\"\"9\" inexistente"
                                 << "coluna ******** inexistente";
    // Both rules apply to the same password, and the result must still be one mask.
    QTest::newRow("set role, quoted") << "SET ROLE R IDENTIFIED BY 'ab''cd\"9'"
                                      << "SET ROLE R IDENTIFIED BY ********";
    // This password is not registered. Taking the doubled quote for the closing one would leave
    // 'tail' in sight.
    QTest::newRow("identified by, another password with a quote") << "SET ROLE R IDENTIFIED BY 'x''tail'"
                                                                  << "SET ROLE R IDENTIFIED BY ********";
}

void TestErrors::quotedSecretMaskedWhole()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    Secrets::add(QStringLiteral("ab'cd\"9"));
    QCOMPARE(Secrets::redact(text), expected);
    // The same text goes in as message, SQL and detail, since each of them can quote a password.
    const DatabaseError e(text, QString(), text, text);
    QCOMPARE(e.message(), expected);
    QCOMPARE(e.sql(), expected);
    QCOMPARE(e.detail(), expected);
}

void TestErrors::tooShortSecretsIgnored()
{
    // A one-letter password would mask that letter in every message.
    for (const char* s : {"a", "x1", "k9q"})
        Secrets::add(QString::fromLatin1(s));
    // The text holds all three as whole words and must come back unchanged. With k9qw masked in
    // longerSecretMaskedWhole, four characters is the shortest length that counts.
    const QString text = QStringLiteral("a tabela x1 não tem a coluna k9q");
    QCOMPARE(Secrets::redact(text), text);
}

void TestErrors::identifiedBy_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("set role") << "SET ROLE X IDENTIFIED BY ABC123"
                              << "SET ROLE X IDENTIFIED BY ********";
    // Blanks and line breaks between the words may vary, and everything before the password is
    // kept as written.
    QTest::newRow("lower case, line break") << "alter user u identified   by\n  s3nha"
                                            << "alter user u identified   by\n  ********";
    // A quoted password runs to its closing quote, so the blank and the semicolon inside do not
    // end it.
    QTest::newRow("quoted with blanks") << "CREATE USER U IDENTIFIED BY \"a b;c\" DEFAULT TABLESPACE T"
                                        << "CREATE USER U IDENTIFIED BY ******** DEFAULT TABLESPACE T";
    // A comma ends an unquoted password, and the search goes on to the next one.
    QTest::newRow("two roles") << "SET ROLE A IDENTIFIED BY x1, B IDENTIFIED BY y2"
                               << "SET ROLE A IDENTIFIED BY ********, B IDENTIFIED BY ********";
    QTest::newRow("statement end") << "SET ROLE R IDENTIFIED BY pw;"
                                   << "SET ROLE R IDENTIFIED BY ********;";
    // The keyword must start a word; otherwise "me" would be masked here.
    QTest::newRow("inside a word") << "NOTIDENTIFIED BY me"
                                   << "NOTIDENTIFIED BY me";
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
    // Fewer secrets than the registry keeps: every one stays masked.
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value: the loop changes it while the thread may still be starting.
        threads.emplace_back(QThread::create([t] {
            for (int i = 0; i < Secrets::capacity / 4; ++i) {
                // Adding and redacting alternate, so one thread searches the registry while others
                // change it.
                Secrets::add(QStringLiteral("thr%1secret%2").arg(t).arg(i));
                Secrets::redact(QStringLiteral("x thr%1secret%2 y").arg(t).arg(i));
            }
        }));
        threads.back()->start();
    }
    // Every thread must end before the checks, and before its QThread object is destroyed.
    for (auto& thread : threads)
        thread->wait();
    for (int t = 0; t < 4; ++t)
        QCOMPARE(Secrets::redact(QStringLiteral("x thr%1secret%2 y").arg(t).arg(Secrets::capacity / 4 - 1)),
                 QStringLiteral("x ******** y"));
}

void TestErrors::registryKeepsTheNewest()
{
    // A process that opens connection after connection does not make every
    // message slower and slower: the oldest secrets make room.
    const auto secret = [](int i) { return QStringLiteral("limite%1zz").arg(i, 3, 10, QLatin1Char('0')); };
    // Adds numbers 0 to capacity + 9, ten more than fit, so 0 to 9 are dropped and 10 is now the
    // oldest.
    for (int i = 0; i < Secrets::capacity + 10; ++i)
        Secrets::add(secret(i));
    QCOMPARE(Secrets::redact(secret(0)), secret(0));
    QCOMPARE(Secrets::redact(secret(9)), secret(9));
    QCOMPARE(Secrets::redact(secret(10)), QStringLiteral("********"));
    QCOMPARE(Secrets::redact(secret(Secrets::capacity + 9)), QStringLiteral("********"));
    // One used again is the newest once more.
    Secrets::add(secret(10));
    // Number 10 has just moved to the newest end, so this one pushes out number 11 instead.
    Secrets::add(QStringLiteral("outrasenha"));
    QCOMPARE(Secrets::redact(secret(10)), QStringLiteral("********"));
    QCOMPARE(Secrets::redact(secret(11)), secret(11));
}

QTEST_GUILESS_MAIN(TestErrors)
#include "tst_errors.moc"
