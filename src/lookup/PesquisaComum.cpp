/*
 * Turns what a clerk types in a lookup dialog into a statement, runs it, and builds the controls
 * and key handling around it. SearchControls::pesquisa reads the panel, condicao makes a condition
 * line and a bound value from it, and procura puts both into the query and opens it. A dialog then
 * applies umaLinha if it wants the single-row rule and reports the search to SearchKeys, which
 * uses that to decide whether Enter confirms or searches. The statement functions edit plain lists
 * of lines and depend on the two marker lines staying in them.
 */
#include "PesquisaComum.h"

#include "data/AsciiCase.h"
#include "data/DataSource.h"
#include "data/Errors.h"
#include "data/Field.h"
#include "data/Query.h"
#include "data/SqlParams.h"
#include "ui/DBGrid.h"
#include "ui/Guard.h"
#include "ui/ImmediateAccelerator.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <algorithm>

namespace pesquisa {

namespace {

// Looks from the end, so a marker that happens to stand in the caller's own statement loses to the
// one consulta puts after it. Returns -1 when no line holds the marker.
qsizetype lastLineWith(const QStringList& lines, const QString& marker)
{
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (lines[i].contains(marker))
            return i;
    return -1;
}

QToolButton* toolButton(const QString& name, const QString& caption, int width, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setAutoRaise(true);
    b->setFixedSize(width, 26);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setStyleSheet(QStringLiteral("QToolButton { color: navy; font-weight: bold; }"));
    ui::clickAtOnce(b);
    return b;
}

QAction* action(QMenu* menu, const QString& name, const QString& text)
{
    QAction* a = menu->addAction(text);
    a->setObjectName(name);
    return a;
}

bool isEnter(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

}   // namespace

const QString& whereMarker()
{
    static const QString marker = QStringLiteral("/* Clausula WHERE */");
    return marker;
}

const QString& orderByMarker()
{
    static const QString marker = QStringLiteral("/* Clausula ORDER BY */");
    return marker;
}

// A column named A"B comes out as "A""B", so a quote inside the name cannot end the quoted
// identifier early.
QString quotedName(const QString& name)
{
    QString inner = name;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

// The markers land at positions 3 and 4. The first search puts its condition at 4 and moves the
// ORDER BY marker to 5; the caller's statement at position 1 stays untouched as one entry, even
// when it has several lines.
QStringList consulta(const QString& head, const QString& sql, const QString& tail)
{
    return QStringList{head, sql, tail, whereMarker(), orderByMarker()};
}

const QStringList& operadores()
{
    static const QStringList items{
        QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
        QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
        QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>"),
    };
    return items;
}

// The first three operators are recognised by their displayed words, so these must stay the same
// as in operadores(). Anything else is written into the statement as the SQL operator itself, so
// it must come from that list. Trimming comes before the percent signs are added: blank text with
// "Contendo" gives "%%", which matches every value that is not NULL.
Predicate Predicado(const QString& operador, const QString& valor, const QString& parameter)
{
    const QString v = valor.trimmed();
    const QString percent = QStringLiteral("%");
    const QString like = QStringLiteral("LIKE :") + parameter + QLatin1Char(' ');
    if (operador == QLatin1String("Contendo"))
        return {like, percent + v + percent};
    if (operador == QLatin1String("Iniciado"))
        return {like, v + percent};
    if (operador == QLatin1String("Finalizado"))
        return {like, percent + v};
    return {operador + QStringLiteral(" :") + parameter + QLatin1Char(' '), v};
}

// Column NOME, "Contendo", text "an" and Upper give the line WHERE Upper("NOME") LIKE :PESQUISA
// with the value "%AN%". Column and text are converted the same way, which is what makes the match
// ignore case; in Same mode neither is touched.
Condicao condicao(const Pesquisa& pesquisa, const QString& parameter)
{
    const QString quoted = quotedName(pesquisa.coluna);
    QString expression = quoted;
    QString converted = pesquisa.texto;
    if (pesquisa.modo == CaseMode::Upper) {
        expression = QStringLiteral("Upper(") + quoted + QLatin1Char(')');
        converted = data::upper(converted);
    } else if (pesquisa.modo == CaseMode::Lower) {
        expression = QStringLiteral("Lower(") + quoted + QLatin1Char(')');
        converted = data::lower(converted);
    }
    Condicao c;
    c.linha = QStringLiteral("WHERE ") + expression + QLatin1Char(' ');
    // Without an operator, parametro stays empty, which tells procura that there is nothing to
    // bind.
    if (!pesquisa.operador.isEmpty()) {
        const Predicate p = Predicado(pesquisa.operador, converted, parameter);
        c.linha += p.sql;
        c.parametro = parameter;
        c.valor = p.value;
    }
    return c;
}

// The lines are joined with line breaks so that the statement is read as a whole and names at the
// ends of neighbouring entries do not run together. The loop ends because the statement holds a
// finite number of names: with PESQUISA and PESQUISA_2 in use it returns PESQUISA_3.
QString parametroLivre(const QStringList& lines)
{
    const QStringList used = data::parameterNames(lines.join(QLatin1Char('\n')));
    QString name = QStringLiteral("PESQUISA");
    for (int n = 2; used.contains(name); ++n)
        name = QStringLiteral("PESQUISA_%1").arg(n);
    return name;
}

// Expects the WHERE marker before the ORDER BY marker, as consulta builds them. Repeated calls do
// not pile up conditions, since each one removes the line left by the one before.
void poeCondicao(QStringList& lines, const QString& condition)
{
    const qsizetype w = lastLineWith(lines, whereMarker());
    const qsizetype o = lastLineWith(lines, orderByMarker());
    if (w < 0 || o < 0)
        throw data::Error(QStringLiteral("A pesquisa não encontrou as marcas do comando."));
    // The range takes in the old WHERE marker and the old condition but stops short of the ORDER
    // BY marker, so an ordering after it survives. The WHERE marker is put back right below, at
    // the same position w.
    if (o > w)
        lines.erase(lines.begin() + w, lines.begin() + o);
    lines.insert(w, whereMarker());
    lines.insert(w + 1, condition);
}

// Everything after the marker goes, which includes extra lines that procura appended there, so a
// filter passed as extra does not survive an ordering. A missing marker is no error here: marker
// and ordering are simply added at the end.
void poeOrdem(QStringList& lines, const QString& column)
{
    const qsizetype o = lastLineWith(lines, orderByMarker());
    if (o >= 0)
        lines.erase(lines.begin() + o, lines.end());
    lines << orderByMarker() << QStringLiteral("ORDER BY ") + quotedName(column);
}

// lines is a copy, so the caller's base statement stays free of conditions and can start the next
// search. The extra lines end up after the ORDER BY marker; as that marker is only an SQL comment,
// an extra line starting with AND still continues the WHERE condition.
void procura(data::Query& query, QStringList lines, const Pesquisa& pesquisa, const QStringList& extra)
{
    BusyCursor busy;
    // The name is free in the statement without the previous condition.
    poeCondicao(lines, QString());
    // The extra lines take part in the choice of the name because they belong to the statement
    // that is run.
    const Condicao c = condicao(pesquisa, parametroLivre(lines + extra));
    poeCondicao(lines, c.linha);
    query.setSql(lines + extra);
    // Binding comes after setSql, since the parameter is named by the statement just set, and
    // before open, which needs its value.
    if (!c.parametro.isEmpty())
        query.paramByName(c.parametro).setAsString(c.valor);
    query.open();
}

// Starts from the text the query holds now, so the condition of the last search is kept. Ordering
// by another column replaces the earlier ordering, because poeOrdem cuts from the marker on.
void ordena(data::Query& query, const QString& column)
{
    BusyCursor busy;
    QStringList lines = query.sql();
    poeOrdem(lines, column);
    query.setSql(lines);
    query.open();
}

// Steps once past the first row: with one row that reaches eof, with two it lands on the second
// and eof stays false. The query goes back to the first row before the throw, so the grid stands
// there when the action ends.
bool umaLinha(data::Query& query)
{
    if (query.isEmpty())
        return false;
    query.first();
    query.next();
    const bool several = !query.eof();
    query.first();
    if (several)
        throw data::Abort();
    return true;
}

// SearchControls::pesquisa reads the item text back as the column name, so the items must be the
// exact field names and not captions.
void listaColunas(QComboBox* list, const data::Query& query)
{
    list->clear();
    for (int i = 0; i < query.fieldCount(); ++i)
        list->addItem(query.field(i).name());
}

// In a list of five, position 2 selects index 1, while 0 and 6 give -1, which is Qt's index for no
// selection.
void selecionaPosicao(QComboBox* list, int position)
{
    list->setCurrentIndex(position >= 1 && position <= list->count() ? position - 1 : -1);
}

// The value is read before the close, because resultado returns Null for a query that is not
// active.
data::Value escolhe(QDialog& dialog, data::Query& query, int resultField)
{
    data::Value result;
    if (dialog.exec() == QDialog::Accepted)
        result = resultado(query, resultField);
    query.close();
    return result;
}

data::Value resultado(const data::Query& query, int resultField)
{
    if (query.isActive() && query.recNo() >= 0 && resultField >= 1 && resultField <= query.fieldCount())
        return query.field(resultField - 1).value();
    return data::Value();
}

BusyCursor::BusyCursor()
{
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

// Restoring in the destructor brings the cursor back even when opening the query throws. Qt stacks
// override cursors, so each restore must match exactly one set.
BusyCursor::~BusyCursor()
{
    QApplication::restoreOverrideCursor();
}

// Only the layout is created here. The query and the source belong to the caller, and the query is
// configured but not opened.
QVBoxLayout* makeFrame(QDialog* dialog, const QString& objectName, data::Query& query, data::DataSource& source)
{
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(QStringLiteral("Pesquisa "));
    query.setDatabaseName(QStringLiteral("Data_Base"));
    source.setDataSet(&query);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

Toolbar makeToolbar(QWidget* dialog, int buttonWidth, ComLocalizar localizar, const Commands& commands)
{
    Toolbar t;
    t.panel = new QFrame(dialog);
    t.panel->setObjectName(QStringLiteral("Panel_ToolBar"));
    t.panel->setFixedHeight(37);
    // The rule selects by object name, so it depends on the setObjectName call above and keeps the
    // background and bottom line off the buttons inside the band.
    t.panel->setStyleSheet(QStringLiteral("#Panel_ToolBar { background: white; border-bottom: 1px solid gray; }"));
    auto* bar = new QHBoxLayout(t.panel);
    bar->setContentsMargins(4, 4, 4, 4);
    t.B_OK = toolButton(QStringLiteral("B_OK"), QStringLiteral("&OK"), buttonWidth, t.panel);
    t.B_Cancela = toolButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), buttonWidth, t.panel);
    bar->addWidget(t.B_OK);
    bar->addWidget(t.B_Cancela);
    if (localizar == ComLocalizar::Sim) {
        auto* divider = new QFrame(t.panel);
        divider->setFrameShape(QFrame::VLine);
        t.B_Localiza = toolButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"), buttonWidth, t.panel);
        t.B_Localiza->setEnabled(false);
        bar->addWidget(divider);
        bar->addWidget(t.B_Localiza);
        ui::connect(t.B_Localiza, &QToolButton::clicked, dialog, commands.search);
    }
    bar->addStretch();
    ui::connect(t.B_OK, &QToolButton::clicked, dialog, commands.ok);
    ui::connect(t.B_Cancela, &QToolButton::clicked, dialog, commands.cancel);
    return t;
}

ui::DBGrid* makeGrid(QWidget* dialog, data::DataSource* source)
{
    auto* grid = new ui::DBGrid(QStringLiteral("DBGrid1"), dialog);
    grid->setReadOnly(true);
    grid->setDataSource(source);
    QFont titles = grid->horizontalHeader()->font();
    titles.setBold(true);
    grid->horizontalHeader()->setFont(titles);
    return grid;
}

CaseMode CaseButtons::mode() const
{
    if (RadioMaiuscula->isChecked())
        return CaseMode::Upper;
    if (RadioMinuscula->isChecked())
        return CaseMode::Lower;
    return CaseMode::Same;
}

// Qt makes radio buttons with the same parent exclusive, so checking one clears the others. A
// further radio button placed directly in this parent would join the same group.
CaseButtons makeCaseButtons(QWidget* parent, QBoxLayout* layout)
{
    CaseButtons c;
    const QFont small(QStringLiteral("Tahoma"), 7, QFont::Bold);
    c.RadioMaiuscula = new QRadioButton(QStringLiteral("&Maiúsculas"), parent);
    c.RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    c.RadioMinuscula = new QRadioButton(QStringLiteral("Mi&núsculas"), parent);
    c.RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    c.RadioIdentico = new QRadioButton(QStringLiteral("&Idêntico"), parent);
    c.RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    for (QRadioButton* r : {c.RadioMaiuscula, c.RadioMinuscula, c.RadioIdentico}) {
        r->setFont(small);
        layout->addWidget(r);
    }
    c.RadioMaiuscula->setChecked(true);
    return c;
}

Pesquisa SearchControls::pesquisa() const
{
    const QString operador = ComboBox2->currentIndex() < 0 ? QString() : ComboBox2->currentText();
    // The values follow the field order of Pesquisa. The first three are all strings, so swapping
    // two would still compile and search wrongly.
    return {ComboBox1->currentText(), operador, Word_Search->text(), cases.mode()};
}

SearchPanel makeSearchPanel(QWidget* dialog, int height)
{
    SearchPanel s;
    s.Panel1 = new QWidget(dialog);
    s.Panel1->setObjectName(QStringLiteral("Panel1"));
    s.Panel1->setFixedHeight(height);
    auto* panel = new QHBoxLayout(s.Panel1);
    panel->setContentsMargins(4, 2, 4, 2);
    s.rows = new QVBoxLayout();
    s.rows->setSpacing(2);
    auto* search = new QHBoxLayout();
    s.ComboBox1 = new QComboBox(s.Panel1);
    s.ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    s.ComboBox1->setFixedWidth(145);
    s.ComboBox2 = new QComboBox(s.Panel1);
    s.ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    s.ComboBox2->setFixedWidth(81);
    // The operators are fixed and filled in once, in the order that selecionaPosicao counts, so
    // position 3 is "Contendo". ComboBox1 stays empty until listaColunas fills it from a query.
    s.ComboBox2->addItems(operadores());
    // The box must be a direct child of Panel1: SearchKeys takes the box's parent as the panel
    // whose controls it watches.
    s.Word_Search = new QLineEdit(s.Panel1);
    s.Word_Search->setObjectName(QStringLiteral("Word_Search"));
    s.Word_Search->setFixedWidth(196);
    search->addWidget(s.ComboBox1);
    search->addWidget(s.ComboBox2);
    search->addWidget(s.Word_Search);
    search->addStretch();
    s.rows->addLayout(search);
    auto* cases = new QVBoxLayout();
    cases->setSpacing(0);
    s.cases = makeCaseButtons(s.Panel1, cases);
    panel->addLayout(s.rows, 1);
    panel->addLayout(cases);
    return s;
}

Menus makeMenus(QDialog* dialog, QAbstractItemView* grid, QLineEdit* searchBox, const Commands& commands)
{
    Menus m;
    m.PopupMenu1 = new QMenu(dialog);
    m.PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // QMenu draws the text after the tab in its shortcut column without registering a key.
    m.Pesquisar1 = action(m.PopupMenu1, QStringLiteral("Pesquisar1"), QStringLiteral("&Localizar\tF3"));
    m.PopupMenu1->addSeparator();
    m.OK1 = action(m.PopupMenu1, QStringLiteral("OK1"), QStringLiteral("OK\tEnter"));
    m.Cancela1 = action(m.PopupMenu1, QStringLiteral("Cancela1"), QStringLiteral("Cancela\tEsc"));
    m.PopupMenu2 = new QMenu(dialog);
    m.PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    m.Localizar1 = action(m.PopupMenu2, QStringLiteral("Localizar1"), QStringLiteral("Localizar\tEnter"));

    popupOnRightClick(dialog, m.PopupMenu1);
    popupOnRightClick(grid, m.PopupMenu1);
    popupOnRightClick(searchBox, m.PopupMenu2);

    ui::connect(m.Pesquisar1, &QAction::triggered, dialog, commands.search);
    ui::connect(m.OK1, &QAction::triggered, dialog, commands.ok);
    ui::connect(m.Cancela1, &QAction::triggered, dialog, commands.cancel);
    // The search function is copied into the lambda, because commands is a reference to an object
    // that may be gone when the item is chosen. An exception from the search skips the focus
    // change.
    ui::connect(m.Localizar1, &QAction::triggered, dialog, [search = commands.search, grid] {
        search();
        grid->setFocus();
    });

    // SearchKeys copies m, so the actions must be in place by now; the keys member of its copy
    // stays null.
    m.keys = new SearchKeys(m, commands, dialog, grid, searchBox);
    return m;
}

// The filter on the search box sees keys before the box does. The filter on the dialog sees those
// that reach the dialog itself, after the focused child has let them pass.
SearchKeys::SearchKeys(const Menus& menus, const Commands& commands, QDialog* dialog, QAbstractItemView* grid,
                       QLineEdit* searchBox)
    : QObject(dialog), menus_(menus), commands_(commands), dialog_(dialog), grid_(grid), searchBox_(searchBox)
{
    dialog->installEventFilter(this);
    searchBox->installEventFilter(this);
}

// Call this while the panel still shows what was searched, since the snapshot taken here is what a
// later Enter is compared with.
void SearchKeys::searched()
{
    searched_ = true;
    searchedState_ = panelState();
}

// Buttons that cannot be checked, such as a plain search button, are skipped because they hold no
// choice. For a panel from makeSearchPanel with the text "an", the second column, "Contendo" and
// upper case, the list is an, 1, 2, 1, 0, 0.
QStringList SearchKeys::panelState() const
{
    QStringList state;
    QWidget* panel = searchBox_->parentWidget();
    for (const QLineEdit* box : panel->findChildren<QLineEdit*>())
        state << box->text();
    for (const QComboBox* list : panel->findChildren<QComboBox*>())
        state << QString::number(list->currentIndex());
    for (const QAbstractButton* button : panel->findChildren<QAbstractButton*>())
        if (button->isCheckable())
            state << QString::number(int(button->isChecked()));
    return state;
}

// Rows alone are not enough: without a current cell there is nothing to confirm, so Enter searches
// instead.
bool SearchKeys::gridHasRow() const
{
    return grid_->model()->rowCount() > 0 && grid_->currentIndex().isValid();
}

void SearchKeys::toFirstRow()
{
    if (grid_->model()->rowCount() == 0)
        return;
    int column = grid_->currentIndex().column();
    auto* table = qobject_cast<QTableView*>(grid_);
    // Runs only when there is no current column, and stops at the first visible one: with column 0
    // hidden and column 1 shown, it picks 1. If none is found, or the grid is no QTableView, the
    // column falls back to 0 below.
    for (int c = 0; column < 0 && table && c < grid_->model()->columnCount(); ++c)
        if (!table->isColumnHidden(c))
            column = c;
    grid_->setCurrentIndex(grid_->model()->index(0, std::max(column, 0)));
    grid_->setFocus(Qt::OtherFocusReason);
}

void SearchKeys::enterInSearchBox()
{
    // Comparing the snapshots means that changing the text and then restoring it still counts as
    // searched, while any other difference in the panel leads to a new search.
    if (searched_ && gridHasRow() && panelState() == searchedState_) {
        menus_.OK1->trigger();
        return;
    }
    ui::guard([this] {
        try {
            commands_.search();
        } catch (const data::Abort&) {
            // Several rows: the single-row rule ends the action on the first.
            toFirstRow();
            // Passed on so that the guard ends the action just as it would for the search button.
            throw;
        }
        // A search that finds a single row may already have closed the dialog, and then the focus
        // must be left alone.
        if (dialog_->isVisible() && grid_->model()->rowCount() > 0)
            toFirstRow();
    });
}

bool SearchKeys::eventFilter(QObject* watched, QEvent* event)
{
    // The filter runs before the dialog handles its own show event, so a search started from there
    // sets the flag again and counts.
    if (watched == dialog_ && event->type() == QEvent::Show)
        searched_ = false;   // a new use of the dialog: nothing searched yet
    if (event->type() != QEvent::KeyPress)
        return false;
    auto& key = *static_cast<QKeyEvent*>(event);
    if (watched == searchBox_) {
        switch (key.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            enterInSearchBox();
            // The key is consumed here; passed on, it could reach the dialog and trigger OK1 as
            // well.
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            // The grid gets a fresh event without the keypad modifier, so arrows from the numeric
            // pad act like the plain ones; Shift and Ctrl are kept.
            QKeyEvent move(QEvent::KeyPress, key.key(), key.modifiers() & ~Qt::KeypadModifier);
            QApplication::sendEvent(grid_, &move);
            // A view moved while its window is not active takes the focus
            // for itself; the keys stay in the box.
            if (dialog_->focusWidget() != searchBox_)
                searchBox_->setFocus(Qt::OtherFocusReason);
            return true;
        }
        default:
            return false;
        }
    }
    if (watched != dialog_)
        return false;
    if (key.key() == Qt::Key_F3) {
        if (menus_.Pesquisar1->isEnabled())
            menus_.Pesquisar1->trigger();
        // F3 is consumed even while Pesquisar1 is disabled.
        return true;
    }
    if (isEnter(key)) {
        menus_.OK1->trigger();
        // Returning true also keeps QDialog from handling Enter itself and clicking a default
        // button; the Esc branch likewise keeps its built-in reject from running on top of
        // Cancela1.
        return true;
    }
    if (key.key() == Qt::Key_Escape) {
        menus_.Cancela1->trigger();
        return true;
    }
    return false;
}

void popupOnRightClick(QWidget* widget, QMenu* menu)
{
    // With this policy the widget sends a signal instead of opening a menu of its own, so the
    // search box no longer shows its standard edit menu.
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::connect(widget, &QWidget::customContextMenuRequested, menu, [menu] { menu->popup(QCursor::pos()); });
}

void focoInicial(bool wordSearch, QLineEdit* searchBox, QWidget* grid)
{
    if (wordSearch) {
        searchBox->setFocus();
        // Focus set from code does not select a QLineEdit's text, hence the explicit call.
        searchBox->selectAll();
    } else {
        grid->setFocus();
    }
}

}   // namespace pesquisa
