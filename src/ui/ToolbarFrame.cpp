/*
 * Builds a white tool bar strip for a form and fills its tool bar with flat text buttons and
 * separators. build() comes first, since the adding methods work on the ToolBar1 it creates;
 * addButton() and insertButtonAfter() only choose a position and leave the making to
 * placeButton(). The struct holds plain pointers: Qt's parent chain, starting at the form, owns
 * the widgets.
 */
#include "ToolbarFrame.h"

#include "ImmediateAccelerator.h"

#include <QAction>
#include <QFrame>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui {

namespace {

QFrame* whitePanel(QWidget* parent, const QString& name, int height)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFixedHeight(height);
    // A child widget paints no background of its own by default, so without this the white Window
    // colour set below would not show.
    panel->setAutoFillBackground(true);
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, Qt::white);
    panel->setPalette(p);
    return panel;
}

}   // namespace

ToolbarFrame ToolbarFrame::build(QWidget* form, int height)
{
    ToolbarFrame t;
    t.Panel_ToolBar = whitePanel(form, QStringLiteral("Panel_ToolBar"), height);
    auto* layout = new QVBoxLayout(t.Panel_ToolBar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    t.Panel_TopToolBar = whitePanel(t.Panel_ToolBar, QStringLiteral("Panel_TopToolBar"), 5);
    t.ToolBar1 = new QToolBar(t.Panel_ToolBar);
    t.ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    t.ToolBar1->setFixedHeight(30);
    t.ToolBar1->setMovable(false);
    t.ToolBar1->setFloatable(false);
    t.ToolBar1->setStyleSheet(QStringLiteral("QToolBar { background: white; border: none; spacing: 2px; }"));
    t.Bevel_Panel = new QFrame(t.Panel_ToolBar);
    t.Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    t.Bevel_Panel->setFixedHeight(3);
    t.Bevel_Panel->setFrameShape(QFrame::HLine);
    t.Bevel_Panel->setFrameShadow(QFrame::Sunken);
    layout->addWidget(t.Panel_TopToolBar);
    layout->addWidget(t.ToolBar1);
    // Takes up the height beyond the fixed parts and so keeps Bevel_Panel at the bottom edge: with
    // a height of 60, the 22 pixels left over go between ToolBar1 and the line.
    layout->addStretch(1);
    layout->addWidget(t.Bevel_Panel);
    return t;
}

QWidget* ToolbarFrame::stackAboveClientArea(QWidget* form, QWidget* top)
{
    auto* clientArea = new QWidget(form);
    clientArea->setObjectName(QStringLiteral("ClientArea"));
    // The form must not have a layout yet, since Qt refuses a second one.
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addWidget(clientArea, 1);
    return clientArea;
}

QToolButton* ToolbarFrame::addButton(const QString& objectName, const QString& caption, const QString& hint,
                                     bool showHint, bool first)
{
    // A later call with first set goes before an earlier one: adding A and then B this way gives
    // B, A. An empty bar has nothing to stand before, so the button is appended.
    QAction* before = first && !ToolBar1->actions().isEmpty() ? ToolBar1->actions().first() : nullptr;
    return placeButton(before, objectName, caption, hint, showHint);
}

QToolButton* ToolbarFrame::insertButtonAfter(QWidget* after, const QString& objectName, const QString& caption,
                                             const QString& hint, bool showHint)
{
    const QList<QAction*> actions = ToolBar1->actions();
    QAction* before = nullptr;
    // Stops one short of the end because a match needs a successor: with A, B, C and after = A,
    // before becomes B; with after = C nothing matches, and null means append.
    for (qsizetype i = 0; i + 1 < actions.size(); ++i)
        if (ToolBar1->widgetForAction(actions[i]) == after)
            before = actions[i + 1];
    return placeButton(before, objectName, caption, hint, showHint);
}

QToolButton* ToolbarFrame::placeButton(QAction* before, const QString& objectName, const QString& caption,
                                       const QString& hint, bool showHint)
{
    auto* button = new QToolButton(ToolBar1);
    button->setObjectName(objectName);
    button->setText(caption);
    button->setAutoRaise(true);
    button->setFixedSize(65, 26);
    button->setFocusPolicy(Qt::NoFocus);   // speed buttons never take the focus
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setStyleSheet(QStringLiteral("QToolButton { color: navy; font-weight: bold; }"));
    // The status tip gets the hint in either case; showHint decides only on the tooltip.
    button->setStatusTip(hint);
    clickAtOnce(button);   // keys typed after its accelerator act after its click
    if (showHint)
        button->setToolTip(hint);
    if (before)
        ToolBar1->insertWidget(before, button);
    else
        ToolBar1->addWidget(button);
    return button;
}

void ToolbarFrame::setVisible(QToolBar* toolBar, QWidget* widget, bool visible)
{
    // A widget that is not on this bar matches no action, and nothing changes.
    for (QAction* a : toolBar->actions())
        if (toolBar->widgetForAction(a) == widget)
            a->setVisible(visible);
}

QWidget* ToolbarFrame::addSeparator(const QString& objectName, bool divider)
{
    // A frame of its own, so that it can be named, sized and later passed to setVisible() or
    // insertButtonAfter() like a button.
    auto* separator = new QFrame(ToolBar1);
    separator->setObjectName(objectName);
    if (divider) {
        separator->setFrameShape(QFrame::VLine);
        separator->setFrameShadow(QFrame::Sunken);
        separator->setFixedSize(8, 26);
    } else {
        separator->setFixedSize(5, 26);
    }
    ToolBar1->addWidget(separator);
    return separator;
}

}   // namespace ui
