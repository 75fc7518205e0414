/*
 * Sorts a key press by edit shortcuts first, then by key, and last by the character it would type.
 */
#include "EditKeys.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace ui {

bool changesText(const QKeyEvent& event, bool multiLine)
{
    // Comes before the modifier check, which would turn Ctrl+V away.
    if (event.matches(QKeySequence::Paste) || event.matches(QKeySequence::Cut) || event.matches(QKeySequence::Undo)
        || event.matches(QKeySequence::Redo))
        return true;
    switch (event.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return multiLine;
    default:
        break;
    }
    if (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    const QString text = event.text();
    return !text.isEmpty() && text.at(0).isPrint();
}

}   // namespace ui
