#pragma once
// The lookup dialog: the user picks one row out of a caller's SELECT and the
// dialog returns one column's value of it. One module-wide instance,
// F_PesquisaGlobal5, is reused by every caller.
//
// Open wraps the caller's statement, one list entry per item:
//
//   SELECT * FROM (
//   <caller's statement>
//   )
//   /* Clausula WHERE */
//   /* Clausula ORDER BY */
//   ORDER BY "<OrderField>"          (only when an order column is given)
//
// A search puts one condition line right after the WHERE marker (replacing
// the previous one; the ordering stays); a title click replaces everything
// from the ORDER BY marker on with the marker and an ascending ORDER BY on
// the clicked column (the condition stays). Markers are found as the last
// line holding their text. Columns are always named in double quotes (inner
// double quotes doubled); the typed text never enters the statement: it is
// bound to the parameter the condition names (see PesquisaComum.h), so the
// caller's statement may carry parameters of its own (their values set on
// Query beforehand are kept).
//
// After a search: one row confirms the dialog at once; two or more leave the
// first row current and end the user's action silently (data::Abort, so e.g.
// Localizar1 does not move the focus to the grid); none leaves the grid empty
// and the dialog open. A search or title click that the database refuses is
// reported through ui::guard and leaves the query closed (empty grid).
//
// Kept between uses: the search text, the case mode, the window's size and
// place. Rebuilt by every Open: statement, column list, operator selection,
// visibility of the search panel.
//
// Keys (pesquisa::SearchKeys): Enter in the search box searches and puts the
// focus on the grid's first row when several rows were found, or confirms
// the current row once the search shown has run; Up, Down, Page Up and Page
// Down there move the grid's current row; Enter elsewhere confirms (OK1); F3
// searches in word-search mode (Pesquisar1); Esc cancels (Cancela1). A column named ROWID (any case) is
// neither shown nor offered in the column list, yet counts in the positions
// ResultField and DefaultField.

#include "data/DataSource.h"
#include "data/Query.h"
#include "data/Value.h"
#include "PesquisaComum.h"

#include <QDialog>
#include <QString>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolButton;

namespace ui {
class DBGrid;
}

enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

class TF_PesquisaGlobal5 : public QDialog {
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal5() override;

    // Shows the dialog modally over SQL and returns the value of column
    // ResultField (1-based, among all columns) of the row current at
    // confirmation; Null when cancelled, closed or confirmed with no row.
    // DefaultField (1-based, among all columns) and DefaultOperator (1-based,
    // operator list) are preselected in word-search mode; positions outside
    // the lists select nothing. OrderField orders the first showing (empty:
    // none). An error while first opening SQL propagates before the dialog is
    // shown. Not re-entrant.
    data::Value Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                     const QString& OrderField);

    // Makes the next Open in word-search mode start with text in the search
    // box, searched with the preselected column and operator before the
    // dialog shows: a single row is returned at once without showing it,
    // several rows show it with the focus on the first, none show it with
    // the text in the box for correction. Used by one Open (of either mode);
    // an empty text cancels it.
    void searchOnOpen(const QString& text);

    // The predicate of a search condition for one operator item as displayed
    // ("Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>")
    // and the converted text: its text, naming the parameter :PESQUISA and
    // ending in a blank, and the value bound to it (the text trimmed, with
    // the percent signs of a LIKE operator).
    static pesquisa::Predicate Predicado(const QString& operador, const QString& valor);

    // The operator items, in list order.
    static const QStringList& operadores();

    data::Query Query;
    data::DataSource DataSource1;

    QWidget* Panel_ToolBar = nullptr;
    QToolButton* B_OK = nullptr;
    QToolButton* B_Cancela = nullptr;
    QToolButton* B_Localiza = nullptr;
    QWidget* Panel1 = nullptr;
    QComboBox* ComboBox1 = nullptr;   // columns
    QComboBox* ComboBox2 = nullptr;   // operators
    QLineEdit* Word_Search = nullptr;
    QRadioButton* RadioMaiuscula = nullptr;
    QRadioButton* RadioMinuscula = nullptr;
    QRadioButton* RadioIdentico = nullptr;
    ui::DBGrid* DBGrid1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Pesquisar1 = nullptr;
    QAction* OK1 = nullptr;
    QAction* Cancela1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* Localizar1 = nullptr;

    // Handlers; each may throw (callers run them through ui::guard).
    void B_OKClick();
    void B_CancelaClick();
    void B_LocalizaClick();
    void DBGrid1TitleClick(const QString& fieldName);
    void Word_SearchChange();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildLayout();
    void QueryAfterOpen();

    // Runs the search given to searchOnOpen; true when it found one row.
    bool searchBeforeShowing();

    bool wordSearch_ = false;
    QString searchOnOpen_;
    bool searchedBeforeShowing_ = false;
    pesquisa::SearchControls search_;
    pesquisa::SearchKeys* searchKeys_ = nullptr;   // a child of the dialog
};

// The module-wide instance; created at library start, freed at library exit.
extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
