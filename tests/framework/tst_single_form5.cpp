// The simple screens' base: "&Sair", Escape, and Enter moving through the
// controls (into a grid's next column, never into a memo's way).

#include "framework/C_Form5.h"
#include "ui/DBGrid.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Drives a live TF_Single_Form5 with simulated keys and clicks. Screen stacks two line edits and a
// memo in the form's client area, shows the form and focuses the first edit, so a test begins with
// the keyboard in a known place. frame() reads the defaults of a bare form that is not shown; the
// other tests type into a Screen or run it modally, then check where the focus, the text or the
// dialog result ended up.
struct Screen {
    TF_Single_Form5 form;
    QLineEdit* first;
    QLineEdit* second;
    QPlainTextEdit* memo;

    Screen()
    {
        auto* layout = new QVBoxLayout(form.clientArea());
        first = new QLineEdit(form.clientArea());
        first->setObjectName("first");
        second = new QLineEdit(form.clientArea());
        second->setObjectName("second");
        memo = new QPlainTextEdit(form.clientArea());
        memo->setObjectName("memo");
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addWidget(memo);
        form.show();
        form.activateWindow();
        // A widget gets the keyboard focus only while its window is active, so the form is
        // activated before first asks for it.
        QApplication::setActiveWindow(&form);
        first->setFocus();
    }
};

}   // namespace

class TestSingleForm5 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void frame()
    {
        TF_Single_Form5 form;
        QCOMPARE(form.windowTitle(), QString("<Inserir um Título>"));
        QCOMPARE(form.Panel_ToolBar->height(), 37);
        QCOMPARE(form.B_Sair->text(), QString("&Sair"));
        QCOMPARE(form.B_Sair->toolTip(), QString("Fechar a tela"));
        QCOMPARE(form.B_Sair->size(), QSize(65, 26));
        // A widget in a QToolBar is wrapped in an action, so the first action has to lead back to
        // the button.
        QCOMPARE(form.ToolBar1->widgetForAction(form.ToolBar1->actions().first()), form.B_Sair);
        QCOMPARE(form.Sair1->shortcut(), QKeySequence(Qt::Key_Escape));
        QVERIFY(form.findChild<QWidget*>("Panel_Separator_1"));
        QVERIFY(form.findChild<QWidget*>("Bevel_Panel"));
    }

    void enterMovesToTheNextControl()
    {
        Screen s;
        // Activation may arrive through the event loop, so the focus is polled instead of checked
        // once.
        QTRY_VERIFY(s.first->hasFocus());
        QTest::keyClick(s.first, Qt::Key_Return);
        QVERIFY(s.second->hasFocus());
        QVERIFY(s.first->text().isEmpty());
        // Key_Enter is the keypad's key, Key_Return the main one; both must move on.
        QTest::keyClick(s.second, Qt::Key_Enter);
        QVERIFY(s.memo->hasFocus());
        // A memo keeps its Enter.
        QTest::keyClicks(s.memo, "a");
        QTest::keyClick(s.memo, Qt::Key_Return);
        QTest::keyClicks(s.memo, "b");
        QCOMPARE(s.memo->toPlainText(), QString("a\nb"));
        QVERIFY(s.memo->hasFocus());
    }

    void escapeAndSairCloseWithCancel_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("Escape") << true;
        QTest::newRow("Sair") << false;
    }

    void escapeAndSairCloseWithCancel()
    {
        QFETCH(bool, byEscape);
        Screen s;
        // exec() blocks, so the command is queued first and runs once the dialog's own event loop
        // turns.
        QTimer::singleShot(0, [&] {
            if (byEscape)
                QTest::keyClick(s.first, Qt::Key_Escape);
            else
                s.form.B_Sair->click();
        });
        QCOMPARE(s.form.exec(), int(QDialog::Rejected));
        QVERIFY(!s.form.isVisible());
    }
};

QTEST_MAIN(TestSingleForm5)
#include "tst_single_form5.moc"
