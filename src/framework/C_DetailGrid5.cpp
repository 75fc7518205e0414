/*
 * Takes one record through a modal editing session on a query lent by the caller. Each entry
 * operation keeps that query in MainTable; inserting, changing and viewing then block in exec(),
 * while deleting never shows the form. The save buttons and a "Yes" to the close question share
 * one sequence, ExecutaOnExit and then Grava. The Sair button, Escape and the window's close
 * button all end in closeEvent, which may refuse. When the user may not update, the first
 * activation locks the controls and notes their states in SavedObjects, from which the next insert
 * restores them.
 */
#include "C_DetailGrid5.h"

#include "Permissions.h"
#include "filter_report/TitleOrdering.h"
#include "data/Database.h"
#include "data/TransactionGuard.h"
#include "session/U_ORVEK.h"
#include "ui/DBDateEdit.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBMemo.h"
#include "ui/Guard.h"
#include "ui/KeyNavigation.h"
#include "ui/Messages.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The object name is also the key under which the constructor registers the item's translated
// captions, so the two must stay the same.
QAction* menuItem(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& shortcut)
{
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    item->setShortcut(shortcut);
    return item;
}

// Which locked kind a component is, by its exact class: subclasses are left alone.
QString lockedKind(const QObject* o)
{
    // The meta-object gives the full name with its namespace. An exact match proves the type,
    // which is what makes the static_casts in restoreLockedStates valid.
    const char* name = o->metaObject()->className();
    if (qstrcmp(name, "QToolButton") == 0)
        return QStringLiteral("TSpeedButton");
    if (qstrcmp(name, "QAction") == 0)
        return QStringLiteral("TMenuItem");
    if (qstrcmp(name, "ui::DBGrid") == 0)
        return QStringLiteral("TDBGrid");
    // An empty kind makes FormActivate pass the object over.
    return {};
}

}   // namespace

TF_DetailGrid5::TF_DetailGrid5(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_DetailGrid5"));
    setWindowTitle(QStringLiteral("F_DetailGrid5"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setModal(true);
    resize(525, 347);

    toolbar_ = ui::ToolbarFrame::build(this);
    Panel_ToolBar = toolbar_.Panel_ToolBar;
    Panel_TopToolBar = toolbar_.Panel_TopToolBar;
    ToolBar1 = toolbar_.ToolBar1;
    Bevel_Panel = toolbar_.Bevel_Panel;
    toolbar_.addSeparator(QStringLiteral("Template_Separator1"), false);
    B_Novo = toolbar_.addButton(QStringLiteral("B_Novo"), QStringLiteral("&Novo"),
                                QStringLiteral("Gravar e inserir um registro"), true);
    B_Grava = toolbar_.addButton(QStringLiteral("B_Grava"), QStringLiteral("&Grava"),
                                 QStringLiteral("Gravar e fechar a tela"), true);
    toolbar_.addSeparator(QStringLiteral("Template_Separator2"), true);
    B_Sair =
        toolbar_.addButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"), true);

    clientArea_ = ui::ToolbarFrame::stackAboveClientArea(this, Panel_ToolBar);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Novo1 = menuItem(PopupMenu1, QStringLiteral("Novo1"), QStringLiteral("&Novo"), QKeySequence(Qt::Key_Insert));
    Grava1 =
        menuItem(PopupMenu1, QStringLiteral("Grava1"), QStringLiteral("&Grava"), QKeySequence(Qt::CTRL | Qt::Key_S));
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
    Sair1 = menuItem(PopupMenu1, QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::Key_Escape));
    // Adding the items to the form makes their shortcuts work without the menu being open. The
    // PopupMenu2 items are not added: Adiciona1 shares Insert with Novo1, and Qt triggers neither
    // of two actions whose shortcuts are ambiguous in one window.
    for (QAction* item : {Novo1, Grava1, Sair1}) {
        item->setShortcutContext(Qt::WindowShortcut);
        addAction(item);
    }
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Adiciona1 =
        menuItem(PopupMenu2, QStringLiteral("Adiciona1"), QStringLiteral("&Adiciona"), QKeySequence(Qt::Key_Insert));
    Modifica1 =
        menuItem(PopupMenu2, QStringLiteral("Modifica1"), QStringLiteral("&Modifica"), QKeySequence(Qt::Key_Return));
    Exclui1 = menuItem(PopupMenu2, QStringLiteral("Exclui1"), QStringLiteral("&Exclui"),
                       QKeySequence(Qt::CTRL | Qt::Key_Delete));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(mapToGlobal(at)); });

    siLang_F_DetailGrid5 = std::make_unique<ui::LangComponent>(this, QStringLiteral("siLang_F_DetailGrid5"));
    ui::LangComponent& lang = *siLang_F_DetailGrid5;
    // The three texts of an entry are Portuguese, Spanish and English, in that order.
    lang.setCaption(QStringLiteral("B_Novo"), {"&Novo", "&Nuevo", "&New"});
    lang.setCaption(QStringLiteral("B_Grava"), {"&Grava", "", ""});
    lang.setCaption(QStringLiteral("B_Sair"), {"&Sair", "&Salir", "E&xit"});
    lang.setCaption(QStringLiteral("Novo1"), {"&Novo", "&Nuevo", "&New"});
    lang.setCaption(QStringLiteral("Grava1"), {"&Grava", "", ""});
    lang.setCaption(QStringLiteral("Sair1"), {"&Sair", "&Salir", "E&xit"});
    lang.setCaption(QStringLiteral("Adiciona1"), {"&Adiciona", "&Añade", "&Adds"});
    lang.setCaption(QStringLiteral("Modifica1"), {"&Modifica", "", ""});
    lang.setCaption(QStringLiteral("Exclui1"), {"&Exclui", "&Borra", "&Delete"});
    lang.setString(QStringLiteral("IDS_0"),
                   {"Deseja excluir registro?", "Desea borrar el registro?", "Do you delete record?"});
    lang.setString(QStringLiteral("IDS_1"),
                   {"Dados alterados. Deseja gravar o registro?", "Desea gravar el registro?", "Do you save record?"});
    lang.translate();

    ui::connect(B_Novo, &QToolButton::clicked, this, [this] { B_NovoClick(); });
    ui::connect(B_Grava, &QToolButton::clicked, this, [this] { B_GravaClick(); });
    ui::connect(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(); });
    // Each item clicks its button, whatever the button does at that moment.
    ui::connect(Novo1, &QAction::triggered, this, [this] { B_Novo->click(); });
    ui::connect(Grava1, &QAction::triggered, this, [this] { B_Grava->click(); });
    ui::connect(Sair1, &QAction::triggered, this, [this] { B_Sair->click(); });
    new ui::KeyPreview(this, [this](QWidget* focused, QKeyEvent* e) { return FormKeyPress(focused, e->key()); });
    PassOverOnEnter = new ui::EnterPassOver(this);

    // FormShow is virtual and is called only when the form is shown, so a descendant's override
    // runs even though the handler is set in the base constructor.
    onShow = [this] { FormShow(); };
    FormCreate();
}

TF_DetailGrid5::~TF_DetailGrid5() = default;

// OnCommit gets an empty body because Grava and ExcluiRegistro call it untested; a null function
// there would throw and roll the save back. OnBeforeSave and OnCommitted may stay null, as their
// callers test them.
void TF_DetailGrid5::FormCreate()
{
    OnCommit = [](bool) {};
    OnCancel = [] {};
    // The descendant's controls do not exist yet while the base constructor runs, so a descendant
    // has to set its own first field later.
    FirstTabField = focusWidget();
}

void TF_DetailGrid5::FormShow()
{
    // The QPointer is null when the control has been destroyed; a disabled or hidden control is
    // passed over and the focus stays where it is.
    if (FirstTabField && FirstTabField->isEnabled() && FirstTabField->isVisible()
        && FirstTabField->focusPolicy() != Qt::NoFocus)
        FirstTabField->setFocus(Qt::OtherFocusReason);
}

void TF_DetailGrid5::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Skipping them keeps the handler from moving the focus in the middle of an edit.
    if (!event->spontaneous() && onShow)
        ui::guard(onShow);
}

bool TF_DetailGrid5::event(QEvent* event)
{
    // The base class goes first because it dispatches showEvent: on a Show event onShow has run
    // before FormActivate can suspend it.
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate || (event->type() == QEvent::Show && !isActiveWindow()))
        ui::guard([this] { FormActivate(); });
    return handled;
}

// Called by the insert and change operations only; viewing and deleting leave the flags as an
// earlier call set them.
void TF_DetailGrid5::readPermissions()
{
    const PermissionFlags flags = LePermissoes();
    NO_Insert = flags.NO_Insert;
    NO_Update = flags.NO_Update;
    NO_Delete = flags.NO_Delete;
}

void TF_DetailGrid5::restoreLockedStates()
{
    // Undoes the locking of FormActivate. With a count of 0 nothing was locked and the loop does
    // nothing.
    for (int i = 0; i < SavedObjectsCount && i < int(SavedObjects.size()); ++i) {
        TSavedObject& saved = SavedObjects[size_t(i)];
        if (i == 0) {
            onShow = saved.OnShow;
            continue;
        }
        // The QPointer is null if the component was destroyed since it was locked.
        QObject* o = saved.SavedObject.data();
        if (!o)
            continue;
        if (saved.SavedClass == QLatin1String("TSpeedButton"))
            static_cast<QToolButton*>(o)->setEnabled(saved.Enabled);
        else if (saved.SavedClass == QLatin1String("TMenuItem"))
            static_cast<QAction*>(o)->setEnabled(saved.Enabled);
        else if (saved.SavedClass == QLatin1String("TDBGrid"))
            static_cast<ui::DBGrid*>(o)->setReadOnly(saved.ReadOnly);
    }
}

void TF_DetailGrid5::NovoRegistro(data::Query& MTable)
{
    MainTable = &MTable;
    readPermissions();
    // Must come before the setEnabled calls below, or the saved states would overwrite what the
    // permissions allow.
    restoreLockedStates();
    SavedObjectsCount = 0;
    SaveObjectsNow = false;
    B_Novo->setEnabled(!NO_Insert);
    Novo1->setEnabled(!NO_Insert);
    Novo();
    exec();
    // The query belongs to the caller, so it must not be left in edit or insert state once the
    // dialog is gone.
    if (MainTable->isEditing())
        MainTable->cancel();
}

void TF_DetailGrid5::AlteraRegistro(data::Query& MTable)
{
    MainTable = &MTable;
    readPermissions();
    // An earlier read-only session leaves onShow null, with the handler kept in entry 0; it is
    // taken back here so that this showing runs it.
    if (!onShow)
        onShow = SavedObjects[0].OnShow;
    // Only a request: the locking happens in FormActivate, once the dialog is on screen and its
    // controls exist.
    SaveObjectsNow = NO_Update;
    B_Novo->setEnabled(!NO_Insert);
    Novo1->setEnabled(!NO_Insert);
    PassOverOnEnter->clear();
    Altera();
    exec();
    if (MainTable->isEditing())
        MainTable->cancel();
}

void TF_DetailGrid5::ConsultaRegistro(data::Query& MTable)
{
    MainTable = &MTable;
    // The menu items' states stand for their buttons too, so each pair is expected to agree on
    // entry; both are set back from the same value.
    const bool grava = Grava1->isEnabled();
    const bool novo = Novo1->isEnabled();
    for (QWidget* w : std::initializer_list<QWidget*>{B_Grava, B_Novo})
        w->setEnabled(false);
    Grava1->setEnabled(false);
    Novo1->setEnabled(false);
    exec();
    B_Grava->setEnabled(grava);
    Grava1->setEnabled(grava);
    B_Novo->setEnabled(novo);
    Novo1->setEnabled(novo);
}

void TF_DetailGrid5::ExcluiRegistro(data::Query& MTable, bool Pergunta, int Retorno)
{
    // With Pergunta the user's answer replaces the Retorno passed in: Yes gives 6 (mrYes) and goes
    // on, anything else gives 7 and returns with nothing touched. Without it the caller's own
    // Retorno decides.
    if (Pergunta)
        Retorno = ui::messages().askYesNo(windowTitle(), siLang_F_DetailGrid5->string(QStringLiteral("IDS_0")))
                          == ui::Answer::Yes
                      ? mrYes
                      : 7;
    if (Retorno != mrYes)
        return;
    MainTable = &MTable;
    data::TransactionGuard tx(MainTable->database(), data::TransactionGuard::Mode::Join);
    try {
        MainTable->deleteRecord();
        MainTable->applyUpdates();
        // OnCommit runs before the commit, so an exception from it undoes the delete as well.
        OnCommit(true);
        tx.commit();
    } catch (...) {
        tx.rollback();
        Cancela();
        throw;
    }
    // Reached only after the commit succeeded; until then the cached updates are still needed by
    // Cancela to bring the row back.
    MainTable->commitUpdates();
    committed(true);
}

void TF_DetailGrid5::Novo()
{
    // Cleared here and not in NovoRegistro, because B_NovoClick also comes through here for each
    // further record.
    PassOverOnEnter->clear();
    MainTable->insert();
}

void TF_DetailGrid5::Altera()
{
    MainTable->edit();
}

void TF_DetailGrid5::Grava()
{
    // Questions wait for the user outside any transaction, so a save left
    // waiting holds nothing of the database.
    if (OnBeforeSave)
        OnBeforeSave();
    // The guard opens after OnBeforeSave, so an exception from that handler leaves the record in
    // edit state with nothing to roll back.
    data::TransactionGuard tx(MainTable->database(), data::TransactionGuard::Mode::Join);
    try {
        MainTable->post();
        MainTable->applyUpdates();
        OnCommit(false);
        tx.commit();
    } catch (...) {
        tx.rollback();
        // The post may already have ended the edit state; without this the user would face an open
        // form whose record no longer accepts changes.
        Altera();
        throw;
    }
    MainTable->commitUpdates();
    committed(false);
}

void TF_DetailGrid5::committed(bool isDelete)
{
    // The change is already stored, so an exception here must not reach the callers: B_GravaClick
    // would then not close the form after a good save.
    if (OnCommitted)
        ui::guard([&] { OnCommitted(isDelete); });
}

void TF_DetailGrid5::Cancela()
{
    MainTable->cancelUpdates();
}

// Leaves the focused control as if the user had moved away, so that what was typed reaches the
// record and its validation runs before Grava posts. A refusal is thrown on to the caller, which
// then never gets to Grava.
void TF_DetailGrid5::ExecutaOnExit()
{
    QWidget* active = focusWidget();
    if (!active)
        return;
    auto* edit = qobject_cast<ui::DBEdit*>(active);
    // The handler is taken off the box for the duration, so losing the focus cannot run it a
    // second time besides the explicit call below.
    ui::DBEdit::ExitHandler handler = edit ? edit->takeExitHandler() : ui::DBEdit::ExitHandler();
    auto giveBack = [&] {
        if (edit)
            edit->setExitHandler(std::move(handler));
        if (active->isEnabled() && active->isVisible() && active->focusPolicy() != Qt::NoFocus)
            active->setFocus(Qt::OtherFocusReason);
    };
    try {
        if (edit)
            edit->commit();
        active->clearFocus();
        if (edit && handler)
            handler(*edit);
    } catch (...) {
        // The handler and the focus are given back on failure too; otherwise the box would lose
        // its validation for good.
        giveBack();
        throw;
    }
    giveBack();
}

void TF_DetailGrid5::FormActivate()
{
    if (!SaveObjectsNow)
        return;
    show();
    raise();
    // The show handler is put aside, which also makes B_NovoClick skip it while the form is
    // locked.
    SavedObjects[0] = TSavedObject();
    SavedObjects[0].OnShow = onShow;
    onShow = nullptr;
    SavedObjectsCount = 1;
    for (QObject* o : findChildren<QObject*>()) {
        const QString kind = lockedKind(o);
        // Sair stays usable, or a locked form could not be left by its own commands.
        if (kind.isEmpty() || o == B_Sair || o == Sair1)
            continue;
        if (SavedObjectsCount >= int(SavedObjects.size()))
            break;   // the table is full: nothing is stored beyond it
        TSavedObject& saved = SavedObjects[size_t(SavedObjectsCount++)];
        saved = TSavedObject();
        saved.SavedObject = o;
        saved.SavedClass = kind;
        if (kind == QLatin1String("TDBGrid")) {
            auto* grid = static_cast<ui::DBGrid*>(o);
            saved.ReadOnly = grid->isReadOnly();
            grid->setReadOnly(true);
        } else if (auto* action = qobject_cast<QAction*>(o)) {
            saved.Enabled = action->isEnabled();
            action->setEnabled(false);
        } else if (auto* button = qobject_cast<QToolButton*>(o)) {
            saved.Enabled = button->isEnabled();
            button->setEnabled(false);
        }
    }
    // Cleared so that a later activation does not save the locked states as if they were the
    // original ones.
    SaveObjectsNow = false;
}

void TF_DetailGrid5::B_NovoClick()
{
    ExecutaOnExit();
    Grava();
    Novo();
    // The form is already visible and gets no new show event, so the handler is run by hand to set
    // up the new record.
    if (onShow)
        onShow();
}

void TF_DetailGrid5::B_GravaClick()
{
    ExecutaOnExit();
    Grava();
    close();
}

void TF_DetailGrid5::B_SairClick()
{
    close();
}

// QDialog calls this for Escape; going through close() brings up the question about unsaved
// changes, which the base version would skip.
void TF_DetailGrid5::reject()
{
    close();
}

bool TF_DetailGrid5::writeFocused()
{
    // An edit box reports a refusal by its return value, the memo and date boxes by an exception;
    // both become false here. With no data control focused there is nothing to write and the
    // result is true.
    QWidget* active = focusWidget();
    if (auto* edit = qobject_cast<ui::DBEdit*>(active))
        return edit->tryCommit();
    try {
        if (auto* memo = qobject_cast<ui::DBMemo*>(active))
            memo->commit();
        else if (auto* date = qobject_cast<ui::DBDateEdit*>(active))
            date->commit();
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool TF_DetailGrid5::FormClose()
{
    // Without the right to update there is nothing to save, so the form closes unasked.
    if (!MainTable || NO_Update)
        return true;
    // The editor can always be left: what the focused box holds counts as a
    // change, but its checks run only for a save ("Sim"); "Não" discards the
    // record whatever it holds.
    const bool unwritten = MainTable->isEditing() && !writeFocused();
    // A refused value counts as a change even though the record itself does not show it. An
    // untouched record gives false on all three tests and closes without a question.
    if (!MainTable->cachedUpdates() || !(unwritten || MainTable->updatesPending() || RegistroAlterado(MainTable)))
        return true;
    switch (ui::messages().askYesNoCancel(windowTitle(), siLang_F_DetailGrid5->string(QStringLiteral("IDS_1")))) {
    case ui::Answer::Cancel:
        return false;
    case ui::Answer::Yes:
        ExecutaOnExit();
        Grava();
        return true;
    default:
        Cancela();
        return true;
    }
}

void TF_DetailGrid5::closeEvent(QCloseEvent* event)
{
    // Starts as false so that a save failing inside FormClose, whose exception the guard takes,
    // keeps the form open.
    bool mayClose = false;
    ui::guard([&] { mayClose = FormClose(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    event->accept();
    // Ends exec() directly. QDialog::closeEvent would call reject(), which here calls close()
    // again. The result is Rejected even after a save, so it says nothing about what was stored.
    QDialog::done(QDialog::Rejected);
}

bool TF_DetailGrid5::FormKeyPress(QWidget* focused, int key)
{
    // Qt has separate codes for the main Enter key and the keypad one.
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    return ui::handleEnterKey(focused, PassOverOnEnter);
}

// A grid without a query ignores the click. The marker rule differs from the one the browse
// screens pass for the same action.
void TF_DetailGrid5::CliqueTitulo(ui::DBGrid& grid, int column)
{
    data::Query* dataSet = grid.dataSet();
    if (!dataSet)
        return;
    reabreOrdenado(*dataSet, grid.fieldName(column), QString(), WhereMarkerRule::WhenNoOrderByFound);
}
