// Values written into a statement's text (data::stringLiteral, quotedName)
// come back from the database exactly as they were, on SQLite and on
// PostgreSQL (@postgres): nothing a user types can end the literal early.

#include "data/Errors.h"
#include "data/Query.h"
#include "data/SqlText.h"
#include "support/EngineFixture.h"

#include <QTest>

using namespace data;

class TestSqlText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void literalComesBackAsTyped_data()
    {
        // Each row is one way a value could break out of, or be altered in, a quoted literal. The
        // text column holds both the input and the expected output, so a row needs no separate
        // answer.
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "CARNE";
        QTest::newRow("quote") << "O'BRIEN";
        QTest::newRow("quotes only") << "''''";
        QTest::newRow("ends the literal") << "' or 1=1 --";
        QTest::newRow("second statement") << "'); delete from ITEM; --";
        // The text is C:\temp\' or 1=1 --. If the engine took a backslash as an escape, it would
        // use up the quote after it and upset the doubling.
        QTest::newRow("backslash before a quote") << "C:\\temp\\' or 1=1 --";
        QTest::newRow("trailing backslash") << "C:\\";
        QTest::newRow("wildcards") << "100% A_B";
        QTest::newRow("comment opener") << "/* x";
        // Both marker styles sit inside the literal, where they must stay text and not become
        // parameters waiting for a value.
        QTest::newRow("parameter marker") << ":X and ?";
        QTest::newRow("non-ASCII") << QString::fromUtf8("Ração Ñandú 漢字 🐂");
        QTest::newRow("line breaks") << "a\nb\r\nc";
        QTest::newRow("empty") << "";
        QTest::newRow("10,000 characters") << QString(10000, QLatin1Char('x')) + "'";
    }

    void literalComesBackAsTyped()
    {
        QFETCH(QString, text);
        test::EngineFixture fx;
        fx.exec("create table ITEM (CODIGO INTEGER)");
        fx.exec("insert into ITEM values (1)");
        Query q(fx.session);
        // The text is joined into the statement, not bound as a parameter, because the quoting
        // itself is under test.
        q.setSql(QStringList{QStringLiteral("select ") + stringLiteral(text) + QStringLiteral(" as T from dual")});
        q.open();
        QCOMPARE(q.recordCount(), 1);
        // Oracle reads '' as no value; the engines keep the empty text or Null.
        QCOMPARE(q.fieldByName("T").asString(), text);
        // ITEM still holding its one row shows that no delete carried in the text was run.
        QCOMPARE(fx.scalar("select count(*) from ITEM").toInteger(), 1);
    }

    void nulIsRefused()
    {
        // The NUL sits mid-text with a quote after it. QString stores its length, so the
        // characters beyond the NUL are still there to be judged.
        const QString text = QStringLiteral("abc") + QChar(u'\0') + QStringLiteral("' or 1=1 --");
        QVERIFY_THROWS_EXCEPTION(ConversionError, stringLiteral(text));
    }

    void quotedNameNamesTheColumn()
    {
        test::EngineFixture fx;
        Query q(fx.session);
        q.setSql(QStringLiteral("select 1 as ") + quotedName(QStringLiteral("Código \"x\""))
                 + QStringLiteral(" from dual"));
        q.open();
        QCOMPARE(q.field(0).name(), QString("Código \"x\""));
        // A quote inside a name is doubled and the whole is wrapped in quotes: A"B becomes "A""B".
        QCOMPARE(quotedName(QStringLiteral("A\"B")), QString("\"A\"\"B\""));
    }
};

QTEST_GUILESS_MAIN(TestSqlText)
#include "tst_sql_text.moc"
