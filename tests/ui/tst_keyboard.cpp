// Keyboard rules of the UI platform: digit-only boxes keep only digits,
// whatever way text arrives, and a tool bar button's accelerator clicks at
// once, so keys act in the order they were typed.

#include "ItemData.h"
#include "ui/DBEdit.h"
#include "ui/KeyFilters.h"
#include "ui/ToolbarFrame.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Text reaching a box the ways a user can make it arrive.
void deliver(QLineEdit* box, const QString& how, const QString& text)
{
    // Every known way ends in a call that is handled before it returns, so the caller can check
    // the box at once without running the event loop.
    if (how == "typed") {
        // One key event per character, as the keyboard sends it: a character
        // outside the Basic Multilingual Plane is one key with two halves.
        for (char32_t c : text.toUcs4())
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString::fromUcs4(&c, 1), Qt::NoModifier);
    } else if (how == "pasted") {
        // This replaces whatever the clipboard held. The paste itself goes through Ctrl+V, so it
        // reaches the box by its own key handling and not by a direct call to paste().
        QApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    } else if (how == "dropped") {
        QMimeData mime;
        mime.setText(text);
        // The point lies two pixels inside the right edge, beyond the short text, so the drop goes
        // in after the "1": " 4-5 " must give "145", not "451".
        const QPoint at(box->width() - 2, box->height() / 2);
        // The events keep only a pointer to mime, which therefore has to live until both have been
        // sent. The enter event goes first, as in a real drag.
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &drop);
    } else if (how == "input method") {
        // An input method hands over its text as one commit string without key events, so a filter
        // that looked at keys alone would miss it.
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(box, &commit);
    } else if (how == "set by code") {
        // setText() replaces the whole content, so the old text is put in front: "1" and "8x9"
        // make "18x9", of which "189" may stay.
        box->setText(box->text() + text);
    } else {
        // QFAIL returns from deliver() only; the failure is recorded and the calling test carries
        // on.
        QFAIL(qPrintable("unknown way " + how));
    }
}

}   // namespace

// Each test builds its own window, makes it active and sends events straight to the widgets. The
// window has to be active first, because focus and shortcuts depend on it.
class TestKeyboard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void digitsOnlyKeepsOnlyDigits_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");                             // the box held "1" with the cursor at its end
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");   // U+1F600, two UTF-16 halves
        QTest::newRow("typed digits") << "typed"
                                      << "23"
                                      << "123";
        QTest::newRow("typed letter") << "typed"
                                      << "a"
                                      << "1";
        QTest::newRow("typed non-ASCII letter") << "typed" << QString::fromUtf8("ñ") << "1";
        QTest::newRow("typed emoji") << "typed" << emoji << "1";
        // This character counts as a digit for QChar::isDigit(), so the row demands that just 0 to
        // 9 pass, not every Unicode digit.
        QTest::newRow("typed non-ASCII digit") << "typed" << QString::fromUtf8("٣") << "1";
        QTest::newRow("pasted") << "pasted"
                                << "2a" + emoji + "3"
                                << "123";
        QTest::newRow("pasted, nothing of use") << "pasted"
                                                << " -x"
                                                << "1";
        QTest::newRow("dropped") << "dropped"
                                 << " 4-5 "
                                 << "145";
        // The commit mixes wanted and unwanted characters. They are sorted out one by one, leaving
        // "6" and "7" after the "1", rather than the whole string being refused.
        QTest::newRow("input method's commit") << "input method" << QString::fromUtf8("6ñ") + emoji + "7"
                                               << "167";
        QTest::newRow("set by code") << "set by code"
                                     << "8x9"
                                     << "189";
    }

    void digitsOnlyKeepsOnlyDigits()
    {
        QFETCH(QString, how);
        QFETCH(QString, text);
        QFETCH(QString, kept);
        QWidget window;
        auto* box = new QLineEdit(&window);
        new QVBoxLayout(&window);
        window.layout()->addWidget(box);
        ui::digitsOnly(box);
        QVERIFY(test::showActive(window));
        box->setFocus();
        box->setText("1");
        // The cursor goes to the end without selecting anything; with a selection, the delivered
        // text would replace the "1" instead of following it.
        box->end(false);
        deliver(box, how, text);
        QCOMPARE(box->text(), kept);
        // The cursor must count kept characters, not delivered ones: after pasting "2a", the emoji
        // and "3" it stands at 3, where the raw text would have put it at 6.
        if (how != "set by code")
            QCOMPARE(box->cursorPosition(), int(kept.size()));
        // Editing keys still work.
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->text(), kept.chopped(1));
    }

    void aDigitOnlyDataBoxDoesNotStartEditingForOtherKeys()
    {
        // Declared before the window, so it is destroyed after it: the box points to items.source
        // for as long as it lives.
        test::ItemData items;
        QWidget window;
        auto* peso = new ui::DBEdit("edtPeso", &window);
        new QVBoxLayout(&window);
        window.layout()->addWidget(peso);
        peso->setDataSource(&items.source);
        peso->setFieldName("PESO");
        ui::digitsOnly(peso);
        QVERIFY(test::showActive(window));
        peso->setFocus();
        // These are two key events, one for "x" and one for the emoji. A refused key must leave
        // the data set browsing, or the user would have an open edit without having changed
        // anything.
        deliver(peso, "typed", QString::fromUtf8("x\xF0\x9F\x98\x80"));
        QCOMPARE(items.q().state(), data::DataSetState::Browse);
        deliver(peso, "typed", "5");
        QCOMPARE(items.q().state(), data::DataSetState::Edit);
    }

    // Alt+L then Ins, sent at once: "&Localiza" has clicked before Ins acts.
    void anAcceleratorClicksBeforeTheNextKeyActs_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("shared");   // a second button with the same accelerator
        QTest::addColumn<QStringList>("order");
        QTest::newRow("clicks at once") << true << false << QStringList{"Localiza", "Novo"};
        QTest::newRow("disabled: no click") << false << false << QStringList{"Novo"};
        // With two buttons on Alt+L the key is ambiguous, so Localiza must not click. B_Lista has
        // no handler here; its own click would not show in the list.
        QTest::newRow("shared accelerator: no click") << true << true << QStringList{"Novo"};
    }

    // Both the button and the action append to one list, so the list shows which of them ran and
    // in what order.
    void anAcceleratorClicksBeforeTheNextKeyActs()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, shared);
        QFETCH(QStringList, order);
        QWidget window;
        ui::ToolbarFrame bar = ui::ToolbarFrame::build(&window);
        (new QVBoxLayout(&window))->addWidget(bar.Panel_ToolBar);
        window.resize(400, 80);
        QStringList done;
        QToolButton* localiza = bar.addButton("B_Localiza", "&Localiza", "Localiza um registro", false);
        QObject::connect(localiza, &QToolButton::clicked, [&done] { done << "Localiza"; });
        localiza->setEnabled(enabled);
        if (shared)
            bar.addButton("B_Lista", "&Lista", "", false);
        auto* novo = new QAction(&window);
        novo->setShortcut(Qt::Key_Insert);
        window.addAction(novo);
        QObject::connect(novo, &QAction::triggered, [&done] { done << "Novo"; });
        QVERIFY(test::showActive(window));

        // The key goes to the window and not to the button, so the button has to be found through
        // its accelerator.
        QTest::keyClick(&window, Qt::Key_L, Qt::AltModifier);
        QTest::keyClick(&window, Qt::Key_Insert);
        // The event loop has not been left to run between the keys and this check. A click put off
        // by a timer would be missing here, or come after "Novo".
        QCOMPARE(done, order);
        // Waiting lets pending timers fire, so the second comparison catches a late or repeated
        // click.
        QTest::qWait(200);   // nothing comes late
        QCOMPARE(done, order);
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
