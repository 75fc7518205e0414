// The grids' display patterns said as Excel number formats: numbers with
// their sections, thousands and literal text; dates and times with the
// grid's letters, names, separators and the "c" part that shows the time
// only when there is one; and the patterns Excel cannot say.

#include "ui/ExcelFormat.h"

#include <QTest>

// Tables of display patterns are fed to ui::excel::numberFormat and ui::excel::dateFormat, and the
// returned Excel format is compared as text. Both functions return an optional: a number pattern
// must always give a value here, while a date pattern may give none, which the date table writes
// as "-". Each _data() function fills the rows for the test of the same name, and the last test
// replaces the default separators.
class TestExcelFormat : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void numbers_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("excel");
        QTest::newRow("none: General") << ""
                                       << "General";
        QTest::newRow("integer") << "0"
                                 << "0";
        // A comma anywhere among the digits means grouping. It comes out as "#," ahead of the
        // digits, and the original commas are dropped, as the next row shows.
        QTest::newRow("thousands flag ahead") << ",0.00"
                                              << "#,0.00";
        QTest::newRow("thousands among the digits") << "##,###,##0.000000"
                                                    << "#,#######0.000000";
        QTest::newRow("negative in brackets") << ",0.00;(,0.00)"
                                              << "#,0.00;(#,0.00)";
        QTest::newRow("the screen's quantity") << "0;(0)"
                                               << "0;(0)";
        QTest::newRow("literal text quoted") << "Total:,0"
                                             << "\"Total:\"#,0";
        // A quote cannot stand inside an Excel literal, so the literal is closed, the quote
        // written as \" and a new literal opened.
        QTest::newRow("quoted text, quote inside") << "0 'kg \"x\"'"
                                                   << "0 \"kg \"\\\"\"x\"\\\"";
        // Bare, these would turn the number into a percentage, an exponent or a text placeholder,
        // so they must come out quoted.
        QTest::newRow("Excel's own codes are literal here") << "0% E+0 @"
                                                            << "0\"% E+\"0 \"@\"";
        QTest::newRow("a second point writes nothing") << "0.0.0"
                                                       << "0.00";
        // With no digit before the point, a "#" is added for the grouping to act on.
        QTest::newRow("decimals only, grouped") << ",.00"
                                                << "#,#.00";
        QTest::newRow("zero section kept") << "0.00;-0.00;\"zero\""
                                           << "0.00;-0.00;\"zero\"";
        // An empty section in Excel shows nothing at all, so the positive one is repeated with a
        // minus.
        QTest::newRow("empty negative: the positive with a minus") << "0.00;;\"nada\""
                                                                   << "0.00;-0.00;\"nada\"";
        QTest::newRow("empty positive: General") << ";(0)"
                                                 << "General;(0)";
        QTest::newRow("separator inside quotes is text") << "0' ; '0"
                                                         << "0 \"; \"0";
    }

    void numbers()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, excel);
        const auto format = ui::excel::numberFormat(pattern);
        // QVERIFY leaves the test when there is no format, so the dereference below needs a value
        // and has one.
        QVERIFY(format);
        QCOMPARE(*format, excel);
    }

    void dates_data()
    {
        QTest::addColumn<QString>("pattern");
        // Tells whether the value has no time of day. It decides between date and date with time
        // for "c" and for the empty pattern; explicit patterns ignore it.
        QTest::addColumn<bool>("midnight");
        QTest::addColumn<QString>("excel");   // "-": written as text
        QTest::newRow("empty at midnight: the date") << "" << true << "dd/mm/yyyy";
        QTest::newRow("empty with a time: date and time") << "" << false << "dd/mm/yyyy hh:mm:ss";
        QTest::newRow("c likewise") << "c" << false << "dd/mm/yyyy hh:mm:ss";
        QTest::newRow("short date") << "dd/mm/yyyy" << false << "dd/mm/yyyy";
        QTest::newRow("ddddd: the short date") << "ddddd" << true << "dd/mm/yyyy";
        QTest::newRow("m after h is minutes") << "dd/mm/yy hh:mm" << false << "dd/mm/yy hh:mm";
        // Excel has one letter for months and minutes and tells them apart by the hours or seconds
        // beside it, so n becomes m.
        QTest::newRow("n is minutes") << "hh:nn:ss" << false << "hh:mm:ss";
        QTest::newRow("t and tt") << "t tt" << false << "hh:mm hh:mm:ss";
        QTest::newRow("one-letter parts") << "d/m/y h:n:s" << false << "d/m/yy h:m:s";
        // The prefix fixes the language of the names whatever Excel's own is, and appears only
        // when a name is shown.
        QTest::newRow("names in Portuguese") << "dddd, d 'de' mmmm" << true << "[$-416]dddd, d \"de \"mmmm";
        QTest::newRow("short names") << "ddd mmm" << true << "[$-416]ddd mmm";
        QTest::newRow("milliseconds after seconds") << "hh:nn:ss.zzz" << false << "hh:mm:ss.000";
        QTest::newRow("other letters are text") << "yyyy \"Q\"x" << true << "yyyy \"Qx\"";
        // Alone, mm would be read by Excel as the month, so the pattern is refused.
        QTest::newRow("minutes alone") << "nn" << false << "-";
        // Here the trouble is reversed: next to seconds, Excel would take the month for minutes.
        QTest::newRow("month before seconds") << "mm:ss" << false << "-";
        QTest::newRow("milliseconds alone") << "zzz" << false << "-";
    }

    void dates()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, midnight);
        QFETCH(QString, excel);
        const auto format = ui::excel::dateFormat(pattern, midnight, data::FormatSettings());
        QCOMPARE(format.value_or(QStringLiteral("-")), excel);
    }

    void dateSeparatorsFromTheSettings()
    {
        data::FormatSettings settings;
        settings.dateSeparator = QLatin1Char('.');
        // An "h" is Excel's hour code, so as a separator it must come out quoted. The "/" in the
        // short date stands for the date separator and becomes a dot.
        settings.timeSeparator = QLatin1Char('h');
        settings.shortDateFormat = QStringLiteral("dd/mm/yyyy");
        QCOMPARE(ui::excel::dateFormat(QStringLiteral("c"), false, settings).value_or("-"),
                 QStringLiteral("dd.mm.yyyy hh\"h\"mm\"h\"ss"));
    }
};

// Only strings are converted, so no QApplication is needed.
QTEST_GUILESS_MAIN(TestExcelFormat)
#include "tst_excelformat.moc"
