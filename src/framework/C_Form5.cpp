/*
 * Gives a screen a single way out: Escape and the context menu trigger Sair1, Sair1Click clicks
 * B_Sair, and the button's handler closes the dialog. Since a click on a disabled button does
 * nothing, disabling B_Sair also stops Escape and the menu item. Enter takes a separate path, from
 * the key preview through FormKeyPress to the navigation helper.
 */
#include "C_Form5.h"

#include "ui/Application.h"
#include "ui/Guard.h"
#include "ui/KeyNavigation.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>

TF_Single_Form5::TF_Single_Form5(QWidget* parent) : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_Single_Form5"));
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    B_Sair = toolbar_.addButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a tela"),
                                true, true);

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->addAction(QStringLiteral("&Sair"));
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    Sair1->setShortcutContext(Qt::WindowShortcut);
    // The window must own the action as well: a shortcut does not fire for an action held only by
    // a context menu.
    addAction(Sair1);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu3->popup(mapToGlobal(at)); });

    ui::connect(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(); });
    ui::connect(Sair1, &QAction::triggered, this, [this] { Sair1Click(); });
    new ui::KeyPreview(this, [this](QWidget* focused, QKeyEvent* e) { return FormKeyPress(focused, e->key()); });
    // Comes last because it handles waiting events, which need the widgets and connections above.
    FormCreate();
}

void TF_Single_Form5::FormCreate()
{
    ui::Application::instance().processMessages();
}

void TF_Single_Form5::B_SairClick()
{
    close();   // a modal screen ends with the result Cancel
}

void TF_Single_Form5::Sair1Click()
{
    B_Sair->click();
}

bool TF_Single_Form5::FormKeyPress(QWidget* focused, int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    return ui::handleEnterKey(focused);
}
