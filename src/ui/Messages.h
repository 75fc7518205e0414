#pragma once
// Message boxes, the workstation clock and the clipboard, each behind a seam:
// the product uses real QMessageBox / system clock / QClipboard; tests install
// recorders that script the answers and keep what was shown.
//
// Business warnings use the caption ".:: Advertência ::." and the warning
// icon (warning()); confirmations are Yes/No or Yes/No/Cancel questions.

#include "data/DateTime.h"

#include <QString>
#include <memory>

class QWidget;

namespace ui {

enum class Icon { Warning, Information, Error, Question };
enum class Answer { Ok, Yes, No, Cancel };

inline const QString& warningCaption()
{
    static const QString caption = QStringLiteral(".:: Advertência ::.");
    return caption;
}

class MessageService {
public:
    virtual ~MessageService() = default;
    // One OK button.
    virtual void show(Icon icon, const QString& caption, const QString& text) = 0;
    virtual Answer askYesNo(const QString& caption, const QString& text) = 0;
    virtual Answer askYesNoCancel(const QString& caption, const QString& text) = 0;

    void warning(const QString& text, const QString& caption = warningCaption()) { show(Icon::Warning, caption, text); }
    void information(const QString& text, const QString& caption) { show(Icon::Information, caption, text); }
    void error(const QString& text, const QString& caption) { show(Icon::Error, caption, text); }
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual data::DateTime now() const = 0;   // the workstation's local date and time
};

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void setText(const QString& text) = 0;
    virtual QString text() const = 0;
};

// The services in use. Setting one replaces it (the previous is freed);
// passing null goes back to the real one.
MessageService& messages();
void setMessageService(std::unique_ptr<MessageService> service);
Clock& clock();
void setClock(std::unique_ptr<Clock> clock);
Clipboard& clipboard();
void setClipboard(std::unique_ptr<Clipboard> clipboard);

}   // namespace ui
