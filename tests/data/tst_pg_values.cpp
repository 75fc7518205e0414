// Dates as the PostgreSQL server writes them, read into the engine's date:
// the forms a server sends, and the texts it must refuse.

#include "data/DateTime.h"
#include "data/Errors.h"
#include "data/postgres/PgValues.h"

#include <QTest>
#include <cmath>

using data::DateTime;

// Qt Test runs dates once for each row of dates_data and refused once for each row of
// refused_data, pairing them by the _data suffix. The rows share no state, so a new form needs
// only a new row.
class TestPgValues : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void dates_data()
    {
        QTest::addColumn<QByteArray>("text");
        // Either all seven numbers or an empty list, which stands for the null date. dates()
        // indexes up to expected[6] once the list is not empty, so a shorter list would read past
        // its end.
        QTest::addColumn<QList<int>>("expected");   // year, month, day, hour, minute, second, msec
        QTest::newRow("date") << QByteArray("2024-03-05") << QList<int>{2024, 3, 5, 0, 0, 0, 0};
        QTest::newRow("timestamp") << QByteArray("2024-03-05 18:07:09") << QList<int>{2024, 3, 5, 18, 7, 9, 0};
        QTest::newRow("T between") << QByteArray("2024-03-05T18:07:09") << QList<int>{2024, 3, 5, 18, 7, 9, 0};
        QTest::newRow("a tenth") << QByteArray("2024-03-05 18:07:09.5") << QList<int>{2024, 3, 5, 18, 7, 9, 500};
        QTest::newRow("microseconds rounded")
            << QByteArray("2024-03-05 18:07:09.123456") << QList<int>{2024, 3, 5, 18, 7, 9, 123};
        // 0.0015 s is 1.5 ms, so cutting instead of rounding would give 1.
        QTest::newRow("half a millisecond rounds up")
            << QByteArray("2024-03-05 18:07:09.0015") << QList<int>{2024, 3, 5, 18, 7, 9, 2};
        QTest::newRow("digits beyond the microsecond ignored")
            << QByteArray("2024-03-05 18:07:09.12345699") << QList<int>{2024, 3, 5, 18, 7, 9, 123};
        QTest::newRow("zone hours") << QByteArray("2024-03-05 18:07:09+00") << QList<int>{2024, 3, 5, 18, 7, 9, 0};
        // The expected hour stays 18 despite the offset: the zone is read but the clock time is
        // not shifted by it.
        QTest::newRow("zone with minutes")
            << QByteArray("2024-03-05 18:07:09.25-03:30") << QList<int>{2024, 3, 5, 18, 7, 9, 250};
        QTest::newRow("zone with seconds")
            << QByteArray("1890-01-01 00:00:00-03:06:28") << QList<int>{1890, 1, 1, 0, 0, 0, 0};
        QTest::newRow("zone without colon")
            << QByteArray("2024-03-05 18:07:09+0530") << QList<int>{2024, 3, 5, 18, 7, 9, 0};
        QTest::newRow("blanks around") << QByteArray("  2024-03-05 \t") << QList<int>{2024, 3, 5, 0, 0, 0, 0};
        // Only the negative form is a null date; plain "infinity" is among the refused texts.
        QTest::newRow("null date") << QByteArray("-infinity") << QList<int>{};
    }

    void dates()
    {
        QFETCH(QByteArray, text);
        QFETCH(QList<int>, expected);
        const DateTime read = data::postgres::parseTimestamp(text.constData(), int(text.size()));
        if (expected.isEmpty()) {
            QVERIFY(read.isNull());
            return;
        }
        // fromDateTime stops at whole seconds, so the milliseconds are added as a fraction of a
        // day: 500 becomes 500 / 86,400,000.
        const DateTime want =
            DateTime::fromDateTime(expected[0], expected[1], expected[2], expected[3], expected[4], expected[5])
                .addDays(expected[6] / 86'400'000.0);
        // 1e-9 day is about 0.09 ms. That absorbs floating-point noise, yet a result one
        // millisecond off, or one left unrounded at 123.456 ms, still fails.
        QVERIFY2(std::abs(read.days() - want.days()) < 1e-9, text.constData());
        QCOMPARE(data::postgres::parseTimestamp(QString::fromLatin1(text)).days(), read.days());
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("text");
        for (const char* bad : {"", "   ", "infinity", "2024-3-05", "2024-03-5", "24-03-05", "2024/03/05",
                                "2024-03-05 18:07", "2024-03-05 18:07:09.", "2024-03-05 18:07:09+",
                                "2024-03-05 18:07:09+05:", "2024-03-05 18:07:09+05:30:00:00", "2024-03-05 BC",
                                "2024-03-05x", "1234567890-01-01", "2024-03-05 18:07:09 +00"})
            QTest::newRow(bad) << QByteArray(bad);
        // The explicit length of 11 keeps the bytes after the NUL; without it the array would end
        // at "2024-03".
        QTest::newRow("NUL inside") << QByteArray("2024-03\0-05", 11);
    }

    void refused()
    {
        QFETCH(QByteArray, text);
        try {
            data::postgres::parseTimestamp(text.constData(), int(text.size()));
            // Reached only if the parser did not throw.
            QFAIL("accepted");
        } catch (const data::DatabaseError& e) {
            QVERIFY(e.message().startsWith(QStringLiteral("Data do servidor em formato não reconhecido")));
        }
    }
};

QTEST_GUILESS_MAIN(TestPgValues)
#include "tst_pg_values.moc"
