#pragma once
// What the lookup dialogs share, kept in one place: the statement markers and
// how a search condition and an ordering go between them, the operator list
// with Predicado, the case modes, the single-row rule, and the controls every
// lookup dialog builds the same way (toolbar band, search panel, grid,
// context menus and their keys).
//
// Statements are lists of lines. A marker line is found as the last line
// holding the marker text. Columns are always named in double quotes (inner
// double quotes doubled). The typed text never enters a statement: the
// predicate names a parameter and the text (trimmed, converted for the case
// mode, with the percent signs of a LIKE operator) is bound to it. The
// parameter is named so that it never meets one of the caller's statement:
// :PESQUISA, or :PESQUISA_2, :PESQUISA_3... when the statement uses that.
//
// The make* functions create widgets as children of the dialog (Qt owns
// them); the returned structs only observe them, and the dialogs copy the
// pointers into their own public members.

#include "data/Value.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QAbstractItemView;
class QAction;
class QBoxLayout;
class QComboBox;
class QDialog;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace data {
class DataSource;
class Query;
}   // namespace data

namespace ui {
class DBGrid;
}

namespace pesquisa {

const QString& whereMarker();     // "/* Clausula WHERE */"
const QString& orderByMarker();   // "/* Clausula ORDER BY */"

// "name" with inner double quotes doubled.
QString quotedName(const QString& name);
// The caller's statement wrapped for searching, one list entry per item:
// head, sql, tail, the WHERE marker, the ORDER BY marker.
QStringList consulta(const QString& head, const QString& sql, const QString& tail);

// The operator items, in list order: "Iniciado", "Finalizado", "Contendo",
// "=", "<", "<=", ">", ">=", "<>".
const QStringList& operadores();

// A predicate of a search condition: its text, which names the parameter,
// and the value bound to that parameter.
struct Predicate {
    QString sql;
    QString value;
    bool operator==(const Predicate&) const = default;
};

// The predicate for one operator item as displayed and the converted text,
// ending in a blank; the text is trimmed and bound to :parameter:
//   "Contendo", " an "  ->  {"LIKE :PESQUISA ", "%an%"}
//   "Iniciado" / "Finalizado"  ->  "LIKE :PESQUISA " with "an%" / "%an"
//   "=", "<", "<=", ">", ">=", "<>"  ->  e.g. {"<> :PESQUISA ", "an"}
// Percent signs and underscores typed keep their LIKE meaning; a backslash
// is a plain character.
Predicate Predicado(const QString& operador, const QString& valor,
                    const QString& parameter = QStringLiteral("PESQUISA"));

enum class CaseMode { Upper, Lower, Same };

// What a search asks: the column, the operator item (empty: none chosen),
// the typed text and the case mode.
struct Pesquisa {
    QString coluna;
    QString operador;
    QString texto;
    CaseMode modo = CaseMode::Same;
};

// A search condition: the line that goes between the markers and, when it
// names one, the parameter and the value to bind to it.
struct Condicao {
    QString linha;
    QString parametro;   // empty when the line names none
    QString valor;
};

// The condition of a search: WHERE, the column expression (Upper/Lower of
// the quoted column, or the column itself) and the predicate of the text
// converted for the case mode with Unicode's case mapping (data/AsciiCase.h,
// the same the database applies to the column). An empty operator leaves
// the predicate out, so the database refuses the statement.
Condicao condicao(const Pesquisa& pesquisa, const QString& parameter = QStringLiteral("PESQUISA"));

// The search parameter's name for a statement: PESQUISA, or the first of
// PESQUISA_2, PESQUISA_3, ... that the statement does not use.
QString parametroLivre(const QStringList& lines);

// Replaces whatever stands between the WHERE and ORDER BY markers with the
// condition line. Throws data::Error when a marker is missing.
void poeCondicao(QStringList& lines, const QString& condition);

// Replaces everything from the ORDER BY marker on with the marker and an
// ascending ORDER BY on the column.
void poeOrdem(QStringList& lines, const QString& column);

// The search: the query runs lines (the statement to start from) with the
// search's condition between the markers (its value bound to a parameter of
// a free name) and the extra lines appended, under the hourglass. The
// caller's own parameters keep their values. Errors propagate; the query is
// then left closed.
void procura(data::Query& query, QStringList lines, const Pesquisa& pesquisa, const QStringList& extra = {});

// The title click: the query runs its own statement again, ordered
// ascending by the column (poeOrdem), under the hourglass.
void ordena(data::Query& query, const QString& column);

// The single-row rule after a search, reading at most two rows: true when
// the open query holds exactly one row (then current); with two or more the
// first row is made current and data::Abort ends the user's action silently;
// false when there is none.
bool umaLinha(data::Query& query);

// Fills the list with the names of the query's columns, in query order.
void listaColunas(QComboBox* list, const data::Query& query);
// Selects the 1-based position; a position outside the list selects nothing.
void selecionaPosicao(QComboBox* list, int position);

// Shows the dialog modally and returns column resultField (1-based) of the
// row current when it was confirmed; Null when it was cancelled or closed, or
// confirmed with no row or a position outside the columns. The query is
// closed afterwards.
data::Value escolhe(QDialog& dialog, data::Query& query, int resultField);
// Column resultField (1-based) of the query's current row; Null when there
// is no row or no such column.
data::Value resultado(const data::Query& query, int resultField);

// The hourglass while a statement runs; the normal cursor again afterwards.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// What the buttons, menu items and keys of a lookup dialog run.
struct Commands {
    std::function<void()> search;
    std::function<void()> ok;
    std::function<void()> cancel;
};

// The dialogs' grids read their rows as they scroll, this many at a time (a
// few screens' worth), so a lookup over every product of a plant shows its
// first rows at once (data::Query::setFetchOnDemand).
constexpr int kLinhasPorLeitura = 100;

// The frame every lookup dialog starts from: its objectName, the caption
// "Pesquisa ", the query on "Data_Base" shown through source, and the
// vertical layout without margins that the bands and the grid fill from top
// to bottom.
QVBoxLayout* makeFrame(QDialog* dialog, const QString& objectName, data::Query& query, data::DataSource& source);

// The toolbar band Panel_ToolBar (white, 37 pixels, a bottom line) with the
// flat bold navy buttons B_OK "&OK" (ok), B_Cancela "&Cancela" (cancel) and,
// when asked for, a divider and B_Localiza "&Localizar" (search; disabled at
// creation). The buttons run the commands through ui::guard.
struct Toolbar {
    QWidget* panel = nullptr;
    QToolButton* B_OK = nullptr;
    QToolButton* B_Cancela = nullptr;
    QToolButton* B_Localiza = nullptr;   // null when not asked for
};
enum class ComLocalizar { Nao, Sim };
Toolbar makeToolbar(QWidget* dialog, int buttonWidth, ComLocalizar localizar, const Commands& commands);

// The read-only grid DBGrid1 over source, titles in bold.
ui::DBGrid* makeGrid(QWidget* dialog, data::DataSource* source);

struct CaseButtons {
    QRadioButton* RadioMaiuscula = nullptr;   // checked at creation
    QRadioButton* RadioMinuscula = nullptr;
    QRadioButton* RadioIdentico = nullptr;
    CaseMode mode() const;
};
// Adds the three case buttons ("&Maiúsculas", "Mi&núsculas", "&Idêntico",
// small bold Tahoma) to layout.
CaseButtons makeCaseButtons(QWidget* parent, QBoxLayout* layout);

// The controls a search condition is read from.
struct SearchControls {
    QComboBox* ComboBox1 = nullptr;   // columns
    QComboBox* ComboBox2 = nullptr;   // operators
    QLineEdit* Word_Search = nullptr;
    CaseButtons cases;
    // The search for the selected column and operator (none selected: an
    // empty operator) and the typed text.
    Pesquisa pesquisa() const;
};

// The search panel Panel1 (height pixels) of the word-search dialogs:
// ComboBox1 (145 wide), ComboBox2 (81 wide, the operator items) and
// Word_Search (196 wide) in a row, the case buttons stacked at the right.
// rows holds that row; a dialog adds its own rows below it.
struct SearchPanel : SearchControls {
    QWidget* Panel1 = nullptr;
    QVBoxLayout* rows = nullptr;
};
SearchPanel makeSearchPanel(QWidget* dialog, int height);

class SearchKeys;

// The context menus. PopupMenu1 (dialog and grid): Pesquisar1 "&Localizar"
// (F3, search), a separator, OK1 "OK" (Enter, ok), Cancela1 "Cancela" (Esc,
// cancel). PopupMenu2 (search box): Localizar1 "Localizar" (Enter: search,
// then the focus to the grid). Dialogs may rename and recaption the items.
struct Menus {
    QMenu* PopupMenu1 = nullptr;
    QAction* Pesquisar1 = nullptr;
    QAction* OK1 = nullptr;
    QAction* Cancela1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* Localizar1 = nullptr;
    SearchKeys* keys = nullptr;   // a child of the dialog
};
// Builds both menus, pops them up on a right click on the dialog, the grid
// and the search box, and runs the commands from the items through
// ui::guard. The keys are handled once, by SearchKeys (the shortcuts are
// only shown in the menus, so a key never runs a command twice).
Menus makeMenus(QDialog* dialog, QAbstractItemView* grid, QLineEdit* searchBox, const Commands& commands);

// The keys of a lookup dialog, so that a clerk finds and picks a row without
// leaving the search box. On the dialog (keys its children leave to it): F3
// runs Pesquisar1 while it is enabled, Enter OK1, Esc Cancela1. In the
// search box:
//   - Up, Down, Page Up and Page Down move the grid's current row;
//   - Enter confirms the grid's current row (OK1) when a search has run in
//     this use of the dialog on what the search panel shows now (searched()
//     was called, and no text, list choice or button of the panel has
//     changed since) and the grid holds a row;
//   - otherwise Enter searches; when the search leaves the dialog open with
//     rows (several rows under the single-row rule, any rows where there is
//     none), the focus goes to the grid's first row; when it finds nothing,
//     the focus stays in the box for the text to be corrected.
// Localizar1 chosen from the menu keeps its own rule (search, then the
// focus to the grid, unless the single-row rule ended the action).
//
//   keys->searched();   // a dialog's search, once the rows are there
class SearchKeys : public QObject {
public:
    SearchKeys(const Menus& menus, const Commands& commands, QDialog* dialog, QAbstractItemView* grid,
               QLineEdit* searchBox);

    // The search has just run on what the search panel shows now.
    void searched();
    // Puts the focus on the grid's first row, when it has one.
    void toFirstRow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The texts, list choices and checked buttons of the search panel.
    QStringList panelState() const;
    bool gridHasRow() const;
    void enterInSearchBox();

    Menus menus_;
    Commands commands_;
    QDialog* dialog_ = nullptr;
    QAbstractItemView* grid_ = nullptr;
    QLineEdit* searchBox_ = nullptr;
    bool searched_ = false;
    QStringList searchedState_;
};

// Pops the menu up at the cursor on a right click on widget.
void popupOnRightClick(QWidget* widget, QMenu* menu);

// Copies built controls into the dialog's public members of the same names
// (a member the dialog does not declare is left out).
template <typename Dialog>
void expoe(Dialog& d, const Toolbar& t)
{
    d.Panel_ToolBar = t.panel;
    d.B_OK = t.B_OK;
    d.B_Cancela = t.B_Cancela;
    if constexpr (requires { d.B_Localiza; })
        d.B_Localiza = t.B_Localiza;
}

template <typename Dialog>
void expoe(Dialog& d, const SearchPanel& s)
{
    d.Panel1 = s.Panel1;
    d.ComboBox1 = s.ComboBox1;
    d.ComboBox2 = s.ComboBox2;
    d.Word_Search = s.Word_Search;
    d.RadioMaiuscula = s.cases.RadioMaiuscula;
    d.RadioMinuscula = s.cases.RadioMinuscula;
    d.RadioIdentico = s.cases.RadioIdentico;
}

template <typename Dialog>
void expoe(Dialog& d, const Menus& m)
{
    d.PopupMenu1 = m.PopupMenu1;
    d.Pesquisar1 = m.Pesquisar1;
    d.OK1 = m.OK1;
    d.Cancela1 = m.Cancela1;
    d.PopupMenu2 = m.PopupMenu2;
    if constexpr (requires { d.Localizar1; })
        d.Localizar1 = m.Localizar1;
}

// On show: in word-search mode the search box gets the focus with its whole
// text selected (typing replaces the text of the previous use); otherwise
// the grid gets the focus.
void focoInicial(bool wordSearch, QLineEdit* searchBox, QWidget* grid);

}   // namespace pesquisa
