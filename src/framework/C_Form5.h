#pragma once
// The base of the module's simple screens: the frame of TF_Global_Form5 with
// "&Sair" as the first tool bar button, Escape (the context menu's "&Sair")
// that clicks it, and Enter that moves to the next control (see
// ui::handleEnterKey). A screen shown modally ends with the result Cancel.
// A screen's own creation work runs after the base's (FormCreate).

#include "C_Global_Form5.h"

class QAction;
class QMenu;
class QToolButton;

class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT

public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);

    void B_SairClick();
    void Sair1Click();

    QToolButton* B_Sair = nullptr;
    QMenu* PopupMenu3 = nullptr;
    QAction* Sair1 = nullptr;

protected:
    // Lets the application handle the events already waiting, once.
    void FormCreate();
    // Enter handling; returns true when the key is swallowed.
    bool FormKeyPress(QWidget* focused, int key);
};
