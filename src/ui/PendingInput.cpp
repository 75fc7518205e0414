/*
 * Commits the focused data control for commands that leave the focus where it is.
 */
#include "PendingInput.h"

#include "DBDateEdit.h"
#include "DBEdit.h"
#include "DBMemo.h"

#include <QApplication>

namespace ui {

void commitPendingInput(const QWidget* within)
{
    QWidget* focused = QApplication::focusWidget();
    // isAncestorOf is false for the widget itself, so within is compared separately.
    if (!focused || !within || (focused != within && !within->isAncestorOf(focused)))
        return;
    if (auto* edit = qobject_cast<DBEdit*>(focused))
        edit->commit();
    else if (auto* memo = qobject_cast<DBMemo*>(focused))
        memo->commit();
    else if (auto* date = qobject_cast<DBDateEdit*>(focused))
        date->commit();
}

}   // namespace ui
