#pragma once
// The frame that the two classic lookup dialogs (TF_PesquisaGlobal,
// TF_PesquisaGlobal2) share; the pieces common to every lookup dialog come
// from PesquisaComum.h.
//
// TF_PesquisaClassica is the frame: the toolbar band with B_OK and B_Cancela,
// the search panel Panel1 (empty; each dialog lays out its own controls in it,
// using the Word_Search box and the B_Pesquisa button made here), the
// read-only grid DBGrid1 over Query (on "Data_Base"), and the context menus
// (pesquisa::makeMenus, with these captions):
//   PopupMenu1 (dialog and grid; a dialog may take it off itself):
//                      Pesquisar1 "&Pesquisar" (F3, runs B_PesquisaClick),
//                      a separator, OK1 "OK" (Enter), Cancela1 "Cancela" (Esc);
//   PopupMenu2 (search panel and box): one item (named by the dialog) that runs the
//                      search and then moves the focus to the grid (Enter).
// Keys: those of every lookup dialog (pesquisa::SearchKeys): in the search
// box Enter searches (the focus then goes to the grid's first row when rows
// were found) or confirms the current row once the search shown has run, and
// the arrows and page keys move the grid's row; Enter elsewhere confirms
// (OK1); F3 runs Pesquisar1 while it is enabled; Esc cancels (Cancela1);
// closing the window cancels. Every handler runs through
// ui::guard, so a failing search is reported and leaves the dialog open.

#include "PesquisaComum.h"
#include "data/DataSource.h"
#include "data/Query.h"

#include <QDialog>
#include <QString>

class QAction;
class QMenu;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace ui {
class DBGrid;
}

class TF_PesquisaClassica : public QDialog {
    Q_OBJECT

public:
    ~TF_PesquisaClassica() override;

    data::Query Query;
    data::DataSource DataSource1;

    QWidget* Panel_ToolBar = nullptr;
    QToolButton* B_OK = nullptr;
    QToolButton* B_Cancela = nullptr;
    QWidget* Panel1 = nullptr;
    QLineEdit* Word_Search = nullptr;
    QPushButton* B_Pesquisa = nullptr;
    ui::DBGrid* DBGrid1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Pesquisar1 = nullptr;
    QAction* OK1 = nullptr;
    QAction* Cancela1 = nullptr;
    QMenu* PopupMenu2 = nullptr;

    // Handlers; each may throw (the widgets run them through ui::guard).
    void B_OKClick();
    void B_CancelaClick();
    virtual void B_PesquisaClick() = 0;

protected:
    // objectName: the instance's name; menu2Name/menu2Caption: PopupMenu2's item.
    TF_PesquisaClassica(const QString& objectName, const QString& menu2Name, const QString& menu2Caption,
                        QWidget* parent);

    QAction* menu2Item() const { return menu2Item_; }
    // A search has just run on what the search panel shows.
    void searched() { searchKeys_->searched(); }

private:
    pesquisa::SearchKeys* searchKeys_ = nullptr;   // a child of the dialog
    QAction* menu2Item_ = nullptr;
};
