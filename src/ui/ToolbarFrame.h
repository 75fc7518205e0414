#pragma once
// The white tool bar strip every base screen carries at its top:
//   Panel_ToolBar (white, 37 high)
//     Panel_TopToolBar (white margin, 5 high)
//     ToolBar1 (30 high; flat buttons 65 x 26, navy bold captions)
//     Bevel_Panel (3 high, a line along its bottom edge)
// Components keep these names as their objectName. The strip and its parts
// are children of the form.

#include <QString>

class QAction;
class QFrame;
class QToolBar;
class QToolButton;
class QWidget;

namespace ui {

struct ToolbarFrame {
    QFrame* Panel_ToolBar = nullptr;
    QFrame* Panel_TopToolBar = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QFrame* Bevel_Panel = nullptr;

    static ToolbarFrame build(QWidget* form, int height = 37);

    // Lays the form out as top (the tool bar strip or its panel) above a new
    // client area, which it returns: where a screen puts its own controls.
    static QWidget* stackAboveClientArea(QWidget* form, QWidget* top);

    // A flat button on ToolBar1 (appended, or put before everything else):
    // caption, hint, and whether the hint shows as a tooltip. Its accelerator
    // clicks it at once (see ImmediateAccelerator.h).
    QToolButton* addButton(const QString& objectName, const QString& caption, const QString& hint, bool showHint,
                           bool first = false);
    // The same, put right after the tool bar's widget `after` (appended when
    // it is the last or not on the tool bar).
    QToolButton* insertButtonAfter(QWidget* after, const QString& objectName, const QString& caption,
                                   const QString& hint, bool showHint);
    // Shows or hides a widget of a tool bar (through its action, as a tool
    // bar requires).
    static void setVisible(QToolBar* toolBar, QWidget* widget, bool visible);

    // A separator; divider draws a visible line, otherwise a 5-pixel gap.
    QWidget* addSeparator(const QString& objectName, bool divider);

private:
    // A new button put before the action `before` (appended when null).
    QToolButton* placeButton(QAction* before, const QString& objectName, const QString& caption, const QString& hint,
                             bool showHint);
};

}   // namespace ui
