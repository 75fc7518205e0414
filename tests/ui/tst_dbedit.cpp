// The data-aware edit in a real window: what it shows, typing into the
// dataset, writing on every focus loss, the exit handler (once per loss, never
// on window deactivation, the focus kept after a failure), the save protocol's
// take / commit / give back, upper case, maximum length and read-only.

#include "ItemData.h"
#include "data/Errors.h"
#include "support/MessageRecorder.h"
#include "support/ModalHelper.h"
#include "ui/DBEdit.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using ui::DBEdit;

namespace {

// Types text as the keyboard would; non-ASCII characters go as plain key
// events, which QTest::keyClicks cannot send.
void type(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        // Code units below 128 are the same in ASCII and Latin-1, so toLatin1() loses nothing
        // here. "Açém" sends A and m through keyClick, ç and é through the other branch.
        if (c.unicode() < 128)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Replaces the text with key events rather than setText(), so that the edit takes the change as
// the user's own typing and the dataset goes into edit state.
void replaceText(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    // Typing an empty text would send no key and leave the selected text standing, so the empty
    // case deletes the selection with Backspace. The "emptied" rows of leavingWritesTheText rely
    // on this.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        type(edit, text);
}

// A window with two bound edits and a plain one after them.
struct Form {
    // Keeps only a pointer to the source in the edits, so the source must outlive the form. The
    // tests pass items->source, which cleanup() releases after the test's local Form is gone.
    explicit Form(data::DataSource& source)
    {
        auto* layout = new QVBoxLayout(&window);
        // Creation order is also the tab order: Tab goes from nome to peso and from peso to other.
        // The tests that press Tab count on it.
        nome = new DBEdit("edtNome", &window);
        nome->setDataSource(&source);
        nome->setFieldName("NOME");
        peso = new DBEdit("edtPeso", &window);
        peso->setDataSource(&source);
        peso->setFieldName("PESO");
        other = new QLineEdit(&window);
        other->setObjectName("other");
        layout->addWidget(nome);
        layout->addWidget(peso);
        layout->addWidget(other);
        // The handlers capture this, so a Form has to stay where it was built. Both append to the
        // same list, which therefore shows the order of the exits as well as their number.
        nome->setExitHandler([this](DBEdit& sender) { exits << sender.objectName(); });
        peso->setExitHandler([this](DBEdit& sender) { exits << sender.objectName(); });
    }

    QWidget window;
    // The window owns the three widgets as their parent, so these plain pointers are valid as long
    // as the Form and are not deleted here.
    DBEdit* nome;
    DBEdit* peso;
    QLineEdit* other;
    QStringList exits;
};

}   // namespace

// QTest calls init() and cleanup() around each test function and each of its data rows, so a test
// may edit, delete or close the dataset without touching the next one. Tests about focus first
// wait for an active window, because a widget gets the keyboard focus only there. They then send
// keys and compare three things: the edit's text, the field's value and the list of exits.
class TestDBEdit : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ItemData> items;
    std::unique_ptr<test::ErrorLog> errors;
    // Set by a test in which an error may be reported. The test object is the same for all the
    // functions, so cleanup() has to put it back to false.
    bool expectErrors = false;

private Q_SLOTS:
    void init()
    {
        items = std::make_unique<test::ItemData>();
        errors = std::make_unique<test::ErrorLog>();
    }
    // Copies the messages and the flag, then releases everything, and checks last. QVERIFY2
    // returns from the function when it fails, so anything after it would be skipped and carried
    // into the next test.
    void cleanup()
    {
        const QStringList reported = errors->messages;
        const bool expected = expectErrors;
        expectErrors = false;
        // The log goes before the data, the reverse of the order in init().
        errors.reset();
        items.reset();
        // An expected error is tolerated here, not demanded: the Abort rows of
        // aFailingExitHandlerKeepsTheFocus set the flag and report nothing. Tests that need an
        // exact number compare errors->messages themselves.
        QVERIFY2(reported.isEmpty() || expected, qPrintable(reported.join('\n')));
    }

    // The window is not shown, so each change of text comes from the dataset and none from focus
    // events.
    void showsTheCurrentRecordAndFollowsIt()
    {
        Form form(items->source);
        data::Query& q = items->q();
        QCOMPARE(form.nome->text(), QString("Picanha"));
        q.next();
        QCOMPARE(form.nome->text(), QString("Alcatra"));
        q.edit();
        items->field("NOME").setAsString("Cupim");   // code writing the field
        QCOMPARE(form.nome->text(), QString("Cupim"));
        q.cancel();
        QCOMPARE(form.nome->text(), QString("Alcatra"));
        q.insert();
        QCOMPARE(form.nome->text(), QString());
        q.cancel();
        // The rows are Picanha, Alcatra and Maminha. Deleting the last one leaves two, and the
        // cursor goes back to Alcatra.
        q.last();
        q.deleteRecord();   // the cursor lands on the row before
        QCOMPARE(form.nome->text(), QString("Alcatra"));
        // With the dataset closed there is no value to show and none to write, so the edit is
        // empty and read-only. Opening again starts at the first record and makes it writable.
        q.close();
        QCOMPARE(form.nome->text(), QString());
        QVERIFY(form.nome->isReadOnly());
        q.open();
        QCOMPARE(form.nome->text(), QString("Picanha"));
        QVERIFY(!form.nome->isReadOnly());
    }

    void showsTheDisplayFormatUnlessFocused()
    {
        // For 1234.5 this format gives "1.234,50", with grouping and two decimals. The focused
        // edit shows "1234,5" instead, the plain text the user can change.
        items->field("PESO").setDisplayFormat(",0.00");
        Form form(items->source);
        QVERIFY(test::showActive(form.window));
        QCOMPARE(form.peso->text(), QString("1.234,50"));
        form.peso->setFocus(Qt::TabFocusReason);
        QCOMPARE(form.peso->text(), QString("1234,5"));
        QTest::keyClick(form.peso, Qt::Key_Tab);
        QCOMPARE(form.peso->text(), QString("1.234,50"));
        QCOMPARE(items->field("PESO").value(), data::Value(1234.5));   // passing through wrote nothing new
        // Comparing the value alone would not be enough: writing 1234.5 over 1234.5 leaves it
        // equal, yet could still mark the record as modified.
        QCOMPARE(items->q().isModified(), false);
    }

    // Goes through three ways of losing the focus: the Tab key, another widget taking it, and
    // clearFocus(), where no other widget asks for it. The list grows by one name each time,
    // whether or not the text was changed.
    void theExitHandlerRunsOnEveryFocusLoss()
    {
        Form form(items->source);
        QVERIFY(test::showActive(form.window));
        form.nome->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form.nome, Qt::Key_Tab);   // unchanged
        QCOMPARE(form.exits, QStringList{"edtNome"});
        QCOMPARE(QApplication::focusWidget(), form.peso);
        form.other->setFocus(Qt::MouseFocusReason);   // a click elsewhere
        QCOMPARE(form.exits, (QStringList{"edtNome", "edtPeso"}));
        form.nome->setFocus(Qt::MouseFocusReason);
        // Drops any selection and puts the cursor after the last letter, so that the x is appended
        // and "Picanha" becomes "Picanhax".
        form.nome->end(false);
        type(form.nome, "x");
        form.nome->clearFocus();   // what a form does to commit the focused control
        QCOMPARE(form.exits, (QStringList{"edtNome", "edtPeso", "edtNome"}));
        QCOMPARE(items->field("NOME").asString(), QString("Picanhax"));
    }

    void anotherWindowTakingTheFocusIsNoExit()
    {
        Form form(items->source);
        QVERIFY(test::showActive(form.window));
        form.nome->setFocus(Qt::TabFocusReason);
        // The expected "Picanhax" also means that arriving by Tab leaves no selection behind: the
        // x is added to the old text and does not replace it. That is why replaceText() selects
        // everything itself.
        type(form.nome, "x");
        QWidget elsewhere;
        // Activating the second window takes the keyboard focus from nome, and activating the form
        // gives it back. Neither switch may run the handler; the single entry in exits comes from
        // the Tab at the end.
        QVERIFY(test::showActive(elsewhere));
        QVERIFY(test::showActive(form.window));
        QCOMPARE(QApplication::focusWidget(), form.nome);
        QCOMPARE(form.exits, QStringList{});
        QCOMPARE(form.nome->text(), QString("Picanhax"));   // what was typed survives
        QTest::keyClick(form.nome, Qt::Key_Tab);
        QCOMPARE(form.exits, QStringList{"edtNome"});
        QCOMPARE(items->field("NOME").asString(), QString("Picanhax"));
    }

    // Each row gives a field, the text typed into it and the value expected in the field. Numbers
    // use a decimal comma and dates put the day first, so "06/03/2024" is 6 March. A default
    // data::Value() is Null, which an emptied text field must give too, not an empty string.
    void leavingWritesTheText_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<data::Value>("stored");
        QTest::newRow("text") << "NOME"
                              << "Cupim" << data::Value("Cupim");
        QTest::newRow("non-ASCII text") << "NOME"
                                        << "Açém" << data::Value("Açém");
        QTest::newRow("number") << "PESO"
                                << "12,5" << data::Value(12.5);
        QTest::newRow("emptied number is Null") << "PESO"
                                                << "" << data::Value();
        QTest::newRow("emptied text is Null") << "NOME"
                                              << "" << data::Value();
        QTest::newRow("date") << "DATA"
                              << "06/03/2024" << data::Value(data::DateTime::fromDate(2024, 3, 6));
    }

    void leavingWritesTheText()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(data::Value, stored);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* edit = new DBEdit("edtField", &window);
        edit->setDataSource(&items->source);
        edit->setFieldName(field);
        layout->addWidget(edit);
        // Gives Tab somewhere to go. With the bound edit alone in the window, the key could not
        // make it lose the focus.
        layout->addWidget(new QLineEdit(&window));
        QVERIFY(test::showActive(window));
        edit->setFocus(Qt::TabFocusReason);
        replaceText(edit, typed);
        // The dataset is in edit state from the first key on, before the field is written. For the
        // emptied rows that key is the Backspace.
        QCOMPARE(items->q().state(), data::DataSetState::Edit);   // typing started the edit
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(items->q().fieldByName(field).value(), stored);
    }

    void typingIntoAnEmptyDataSetInserts()
    {
        items->q().close();
        // No item has such an ID, so there is no current record to edit and the first key has to
        // start an insert. The fields are still selected, so the edits can bind to them.
        items->q().setSql(QStringLiteral("select ID, NOME, PESO, DATA, OBS from ITEM where ID > 99"));
        items->q().open();
        Form form(items->source);
        QVERIFY(test::showActive(form.window));
        form.nome->setFocus(Qt::TabFocusReason);
        type(form.nome, "Cupim");
        QCOMPARE(items->q().state(), data::DataSetState::Insert);
        QTest::keyClick(form.nome, Qt::Key_Tab);
        QCOMPARE(items->field("NOME").asString(), QString("Cupim"));
    }

    void aTextTheFieldRefusesKeepsTheFocus()
    {
        expectErrors = true;
        Form form(items->source);
        QVERIFY(test::showActive(form.window));
        form.peso->setFocus(Qt::TabFocusReason);
        // Showing the window can focus nome first, and moving on to peso then records nome's exit.
        // Clearing the list leaves only what the failed Tab adds.
        form.exits.clear();
        replaceText(form.peso, "abc");
        QTest::keyClick(form.peso, Qt::Key_Tab);
        // Exactly one message: putting the focus back on peso must not lead to a second attempt
        // and a second report.
        QCOMPARE(errors->messages.size(), 1);
        QCOMPARE(QApplication::focusWidget(), form.peso);
        QCOMPARE(form.exits, QStringList{});   // no handler after a failed write
        QCOMPARE(items->field("PESO").value(), data::Value(1234.5));
        // The refused text stays in the edit to be corrected, while the field keeps its old
        // 1234.5.
        QCOMPARE(form.peso->text(), QString("abc"));
    }

    // silent chooses between Abort, which stops the exit without a message, and a database error,
    // which is reported. asksFirst opens a modal box before the throw, which takes the activation
    // away while the focus is changing.
    void aFailingExitHandlerKeepsTheFocus_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::addColumn<bool>("asksFirst");
        QTest::newRow("Abort") << true << false;
        QTest::newRow("database error") << false << false;
        QTest::newRow("Abort after a modal warning") << true << true;
    }

    void aFailingExitHandlerKeepsTheFocus()
    {
        QFETCH(bool, silent);
        QFETCH(bool, asksFirst);
        expectErrors = true;
        Form form(items->source);
        int runs = 0;
        form.nome->setExitHandler([&](DBEdit&) {
            // Counted because the focus moves again after the failure; the handler must not run a
            // second time when it returns to nome.
            ++runs;
            if (asksFirst) {
                // As "Produto não encontrado!" does: a modal box, then Abort.
                auto watcher = test::whenModal([](QWidget* dialog) { static_cast<QDialog*>(dialog)->accept(); });
                // The watcher has to exist before exec(), which returns only when the dialog is
                // closed; without it the test would hang here.
                QDialog box(&form.window);
                box.exec();
            }
            if (silent)
                throw data::Abort();
            throw data::DatabaseError("ORA-00001");
        });
        QVERIFY(test::showActive(form.window));
        form.nome->setFocus(Qt::TabFocusReason);
        type(form.nome, "x");
        QTest::keyClick(form.nome, Qt::Key_Tab);
        QCOMPARE(runs, 1);
        QVERIFY(test::showActive(form.window));   // as the window manager does after the box
        QCOMPARE(QApplication::focusWidget(), form.nome);
        QCOMPARE(form.exits, QStringList{});   // the edit the focus passed was not left
        QCOMPARE(errors->messages.size(), silent ? 0 : 1);
        QCOMPARE(items->field("NOME").asString(), QString("Picanhax"));   // written before the handler
    }

    void aSaveTakesTheHandlerAndGivesItBack()
    {
        Form form(items->source);
        QVERIFY(test::showActive(form.window));
        form.nome->setFocus(Qt::TabFocusReason);
        replaceText(form.nome, "Cupim");
        // The caller now owns the handler and the edit has none, so the save can write the text
        // and move the focus without the handler running by itself.
        DBEdit::ExitHandler handler = form.nome->takeExitHandler();
        QVERIFY(handler);
        QVERIFY(!form.nome->hasExitHandler());
        // Writes the text while the edit still has the focus, so a save does not need to move the
        // focus first.
        form.nome->commit();
        QCOMPARE(items->field("NOME").asString(), QString("Cupim"));
        form.nome->clearFocus();
        QCOMPARE(form.exits, QStringList{});
        // The saving code runs the handler itself and passes the edit as the sender, just as an
        // exit would. This gives the first entry in exits.
        handler(*form.nome);
        QCOMPARE(form.exits, QStringList{"edtNome"});
        // The handler is moved back, so the local variable must not be called after this. The Tab
        // below adds the second entry, which shows that the edit works as before.
        form.nome->setExitHandler(std::move(handler));
        form.nome->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(form.nome, Qt::Key_Tab);
        QCOMPARE(form.exits, (QStringList{"edtNome", "edtNome"}));
    }

    void commitThrowsWhatTheFieldRefuses()
    {
        Form form(items->source);
        QVERIFY(test::showActive(form.window));
        form.peso->setFocus(Qt::TabFocusReason);
        replaceText(form.peso, "abc");
        // Called directly, commit() hands the failure to its caller. expectErrors stays false, so
        // cleanup() also checks that nothing was reported besides.
        QVERIFY_THROWS_EXCEPTION(data::ConversionError, form.peso->commit());
    }

    // A box with words of its own for a text its field refuses says them
    // once per attempt, as a warning, never through the error handler.
    void anInvalidTextWarningTakesThePlaceOfTheError()
    {
        // Records the message boxes instead of showing them, so no dialog waits for an answer. It
        // is taken out again at the end of the test.
        test::MessageRecorder* messages = test::MessageRecorder::install();
        Form form(items->source);
        form.peso->setInvalidTextWarning("Peso inválido!");
        QVERIFY(test::showActive(form.window));
        form.peso->setFocus(Qt::TabFocusReason);
        form.exits.clear();
        replaceText(form.peso, "abc");
        QTest::keyClick(form.peso, Qt::Key_Tab);
        QCOMPARE(messages->texts(), QStringList{"Peso inválido!"});
        QCOMPARE(messages->shown.first().caption, QString(".:: Advertência ::."));
        QCOMPARE(messages->shown.first().icon, ui::Icon::Warning);
        QCOMPARE(QApplication::focusWidget(), form.peso);
        QCOMPARE(form.exits, QStringList{});
        QCOMPARE(form.peso->text(), QString("abc"));

        // commit() shows the warning and then throws Abort, so the caller stops without a second
        // message; the count goes from 1 to 2. tryCommit() only returns false and the count stays
        // at 2.
        QVERIFY_THROWS_EXCEPTION(data::Abort, form.peso->commit());   // a save tries again
        QCOMPARE(messages->shown.size(), 2);
        QVERIFY(!form.peso->tryCommit());   // quietly
        QCOMPARE(messages->shown.size(), 2);
        QCOMPARE(items->field("PESO").value(), data::Value(1234.5));
        replaceText(form.peso, "12");
        QVERIFY(form.peso->tryCommit());
        QCOMPARE(items->field("PESO").value(), data::Value(12.0));
        ui::setMessageService(nullptr);
    }

    void upperCaseCapitalisesWhatIsTypedAndStored()
    {
        Form form(items->source);
        // Switching it on also changes the text already shown, before any key is pressed.
        form.nome->setUpperCase(true);
        QCOMPARE(form.nome->text(), QString("PICANHA"));
        QVERIFY(test::showActive(form.window));
        form.nome->setFocus(Qt::TabFocusReason);
        form.nome->selectAll();
        type(form.nome, "kg");
        // insert() brings no key event, so capitals made only while handling keys would miss it.
        // The ç also checks a letter outside ASCII.
        form.nome->insert("ç");   // as a paste would
        QCOMPARE(form.nome->text(), QString("KGÇ"));
        QTest::keyClick(form.nome, Qt::Key_Tab);
        QCOMPARE(items->field("NOME").asString(), QString("KGÇ"));
    }

    // The field's size and the edit's own limit: the smaller one holds.
    void theFieldSizeLimitsTheText_data()
    {
        // A charLimit of 0 means the edit sets no limit of its own. PESO has no text size, so it
        // keeps 32767, QLineEdit's default, or takes the 40 given. With a size of 20 and a limit
        // of 40, 20 holds.
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("charLimit");
        QTest::addColumn<int>("maxLength");
        QTest::newRow("text of 20") << "NOME" << 0 << 20;
        QTest::newRow("text of 500") << "OBS" << 0 << 500;
        QTest::newRow("number: no limit") << "PESO" << 0 << 32767;
        QTest::newRow("text of 500, limit 20") << "OBS" << 20 << 20;
        QTest::newRow("text of 20, limit 40") << "NOME" << 40 << 20;
        QTest::newRow("number, limit 40") << "PESO" << 40 << 40;
    }

    void theFieldSizeLimitsTheText()
    {
        QFETCH(QString, field);
        QFETCH(int, charLimit);
        QFETCH(int, maxLength);
        DBEdit edit("edtField");
        edit.setCharLimit(charLimit);
        edit.setDataSource(&items->source);
        edit.setFieldName(field);
        QCOMPARE(edit.maxLength(), maxLength);
        items->q().next();   // reloading keeps the limit
        QCOMPARE(edit.maxLength(), maxLength);
        items->q().first();
        if (maxLength == 20) {
            QVERIFY(test::showActive(edit));
            // The letters must replace the old text, which would otherwise use up part of the 20.
            // Of the 26 letters typed, the first 20 stay, a to t.
            edit.selectAll();
            QTest::keyClicks(&edit, "abcdefghijklmnopqrstuvwxyz");
            QCOMPARE(edit.text(), QString("abcdefghijklmnopqrst"));
        }
    }

    void readOnlyWhenTheFieldCannotBeWritten_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::newRow("read-only field") << "field";
        QTest::newRow("dataset without cached updates") << "dataset";
        QTest::newRow("unbound") << "unbound";
    }

    void readOnlyWhenTheFieldCannotBeWritten()
    {
        QFETCH(QString, reason);
        // The obstacle is put in place before the edit is bound, so the edit has to find it while
        // binding. In the unbound row it has a field name but no data source.
        if (reason == "field")
            items->field("NOME").setReadOnly(true);
        if (reason == "dataset")
            items->q().setCachedUpdates(false);
        DBEdit edit("edtNome");
        if (reason != "unbound")
            edit.setDataSource(&items->source);
        edit.setFieldName("NOME");
        edit.setFieldName("NOME");
        QVERIFY(edit.isReadOnly());
        QVERIFY(test::showActive(edit));
        QTest::keyClicks(&edit, "x");
        // The state is checked as well as the value, because a key that only started an edit would
        // leave "Picanha" unchanged.
        QCOMPARE(items->q().state(), data::DataSetState::Browse);
        QCOMPARE(items->field("NOME").asString(), QString("Picanha"));
    }

    // A screen locks a writable edit and unlocks it; reaching the edit by
    // click, double click or focus is told to the screen.
    void aLockedEditTakesNoTypingAndReachingItIsTold()
    {
        Form form(items->source);
        QStringList told;
        connect(form.nome, &DBEdit::clicked, this, [&] { told << "clicked"; });
        connect(form.nome, &DBEdit::doubleClicked, this, [&] { told << "doubleClicked"; });
        connect(form.nome, &DBEdit::entered, this, [&] { told << "entered"; });
        QVERIFY(test::showActive(form.window));
        form.nome->setLocked(true);
        // Showing the window can already focus nome and report "entered". Moving the focus away
        // and clearing the list makes the click below a fresh arrival: the press brings the focus,
        // the release completes the click, hence the order.
        form.other->setFocus(Qt::TabFocusReason);
        told.clear();
        QTest::mouseClick(form.nome, Qt::LeftButton);
        QCOMPARE(told, QStringList({"entered", "clicked"}));
        QVERIFY(form.nome->isReadOnly());
        QTest::keyClicks(form.nome, "x");
        QCOMPARE(items->q().state(), data::DataSetState::Browse);
        items->q().next();   // following the cursor keeps the lock
        QVERIFY(form.nome->isReadOnly());
        QTest::mouseDClick(form.nome, Qt::LeftButton);
        // Looks only for the one entry, because a double click is made of presses and releases
        // that can report "clicked" too.
        QVERIFY(told.contains("doubleClicked"));
        QCOMPARE(told.count("entered"), 1);   // the focus never left
        form.nome->setLocked(false);
        QVERIFY(!form.nome->isReadOnly());
        // The cursor moved on one record above, so "Cupim" replaces "Alcatra" here, not "Picanha".
        form.nome->selectAll();
        QTest::keyClicks(form.nome, "Cupim");
        QTest::keyClick(form.nome, Qt::Key_Tab);
        QCOMPARE(items->field("NOME").asString(), QString("Cupim"));
    }
};

// Supplies main() with the QApplication that widgets need and runs the private slots. The moc file
// is included below because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestDBEdit)
#include "tst_dbedit.moc"
