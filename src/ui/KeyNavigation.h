#pragma once
// Keyboard conventions shared by every screen: a form that previews keys
// before its controls (KeyPreview), and what Enter does there
// (handleEnterKey): in a classic data grid it selects the next column,
// wrapping from the last to the first, and the grid still gets the key; in a
// multi-line text box it is left alone; anywhere else it is swallowed and the
// focus moves to the next control in tab order, as Tab would. Grids of the
// table-view kind count as ordinary controls: Enter moves the focus out.
// A screen may name controls Enter passes over (EnterPassOver): the ones a
// new record's defaults filled and nobody has visited yet.

#include <QObject>
#include <QPointer>
#include <QList>
#include <functional>

class QKeyEvent;
class QWidget;

namespace ui {

// Calls handler for every key pressed in a widget of form (the form itself
// included) before that widget sees it; the handler returns true to swallow
// the key. Lives as a child of the form.
class KeyPreview : public QObject {
public:
    using Handler = std::function<bool(QWidget* focused, QKeyEvent* event)>;
    KeyPreview(QWidget* form, Handler handler);
    ~KeyPreview() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> form_;
    Handler handler_;
};

// Controls that Enter passes over: boxes a new record's defaults filled
// (a unit, a price) that the user has not visited. Tab, Shift+Tab and the
// mouse still reach them; a control leaves the set once it gets the focus
// by any of those roads, and clear() empties the set when another record is
// taken up. Lives as a child of its form; the controls are not owned.
class EnterPassOver : public QObject {
public:
    explicit EnterPassOver(QObject* parent) : QObject(parent) {}

    void add(QWidget* control);
    void clear();
    bool contains(const QWidget* control) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void remove(QObject* control);

    QList<QPointer<QWidget>> controls_;
};

// Moves the focus from `from` to the next control of its window that takes
// focus by Tab, wrapping around, past the controls of passOver (when every
// candidate is one of them, the first is taken all the same); false when
// there is none.
bool focusNextControl(QWidget* from, const EnterPassOver* passOver = nullptr);

// The Enter rule above; returns true when the key is swallowed.
bool handleEnterKey(QWidget* focused, const EnterPassOver* passOver = nullptr);

}   // namespace ui
