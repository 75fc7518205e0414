#pragma once
// What the lookup dialogs share: the statement markers and how a search
// condition goes between them, the operator list with Predicado, the case
// modes, the title-click ordering, and the toolbar, case buttons, context
// menus and keys that every lookup dialog carries.
//
// Statements are lists of lines. A marker line is found as the last line
// holding the marker text. Columns are always named in double quotes (inner
// double quotes doubled); the typed text only ever enters a statement as a
// string literal with its single quotes doubled.

#include <QString>
#include <QStringList>

class QAction;
class QBoxLayout;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolButton;
class QWidget;

namespace data {
class Query;
}

namespace pesquisa {

const QString& whereMarker();     // "/* Clausula WHERE */"
const QString& orderByMarker();   // "/* Clausula ORDER BY */"

// "name" with inner double quotes doubled.
QString quotedName(const QString& name);
// 'text' with inner single quotes doubled.
QString literal(const QString& text);

// The operator items, in list order: "Iniciado", "Finalizado", "Contendo",
// "=", "<", "<=", ">", ">=", "<>".
const QStringList& operadores();

// The predicate of a search condition for one operator item as displayed and
// the converted text: trimmed, as a string literal, ending in a blank.
QString Predicado(const QString& operador, const QString& valor);

enum class CaseMode { Upper, Lower, Same };

// The condition line of a search: WHERE, the column expression (Upper/Lower
// of the quoted column, or the column itself) and the predicate of the text
// converted for the case mode (plain letters a-z / A-Z only; accented
// letters stay as typed). An empty operator leaves the predicate out, so the
// database refuses the statement.
QString condicao(const QString& column, const QString& operador, const QString& text, CaseMode mode);

// Replaces whatever stands between the WHERE and ORDER BY markers with the
// condition line. Throws data::Error when a marker is missing.
void poeCondicao(QStringList& lines, const QString& condition);

// Replaces everything from the ORDER BY marker on with the marker and an
// ascending ORDER BY on the column.
void poeOrdem(QStringList& lines, const QString& column);

// The single-row rule after a search, reading at most two rows: true when
// the open query holds exactly one row (then current); with two or more the
// first row is made current and data::Abort ends the user's action silently;
// false when there is none.
bool umaLinha(data::Query& query);

// The hourglass while a statement runs; the normal cursor again afterwards.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// The controls every lookup dialog builds the same way. The widgets are
// children of the dialog; the dialog keeps the pointers as its own members.
struct Toolbar {
    QWidget* panel = nullptr;   // Panel_ToolBar, white band, 37 pixels
    QToolButton* B_OK = nullptr;
    QToolButton* B_Cancela = nullptr;
    QToolButton* B_Localiza = nullptr;   // disabled at creation
};
Toolbar makeToolbar(QWidget* dialog);

struct CaseButtons {
    QRadioButton* RadioMaiuscula = nullptr;   // checked at creation
    QRadioButton* RadioMinuscula = nullptr;
    QRadioButton* RadioIdentico = nullptr;
    CaseMode mode() const;
};
// Adds the three case buttons, stacked, to layout.
CaseButtons makeCaseButtons(QWidget* parent, QBoxLayout* layout);

struct Menus {
    QMenu* PopupMenu1 = nullptr;   // dialog and grid
    QAction* Pesquisar1 = nullptr;   // F3
    QAction* OK1 = nullptr;          // Enter
    QAction* Cancela1 = nullptr;     // Esc
    QMenu* PopupMenu2 = nullptr;   // search box
    QAction* Localizar1 = nullptr;   // Enter in the search box
};
// Builds both menus and pops them up on a right click on the dialog, the
// grid and the search box. The shortcuts are shown in the menus and handled
// by handleKey, so a key never runs a command twice.
Menus makeMenus(QWidget* dialog, QWidget* grid, QLineEdit* searchBox);

// F3 (when Pesquisar1 is enabled), Enter and Esc of the dialog; true when
// the key was handled.
bool handleKey(const Menus& menus, const QKeyEvent& event);
// Enter in the search box; true when handled.
bool handleSearchBoxKey(const Menus& menus, const QKeyEvent& event);

}  // namespace pesquisa
