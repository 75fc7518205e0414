/*
 * Checks the conversion between doubles and text in three functions: formatFloat fills a display
 * pattern, floatToText writes the shortest text, and textToFloat reads typed text or throws
 * ConversionError. Unless a FormatSettings is passed, the decimal separator is a comma and the
 * thousand separator a point. Inside a pattern the two keep fixed roles whatever the settings: the
 * point marks the decimals and the comma asks for grouping. Each _data function fills the table
 * that the test of the same name runs through, and a further test feeds floatToText's result back
 * to textToFloat.
 */
#include "data/Errors.h"
#include "data/NumberFormat.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace data;

class TestNumberFormat : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void formatFloat_data();
    void formatFloat();
    void formatFloatUsesGivenSeparators();
    void floatToText_data();
    void floatToText();
    void floatToTextRoundTrips_data();
    void floatToTextRoundTrips();
    void textToFloat_data();
    void textToFloat();
    void textToFloatRejects_data();
    void textToFloatRejects();
};

void TestNumberFormat::formatFloat_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    // The row's name carries the value with 17 significant digits, enough to tell any two doubles
    // apart.
    const auto row = [](const char* pattern, double value, const char* expected) {
        QTest::addRow("%s | %.17g", pattern, value)
            << QString::fromUtf8(pattern) << value << QString::fromUtf8(expected);
    };

    // The grids' patterns, with positive, negative and zero values.
    row(",0.00;(,0.00)", 1234.5, "1.234,50");
    // The section after the semicolon formats negative values. It gets the value without its sign,
    // so the parentheses alone mark it.
    row(",0.00;(,0.00)", -1234.5, "(1.234,50)");
    row(",0.00;(,0.00)", 0, "0,00");
    row(",0.00;(,0.00)", 1234567.891, "1.234.567,89");
    row(",0.00;(,0.00)", 0.005, "0,01");
    row(",0.00;(,0.00)", -0.005, "(0,01)");
    row(",0.00;(,0.00)", -0.004, "0,00");   // zero once rounded: no parentheses
    // Rounding comes before grouping: the carry makes 1000, which then gains a separator.
    row(",0.00;(,0.00)", 999.995, "1.000,00");

    // No comma in the pattern, so no grouping.
    row("0;(0)", 1234.5, "1235");
    row("0;(0)", -1234.5, "(1235)");
    row("0;(0)", 0, "0");
    row("0;(0)", 2.5, "3");   // half away from zero, not to even
    row("0;(0)", -2.5, "(3)");
    row("0;(0)", 0.4, "0");
    row("0;(0)", -0.4, "0");

    row(",0.00000;(,0.00000)", 1234567.891, "1.234.567,89100");
    row(",0.00000;(,0.00000)", -1234.5, "(1.234,50000)");
    row(",0.00000;(,0.00000)", 0, "0,00000");
    // Half a unit in the fifth decimal rounds away from zero, and what is left is not zero, so the
    // parentheses stay.
    row(",0.00000;(,0.00000)", -0.000005, "(0,00001)");
    row(",0.00000;(,0.00000)", 1.234565, "1,23457");

    row(",0.000000;(,0.000000)", 1234567.891, "1.234.567,891000");
    row(",0.000000;(,0.000000)", -1234567.891, "(1.234.567,891000)");
    row(",0.000000;(,0.000000)", 0, "0,000000");
    row(",0.000000;(,0.000000)", 0.0000005, "0,000001");

    row("##,###,##0.000000", 1234567.891, "1.234.567,891000");
    // With a single section, a negative value gets a minus sign.
    row("##,###,##0.000000", -1234567.891, "-1.234.567,891000");
    row("##,###,##0.000000", 0, "0,000000");
    row("##,###,##0.000000", 0.005, "0,005000");
    // Any comma turns on grouping by three, wherever it stands, and the extra digits on the left
    // are all written.
    row("##,###,##0.000000", 123456789012.5, "123.456.789.012,500000");   // more digits than placeholders

    row("##,###,##0.00", 1234.5, "1.234,50");
    row("##,###,##0.00", -1234.5, "-1.234,50");
    row("##,###,##0.00", 0, "0,00");
    row("##,###,##0.00", 1234567.891, "1.234.567,89");
    row("##,###,##0.00", 0.005, "0,01");
    row("##,###,##0.00", -0.001, "0,00");   // never "-0,00"
    row("##,###,##0.00", 1.005, "1,01");    // rounded as written, not as the binary value

    row("###,##0.00000", 1234.5, "1.234,50000");
    row("###,##0.00000", -0.123456, "-0,12346");
    row("###,##0.00000", 0, "0,00000");
    row("###,##0.00000", 1234567.891, "1.234.567,89100");

    row("##,###,##0", 1234567.891, "1.234.568");
    row("##,###,##0", -999.5, "-1.000");
    row("##,###,##0", 0, "0");
    row("##,###,##0", 999999.5, "1.000.000");
    row("##,###,##0", 0.4, "0");

    row("Total:,0", 1234567, "Total:1.234.567");
    row("Total:,0", -1234, "-Total:1.234");   // the minus sign leads the text
    row("Total:,0", 0, "Total:0");

    // Zero section.
    row("0;(0);zero", 0, "zero");
    // The section is chosen by the rounded value: 0.4 becomes 0 under "0" and so takes the third
    // one.
    row("0;(0);zero", 0.4, "zero");
    row("0;(0);zero", -0.4, "zero");
    row("0;(0);zero", 5, "5");
    row("0;(0);zero", -5, "(5)");
    // The second section is empty, so -1.5 uses "0.00" and gets a minus sign.
    row("0.00;;-", -1.5, "-1,50");   // an empty section falls back to the first
    row("0.00;;-", 0, "-");

    // Placeholders.
    row("#.##", 0.5, ",5");
    // A # writes a digit only if there is one. With no decimals left, the separator goes as well.
    row("#.##", 1, "1");
    row("#.##", 1.256, "1,26");
    // Zero has no digit that # must show, so the text is empty.
    row("#", 0, "");
    // The 0 forces the first decimal and the # allows a second: 1 gives 1,0 and 1.25 gives 1,25.
    row("0.0#", 1, "1,0");
    row("0.0#", 1.25, "1,25");
    // The zeros pad to six digits, and the padding is grouped like other digits.
    row("000,000", 5, "000.005");
    // Digits fill the placeholders from the right, around the literal: 34 after the dash, 12
    // before it.
    row("00-00", 1234, "12-34");
    // The integer part is written even without a placeholder for it.
    row(".00", 12.5, "12,50");
    // A pattern writes every digit, where floatToText turns to an exponent for the same value.
    row("0", 1e20, "100000000000000000000");

    // Literal and quoted text.
    row("0 'kg'", 5, "5 kg");
    // A semicolon inside quotes is text and does not start a new section.
    row("0\" a;b\"", 5, "5 a;b");
    row("'R$ ',0.00", 1234.5, "R$ 1.234,50");
    row("0 '", 5, "5 ");   // unclosed quote runs to the end

    // No pattern: the shortest text.
    row("", 12.5, "12,5");
    row("", -3, "-3");
}

void TestNumberFormat::formatFloat()
{
    QFETCH(QString, pattern);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(data::formatFloat(pattern, value), expected);
}

void TestNumberFormat::formatFloatUsesGivenSeparators()
{
    FormatSettings us;
    us.decimalSeparator = QLatin1Char('.');
    us.thousandSeparator = QLatin1Char(',');
    QCOMPARE(data::formatFloat(QStringLiteral(",0.00;(,0.00)"), -1234567.5, us), QStringLiteral("(1,234,567.50)"));
    QCOMPARE(data::floatToText(12.5, us), QStringLiteral("12.5"));
    QCOMPARE(data::textToFloat(QStringLiteral("12.5"), us), 12.5);
    // The comma is now the thousand separator, which is refused in input.
    QVERIFY_THROWS_EXCEPTION(ConversionError, data::textToFloat(QStringLiteral("12,5"), us));

    // Values that are not finite ignore the pattern and come out as words.
    QCOMPARE(data::formatFloat(QStringLiteral("0.00"), std::numeric_limits<double>::quiet_NaN()),
             QStringLiteral("NAN"));
    QCOMPARE(data::formatFloat(QStringLiteral("0.00"), -std::numeric_limits<double>::infinity()),
             QStringLiteral("-INF"));
}

void TestNumberFormat::floatToText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("integral") << 12.0 << "12";
    QTest::newRow("fraction") << 12.5 << "12,5";
    QTest::newRow("negative") << -0.1 << "-0,1";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    // The sum is not the double nearest to 0.3, so the shortest text that reads back to it needs
    // all 17 digits.
    QTest::newRow("shortest round trip") << 0.1 + 0.2 << "0,30000000000000004";
    QTest::newRow("large integral") << 123456789012345.0 << "123456789012345";
    // No thousand separators here, since textToFloat would reject them.
    QTest::newRow("large with fraction") << 1234567.891 << "1234567,891";
    QTest::newRow("small") << 0.00001 << "0,00001";
    // Very large and very small values use an exponent, written with a capital E and no plus sign.
    // The previous row, 0.00001, is still written in full.
    QTest::newRow("huge") << 1e20 << "1E20";
    QTest::newRow("tiny") << -1.5e-7 << "-1,5E-7";
}

void TestNumberFormat::floatToText()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(data::floatToText(value), expected);
}

void TestNumberFormat::floatToTextRoundTrips_data()
{
    QTest::addColumn<double>("value");
    QTest::newRow("third") << 1.0 / 3.0;
    QTest::newRow("sum") << 0.1 + 0.2;
    // The largest finite double: rounded up in the text, it would overflow when read back.
    QTest::newRow("big") << 1.7976931348623157e308;
    QTest::newRow("smallest normal") << 2.2250738585072014e-308;
    QTest::newRow("negative") << -98765.4321;
    // Above 2^53 doubles are two apart, so this one needs all 16 digits.
    QTest::newRow("2^53 + 2") << 9007199254740994.0;
}

void TestNumberFormat::floatToTextRoundTrips()
{
    QFETCH(double, value);
    // Both calls use the default settings; the text reads back only with the separator it was
    // written with.
    QCOMPARE(data::textToFloat(data::floatToText(value)), value);
}

void TestNumberFormat::textToFloat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    QTest::newRow("decimal") << "12,5" << 12.5;
    QTest::newRow("blanks") << " \t12,5 " << 12.5;
    QTest::newRow("minus") << "-3" << -3.0;
    QTest::newRow("plus") << "+3" << 3.0;
    // Digits on one side of the separator are enough, as the next row shows for the other side. A
    // lone separator is rejected below.
    QTest::newRow("no integer part") << ",5" << 0.5;
    QTest::newRow("trailing separator") << "12," << 12.0;
    QTest::newRow("exponent") << "1,5E3" << 1500.0;
    QTest::newRow("negative exponent") << "15e-1" << 1.5;
}

void TestNumberFormat::textToFloat()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(data::textToFloat(text), expected);
}

void TestNumberFormat::textToFloatRejects_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("blank") << "   ";
    // Grouped text is refused, so what formatFloat writes with thousand separators cannot be read
    // back.
    QTest::newRow("thousand separator") << "1.234,5";
    QTest::newRow("other decimal point") << "12.5";
    QTest::newRow("two separators") << "1,2,3";
    QTest::newRow("letters") << "abc";
    QTest::newRow("trailing garbage") << "12abc";
    QTest::newRow("double sign") << "--1";
    QTest::newRow("sign only") << "-";
    QTest::newRow("separator only") << ",";
    QTest::newRow("bare exponent") << "1e";
    QTest::newRow("inner blank") << "1 000";
    // Words for values that are not finite are refused, although formatFloat writes such words
    // itself.
    QTest::newRow("infinity") << "inf";
    QTest::newRow("nan") << "nan";
    // Beyond the range of a double, which ends near 1.8e308; it must raise an error and not become
    // infinity.
    QTest::newRow("overflow") << "1e400";
}

void TestNumberFormat::textToFloatRejects()
{
    QFETCH(QString, text);
    try {
        data::textToFloat(text);
        QFAIL("no ConversionError");
    } catch (const ConversionError& e) {
        // The message must quote the text exactly as given: for the blank row that means three
        // blanks between the quotes, not a trimmed text.
        QVERIFY2(e.message().contains(QLatin1Char('\'') + text + QLatin1Char('\'')), qPrintable(e.message()));
    }
}

QTEST_GUILESS_MAIN(TestNumberFormat)
#include "tst_numberformat.moc"
