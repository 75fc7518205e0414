// The data navigator: which buttons an action makes sense for, what each
// does, the delete confirmation, and what was typed kept when a button acts.

#include "ItemData.h"
#include "support/MessageRecorder.h"
#include "ui/DBEdit.h"
#include "ui/DBNavigator.h"

#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using ui::DBNavigator;

namespace {

// "FPNLIDEOC": one letter per button (First Prior Next Last Insert Delete
// Edit pOst Cancel), "-" where the button is disabled.
QString states(const DBNavigator& nav)
{
    // The loop uses one index for both this string and DBNavigator::Button, so the letters must
    // stay in the enum's order and number exactly ButtonCount.
    const char letters[] = "FPNLIDEOC";
    QString out;
    for (int i = 0; i < DBNavigator::ButtonCount; ++i)
        out += nav.button(DBNavigator::Button(i))->isEnabled() ? QLatin1Char(letters[i]) : QLatin1Char('-');
    return out;
}

}   // namespace

// Each test drives a navigator bound to a fresh three-row ItemData and reads the outcome back from
// the dataset, not from the navigator. init() and cleanup() run around every test function and
// every data row, so a test may change rows or close the query freely.
class TestDBNavigator : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ItemData> items;
    std::unique_ptr<test::ErrorLog> errors;
    // Borrowed from install(); this class never deletes it. It is valid from init() until
    // cleanup() takes the service away.
    test::MessageRecorder* messages = nullptr;

private Q_SLOTS:
    void init()
    {
        items = std::make_unique<test::ItemData>();
        errors = std::make_unique<test::ErrorLog>();
        messages = test::MessageRecorder::install();
    }
    void cleanup()
    {
        // The message service is global, so it is uninstalled here, where Qt Test comes even after
        // a failed check.
        ui::setMessageService(nullptr);
        errors.reset();
        items.reset();
    }

    void buttonsFollowTheDataSet()
    {
        DBNavigator nav("DBNavigator1");
        QCOMPARE(states(nav), QString("---------"));   // unbound
        nav.setDataSource(&items->source);
        QCOMPARE(states(nav), QString("--NLIDE--"));   // first of three rows
        items->q().next();
        QCOMPARE(states(nav), QString("FPNLIDE--"));
        items->q().last();
        QCOMPARE(states(nav), QString("FP--IDE--"));
        // While editing, Post and Cancel replace Edit; moving, inserting and deleting stay
        // available.
        items->q().edit();
        QCOMPARE(states(nav), QString("FP--ID-OC"));
        items->q().cancel();
        // Without cached updates the buttons that change rows go dark. Moving back from the last
        // row to the middle one also brings Next and Last back.
        items->q().setCachedUpdates(false);
        items->q().prior();   // any event refreshes the states
        QCOMPARE(states(nav), QString("FPNL-----"));
        items->q().close();
        QCOMPARE(states(nav), QString("---------"));
        // The rows are deleted while the query is closed, so open() finds an empty table. Only
        // Insert makes sense there.
        items->q().setCachedUpdates(true);
        items->fx.exec("delete from ITEM");
        items->q().open();
        QCOMPARE(states(nav), QString("----I----"));
    }

    // The clicks form one chain: each expected position, counted from 0, depends on the click
    // before it. Delete has its own test below.
    void eachButtonActs()
    {
        DBNavigator nav("DBNavigator1");
        nav.setDataSource(&items->source);
        nav.button(DBNavigator::Last)->click();
        QCOMPARE(items->q().recNo(), 2);
        nav.button(DBNavigator::Prior)->click();
        QCOMPARE(items->q().recNo(), 1);
        nav.button(DBNavigator::First)->click();
        QCOMPARE(items->q().recNo(), 0);
        nav.button(DBNavigator::Next)->click();
        QCOMPARE(items->q().recNo(), 1);
        nav.button(DBNavigator::Edit)->click();
        QCOMPARE(items->q().state(), data::DataSetState::Edit);
        // Row 1 holds "Alcatra"; the typed "Cupim" must be gone after Cancel.
        items->field("NOME").setAsString("Cupim");
        nav.button(DBNavigator::Cancel)->click();
        QCOMPARE(items->field("NOME").asString(), QString("Alcatra"));
        nav.button(DBNavigator::Insert)->click();
        QCOMPARE(items->q().state(), data::DataSetState::Insert);
        QCOMPARE(items->q().recNo(), 1);   // before the current row
        items->field("ID").setAsInteger(9);
        nav.button(DBNavigator::Post)->click();
        // Three rows plus the posted one; the status shows that the new row is still marked as an
        // insertion.
        QCOMPARE(items->q().recordCount(), 4);
        QCOMPARE(items->q().updateStatus(), data::UpdateStatus::Inserted);
        QVERIFY(errors->messages.isEmpty());
    }

    void deleteAsksUnlessTold_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("answerYes");
        QTest::addColumn<int>("rowsLeft");
        QTest::newRow("confirmed") << true << true << 2;
        QTest::newRow("declined") << true << false << 3;
        // The queued No must stay unused: if the navigator asked anyway, the row would survive and
        // the count would be 3.
        QTest::newRow("without confirmation") << false << false << 2;
    }

    void deleteAsksUnlessTold()
    {
        QFETCH(bool, confirm);
        QFETCH(bool, answerYes);
        QFETCH(int, rowsLeft);
        DBNavigator nav("DBNavigator1");
        nav.setDataSource(&items->source);
        nav.setConfirmDelete(confirm);
        // The answer is queued before the click, because the question and the deletion both happen
        // inside click().
        messages->answers.push_back(answerYes ? ui::Answer::Yes : ui::Answer::No);
        nav.button(DBNavigator::Delete)->click();
        QCOMPARE(items->q().recordCount(), rowsLeft);
        QCOMPARE(messages->texts(), confirm ? QStringList{"Excluir o registro?"} : QStringList{});
    }

    // The buttons take no focus; what the focused edit holds is written
    // before the navigator moves on, so nothing typed is lost.
    void typedTextIsKeptWhenAButtonActs()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* edit = new ui::DBEdit("edtNome", &window);
        edit->setDataSource(&items->source);
        edit->setFieldName("NOME");
        auto* nav = new DBNavigator("DBNavigator1", &window);
        nav->setDataSource(&items->source);
        nav->setVisibleButtons({DBNavigator::Insert, DBNavigator::Delete});
        layout->addWidget(edit);
        layout->addWidget(nav);
        // QApplication::focusWidget() is null unless a window is active, so the window has to be
        // active before focus is checked.
        QVERIFY(test::showActive(window));
        QVERIFY(nav->button(DBNavigator::Insert)->isVisible());
        QVERIFY(!nav->button(DBNavigator::First)->isVisible());
        edit->setFocus();
        // With everything selected, the typed text replaces the old name instead of joining it.
        edit->selectAll();
        QTest::keyClicks(edit, "Cupim");
        // A real mouse click is needed: click() would not try to move the focus, so it could not
        // show that the edit keeps it.
        QTest::mouseClick(nav->button(DBNavigator::Insert), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), edit);
        QCOMPARE(items->q().state(), data::DataSetState::Insert);
        // The new row takes index 0 and pushes the edited one to index 1, where the posted text is
        // looked for.
        QCOMPARE(items->q().recNo(), 0);
        QCOMPARE(items->q().valueAt(1, 1).toText(), QString("Cupim"));   // the first row, posted
        QCOMPARE(edit->text(), QString());
    }
};

QTEST_MAIN(TestDBNavigator)
#include "tst_dbnavigator.moc"
