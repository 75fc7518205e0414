// The data-aware label, memo and date box: what they show, their limits, and
// what they write into the field when the focus leaves them.

#include "ItemData.h"
#include "data/Errors.h"
#include "ui/DBDateEdit.h"
#include "ui/DBLabel.h"
#include "ui/DBMemo.h"
#include "ui/PackLocalizer.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using data::DateTime;

// A window with one data control and a plain edit after it, to leave to.
template <typename Control>
struct Window {
    // The control is created before next, and Qt's default tab order follows creation, so Tab in
    // the control lands on next. Both belong to window, which deletes them when it is destroyed.
    explicit Window(const QString& name)
    {
        auto* layout = new QVBoxLayout(&window);
        control = new Control(name, &window);
        next = new QLineEdit(&window);
        layout->addWidget(control);
        layout->addWidget(next);
    }
    void bind(data::DataSource& source, const QString& field)
    {
        control->setDataSource(&source);
        control->setFieldName(field);
    }
    QWidget window;
    Control* control;
    QLineEdit* next;
};

// Qt Test runs init and cleanup around each test function and each data row, so an edit, a display
// format or a read-only flag set in one case does not reach the next.
class TestDBControls : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ItemData> items;
    std::unique_ptr<test::ErrorLog> errors;

private Q_SLOTS:
    void init()
    {
        items = std::make_unique<test::ItemData>();
        errors = std::make_unique<test::ErrorLog>();
    }
    // Runs also after a test that stopped at a failed check. The test's own boxes are locals,
    // already destroyed by then, so no control outlives the data source it was bound to.
    void cleanup()
    {
        errors.reset();
        items.reset();
    }

    // --- label ---------------------------------------------------------------

    void theLabelShowsTheDisplayText()
    {
        // The leading comma asks for thousands groups and 0.00 for two fixed decimals: 1234.5
        // shows as 1.234,50, with the dot grouping and the comma before the decimals.
        items->field("PESO").setDisplayFormat(",0.00");
        ui::DBLabel label("DBText2");
        label.setDataSource(&items->source);
        label.setFieldName("PESO");
        QCOMPARE(label.text(), QString("1.234,50"));
        items->q().next();
        QCOMPARE(label.text(), QString());   // Null
        // Code must put the record in edit before it writes a field. The label follows the
        // unposted value at once, and cancel brings back the Null, shown as empty text.
        items->q().edit();
        items->field("PESO").setAsFloat(2.5);   // a total computed by code
        QCOMPARE(label.text(), QString("2,50"));
        items->q().cancel();
        QCOMPARE(label.text(), QString());
        items->q().close();
        QCOMPARE(label.text(), QString());
    }

    // --- memo ----------------------------------------------------------------

    void theMemoRefusesWhatPassesItsLimit()
    {
        // Count against the limit of 10: eight digits, the line break makes 9, and of "abcd" only
        // the a fits. A second Return is then refused, Backspace frees one place, and the paste of
        // "xyz" fills it with x.
        Window<ui::DBMemo> w("DBMemo1");
        w.bind(items->source, "OBS");
        w.control->setMaxLength(10);
        QVERIFY(test::showActive(w.window));
        w.control->setFocus(Qt::TabFocusReason);
        // Typing must replace the stored "primeira". Its 8 characters count too, so without the
        // selection only two of the new ones would fit.
        w.control->selectAll();
        QTest::keyClicks(w.control, "12345678");
        QCOMPARE(items->q().state(), data::DataSetState::Edit);
        QTest::keyClick(w.control, Qt::Key_Return);   // a line break, counted once
        QTest::keyClicks(w.control, "abcd");
        QCOMPARE(w.control->toPlainText(), QString("12345678\na"));
        QTest::keyClick(w.control, Qt::Key_Return);
        // The length is still 10 because the second Return was dropped whole; the text already
        // stood at the limit.
        QCOMPARE(w.control->length(), 10);
        QTest::keyClick(w.control, Qt::Key_Backspace);
        QGuiApplication::clipboard()->setText("xyz");
        QTest::keyClick(w.control, Qt::Key_V, Qt::ControlModifier);   // only what fits
        QCOMPARE(w.control->toPlainText(), QString("12345678\nx"));
        // The memo is full again here. What counts is the length after the replacement, 1, and not
        // the 10 characters present before the key.
        w.control->selectAll();
        QTest::keyClicks(w.control, "z");   // typing over a selection has room
        QCOMPARE(w.control->toPlainText(), QString("z"));
    }

    void theMemoWritesWhenLeft()
    {
        Window<ui::DBMemo> w("DBMemo1");
        w.bind(items->source, "OBS");
        QCOMPARE(w.control->toPlainText(), QString("primeira"));
        QVERIFY(test::showActive(w.window));
        w.control->setFocus(Qt::TabFocusReason);
        // Return and "linha" must come after the stored text; elsewhere they would split it or go
        // before it.
        w.control->moveCursor(QTextCursor::End);
        QTest::keyClick(w.control, Qt::Key_Return);
        QTest::keyClicks(w.control, "linha");
        // A plain Qt text edit would insert a tab character here. The memo has to pass the focus
        // on, because losing it is what writes the text into the field.
        QTest::keyClick(w.control, Qt::Key_Tab);   // Tab leaves the memo
        QCOMPARE(QApplication::focusWidget(), w.next);
        QCOMPARE(items->field("OBS").asString(), QString("primeira\nlinha"));
        items->q().next();
        QCOMPARE(w.control->toPlainText(), QString());
    }

    // --- date box ------------------------------------------------------------

    void theDateBoxShowsTheFieldsDate_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        // The row goes to setRecNo, which counts from zero: 0 is the first record and 1 the
        // second, whose DATA is Null.
        QTest::newRow("a date") << 0 << "05/03/2024";
        // An empty box does not give an empty text: the two slashes of the mask remain. That is
        // why isEmpty is checked apart from the text.
        QTest::newRow("Null: empty") << 1 << "//";
    }

    void theDateBoxShowsTheFieldsDate()
    {
        QFETCH(int, row);
        QFETCH(QString, text);
        ui::DBDateEdit edit("cxDBDateEdit1");
        edit.setDataSource(&items->source);
        edit.setFieldName("DATA");
        items->q().setRecNo(row);
        QCOMPARE(edit.text(), text);
        QCOMPARE(edit.isEmpty(), row == 1);
        QCOMPARE(edit.date().isNull(), row == 1);
    }

    // Today is 20/11/2024 for these boxes (a month of 30 days); the field
    // holds 05/03/2024 before. shown: the box's text once left (or refused).
    void theDateBoxWritesWhenLeft_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<data::Value>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("refusal");   // the message; empty: none
        // What a refused row expects in the field: the value it held before, untouched by the
        // failed attempt.
        const data::Value before(DateTime::fromDate(2024, 3, 5));
        // Only the digits are typed; the box places them around its slashes.
        QTest::newRow("a date") << "06032024" << data::Value(DateTime::fromDate(2024, 3, 6)) << "06/03/2024"
                                << "";
        QTest::newRow("two-digit year") << "060324" << data::Value(DateTime::fromDate(2024, 3, 6)) << "06/03/2024"
                                        << "";
        QTest::newRow("emptied: Null") << "" << data::Value() << "//"
                                       << "";
        // This date is complete, so nothing is taken from today. Its message has no final full
        // stop, while those for dates completed from today do, and the comparison is exact.
        QTest::newRow("no such day") << "31022024" << before << "31/02/2024"
                                     << "'31/02/2024' não é uma data válida";
        QTest::newRow("a day alone: today's month and year")
            << "15" << data::Value(DateTime::fromDate(2024, 11, 15)) << "15/11/2024"
            << "";
        QTest::newRow("one digit of a day") << "7" << data::Value(DateTime::fromDate(2024, 11, 7)) << "07/11/2024"
                                            << "";
        QTest::newRow("day and month: today's year")
            << "1503" << data::Value(DateTime::fromDate(2024, 3, 15)) << "15/03/2024"
            << "";
        QTest::newRow("day and month with the slash")
            << "15/3" << data::Value(DateTime::fromDate(2024, 3, 15)) << "15/03/2024"
            << "";
        // The day is completed to 31/11/2024, which does not exist. The message quotes the
        // completed date, but the box keeps just what was typed.
        QTest::newRow("31 in a month of 30 days") << "31" << before << "31//"
                                                  << "'31/11/2024' não é uma data válida.";
        QTest::newRow("day 00") << "00" << before << "00//"
                                << "'00/11/2024' não é uma data válida.";
        // With the month typed, only the year comes from today, so the date fails on April's 30
        // days and not on November's.
        QTest::newRow("31/04 does not exist either") << "3104" << before << "31/04/"
                                                     << "'31/04/2024' não é uma data válida.";
    }

    void theDateBoxWritesWhenLeft()
    {
        QFETCH(QString, typed);
        QFETCH(data::Value, stored);
        QFETCH(QString, shown);
        QFETCH(QString, refusal);
        // An empty refusal means the text is accepted. This one flag then decides both the
        // expected message and where the focus ends.
        const bool refused = !refusal.isEmpty();
        Window<ui::DBDateEdit> w("cxDBDateEdit1");
        w.bind(items->source, "DATA");
        // The time of day, 9:15, is there on purpose: the stored dates expected above carry none,
        // so only the date part of today may be used.
        w.control->setToday([] { return DateTime::fromDateTime(2024, 11, 20, 9, 15, 0); });
        QVERIFY(test::showActive(w.window));
        w.control->setFocus(Qt::TabFocusReason);
        // Delete empties the positions but leaves the mask, so the cursor is sent home for the
        // first digit to land in the day.
        w.control->selectAll();
        QTest::keyClick(w.control, Qt::Key_Delete);
        w.control->home(false);
        QTest::keyClicks(w.control, typed);
        // Delete alone has already put the dataset in edit, which is why this holds for the row
        // that types nothing.
        QCOMPARE(items->q().state(), data::DataSetState::Edit);
        QTest::keyClick(w.control, Qt::Key_Tab);
        QCOMPARE(items->field("DATA").value(), stored);
        QCOMPARE(w.control->text(), shown);   // a refused text stays for correction
        QCOMPARE(errors->messages, refused ? QStringList{refusal} : QStringList());
        // A refusal keeps the focus in the box. The cast gives both branches the type that
        // focusWidget returns.
        QCOMPARE(QApplication::focusWidget(), refused ? static_cast<QWidget*>(w.control) : w.next);
    }

    void aVisitKeepsTheTimeOfDay()
    {
        items->q().edit();
        items->field("DATA").setAsDateTime(DateTime(45356.75));   // 05/03/2024 18:00
        Window<ui::DBDateEdit> w("cxDBDateEdit1");
        w.bind(items->source, "DATA");
        QCOMPARE(w.control->text(), QString("05/03/2024"));
        QVERIFY(test::showActive(w.window));
        w.control->setFocus(Qt::TabFocusReason);
        // Nothing was typed, so leaving must not write. The box shows only the date, and writing
        // it back would turn 18:00 into midnight.
        QTest::keyClick(w.control, Qt::Key_Tab);
        QCOMPARE(items->field("DATA").asDateTime(), DateTime(45356.75));
    }

    void unboundItIsAPlainDateBox()
    {
        ui::DBDateEdit edit("dtInicial");
        QVERIFY(edit.isEmpty());
        QCOMPARE(edit.date(), DateTime::null());
        // The whole part of the number is the day and .75 is 18:00. Unbound, the box has no field
        // to keep the time, so date() returns the day alone.
        edit.setDate(DateTime(45356.75));
        QCOMPARE(edit.text(), QString("05/03/2024"));
        QCOMPARE(edit.date(), DateTime::fromDate(2024, 3, 5));   // the date only
        edit.setDate(DateTime::null());
        QVERIFY(edit.isEmpty());
        edit.setText("31/02/2024");
        QVERIFY_THROWS_EXCEPTION(data::ConversionError, edit.date());
        // A missing day is not filled in from today; only what follows a typed day, the month and
        // the year, can be.
        edit.setText("  /03/2024");
        QVERIFY_THROWS_EXCEPTION(data::ConversionError, edit.date());
        QVERIFY(!edit.isReadOnly());

        // A date typed in part: today comes from the workstation's clock
        // until the screen says where it comes from.
        ui::setClock(std::make_unique<test::FixedClock>(DateTime::fromDateTime(2024, 4, 9, 15, 30, 0)));
        // A failed check returns from the function at once, so the guard is what keeps the fixed
        // clock from leaking into later tests.
        const auto realClock = qScopeGuard([] { ui::setClock(nullptr); });
        // The year comes from the fixed clock, 09/04/2024, giving 05/03/2024.
        edit.setText("05/03/");
        QCOMPARE(edit.date(), DateTime::fromDate(2024, 3, 5));
        edit.setText("31");
        QVERIFY_THROWS_EXCEPTION(data::ConversionError, edit.date());   // April has 30 days
        // The box's own today now wins over the clock. The text is still "31", and date() works it
        // out anew at each call: 31 with 12/2023 is a valid date.
        edit.setToday([] { return DateTime::fromDate(2023, 12, 24); });
        QCOMPARE(edit.date(), DateTime::fromDate(2023, 12, 31));
        // An error from the today function must reach the caller with its own type, not as a
        // conversion error.
        edit.setToday([]() -> DateTime { throw data::DatabaseError(QStringLiteral("sem servidor")); });
        QVERIFY_THROWS_EXCEPTION(data::DatabaseError, edit.date());
        // Neither the successful call nor the failed ones completed the text; reading the date
        // leaves the box as it was typed.
        QCOMPARE(edit.text(), QString("31//"));
    }

    void aDatePickedInTheCalendarIsWrittenAtOnce()
    {
        Window<ui::DBDateEdit> w("cxDBDateEdit1");
        w.bind(items->source, "DATA");
        QVERIFY(test::showActive(w.window));
        w.control->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.control, Qt::Key_Down, Qt::AltModifier);
        QCalendarWidget* calendar = w.control->calendar();
        QVERIFY(calendar && calendar->isVisible());
        QCOMPARE(calendar->selectedDate(), QDate(2024, 3, 5));
        // Selecting only marks the day. Return in the calendar is the pick that closes it and
        // writes the field, with no need to leave the box.
        calendar->setSelectedDate(QDate(2024, 3, 20));
        QTest::keyClick(calendar->focusProxy(), Qt::Key_Return);   // the calendar's own view takes keys
        QVERIFY(!calendar->isVisible());
        QCOMPARE(w.control->text(), QString("20/03/2024"));
        QCOMPARE(items->q().state(), data::DataSetState::Edit);
        QCOMPARE(items->field("DATA").asDateTime(), DateTime::fromDate(2024, 3, 20));
    }

    // Under the calendar, "Hoje" writes the workstation's today and "Limpar"
    // empties the box and the field; their words are the pack's texts.
    void theCalendarsTodayAndClearButtons_data()
    {
        QTest::addColumn<QString>("file");   // the translation file's section, or none
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("clear");
        QTest::newRow("built-in texts") << QString() << "Hoje"
                                        << "Limpar";
        QTest::newRow("translated") << "cxSDatePopupToday=Hoy\ncxSDatePopupClear=Borrar\n"
                                    << "Hoy"
                                    << "Borrar";
    }

    void theCalendarsTodayAndClearButtons()
    {
        QFETCH(QString, file);
        QFETCH(QString, today);
        QFETCH(QString, clear);
        QTemporaryDir dir;
        ui::PackLocalizer localizer;
        if (!file.isEmpty()) {
            QFile ini(dir.filePath("traducaodevexpress.ini"));
            QVERIFY(ini.open(QIODevice::WriteOnly));
            // Entry 0 under Languages names the section that holds the texts, so language index 0
            // below selects Espanol.
            ini.write(("[Languages]\n0=Espanol\n\n[Espanol]\n" + file).toUtf8());
            ini.close();
            localizer.loadFromFile(ini.fileName());
            localizer.setLanguageIndex(0);
            localizer.setActive(true);
        }
        // Declared after the localizer it points to, so it is destroyed first.
        const test::MainLocalizer inUse(&localizer);
        ui::setClock(std::make_unique<test::FixedClock>(DateTime::fromDateTime(2024, 4, 9, 15, 30, 0)));
        const auto realClock = qScopeGuard([] { ui::setClock(nullptr); });

        Window<ui::DBDateEdit> w("cxDBDateEdit1");
        w.bind(items->source, "DATA");
        QVERIFY(test::showActive(w.window));
        w.control->showCalendar();
        // The buttons are found by object name: the box's own name followed by Today or Clear.
        auto* hoje = w.control->findChild<QPushButton*>("cxDBDateEdit1Today");
        auto* limpar = w.control->findChild<QPushButton*>("cxDBDateEdit1Clear");
        QVERIFY(hoje && limpar && hoje->isVisible() && limpar->isVisible());
        QCOMPARE(hoje->text(), today);
        QCOMPARE(limpar->text(), clear);
        QTest::mouseClick(hoje, Qt::LeftButton);
        QVERIFY(!w.control->calendar()->isVisible());
        QCOMPARE(w.control->text(), QString("09/04/2024"));
        // The clock says 15:30, but the field gets the date without a time.
        QCOMPARE(items->field("DATA").asDateTime(), DateTime::fromDate(2024, 4, 9));

        // The first button closed the calendar, so it has to be opened again for the second.
        w.control->showCalendar();
        QTest::mouseClick(limpar, Qt::LeftButton);
        QVERIFY(!w.control->calendar()->isVisible());
        QVERIFY(w.control->isEmpty());
        QVERIFY(items->field("DATA").isNull());
        QVERIFY(errors->messages.isEmpty());
    }

    void aReadOnlyDateBoxOffersNoCalendar()
    {
        items->field("DATA").setReadOnly(true);
        ui::DBDateEdit edit("cxDBDateEdit1");
        edit.setDataSource(&items->source);
        edit.setFieldName("DATA");
        QVERIFY(edit.isReadOnly());
        edit.showCalendar();
        // No calendar exists until one is opened, so null shows that showCalendar did nothing.
        QVERIFY(!edit.calendar());
    }
};

// The Q_OBJECT class is declared in a .cpp file, so its moc output has to be included after it or
// the test would not link.
QTEST_MAIN(TestDBControls)
#include "tst_dbcontrols.moc"
