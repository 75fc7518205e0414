/*
 * Builds the frame of a classic lookup dialog from top to bottom: toolbar band, search panel,
 * grid, then the menus and keys that act on them. The grid and the search box must exist before
 * the menus are made, because the menus attach to both. One set of commands serves the toolbar,
 * the menu items and the keys, and the search command reaches the derived dialog through the
 * virtual B_PesquisaClick.
 */
#include "C_PesquisaGlobalComum.h"

#include "ui/DBGrid.h"
#include "ui/Guard.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TF_PesquisaClassica::TF_PesquisaClassica(const QString& objectName, const QString& menu2Name,
                                         const QString& menu2Caption, QWidget* parent)
    : QDialog(parent)
{
    QVBoxLayout* layout = pesquisa::makeFrame(this, objectName, Query, DataSource1);
    Query.setFetchOnDemand(pesquisa::kLinhasPorLeitura);
    // The lambdas only store the calls. B_PesquisaClick is still pure virtual while this
    // constructor runs, so nothing here may run the search command.
    const pesquisa::Commands commands{[this] { B_PesquisaClick(); }, [this] { B_OKClick(); },
                                      [this] { B_CancelaClick(); }};
    pesquisa::expoe(*this, pesquisa::makeToolbar(this, 76, pesquisa::ComLocalizar::Nao, commands));
    layout->addWidget(Panel_ToolBar);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    B_Pesquisa =
        new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView), QStringLiteral("&Pesquisar"), Panel1);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setAutoDefault(false);   // Enter belongs to the menus, not to a default button
    layout->addWidget(Panel1);

    DBGrid1 = pesquisa::makeGrid(this, &DataSource1);
    layout->addWidget(DBGrid1, 1);

    // The shared menus, with this dialog's captions and PopupMenu2's item
    // named by the dialog; the search panel carries PopupMenu2 as well.
    const pesquisa::Menus menus = pesquisa::makeMenus(this, DBGrid1, Word_Search, commands);
    pesquisa::expoe(*this, menus);
    searchKeys_ = menus.keys;
    Pesquisar1->setText(QStringLiteral("&Pesquisar\tF3"));
    // This class declares no Localizar1, so expoe leaves that item out and it is kept here for
    // menu2Item().
    menu2Item_ = menus.Localizar1;
    menu2Item_->setObjectName(menu2Name);
    menu2Item_->setText(menu2Caption + QStringLiteral("\tEnter"));
    pesquisa::popupOnRightClick(Panel1, PopupMenu2);

    ui::connect(B_Pesquisa, &QPushButton::clicked, this, [this] { B_PesquisaClick(); });
    ui::connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { B_OKClick(); });
}

TF_PesquisaClassica::~TF_PesquisaClassica()
{
    // The grid is a child widget, deleted by the QWidget base destructor after the members Query
    // and DataSource1 are gone. Detaching it first keeps it from reaching a destroyed source.
    DBGrid1->setDataSource(nullptr);
}

void TF_PesquisaClassica::B_OKClick()
{
    accept();
}

void TF_PesquisaClassica::B_CancelaClick()
{
    reject();
}
