#pragma once
// The base of the module's browse screens: a window that lists the rows of
// one main query and offers New, Edit, Delete, Find, Filter, Print and Exit.
//
// The base supplies the tool bar and its popup menu (items click their
// buttons), the main query MainTable (cached updates, database "Data_Base",
// update object UPD_MainTable) with DS_MainTable, the user's permission
// flags read at every show, the command enabling rules
// (Ativa_Desativa_Botoes), ordering by a column title click, and the
// criteria filter (B_FiltroClick: one TF_FiltroGlobal2 per use over
// MainTable, see C_FiltroGlobal2.h) with the criteria last applied kept in
// Q_Criterio_Filtro2 while the screen is open.
//
// A descendant provides: MainTable's statement and UPD_MainTable's insert /
// modify / delete statements; overrides of B_NovoClick, B_AlteraClick and
// B_ExcluiClick (empty in the base); Grid / cxGridTV / cxGridBandTV set to
// the grid it shows (for printing); and, when it handles FormShow, MainTableAfterOpen,
// MainTableAfterPost, B_AlteraClick or B_LocalizaClick, it runs the base
// handler first. setKeyPreview(true) turns on the Enter-key navigation.
//
// The commands (tool bar buttons, their menu items and shortcuts) run
// through runCommand: none runs while a record of MainTable is being
// inserted or edited, for the editor open on that record owns the list until
// it closes (a click that arrives late, after the editor opened, does
// nothing). After every command, carried out, cancelled or failed, the
// command states are computed again (Ativa_Desativa_Botoes), so they always
// say what the list and its current row allow.

#include "Permissions.h"
#include "data/DataSource.h"
#include "data/Query.h"
#include "data/UpdateSql.h"
#include "ui/ToolbarFrame.h"
#include "ui/Translation.h"

#include <QDialog>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QToolButton;
class TF_FiltroGlobal2;
class TF_Listagem5;

namespace ui {
class DBGrid;
class GridBandedTableView;
class GridTableView;
class KeyPreview;
}   // namespace ui

class TF_EntryGrid5 : public QDialog {
    Q_OBJECT

public:
    explicit TF_EntryGrid5(QWidget* parent = nullptr);
    ~TF_EntryGrid5() override;   // FormDestroy

    // Where a descendant puts its grid and filter controls.
    QWidget* clientArea() const { return clientArea_; }

    // A descendant with rules of its own for a command (the delete command of
    // a row that may not be deleted) runs the base first, then its rules.
    virtual void Ativa_Desativa_Botoes();
    // Whether the list holds a row, a row being inserted not counted.
    bool listHasRows() const;
    // Orders the grid's query by the clicked column's field (ascending).
    void CliqueTitulo(ui::DBGrid& grid, int column);
    // The same for a table view, by its focused column, toggling the
    // direction from the column's sort order.
    void CliqueTituloCxGrid(ui::GridTableView& pGrid);
    // Copies every criteria row of source into destination (reopened first).
    static void CopiaCriterios(data::Query& destination, data::Query& source);

    void setKeyPreview(bool on);
    bool keyPreview() const { return keyPreview_ != nullptr; }

    // Handlers (descendants may override; run the base first).
    virtual void FormShow();
    virtual void FormClose();
    virtual void MainTableAfterOpen(data::Query& dataSet);
    virtual void MainTableAfterPost(data::Query& dataSet);
    virtual void MainTableAfterDelete(data::Query& dataSet);
    virtual void B_NovoClick() {}
    virtual void B_AlteraClick() {}
    virtual void B_ExcluiClick() {}
    virtual void B_LocalizaClick();
    virtual void B_FiltroClick();
    // Prints a listing of the first grid set of Grid, cxGridTV and
    // cxGridBandTV (nothing when none is): titled IDS_0 and the screen's
    // caption, shown in the preview, freed when the preview closes or
    // building it fails.
    virtual void B_PrintClick();
    void B_SairClick();
    // Enter handling; true when the key is swallowed.
    bool FormKeyPress(QWidget* focused, int key);

    // Components, named as the screens know them.
    QWidget* Template_Panel1 = nullptr;
    QFrame* Panel_ToolBar = nullptr;
    QFrame* Panel_TopToolBar = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QFrame* Bevel_Panel = nullptr;
    QToolButton* B_Novo = nullptr;
    QToolButton* B_Altera = nullptr;
    QToolButton* B_Exclui = nullptr;
    QToolButton* B_Localiza = nullptr;
    QToolButton* B_Pesquisa_Principal = nullptr;
    QToolButton* B_Filtro = nullptr;
    QToolButton* B_Print = nullptr;
    QToolButton* B_Sair = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Novo1 = nullptr;
    QAction* Altera1 = nullptr;
    QAction* Exclui1 = nullptr;
    QAction* Filtro1 = nullptr;
    QAction* Imprime1 = nullptr;
    QAction* Sair1 = nullptr;

    data::Query MainTable;
    data::DataSource DS_MainTable;
    data::UpdateSql UPD_MainTable;
    data::Query Q_Criterio_Filtro2;
    data::UpdateSql Upd_Criterio;
    std::unique_ptr<ui::LangComponent> siLang_F_EntryGrid5;

    TF_FiltroGlobal2* F_FiltroGlobal2 = nullptr;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    ui::DBGrid* Grid = nullptr;
    ui::GridTableView* cxGridTV = nullptr;
    ui::GridBandedTableView* cxGridBandTV = nullptr;

protected:
    // Runs a command of the screen (see above); a descendant runs its own
    // commands through it too.
    void runCommand(const std::function<void()>& command);
    // The listing the Print command builds; a descendant may give one of its
    // own kind.
    virtual std::unique_ptr<TF_Listagem5> CriaListagem();

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // A browse screen has no Escape command: it closes by "&Sair" or Alt+F4.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildToolbar();
    void buildMenu();
    QAction* addMenuItem(const QString& name, const QString& caption, const QKeySequence& shortcut,
                         QToolButton* button);

    ui::ToolbarFrame toolbar_;
    QWidget* clientArea_ = nullptr;
    ui::KeyPreview* keyPreview_ = nullptr;
};
