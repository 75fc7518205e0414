/*
 * Runs an edit's exit handler after Qt has handled the focus-out, and hands the focus back when
 * that handler fails.
 */
#include "ExitEdit.h"

#include "Guard.h"

#include <QFocusEvent>
#include <QPointer>

namespace ui {

ExitEdit::ExitEdit(const QString& objectName, QWidget* parent) : QLineEdit(parent)
{
    setObjectName(objectName);
}

ExitEdit::~ExitEdit() = default;

void ExitEdit::focusInEvent(QFocusEvent* event)
{
    focus_.arrive();
    QLineEdit::focusInEvent(event);
}

void ExitEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (!focus_.leave(*event) || !exitHandler_)
        return;
    // The handler may destroy this edit, so the pointer is checked before the focus is given back.
    QPointer<ExitEdit> self(this);
    const ExitHandler handler = exitHandler_;   // the handler may replace itself
    const bool ok = guard([&] { handler(*this); });
    if (self && !ok)
        FocusLeave::giveBack(*this);
}

}   // namespace ui
