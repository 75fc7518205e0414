/*
 * Provides message boxes, the clock and the clipboard as three replaceable services. Each has a
 * slot that its accessor fills with the real implementation when it finds it empty, so setting
 * null takes effect at the next call. The slots have no lock of their own.
 */
#include "Messages.h"

#include "Application.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QMessageBox>

namespace ui {

namespace {

// The modal window comes first, so a box raised from a dialog opens above that dialog; the main
// window serves when no window of the program is active.
QWidget* parentWidget()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return Application::instance().mainWindow();
}

class BoxMessages : public MessageService {
public:
    void show(Icon icon, const QString& caption, const QString& text) override
    {
        QMessageBox box(toQt(icon), caption, text, QMessageBox::Ok, parentWidget());
        // exec runs its own event loop, so timers and other events are still handled before show
        // returns.
        box.exec();
    }
    Answer askYesNo(const QString& caption, const QString& text) override
    {
        QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, parentWidget());
        box.setDefaultButton(QMessageBox::Yes);
        // Anything but Yes counts as No, including closing the box with Esc.
        return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
    }
    Answer askYesNoCancel(const QString& caption, const QString& text) override
    {
        QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                        parentWidget());
        box.setDefaultButton(QMessageBox::Yes);
        // Esc and the title bar's close button then give Cancel, never No.
        box.setEscapeButton(QMessageBox::Cancel);
        switch (box.exec()) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return Answer::Cancel;
        }
    }

private:
    static QMessageBox::Icon toQt(Icon icon)
    {
        // Without a default case the compiler can warn when Icon gains a value; the return below
        // the switch covers values outside the enum.
        switch (icon) {
        case Icon::Warning:
            return QMessageBox::Warning;
        case Icon::Information:
            return QMessageBox::Information;
        case Icon::Error:
            return QMessageBox::Critical;
        case Icon::Question:
            return QMessageBox::Question;
        }
        return QMessageBox::NoIcon;
    }
};

class SystemClock : public Clock {
public:
    data::DateTime now() const override { return data::DateTime::fromQDateTime(QDateTime::currentDateTime()); }
};

class SystemClipboard : public Clipboard {
public:
    void setText(const QString& text) override { QApplication::clipboard()->setText(text); }
    QString text() const override { return QApplication::clipboard()->text(); }
};

// A static inside a function is built on first use, so the slot is ready even if another static
// object asks for it during start-up.
std::unique_ptr<MessageService>& messageSlot()
{
    static std::unique_ptr<MessageService> slot;
    return slot;
}

std::unique_ptr<Clock>& clockSlot()
{
    static std::unique_ptr<Clock> slot;
    return slot;
}

std::unique_ptr<Clipboard>& clipboardSlot()
{
    static std::unique_ptr<Clipboard> slot;
    return slot;
}

}   // namespace

MessageService& messages()
{
    auto& slot = messageSlot();
    if (!slot)
        slot = std::make_unique<BoxMessages>();
    return *slot;
}

void setMessageService(std::unique_ptr<MessageService> service)
{
    // The old service is destroyed here, so a reference obtained earlier from messages() must not
    // be used afterwards.
    messageSlot() = std::move(service);
}

Clock& clock()
{
    auto& slot = clockSlot();
    if (!slot)
        slot = std::make_unique<SystemClock>();
    return *slot;
}

void setClock(std::unique_ptr<Clock> clock)
{
    clockSlot() = std::move(clock);
}

Clipboard& clipboard()
{
    auto& slot = clipboardSlot();
    if (!slot)
        slot = std::make_unique<SystemClipboard>();
    return *slot;
}

void setClipboard(std::unique_ptr<Clipboard> clipboard)
{
    clipboardSlot() = std::move(clipboard);
}

}   // namespace ui
