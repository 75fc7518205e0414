/*
 * Assembles the common dialog frame in one constructor: the strip is built first, its widgets are
 * then exposed as members, and the content area is stacked last.
 */
#include "C_Global_Form5.h"

#include <QFrame>
#include <QToolBar>
#include <QVBoxLayout>

TF_Global_Form5::TF_Global_Form5(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Global_Form5"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    // A derived constructor that sets window flags again replaces these, as TF_Single_Form5 does.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    resize(398, 210);
    toolbar_ = ui::ToolbarFrame::build(this);
    Panel_ToolBar = toolbar_.Panel_ToolBar;
    Panel_TopToolBar = toolbar_.Panel_TopToolBar;
    ToolBar1 = toolbar_.ToolBar1;
    Bevel_Panel = toolbar_.Bevel_Panel;
    Panel_Separator_1 = new QWidget(ToolBar1);
    Panel_Separator_1->setObjectName(QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->setFixedWidth(1);
    ToolBar1->addWidget(Panel_Separator_1);

    clientArea_ = ui::ToolbarFrame::stackAboveClientArea(this, Panel_ToolBar);
}
