#pragma once
// Gives the activation back to the window that had it, once a modal dialog
// shown meanwhile has closed: a lookup dialog without a parent window would
// otherwise leave it to the window system, and the user's next keys could go
// nowhere.
//
//   { ui::KeepActiveWindow keep; value = lookup->Open(...); }

#include <QPointer>
#include <QWidget>

namespace ui {

class KeepActiveWindow {
public:
    KeepActiveWindow();
    ~KeepActiveWindow();
    KeepActiveWindow(const KeepActiveWindow&) = delete;
    KeepActiveWindow& operator=(const KeepActiveWindow&) = delete;

private:
    QPointer<QWidget> window_;
};

}   // namespace ui
