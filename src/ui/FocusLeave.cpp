/*
 * Tracks for each control whether it holds the focus, with one flag shared by all controls that
 * silences arrivals and departures while focus is given back.
 */
#include "FocusLeave.h"

#include <QFocusEvent>
#include <QWidget>

namespace ui {

namespace {

bool givingBack = false;

bool keepsFocus(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason;
}

}   // namespace

bool FocusLeave::arrive()
{
    const bool arrived = !focused_ && !givingBack;
    focused_ = true;
    return arrived;
}

bool FocusLeave::leave(const QFocusEvent& event)
{
    if (keepsFocus(event.reason()))
        return false;
    const bool wasFocused = focused_;
    focused_ = false;
    return wasFocused && !givingBack;
}

void FocusLeave::giveBack(QWidget& control)
{
    // Restoring the previous value instead of false keeps an outer call silent after a nested one.
    const bool outer = givingBack;
    givingBack = true;
    control.setFocus(Qt::OtherFocusReason);
    givingBack = outer;
}

}   // namespace ui
