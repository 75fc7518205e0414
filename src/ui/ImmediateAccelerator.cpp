#include "ImmediateAccelerator.h"

#include <QAbstractButton>
#include <QShortcutEvent>

namespace ui {

namespace {

class ClickAtOnce : public QObject {
public:
    explicit ClickAtOnce(QAbstractButton* button) : QObject(button), button_(button)
    {
        button->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != button_ || event->type() != QEvent::Shortcut)
            return false;
        if (static_cast<QShortcutEvent*>(event)->isAmbiguous())
            return false;   // Qt moves the focus between the candidates
        button_->click();   // does nothing while the button is disabled
        return true;
    }

private:
    QAbstractButton* button_;
};

}   // namespace

void clickAtOnce(QAbstractButton* button)
{
    new ClickAtOnce(button);
}

}   // namespace ui
