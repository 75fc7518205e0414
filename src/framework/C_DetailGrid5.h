#pragma once
// The base of the module's record editors: a modal dialog that inserts,
// changes, views or deletes the current record of a browse screen's query,
// saving over cached updates inside a transaction.
//
//   NovoRegistro(q)        insert a record and edit it
//   AlteraRegistro(q)      edit the current record (read-only when the user
//                          may not update: every tool bar button and menu
//                          item but "&Sair" and every classic grid locked)
//   ConsultaRegistro(q)    show it without New and Save
//   ExcluiRegistro(q, ...) delete it, after asking
//
// Saving (Grava): run OnBeforeSave (a descendant's last questions to the
// user, asked before any transaction is open; it ends the save silently
// with data::Abort), start a transaction, post, apply the cached updates, call
// OnCommit(false), commit; on failure roll back, put the record back into
// edit state (with the user's values) and let the error go on to the caller
// (the screen stays open). Deleting works alike and brings the row back on
// failure. When the caller has a transaction open, the save or delete joins
// it (data::TransactionGuard::Mode::Join): a failure undoes only its own
// work, and the caller's transaction stays open for the caller to end. Closing with unsaved changes asks
// "Dados alterados. Deseja gravar o registro?" (Yes / No / Cancel): what the
// focused box holds counts as a change, but no exit handler runs unless the
// answer is Yes (then as before a save), so an editor holding a code its
// handler refuses can still be left: No discards the record.
//
// A descendant binds its data controls to the query it is called with,
// makes its first input control the form's active control (FirstTabField),
// gives its data edits exit handlers (validations; the base runs the focused
// one's once before every save), may set its own show handler (onShow; it
// must run FormShow first and cope with running again after every New), and
// may replace OnCommit. OnCommitted runs once a save or delete has been
// committed (reported through ui::guard: the change stays saved whatever it
// does), for work that must see the stored change.

#include "data/Query.h"
#include "ui/KeyNavigation.h"
#include "ui/ToolbarFrame.h"
#include "ui/Translation.h"

#include <QDialog>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QToolButton;

namespace ui {
class DBGrid;
class KeyPreview;
}   // namespace ui

// The saved state of one locked component.
struct TSavedObject {
    QPointer<QObject> SavedObject;
    QString SavedClass;   // "TSpeedButton", "TMenuItem" or "TDBGrid"
    bool Enabled = false;
    bool ReadOnly = false;
    std::function<void()> OnShow;
    std::function<void()> OnEnter;
    std::function<void()> OnExit;
    std::function<void()> OnKeyDown;
};
// Entry 0 holds the form's suspended show handler; 1 to 512 locked components.
using TSavedObjects = std::array<TSavedObject, 513>;

class TF_DetailGrid5 : public QDialog {
    Q_OBJECT

public:
    explicit TF_DetailGrid5(QWidget* parent = nullptr);
    ~TF_DetailGrid5() override;

    QWidget* clientArea() const { return clientArea_; }

    // Entry operations, called by the browse screen with its main query.
    void NovoRegistro(data::Query& MTable);
    void AlteraRegistro(data::Query& MTable);
    void ExcluiRegistro(data::Query& MTable, bool Pergunta, int Retorno);
    void ConsultaRegistro(data::Query& MTable);

    // Steps.
    void Novo();
    void Altera();
    void Grava();
    void Cancela();
    void ExecutaOnExit();
    // Title-click ordering of a sub-grid.
    void CliqueTitulo(ui::DBGrid& grid, int column);

    // Handlers.
    void FormCreate();
    virtual void FormShow();
    void FormActivate();
    void B_NovoClick();
    void B_GravaClick();
    void B_SairClick();
    bool FormKeyPress(QWidget* focused, int key);

    // The answer ExcluiRegistro treats as a confirmation.
    static constexpr int mrYes = 6;

    QToolButton* B_Novo = nullptr;
    QToolButton* B_Grava = nullptr;
    QToolButton* B_Sair = nullptr;
    QFrame* Panel_ToolBar = nullptr;
    QFrame* Panel_TopToolBar = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QFrame* Bevel_Panel = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Novo1 = nullptr;
    QAction* Grava1 = nullptr;
    QAction* Sair1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* Adiciona1 = nullptr;
    QAction* Modifica1 = nullptr;
    QAction* Exclui1 = nullptr;
    std::unique_ptr<ui::LangComponent> siLang_F_DetailGrid5;

    TSavedObjects SavedObjects;
    int SavedObjectsCount = 0;
    bool SaveObjectsNow = false;
    data::Query* MainTable = nullptr;
    QPointer<QWidget> FirstTabField;
    // Boxes Enter passes over: a descendant adds the ones a new record's
    // defaults filled; emptied whenever another record is taken up. A child
    // of the form.
    ui::EnterPassOver* PassOverOnEnter = nullptr;
    std::function<void()> OnBeforeSave;
    std::function<void(bool isDelete)> OnCommit;
    std::function<void()> OnCancel;
    std::function<void(bool isDelete)> OnCommitted;
    // The form's show handler; FormShow unless a descendant sets another.
    std::function<void()> onShow;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void reject() override;   // Escape and the window's close button ask first

private:
    void readPermissions();
    void restoreLockedStates();
    void lockControls();
    void committed(bool isDelete);
    // The close question; false when the dialog must stay open.
    bool FormClose();
    // Writes what the focused data control holds into its field, running no
    // exit handler and showing nothing; false when the field refuses it.
    bool writeFocused();

    ui::ToolbarFrame toolbar_;
    QWidget* clientArea_ = nullptr;
};
