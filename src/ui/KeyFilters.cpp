#include "KeyFilters.h"

#include "Guard.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>
#include <QWidget>

namespace ui {

namespace {

class KeyFilter : public QObject {
public:
    using Test = std::function<bool(QKeyEvent& event)>;
    KeyFilter(QWidget* widget, Test swallow) : QObject(widget), swallow_(std::move(swallow))
    {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::ShortcutOverride) {
            // A key this filter takes is not a window shortcut here.
            if (swallow_ && wants_ && wants_(*key))
                event->accept();
            return false;
        }
        return swallow_(*key);
    }

    Test wants_;   // keys to keep from window shortcuts (optional)

private:
    Test swallow_;
};

bool isDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

// Keeps the digits of any text that reaches the box, the cursor after the
// same digits as before.
class DigitsValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override
    {
        QString digits;
        digits.reserve(input.size());
        int digitsBeforeCursor = 0;
        for (qsizetype i = 0; i < input.size(); ++i) {
            if (!isDigit(input.at(i).unicode()))
                continue;
            digits += input.at(i);
            if (i < pos)
                ++digitsBeforeCursor;
        }
        input = digits;
        pos = digitsBeforeCursor;
        return Acceptable;
    }
};

}   // namespace

void onKey(QWidget* widget, Qt::Key key, std::function<void()> work)
{
    auto matches = [key](QKeyEvent& e) { return e.key() == key && e.modifiers() == Qt::NoModifier; };
    auto* filter = new KeyFilter(widget, [matches, work = std::move(work)](QKeyEvent& e) {
        if (!matches(e))
            return false;
        guard(work);
        return true;
    });
    filter->wants_ = matches;
}

void digitsOnly(QLineEdit* box)
{
    // Typed keys never reach the box (a data edit would start editing for
    // them); whatever else inserts text goes through the validator.
    new KeyFilter(box, [](QKeyEvent& e) {
        if (e.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        for (char32_t c : e.text().toUcs4())
            if (QChar::isPrint(c) && !isDigit(c))
                return true;
        return false;
    });
    box->setValidator(new DigitsValidator(box));
}

void lookupKey(QWidget* box, QAbstractButton* button)
{
    QPointer<QAbstractButton> target(button);
    onKey(box, Qt::Key_F3, [target] {
        if (target && target->isEnabled() && !target->isHidden())
            target->click();
    });
}

}   // namespace ui
