/*
 * Pins down how a Value converts between its types, and when it refuses to. Each conversion has a
 * table of inputs with expected results, filled by a _data slot that Qt Test runs before the slot
 * of the same name. Inputs that must throw ConversionError share a single table, where a target
 * name picks the conversion to call. Null splits the two groups: it becomes empty text, but the
 * number, boolean and date conversions refuse it. The last two slots cover the wording of that
 * refusal, the type names and equality, which depends on type as well as content.
 */
#include "data/Errors.h"
#include "data/Value.h"

#include <QTest>

#include <limits>

using namespace data;

class TestValue : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void toText_data();
    void toText();
    void toFloat_data();
    void toFloat();
    void toInteger_data();
    void toInteger();
    void toBool_data();
    void toBool();
    void toDateTime_data();
    void toDateTime();
    void failures_data();
    void failures();
    void nullMessage();
    void typeAndEquality();
};

void TestValue::toText_data()
{
    QTest::addColumn<Value>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("null") << Value() << "";
    QTest::newRow("integer") << Value(-42) << "-42";
    // The largest qint64 must not pass through a double on its way to text, as it would round up
    // to 9223372036854775808.
    QTest::newRow("large integer") << Value(std::numeric_limits<qint64>::max()) << "9223372036854775807";
    QTest::newRow("integral float") << Value(12.0) << "12";
    QTest::newRow("negative integral float") << Value(-3.0) << "-3";
    // A whole number held as a float is written without decimals and without an exponent, so not
    // as 1e+06.
    QTest::newRow("million") << Value(1e6) << "1000000";
    // The decimal separator is a comma, in text output and in text input alike.
    QTest::newRow("float") << Value(12.5) << "12,5";
    QTest::newRow("text") << Value("ação") << "ação";
    // A date at midnight prints without a time; the next row, at 14:30, prints both.
    QTest::newRow("date") << Value(DateTime::fromDate(2024, 3, 5)) << "05/03/2024";
    QTest::newRow("date and time") << Value(DateTime::fromDateTime(2024, 3, 5, 14, 30, 0)) << "05/03/2024 14:30:00";
    // A null date inside a Value also gives empty text, just as a Null value does.
    QTest::newRow("null date") << Value(DateTime::null()) << "";
    QTest::newRow("true") << Value(true) << "True";
    QTest::newRow("false") << Value(false) << "False";
}

void TestValue::toText()
{
    QFETCH(Value, value);
    QFETCH(QString, expected);
    QCOMPARE(value.toText(), expected);
}

void TestValue::toFloat_data()
{
    QTest::addColumn<Value>("value");
    QTest::addColumn<double>("expected");

    QTest::newRow("integer") << Value(7) << 7.0;
    QTest::newRow("float") << Value(-2.25) << -2.25;
    // Spaces around the number are ignored and the comma is read as the decimal point.
    QTest::newRow("text") << Value(" 12,5 ") << 12.5;
    QTest::newRow("date") << Value(DateTime(45356.5)) << 45356.5;
    QTest::newRow("true") << Value(true) << 1.0;
}

void TestValue::toFloat()
{
    QFETCH(Value, value);
    QFETCH(double, expected);
    QCOMPARE(value.toFloat(), expected);
}

void TestValue::toInteger_data()
{
    QTest::addColumn<Value>("value");
    QTest::addColumn<qint64>("expected");

    QTest::newRow("integer") << Value(qint64(1) << 40) << (qint64(1) << 40);
    QTest::newRow("half up") << Value(2.5) << qint64(3);
    // Halves round away from zero, so -2.5 gives -3 and not -2.
    QTest::newRow("negative half") << Value(-2.5) << qint64(-3);
    QTest::newRow("below half") << Value(2.4999) << qint64(2);
    QTest::newRow("text") << Value("42") << qint64(42);
    // This is 2^53 + 1, which a double cannot hold: parsing through one would give
    // 9007199254740992. Whole-number text has to be read as an integer directly.
    QTest::newRow("text beyond double precision") << Value("9007199254740993") << qint64(9007199254740993);
    // Text with decimals is rounded like a float: 12,5 becomes 13.
    QTest::newRow("decimal text") << Value("12,5") << qint64(13);
    // Dates are cut, not rounded: 45356.75 is 18:00 on day 45356, and rounding would move it to
    // the next day.
    QTest::newRow("date with time") << Value(DateTime(45356.75)) << qint64(45356);
    QTest::newRow("false") << Value(false) << qint64(0);
}

void TestValue::toInteger()
{
    QFETCH(Value, value);
    QFETCH(qint64, expected);
    QCOMPARE(value.toInteger(), expected);
}

void TestValue::toBool_data()
{
    QTest::addColumn<Value>("value");
    QTest::addColumn<bool>("expected");

    QTest::newRow("zero") << Value(0) << false;
    QTest::newRow("negative") << Value(-1) << true;
    QTest::newRow("float zero") << Value(0.0) << false;
    // Any non-zero fraction counts as true; cutting 0.5 to an integer first would wrongly give
    // false.
    QTest::newRow("float") << Value(0.5) << true;
    QTest::newRow("TRUE") << Value("TRUE") << true;
    QTest::newRow("False") << Value(" False ") << false;
    QTest::newRow("numeric text zero") << Value("0") << false;
    QTest::newRow("numeric text") << Value("1,5") << true;
    QTest::newRow("boolean") << Value(true) << true;
}

void TestValue::toBool()
{
    QFETCH(Value, value);
    QFETCH(bool, expected);
    QCOMPARE(value.toBool(), expected);
}

void TestValue::toDateTime_data()
{
    QTest::addColumn<Value>("value");
    QTest::addColumn<DateTime>("expected");

    // The day comes first, and leading zeros may be left out.
    QTest::newRow("text") << Value("5/3/2024") << DateTime::fromDate(2024, 3, 5);
    QTest::newRow("text with time") << Value("05/03/2024 12:00") << DateTime(45356.5);
    QTest::newRow("float") << Value(45356.5) << DateTime(45356.5);
    QTest::newRow("integer") << Value(45356) << DateTime(45356.0);
    // A null date converts to itself without an error, unlike a Null value, which is refused in
    // the failures table.
    QTest::newRow("date") << Value(DateTime::null()) << DateTime::null();
}

void TestValue::toDateTime()
{
    QFETCH(Value, value);
    QFETCH(DateTime, expected);
    QCOMPARE(value.toDateTime(), expected);
}

void TestValue::failures_data()
{
    QTest::addColumn<Value>("value");
    QTest::addColumn<QString>("target");

    // Adds four rows, such as "null to Float", one for each conversion that has no result for
    // Null.
    for (const char* target : {"Float", "Integer", "Boolean", "DateTime"})
        QTest::addRow("null to %s", target) << Value() << target;
    QTest::newRow("text to float") << Value("abc") << "Float";
    // A thousands separator is refused, not skipped, so 1.234,5 can't be misread as another
    // number.
    QTest::newRow("thousands to float") << Value("1.234,5") << "Float";
    QTest::newRow("empty text to float") << Value("") << "Float";
    QTest::newRow("text to integer") << Value("12x") << "Integer";
    // qint64 ends near 9.22e18, so 1e19 has to be refused before the cast, whose result would be
    // undefined in C++. The same goes for NaN in the next row.
    QTest::newRow("huge float to integer") << Value(1e19) << "Integer";
    QTest::newRow("NaN to integer") << Value(std::numeric_limits<double>::quiet_NaN()) << "Integer";
    QTest::newRow("word to boolean") << Value("sim") << "Boolean";
    QTest::newRow("date to boolean") << Value(DateTime(45356.0)) << "Boolean";
    // February 2024 has 29 days; the date must be refused, not carried over into March.
    QTest::newRow("bad date text") << Value("31/02/2024") << "DateTime";
    QTest::newRow("boolean to date") << Value(true) << "DateTime";
}

void TestValue::failures()
{
    QFETCH(Value, value);
    QFETCH(QString, target);
    // The macro needs the call written out, hence the chain. A target other than the first three
    // names ends up in the DateTime branch, so a misspelt one would test the wrong conversion.
    if (target == QLatin1String("Float"))
        QVERIFY_THROWS_EXCEPTION(ConversionError, value.toFloat());
    else if (target == QLatin1String("Integer"))
        QVERIFY_THROWS_EXCEPTION(ConversionError, value.toInteger());
    else if (target == QLatin1String("Boolean"))
        QVERIFY_THROWS_EXCEPTION(ConversionError, value.toBool());
    else
        QVERIFY_THROWS_EXCEPTION(ConversionError, value.toDateTime());
}

void TestValue::nullMessage()
{
    try {
        Value().toFloat();
        QFAIL("no ConversionError");
    } catch (const ConversionError& e) {
        QCOMPARE(e.message(), QStringLiteral("Não é possível converter o valor Null para Float"));
    }
}

void TestValue::typeAndEquality()
{
    QCOMPARE(Value().typeName(), QStringLiteral("Null"));
    QCOMPARE(Value(1).typeName(), QStringLiteral("Integer"));
    QCOMPARE(Value(1.0).typeName(), QStringLiteral("Float"));
    QCOMPARE(Value("x").typeName(), QStringLiteral("Text"));
    QCOMPARE(Value(DateTime()).typeName(), QStringLiteral("DateTime"));
    QCOMPARE(Value(false).typeName(), QStringLiteral("Boolean"));

    QVERIFY(Value() == Value::null());
    // Equality does not convert: Integer 1 and Float 1.0 differ, and so do empty text and Null,
    // although both of those print as nothing.
    QVERIFY(!(Value(1) == Value(1.0)));   // same number, different types
    QVERIFY(!(Value("") == Value()));
    QVERIFY(Value("a") == Value(QStringLiteral("a")));
}

QTEST_GUILESS_MAIN(TestValue)
#include "tst_value.moc"
