#pragma once
// The frame of the module's simple screens: the white tool bar strip at the
// top (see ui::ToolbarFrame, plus the 1-pixel Panel_Separator_1 on ToolBar1)
// and below it the screen's own content area. No behaviour of its own.

#include "ui/ToolbarFrame.h"

#include <QDialog>

class TF_Global_Form5 : public QDialog {
    Q_OBJECT

public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);

    // Where a screen puts its own controls.
    QWidget* clientArea() const { return clientArea_; }

    QFrame* Panel_ToolBar = nullptr;
    QFrame* Panel_TopToolBar = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QWidget* Panel_Separator_1 = nullptr;
    QFrame* Bevel_Panel = nullptr;

protected:
    ui::ToolbarFrame toolbar_;

private:
    QWidget* clientArea_ = nullptr;
};
