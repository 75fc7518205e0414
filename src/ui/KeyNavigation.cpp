#include "KeyNavigation.h"

#include "DBGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace ui {

KeyPreview::KeyPreview(QWidget* form, Handler handler) : QObject(form), form_(form), handler_(std::move(handler))
{
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !form_ || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != form_.data())
        return false;
    // Qt offers a key event to the focus widget first; preview it there once.
    if (QWidget* focus = QApplication::focusWidget(); focus && widget != focus && focus->window() == form_.data())
        return false;
    return handler_(widget, static_cast<QKeyEvent*>(event));
}

bool focusNextControl(QWidget* from)
{
    if (!from)
        return false;
    QWidget* window = from->window();
    QWidget* w = from->nextInFocusChain();
    while (w && w != from) {
        if (w->window() == window && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)
            && !w->focusProxy() && w != window) {
            w->setFocus(Qt::TabFocusReason);
            return true;
        }
        w = w->nextInFocusChain();
    }
    return false;
}

namespace {

template <typename T>
T* enclosing(QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (auto* found = qobject_cast<T*>(w))
            return found;
    return nullptr;
}

}  // namespace

bool handleEnterKey(QWidget* focused)
{
    if (auto* grid = enclosing<DBGrid>(focused)) {
        grid->selectNextColumn();
        return false;
    }
    if (enclosing<QPlainTextEdit>(focused) || enclosing<QTextEdit>(focused))
        return false;
    focusNextControl(focused);
    return true;
}

}  // namespace ui
