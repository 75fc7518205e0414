/*
 * On destruction, gives activation back to the remembered window if it still exists, is visible
 * and lost it.
 */
#include "ActiveWindow.h"

#include <QApplication>

namespace ui {

KeepActiveWindow::KeepActiveWindow() : window_(QApplication::activeWindow()) {}

KeepActiveWindow::~KeepActiveWindow()
{
    if (window_ && window_->isVisible() && QApplication::activeWindow() != window_)
        window_->activateWindow();
}

}   // namespace ui
