/*
 * Drives a browse screen: a main query shown in the descendant's grid, with commands to filter,
 * print and leave it. Every tool bar command passes through runCommand, and the menu items click
 * the buttons, so they take the same path. Showing the screen opens the filter criteria, reads the
 * permissions and then opens MainTable. The query's events and the end of each command lead to
 * Ativa_Desativa_Botoes, which sets buttons and menu items from the permission flags and the row
 * count. Q_Criterio_Filtro2 carries the filter criteria from one use of the filter dialog to the
 * next.
 */
#include "C_EntryGrid5.h"

#include "filter_report/TitleOrdering.h"
#include "filter_report/C_FiltroGlobal2.h"
#include "filter_report/CriteriosSql.h"
#include "filter_report/U_Listagem5.h"
#include "session/U_ORVEK.h"
#include "ui/Application.h"
#include "ui/DBGrid.h"
#include "ui/GridBandedTableView.h"
#include "ui/GridTableView.h"
#include "ui/Guard.h"
#include "ui/KeyNavigation.h"
#include "ui/Messages.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Whether the descendant shows a tool bar button. It hides one through the
// button's tool bar action (ui::ToolbarFrame::setVisible); the widget itself
// is also hidden while the tool bar has no room for it, and such a button is
// still a visible command.
bool isShown(QToolBar* toolBar, QToolButton* button)
{
    // The action's own visibility is asked because it does not change when the tool bar runs out
    // of room.
    for (QAction* action : toolBar->actions())
        if (toolBar->widgetForAction(action) == button)
            return action->isVisible();
    // Reached for a button that is not on this tool bar; its own hidden flag then decides.
    return !button->isHidden();
}

}   // namespace

TF_EntryGrid5::TF_EntryGrid5(QWidget* parent) : QDialog(parent, Qt::Window)
{
    setObjectName(QStringLiteral("F_EntryGrid5"));
    setWindowTitle(QStringLiteral("EntryGrid5"));
    resize(619, 323);

    Template_Panel1 = new QWidget(this);
    Template_Panel1->setObjectName(QStringLiteral("Template_Panel1"));
    Template_Panel1->setFixedHeight(41);
    auto* top = new QVBoxLayout(Template_Panel1);
    top->setContentsMargins(0, 0, 0, 0);
    toolbar_ = ui::ToolbarFrame::build(Template_Panel1);
    top->addWidget(toolbar_.Panel_ToolBar);
    top->addStretch(1);
    Panel_ToolBar = toolbar_.Panel_ToolBar;
    Panel_TopToolBar = toolbar_.Panel_TopToolBar;
    ToolBar1 = toolbar_.ToolBar1;
    Bevel_Panel = toolbar_.Bevel_Panel;

    clientArea_ = ui::ToolbarFrame::stackAboveClientArea(this, Template_Panel1);

    // The tool bar comes first, since each menu item keeps the pointer of the button it clicks.
    buildToolbar();
    buildMenu();

    siLang_F_EntryGrid5 = std::make_unique<ui::LangComponent>(this, QStringLiteral("siLang_F_EntryGrid5"));
    ui::LangComponent& lang = *siLang_F_EntryGrid5;
    lang.setCaption(QStringLiteral("B_Novo"), {"&Novo", "&Nuevo", "&New"});
    lang.setCaption(QStringLiteral("B_Altera"), {"&Altera", "&Edita", "&Edit"});
    lang.setCaption(QStringLiteral("B_Exclui"), {"&Exclui", "&Borra", "&Delete"});
    lang.setCaption(QStringLiteral("B_Localiza"), {"&Localiza", "En&contra", "&Find"});
    lang.setCaption(QStringLiteral("B_Filtro"), {"&Filtro", "&Filtro", "&Filter"});
    lang.setCaption(QStringLiteral("B_Print"), {"&Imprime", "&Imprime", "&Print"});
    lang.setCaption(QStringLiteral("B_Sair"), {"&Sair", "&Salir", "E&xit"});
    lang.setCaption(QStringLiteral("Novo1"), {"&Novo", "&Nuevo", "&New"});
    lang.setCaption(QStringLiteral("Altera1"), {"&Altera", "&Edita", "&Edit"});
    lang.setCaption(QStringLiteral("Exclui1"), {"&Exclui", "&Borra", "&Delete"});
    lang.setCaption(QStringLiteral("Filtro1"), {"&Filtro", "&Filtro", "&Filter"});
    lang.setCaption(QStringLiteral("Imprime1"), {"&Imprime", "&Imprime", "&Print"});
    lang.setCaption(QStringLiteral("Sair1"), {"&Sair", "&Salir", "E&xit"});
    lang.setString(QStringLiteral("IDS_0"), {"Listagem ", "Listado", "Report"});
    lang.translate();

    MainTable.setName(QStringLiteral("MainTable"));
    // Cached updates let the editor hold its changes back and apply them inside one transaction.
    MainTable.setCachedUpdates(true);
    MainTable.setDatabaseName(QStringLiteral("Data_Base"));
    MainTable.setUpdateObject(&UPD_MainTable);
    // The three events share one purpose: each of them can change whether the list has rows, and
    // so which buttons may be used.
    MainTable.afterOpen = [this](data::Query& q) { MainTableAfterOpen(q); };
    MainTable.afterPost = [this](data::Query& q) { MainTableAfterPost(q); };
    MainTable.afterDelete = [this](data::Query& q) { MainTableAfterDelete(q); };
    DS_MainTable.setDataSet(&MainTable);

    filtro::preparaQueryCriterios(Q_Criterio_Filtro2, Upd_Criterio);
}

TF_EntryGrid5::~TF_EntryGrid5()
{
    // The descendant's grids and its editor are child widgets bound to
    // DS_MainTable; QWidget would free them only after this object's members
    // (DS_MainTable among them) are gone. Free them while it still exists.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    // FormDestroy: close the main query. The descendant is gone already, so
    // a record still being edited is dropped without running its handlers.
    DS_MainTable.setDataSet(nullptr);
    MainTable.discardEditing();
    MainTable.close();
}

void TF_EntryGrid5::buildToolbar()
{
    toolbar_.addSeparator(QStringLiteral("Template_Separator1"), false);
    B_Novo = toolbar_.addButton(QStringLiteral("B_Novo"), QStringLiteral("&Novo"),
                                QStringLiteral("Cria um novo registro"), false);
    B_Altera = toolbar_.addButton(QStringLiteral("B_Altera"), QStringLiteral("&Altera"),
                                  QStringLiteral("Altera o registro corrente"), true);
    B_Exclui = toolbar_.addButton(QStringLiteral("B_Exclui"), QStringLiteral("&Exclui"),
                                  QStringLiteral("Exclui o registro corrente"), true);
    toolbar_.addSeparator(QStringLiteral("Template_Separator2"), true);
    B_Localiza = toolbar_.addButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localiza"),
                                    QStringLiteral("Localiza um registro"), false);
    B_Pesquisa_Principal = toolbar_.addButton(QStringLiteral("B_Pesquisa_Principal"), QStringLiteral("&Pesquisa"),
                                              QStringLiteral("Localiza um registro"), false);
    B_Filtro = toolbar_.addButton(QStringLiteral("B_Filtro"), QStringLiteral("&Filtro"),
                                  QStringLiteral("Filtra os dados"), true);
    B_Print = toolbar_.addButton(QStringLiteral("B_Print"), QStringLiteral("&Imprime"),
                                 QStringLiteral("Imprime relatório de conferência"), true);
    toolbar_.addSeparator(QStringLiteral("Template_Separator3"), true);
    B_Sair =
        toolbar_.addButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"), true);
    // Hidden here and given no command in the table below; a screen that wants it has to show it
    // and connect it.
    ui::ToolbarFrame::setVisible(ToolBar1, B_Pesquisa_Principal, false);

    const std::pair<QToolButton*, void (TF_EntryGrid5::*)()> commands[] = {
        {B_Novo, &TF_EntryGrid5::B_NovoClick},     {B_Altera, &TF_EntryGrid5::B_AlteraClick},
        {B_Exclui, &TF_EntryGrid5::B_ExcluiClick}, {B_Localiza, &TF_EntryGrid5::B_LocalizaClick},
        {B_Filtro, &TF_EntryGrid5::B_FiltroClick}, {B_Print, &TF_EntryGrid5::B_PrintClick},
        {B_Sair, &TF_EntryGrid5::B_SairClick},
    };
    // The click is copied by name because C++17 does not let a lambda capture a structured binding
    // directly. The copy also outlives the loop and its table.
    for (const auto& [button, click] : commands)
        ui::connect(button, &QToolButton::clicked, this,
                    [this, click = click] { runCommand([this, click] { (this->*click)(); }); });
}

// The button pointer is kept in the connection, so the button must exist already. Qt ignores
// click() on a disabled button, so a shortcut cannot run a command whose button is off.
QAction* TF_EntryGrid5::addMenuItem(const QString& name, const QString& caption, const QKeySequence& shortcut,
                                    QToolButton* button)
{
    QAction* item = PopupMenu1->addAction(caption);
    item->setObjectName(name);
    item->setShortcut(shortcut);
    item->setShortcutContext(Qt::WindowShortcut);
    addAction(item);   // the shortcut works anywhere on the screen
    // The item clicks its button, so it runs whatever the button runs now.
    ui::connect(item, &QAction::triggered, this, [button] { button->click(); });
    return item;
}

void TF_EntryGrid5::buildMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Novo1 = addMenuItem(QStringLiteral("Novo1"), QStringLiteral("&Novo"), QKeySequence(Qt::Key_Insert), B_Novo);
    Altera1 = addMenuItem(QStringLiteral("Altera1"), QStringLiteral("&Altera"), QKeySequence(Qt::ALT | Qt::Key_Return),
                          B_Altera);
    Exclui1 = addMenuItem(QStringLiteral("Exclui1"), QStringLiteral("&Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
                          B_Exclui);
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
    Filtro1 =
        addMenuItem(QStringLiteral("Filtro1"), QStringLiteral("&Filtro"), QKeySequence(Qt::CTRL | Qt::Key_F), B_Filtro);
    Imprime1 = addMenuItem(QStringLiteral("Imprime1"), QStringLiteral("&Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P),
                           B_Print);
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N2"));
    Sair1 = addMenuItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::ALT | Qt::Key_F4), B_Sair);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(mapToGlobal(at)); });
}

// Calling it again with the same value changes nothing, so there is at most one key filter at a
// time.
void TF_EntryGrid5::setKeyPreview(bool on)
{
    if (on && !keyPreview_)
        keyPreview_ = new ui::KeyPreview(
            this, [this](QWidget* focused, QKeyEvent* e) { return FormKeyPress(focused, e->key()); });
    else if (!on && keyPreview_) {
        delete keyPreview_;
        keyPreview_ = nullptr;
    }
}

bool TF_EntryGrid5::FormKeyPress(QWidget* focused, int key)
{
    // Other keys are not handled here. Unlike in the record editor, no list of boxes to pass over
    // is given.
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    return ui::handleEnterKey(focused);
}

void TF_EntryGrid5::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only a show asked for by the program runs FormShow; restoring a minimised window does not
    // open the queries again.
    if (!event->spontaneous())
        ui::guard([this] { FormShow(); });
}

void TF_EntryGrid5::keyPressEvent(QKeyEvent* event)
{
    // A plain Escape is swallowed, because QDialog would otherwise close the screen with it. With
    // a modifier the key goes on to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TF_EntryGrid5::closeEvent(QCloseEvent* event)
{
    // The guard keeps an error in closing the criteria from stopping the window from closing.
    ui::guard([this] { FormClose(); });
    QDialog::closeEvent(event);
}

void TF_EntryGrid5::FormShow()
{
    // The criteria must be open before B_FiltroClick can read them, as CopiaCriterios does not
    // open its source.
    Q_Criterio_Filtro2.open();
    // Lets waiting events be handled before the main query, which may take long, is opened.
    ui::Application::instance().processMessages();
    // The permissions are read before MainTable opens because its afterOpen event already sets the
    // buttons from these flags.
    const PermissionFlags flags = LePermissoes();
    NO_Insert = flags.NO_Insert;
    NO_Update = flags.NO_Update;
    NO_Delete = flags.NO_Delete;
    MainTable.open();
    Ativa_Desativa_Botoes();
}

// Closes the criteria only; MainTable stays open until the destructor.
void TF_EntryGrid5::FormClose()
{
    Q_Criterio_Filtro2.close();
}

void TF_EntryGrid5::MainTableAfterOpen(data::Query&)
{
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::MainTableAfterPost(data::Query&)
{
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::MainTableAfterDelete(data::Query&)
{
    Ativa_Desativa_Botoes();
}

// Common frame of the tool bar commands: it refuses them while a record is being edited and
// refreshes the buttons afterwards, whether the command succeeded or threw. The exception still
// goes on to the caller.
void TF_EntryGrid5::runCommand(const std::function<void()>& command)
{
    // This holds for Sair too: its button does nothing during an edit.
    if (MainTable.isEditing())
        return;
    const QPointer<TF_EntryGrid5> self(this);   // a command may free the screen
    try {
        command();
    } catch (...) {
        // The pointer is null once the screen is destroyed; touching the buttons then would be a
        // use of freed memory.
        if (self)
            Ativa_Desativa_Botoes();
        throw;
    }
    if (self)
        Ativa_Desativa_Botoes();
}

bool TF_EntryGrid5::listHasRows() const
{
    if (!MainTable.isActive())
        return false;
    // The row being inserted is not yet a stored one and is taken off the count: in insert state a
    // count of 1 gives 0 and the list counts as empty, while a count of 3 gives 2.
    const int inserting = MainTable.state() == data::DataSetState::Insert ? 1 : 0;
    return MainTable.recordCount() - inserting > 0;
}

void TF_EntryGrid5::Ativa_Desativa_Botoes()
{
    // A hidden button keeps its state; the menu items mirror the buttons.
    B_Novo->setEnabled(!NO_Insert);
    const bool hasRows = listHasRows();
    // NO_Update is not looked at: without that right the editor still opens, but locked, so the
    // button only needs a row to work on.
    if (isShown(ToolBar1, B_Altera))
        B_Altera->setEnabled(hasRows);
    if (isShown(ToolBar1, B_Print))
        B_Print->setEnabled(hasRows);
    if (isShown(ToolBar1, B_Exclui))
        B_Exclui->setEnabled(hasRows && !NO_Delete);
    // Copied last, from the buttons' final states, so that item and button never disagree after
    // this call.
    Novo1->setEnabled(B_Novo->isEnabled());
    Altera1->setEnabled(B_Altera->isEnabled());
    Exclui1->setEnabled(B_Exclui->isEnabled());
    Imprime1->setEnabled(B_Print->isEnabled());
}

void TF_EntryGrid5::CliqueTitulo(ui::DBGrid& grid, int column)
{
    data::Query* dataSet = grid.dataSet();
    if (!dataSet)
        return;
    reabreOrdenado(*dataSet, grid.fieldName(column), QString(), WhereMarkerRule::WhenStatementHasNone);
}

void TF_EntryGrid5::CliqueTituloCxGrid(ui::GridTableView& pGrid)
{
    // The view of that name on this screen, and the query bound to it.
    auto* view = findChild<ui::GridTableView*>(pGrid.objectName());
    if (!view)
        view = &pGrid;
    data::Query* dataSet = view->dataSet();
    const int column = view->focusedColumn();
    // Without a query or a focused column there is nothing to order.
    if (!dataSet || column < 0)
        return;
    // The mark in the header is the only memory of the direction. An unsorted column is not
    // ascending, so the first click gives ASC, the second DESC and the third ASC again. The value
    // is read before the marks are cleared, since the last step needs it.
    const bool ascending = view->sortOrder(column) == ui::GridTableView::SortOrder::Ascending;
    const QString direction = IIf(data::Value(ascending), data::Value("DESC"), data::Value("ASC")).toText();
    // The reordering comes before the marks change, so if it throws the header still shows the
    // previous order.
    reabreOrdenado(*dataSet, view->fieldName(column), direction, WhereMarkerRule::WhenStatementHasNone);
    // The header shows the order now in force.
    for (int c = 0; c < view->columnCount(); ++c)
        view->setSortOrder(c, ui::GridTableView::SortOrder::None);
    view->setSortOrder(column,
                       ascending ? ui::GridTableView::SortOrder::Descending : ui::GridTableView::SortOrder::Ascending);
}

// Copies all rows by field position, not by name, up to the shorter field list: from 5 fields to
// 3, the first 3 are copied. The source must be open and is left at its end; an empty source adds
// no rows.
void TF_EntryGrid5::CopiaCriterios(data::Query& destination, data::Query& source)
{
    // Rows are only appended below, so the copy relies on this reopening to start from an empty
    // destination.
    destination.close();
    destination.open();
    source.first();
    while (!source.eof()) {
        destination.append();
        for (int i = 0; i < source.fieldCount() && i < destination.fieldCount(); ++i)
            destination.field(i).setValue(source.field(i).value());
        // The source may move on before the post because the values are already in the
        // destination's new row.
        source.next();
        destination.post();
    }
}

void TF_EntryGrid5::B_LocalizaClick()
{
    // The focused control loses the focus and commits what was typed.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
}

void TF_EntryGrid5::B_FiltroClick()
{
    // One dialog per use, opened with the criteria last applied here; they
    // are remembered only when a new statement was applied.
    F_FiltroGlobal2 = new TF_FiltroGlobal2(MainTable.session(), this);
    // The guard also runs when Filtro or a copy throws. deleteLater puts off the destruction until
    // the event loop runs, so events still waiting for the dialog find it alive.
    const auto release = qScopeGuard([this] {
        F_FiltroGlobal2->deleteLater();
        F_FiltroGlobal2 = nullptr;
    });
    CopiaCriterios(F_FiltroGlobal2->Q_Criterio, Q_Criterio_Filtro2);
    F_FiltroGlobal2->Filtro(MainTable);
    // Without OK the kept criteria stay as they were, so they go on describing the statement that
    // is in force.
    if (F_FiltroGlobal2->OK)
        CopiaCriterios(Q_Criterio_Filtro2, F_FiltroGlobal2->Q_Criterio);
}

// Gives a new listing for each printing, owned by the caller.
std::unique_ptr<TF_Listagem5> TF_EntryGrid5::CriaListagem()
{
    return std::make_unique<TF_Listagem5>();
}

void TF_EntryGrid5::B_PrintClick()
{
    // A screen that has set none of the three grid members has nothing to print.
    if (!Grid && !cxGridTV && !cxGridBandTV)
        return;
    // The listing lives for this command only: freed when the preview
    // returns, and when building or previewing throws.
    const std::unique_ptr<TF_Listagem5> listagem = CriaListagem();
    F_Listagem5 = listagem.get();
    // The first grid that is set wins, in this order: with both Grid and cxGridTV set, Grid is
    // printed.
    if (Grid)
        listagem->CriaRelatorio(*Grid);
    else if (cxGridTV)
        listagem->CriaRelatorio(*cxGridTV);
    else
        listagem->CriaRelatorio(*cxGridBandTV);
    // The title and document name must be set before Preview, which does not return until the user
    // closes it.
    listagem->QRLabel1().setText(siLang_F_EntryGrid5->string(QStringLiteral("IDS_0")) + windowTitle());
    listagem->documentName = listagem->QRLabel1().text();
    listagem->Preview(this);
}

// Leaves through closeEvent, so FormClose runs just as it does for the window's own close button.
void TF_EntryGrid5::B_SairClick()
{
    close();
}
