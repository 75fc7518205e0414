#include "KeyFilters.h"

#include "Guard.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPointer>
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

}  // namespace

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

void digitsOnly(QWidget* widget)
{
    new KeyFilter(widget, [](QKeyEvent& e) {
        if (e.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const QString text = e.text();
        if (text.isEmpty())
            return false;
        for (QChar c : text)
            if (c.isPrint() && !(c >= QLatin1Char('0') && c <= QLatin1Char('9')))
                return true;
        return false;
    });
}

void lookupKey(QWidget* box, QAbstractButton* button)
{
    QPointer<QAbstractButton> target(button);
    onKey(box, Qt::Key_F3, [target] {
        if (target && target->isEnabled() && !target->isHidden())
            target->click();
    });
}

}  // namespace ui
