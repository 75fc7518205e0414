/*
 * Lets a form see key presses ahead of its controls and moves the focus on Enter. KeyPreview
 * filters the application's events and hands the form's key presses to a handler; handleEnterKey
 * decides by the kind of control and calls focusNextControl, which walks Qt's focus chain.
 * EnterPassOver watches its controls' focus events to drop those visited, and the walk consults
 * it.
 */
#include "KeyNavigation.h"

#include "DBGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace ui {

KeyPreview::KeyPreview(QWidget* form, Handler handler) : QObject(form), form_(form), handler_(std::move(handler))
{
    // A filter on the form alone would miss keys sent straight to its child widgets.
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview()
{
    // qApp is null when the application object is destroyed before the form.
    if (qApp)
        qApp->removeEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    // Qt also sends keys to the QWindow behind a form; the widget test drops those and makes the
    // cast below valid.
    if (event->type() != QEvent::KeyPress || !form_ || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    // A dialog opened over the form is a window of its own, so its keys are not previewed.
    if (widget->window() != form_.data())
        return false;
    // Qt offers a key event to the focus widget first; preview it there once.
    if (QWidget* focus = QApplication::focusWidget(); focus && widget != focus && focus->window() == form_.data())
        return false;
    return handler_(widget, static_cast<QKeyEvent*>(event));
}

void EnterPassOver::add(QWidget* control)
{
    if (!control || contains(control))
        return;
    controls_ << control;
    control->installEventFilter(this);
}

void EnterPassOver::clear()
{
    for (const QPointer<QWidget>& control : std::as_const(controls_))
        if (control)
            control->removeEventFilter(this);
    controls_.clear();
}

bool EnterPassOver::contains(const QWidget* control) const
{
    for (const QPointer<QWidget>& c : controls_)
        if (c == control)
            return true;
    return false;
}

void EnterPassOver::remove(QObject* control)
{
    control->removeEventFilter(this);
    // Entries whose control has been destroyed go at the same time.
    controls_.removeIf([control](const QPointer<QWidget>& c) { return c == control || !c; });
}

bool EnterPassOver::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // Coming back from another window is not a visit.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            remove(watched);
    }
    return false;
}

bool focusNextControl(QWidget* from, const EnterPassOver* passOver)
{
    if (!from)
        return false;
    QWidget* window = from->window();
    QWidget* first = nullptr;
    for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        // The chain holds every widget, labels and inner parts included. One with a focus proxy,
        // such as a spin box's inner line edit, would send the focus back to its owner and Enter
        // would not advance.
        if (w->window() != window || !w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus)
            || w->focusProxy() || w == window)
            continue;
        if (!passOver || !passOver->contains(w)) {
            w->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (!first)
            first = w;
    }
    if (!first)
        return false;
    // This focus counts as a visit, so the control leaves the pass-over set.
    first->setFocus(Qt::TabFocusReason);
    return true;
}

namespace {

// Starts at w itself and climbs, so an editor or viewport inside a grid counts as the grid.
template <typename T>
T* enclosing(QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (auto* found = qobject_cast<T*>(w))
            return found;
    return nullptr;
}

}   // namespace

bool handleEnterKey(QWidget* focused, const EnterPassOver* passOver)
{
    if (auto* grid = enclosing<DBGrid>(focused)) {
        grid->selectNextColumn();
        return false;
    }
    // Both tests are needed: QPlainTextEdit does not derive from QTextEdit.
    if (enclosing<QPlainTextEdit>(focused) || enclosing<QTextEdit>(focused))
        return false;
    // Enter is swallowed even when no other control can take the focus.
    focusNextControl(focused, passOver);
    return true;
}

}   // namespace ui
