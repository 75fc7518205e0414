/*
 * Checks a date-time value held as a double: whole days counted from 30/12/1899, with the time of
 * day as the fraction. Dates are built from their parts, parsed from text or converted from Qt's
 * type, then compared as day numbers, decoded parts or formatted text. Table-driven tests pair a
 * slot that fills rows with one that runs once per row. No state is shared between the tests, so
 * they can run in any order. Some expectations are computed from the current year, because parsing
 * depends on it.
 */
#include "data/DateTime.h"
#include "data/Errors.h"
#include "data/FormatSettings.h"

#include <QTest>

using namespace data;

namespace {

// Spells a value out to the millisecond. Comparing this text ignores floating-point noise below
// that and makes a failure readable, which a bare day number would not.
QString dmy(DateTime d)
{
    return d.toString(QStringLiteral("dd/mm/yyyy hh:nn:ss.zzz"));
}

}   // namespace

class TestDateTime : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs slots by name: the one ending in _data fills the table, and its namesake runs
    // once per row. Renaming one without the other breaks the pair.
    void knownDayNumbers_data();
    void knownDayNumbers();
    void impossibleDates_data();
    void impossibleDates();
    void timeOfDay();
    void daysBefore1899KeepTimeAsAbsoluteFraction();
    void millisecondsRoundToNextDay();
    void nullDate();
    void datePart();
    void addMonths_data();
    void addMonths();
    void parse_data();
    void parse();
    void parseRejects_data();
    void parseRejects();
    void parseFollowsDateOrder_data();
    void parseFollowsDateOrder();
    void twoDigitYearWindow();
    void dateTextRoundTrip();
    void toString_data();
    void toString();
    void toDateTimeString();
    void qDateTimeConversion();
};

void TestDateTime::knownDayNumbers_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<double>("days");

    QTest::newRow("origin") << 1899 << 12 << 30 << 0.0;
    QTest::newRow("day before origin") << 1899 << 12 << 29 << -1.0;
    QTest::newRow("01/01/1900") << 1900 << 1 << 1 << 2.0;
    // 01/01/1900 is day 2, and 31 days of January plus 28 of February make 61. Counting a 29
    // February in 1900 would give 62.
    QTest::newRow("1900 is not leap") << 1900 << 3 << 1 << 61.0;
    QTest::newRow("unix epoch") << 1970 << 1 << 1 << 25569.0;
    QTest::newRow("29/02/2000") << 2000 << 2 << 29 << 36585.0;
    QTest::newRow("05/03/2024") << 2024 << 3 << 5 << 45356.0;
    // This row and the next are the two ends of the accepted calendar; only the null day lies
    // outside it without being an error.
    QTest::newRow("first date") << 1 << 1 << 1 << -693593.0;
    QTest::newRow("last date") << 9999 << 12 << 31 << 2958465.0;
}

void TestDateTime::knownDayNumbers()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(double, days);

    // Each row is checked both ways, parts to day number and back, so an error in one direction
    // cannot hide behind the same error in the other.
    QCOMPARE(DateTime::fromDate(year, month, day).days(), days);
    int y = 0, m = 0, d = 0;
    DateTime(days).decodeDate(y, m, d);
    QCOMPARE(y, year);
    QCOMPARE(m, month);
    QCOMPARE(d, day);
}

void TestDateTime::impossibleDates_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");

    // Parts that do not form a date are refused, not carried over: 31/02 must not turn into 02/03.
    // 1900 has no 29 February because a century year is leap only when divisible by 400.
    QTest::newRow("31/02") << 2024 << 2 << 31;
    QTest::newRow("29/02 common year") << 2023 << 2 << 29;
    QTest::newRow("29/02/1900") << 1900 << 2 << 29;
    QTest::newRow("31/04") << 2024 << 4 << 31;
    QTest::newRow("month 13") << 2024 << 13 << 1;
    QTest::newRow("month 0") << 2024 << 0 << 1;
    QTest::newRow("day 0") << 2024 << 1 << 0;
    QTest::newRow("year 0") << 0 << 1 << 1;
    QTest::newRow("year 10000") << 10000 << 1 << 1;
}

void TestDateTime::impossibleDates()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QVERIFY_THROWS_EXCEPTION(ConversionError, DateTime::fromDate(year, month, day));
}

void TestDateTime::timeOfDay()
{
    const DateTime noon = DateTime::fromDateTime(2024, 3, 5, 12, 0, 0);
    QCOMPARE(noon.days(), 45356.5);
    // 03:00 is 3/24 = 0.125, which a double holds exactly, so taking the whole day off loses
    // nothing. It also makes the comparison much stricter, since QCOMPARE's tolerance for doubles
    // grows with their size.
    QCOMPARE(DateTime::fromDateTime(2024, 3, 5, 3, 0, 0).days() - 45356.0, 0.125);

    // This fraction has no exact double, so decoding has to round to the nearest millisecond;
    // cutting the rest off could give 998.
    const DateTime t = DateTime::fromDateTime(2024, 3, 5, 23, 59, 58, 999);
    int h = 0, n = 0, s = 0, ms = 0;
    t.decodeTime(h, n, s, ms);
    QCOMPARE(QList<int>({h, n, s, ms}), QList<int>({23, 59, 58, 999}));

    // Each part is refused at its first value out of range: hour 24 is not read as midnight of the
    // next day, nor is minute 60 carried into the hour.
    QVERIFY_THROWS_EXCEPTION(ConversionError, DateTime::fromDateTime(2024, 3, 5, 24, 0, 0));
    QVERIFY_THROWS_EXCEPTION(ConversionError, DateTime::fromDateTime(2024, 3, 5, 12, 60, 0));
    QVERIFY_THROWS_EXCEPTION(ConversionError, DateTime::fromDateTime(2024, 3, 5, 12, 0, 0, 1000));
}

void TestDateTime::daysBefore1899KeepTimeAsAbsoluteFraction()
{
    // 29/12/1899 06:00 is -1.25, not -0.75.
    const DateTime d = DateTime::fromDateTime(1899, 12, 29, 6, 0, 0);
    QCOMPARE(d.days(), -1.25);
    QCOMPARE(dmy(d), QStringLiteral("29/12/1899 06:00:00.000"));
    // The date part cuts towards zero. Rounding down would turn -1.25 into -2, which is
    // 28/12/1899.
    QCOMPARE(d.datePart().days(), -1.0);
    // Day 0 has no sign of its own, so -0.25 and 0.25 both mean 06:00 on 30/12/1899.
    QCOMPARE(dmy(DateTime(-0.25)), QStringLiteral("30/12/1899 06:00:00.000"));
    // The day number is negative here, so after moving the month the time must be taken away from
    // the new day, not added to it.
    QCOMPARE(dmy(DateTime::fromDateTime(1500, 6, 15, 18, 30, 0).addMonths(1)),
             QStringLiteral("15/07/1500 18:30:00.000"));
}

void TestDateTime::millisecondsRoundToNextDay()
{
    // Less than half a millisecond before midnight is midnight of the next day.
    const DateTime d(45356.0 + (86400000.0 - 0.4) / 86400000.0);
    // 86399999.6 ms rounds to 86400000, a whole day. The carry has to reach the date, or the text
    // would show 05/03 with a time of 00:00 or 24:00.
    QCOMPARE(dmy(d), QStringLiteral("06/03/2024 00:00:00.000"));
    // The date part rounds in the same way before it cuts; plain truncation would give 45356 and
    // disagree with the text.
    QCOMPARE(d.datePart().days(), 45357.0);
    QCOMPARE(d.toDateTimeString(), QStringLiteral("06/03/2024"));
}

void TestDateTime::nullDate()
{
    // Null is a reserved day number below the first date, -693593, so it can never be mistaken for
    // a real day.
    QCOMPARE(DateTime::null().days(), -700000.0);
    QVERIFY(DateTime(-700000.0).isNull());
    QVERIFY(!DateTime().isNull());   // day 0 is a real date
    QCOMPARE(DateTime::null().toDateString(), QString());
    QCOMPARE(DateTime::null().toDateTimeString(), QString());
    QVERIFY(!DateTime::null().toQDateTime().isValid());
    QVERIFY(DateTime::fromQDateTime(QDateTime()).isNull());
    QVERIFY(DateTime::null().addMonths(1).isNull());
    QVERIFY(DateTime::null().datePart().isNull());
    int y = -1, m = -1, d = -1;
    // The parts start at -1 to prove that decoding null writes zeros into them and does not leave
    // them untouched.
    DateTime::null().decodeDate(y, m, d);
    QCOMPARE(QList<int>({y, m, d}), QList<int>({0, 0, 0}));

    // Other days outside 01/01/0001..31/12/9999 are errors, not dates.
    QVERIFY_THROWS_EXCEPTION(ConversionError, DateTime(-700001.0).toDateString());
    // 3000000 lies past the last day, 2958465. The next check reaches the same limit through
    // arithmetic: a month after 01/12/9999 would fall in year 10000.
    QVERIFY_THROWS_EXCEPTION(ConversionError, DateTime(3e6).datePart());
    QVERIFY_THROWS_EXCEPTION(ConversionError, DateTime::fromDate(9999, 12, 1).addMonths(1));
}

void TestDateTime::datePart()
{
    QCOMPARE(DateTime(45356.75).datePart(), DateTime(45356.0));
    QCOMPARE(DateTime(45356.0).datePart(), DateTime(45356.0));
}

// The month moves and the day stays, unless the target month is too short; then its last day is
// taken. So 31/03/2024 less one month is 29/02/2024, and the same step in 2023 gives 28/02.
void TestDateTime::addMonths_data()
{
    QTest::addColumn<DateTime>("from");
    QTest::addColumn<int>("months");
    QTest::addColumn<DateTime>("expected");

    QTest::newRow("31/03 back to leap February")
        << DateTime::fromDate(2024, 3, 31) << -1 << DateTime::fromDate(2024, 2, 29);
    QTest::newRow("31/03 back to common February")
        << DateTime::fromDate(2023, 3, 31) << -1 << DateTime::fromDate(2023, 2, 28);
    QTest::newRow("31/01 forward to February")
        << DateTime::fromDate(2024, 1, 31) << 1 << DateTime::fromDate(2024, 2, 29);
    QTest::newRow("31/05 to 30/06") << DateTime::fromDate(2024, 5, 31) << 1 << DateTime::fromDate(2024, 6, 30);
    QTest::newRow("across year end") << DateTime::fromDate(2023, 12, 31) << 2 << DateTime::fromDate(2024, 2, 29);
    QTest::newRow("back across year") << DateTime::fromDate(2024, 1, 15) << -1 << DateTime::fromDate(2023, 12, 15);
    // 24 of the 25 months lead back to March 2022 and the last one to February.
    QTest::newRow("many months back") << DateTime::fromDate(2024, 3, 15) << -25 << DateTime::fromDate(2022, 2, 15);
    QTest::newRow("leap day plus a year") << DateTime::fromDate(2024, 2, 29) << 12 << DateTime::fromDate(2025, 2, 28);
    QTest::newRow("zero") << DateTime::fromDate(2024, 3, 31) << 0 << DateTime::fromDate(2024, 3, 31);
    QTest::newRow("keeps the time") << DateTime::fromDateTime(2024, 3, 31, 14, 30, 0) << -1
                                    << DateTime::fromDateTime(2024, 2, 29, 14, 30, 0);
}

void TestDateTime::addMonths()
{
    QFETCH(DateTime, from);
    QFETCH(int, months);
    QFETCH(DateTime, expected);
    QCOMPARE(dmy(from.addMonths(months)), dmy(expected));
}

void TestDateTime::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<DateTime>("expected");

    QTest::newRow("one-digit day and month") << "5/3/2024" << DateTime::fromDate(2024, 3, 5);
    QTest::newRow("full") << "05/03/2024" << DateTime::fromDate(2024, 3, 5);
    QTest::newRow("blanks") << "  05/03/2024 " << DateTime::fromDate(2024, 3, 5);
    QTest::newRow("leap day") << "29/02/2024" << DateTime::fromDate(2024, 2, 29);
    QTest::newRow("hours and minutes") << "05/03/2024 14:30" << DateTime::fromDateTime(2024, 3, 5, 14, 30, 0);
    // Extra blanks before the time and a one-digit hour are both accepted.
    QTest::newRow("seconds") << "05/03/2024  7:05:09" << DateTime::fromDateTime(2024, 3, 5, 7, 5, 9);
    QTest::newRow("two-digit year") << "5/3/24" << DateTime::fromDate(2024, 3, 5);
    // Four digits are taken as the year itself; 0001 does not go through the window that gives
    // two-digit years their century.
    QTest::newRow("four-digit small year") << "01/01/0001" << DateTime::fromDate(1, 1, 1);
    // A text without a year means the current one, so the expected date has to come from the
    // clock.
    QTest::newRow("no year") << "5/3" << DateTime::fromDate(QDate::currentDate().year(), 3, 5);
}

void TestDateTime::parse()
{
    QFETCH(QString, text);
    QFETCH(DateTime, expected);
    QCOMPARE(dmy(DateTime::parse(text)), dmy(expected));
}

void TestDateTime::parseRejects_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    // The message tells which half failed. A bad date, or a time with no date before it, gives the
    // first; a good date followed by a bad time gives the second.
    const QString date = QStringLiteral("não é uma data válida");
    const QString dateTime = QStringLiteral("não é uma data e hora válida");
    QTest::newRow("empty") << "" << date;
    QTest::newRow("garbage") << "abc" << date;
    QTest::newRow("31/02") << "31/02/2024" << date;
    QTest::newRow("29/02 common year") << "29/02/2023" << date;
    QTest::newRow("month 13") << "05/13/2024" << date;
    QTest::newRow("day 0") << "0/3/2024" << date;
    QTest::newRow("year 0") << "05/03/0000" << date;
    QTest::newRow("other separator") << "05-03-2024" << date;
    QTest::newRow("missing part") << "5//2024" << date;
    QTest::newRow("four parts") << "1/2/3/4" << date;
    QTest::newRow("five-digit year") << "05/03/20240" << date;
    QTest::newRow("sign") << "-5/3/2024" << date;
    QTest::newRow("trailing letters") << "05/03/2024x" << date;
    QTest::newRow("time only") << "14:30" << date;
    QTest::newRow("hour 24") << "05/03/2024 24:00" << dateTime;
    QTest::newRow("minute 60") << "05/03/2024 14:60" << dateTime;
    QTest::newRow("second 60") << "05/03/2024 14:30:60" << dateTime;
    QTest::newRow("hour only") << "05/03/2024 14" << dateTime;
    QTest::newRow("text after time") << "05/03/2024 14:30 h" << dateTime;
}

void TestDateTime::parseRejects()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    // Caught by hand because the message is checked as well as the type: it must quote the
    // rejected text exactly as it was given.
    try {
        DateTime::parse(text);
        QFAIL("no ConversionError");
    } catch (const ConversionError& e) {
        QCOMPARE(e.message(), QStringLiteral("'%1' %2").arg(text, message));
    }
}

void TestDateTime::parseFollowsDateOrder_data()
{
    QTest::addColumn<QString>("shortDateFormat");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("text");

    QTest::newRow("day first") << "dd/mm/yyyy" << QChar(u'/') << "5/3/2024";
    // Read day first, this text would be 3 May; the order comes from the position of d, m and y in
    // the short date format.
    QTest::newRow("month first") << "m/d/yyyy" << QChar(u'/') << "3/5/2024";
    QTest::newRow("year first") << "yyyy-mm-dd" << QChar(u'-') << "2024-03-05";
    QTest::newRow("day first, dots") << "dd.mm.yyyy" << QChar(u'.') << "05.03.2024 10:00";
}

void TestDateTime::parseFollowsDateOrder()
{
    QFETCH(QString, shortDateFormat);
    QFETCH(QChar, separator);
    QFETCH(QString, text);

    FormatSettings settings;
    settings.shortDateFormat = shortDateFormat;
    settings.dateSeparator = separator;
    // One row carries a time, so only the date parts are compared.
    QCOMPARE(DateTime::parse(text, settings).datePart(), DateTime::fromDate(2024, 3, 5));
}

void TestDateTime::twoDigitYearWindow()
{
    // 50 years either side of the current one.
    const int current = QDate::currentDate().year();
    const auto yearOf = [](int twoDigits) {
        int y = 0, m = 0, d = 0;
        // The padding keeps the year at two digits: 5 is written as 05.
        DateTime::parse(QStringLiteral("01/01/%1").arg(twoDigits, 2, 10, QLatin1Char('0'))).decodeDate(y, m, d);
        return y;
    };
    // With 2024 as the current year the window is 1974 to 2073: 74 gives 1974, while 73 cannot be
    // 1973 and becomes 2073, the current year plus 49.
    QCOMPARE(yearOf((current - 50) % 100), current - 50);
    QCOMPARE(yearOf((current - 51) % 100), current + 49);
    QCOMPARE(yearOf(current % 100), current);
}

void TestDateTime::dateTextRoundTrip()
{
    // Steps of 997 days visit 3664 dates from 01/01/0001 on, spread over days, months and leap
    // years. The pattern needs yyyy, since years below 100 must come back from four digits and not
    // through the two-digit window.
    for (double day = -693593; day <= 2958465; day += 997) {
        const DateTime d(day);
        const QString text = d.toString(QStringLiteral("dd/mm/yyyy"));
        QCOMPARE(DateTime::parse(text), d);
    }
    // Whole seconds only: the text carries no milliseconds, so any would be lost on the way back.
    const DateTime withTime = DateTime::fromDateTime(2024, 3, 5, 14, 30, 15);
    QCOMPARE(DateTime::parse(withTime.toDateTimeString()), withTime);
}

// One moment serves all the rows. Its day, month, hour, minute and second have a single digit, and
// its milliseconds two, so missing or unwanted padding shows.
void TestDateTime::toString_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    // Tuesday, 05/03/2024 09:05:07.045
    QTest::newRow("short date") << "dd/mm/yyyy"
                                << "05/03/2024";
    QTest::newRow("unpadded") << "d/m/yy"
                              << "5/3/24";
    QTest::newRow("upper case letters") << "DD/MM/YYYY"
                                        << "05/03/2024";
    QTest::newRow("time") << "hh:nn:ss"
                          << "09:05:07";
    QTest::newRow("unpadded time") << "h:n:s"
                                   << "9:5:7";
    QTest::newRow("milliseconds") << "ss.zzz"
                                  << "07.045";
    QTest::newRow("m after h is minutes") << "hh:mm"
                                          << "09:05";
    // Only an m that follows an hour means minutes; before the hour it is still the month, hence
    // 03.
    QTest::newRow("m elsewhere is the month") << "mm hh"
                                              << "03 09";
    // The quotes keep the d of 'de' from being read as the day.
    QTest::newRow("quoted text") << "dd 'de' mmmm 'de' yyyy"
                                 << "05 de março de 2024";
    QTest::newRow("double quotes") << "\"dia\" d"
                                   << "dia 5";
    QTest::newRow("names") << "ddd, dddd, mmm"
                           << "ter, terça-feira, mar";
    // Five d's stand for the whole short date format, not for a longer day name.
    QTest::newRow("short date pattern") << "ddddd"
                                        << "05/03/2024";
    QTest::newRow("date and time") << "c"
                                   << "05/03/2024 09:05:07";
    QTest::newRow("other characters") << "yyyy-mm-dd"
                                      << "2024-03-05";
}

void TestDateTime::toString()
{
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(DateTime::fromDateTime(2024, 3, 5, 9, 5, 7, 45).toString(pattern), expected);
}

void TestDateTime::toDateTimeString()
{
    // A time of exactly midnight is left out, so the text cannot tell a plain date from that date
    // at 00:00:00.
    QCOMPARE(DateTime::fromDate(2024, 3, 5).toDateTimeString(), QStringLiteral("05/03/2024"));
    QCOMPARE(DateTime::fromDateTime(2024, 3, 5, 14, 30, 0).toDateTimeString(), QStringLiteral("05/03/2024 14:30:00"));

    FormatSettings settings;
    settings.dateSeparator = QLatin1Char('-');
    settings.timeSeparator = QLatin1Char('.');
    // The slash and the colon in a pattern are placeholders for the separators in the settings,
    // which is why neither appears in the result.
    QCOMPARE(DateTime::fromDateTime(2024, 3, 5, 14, 30, 0).toString(QStringLiteral("dd/mm/yyyy hh:nn"), settings),
             QStringLiteral("05-03-2024 14.30"));
}

void TestDateTime::qDateTimeConversion()
{
    const QDateTime q(QDate(2024, 3, 5), QTime(14, 30, 15, 250));
    const DateTime d = DateTime::fromQDateTime(q);
    QCOMPARE(dmy(d), QStringLiteral("05/03/2024 14:30:15.250"));
    // QDateTime compares moments, and this one is in local time. A result with the same clock
    // reading marked as UTC would differ wherever local time is not UTC.
    QCOMPARE(d.toQDateTime(), q);
}

// Runs the tests without a GUI application. The moc output is included below because the Q_OBJECT
// class is defined in a .cpp file, not in a header.
QTEST_GUILESS_MAIN(TestDateTime)
#include "tst_datetime.moc"
