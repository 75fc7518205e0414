#pragma once
// The multi-select lookup dialog: the caller fills parametrosPesquisa and
// calls Open, which returns the text of the chosen value (single mode) or of
// every marked row's value (multi-select mode). One module-wide instance,
// F_PesquisaGlobal5Report, is reused by every caller.
//
// The caller's statement is wrapped, one list entry per item:
//
//   SELECT T.*  FROM (
//   <parametrosPesquisa.Sql>
//   ) T
//   /* Clausula WHERE */
//   /* Clausula ORDER BY */
//
// A search starts again from this statement, puts one condition line
// between the markers (as the single-pick dialog does, see PesquisaComum.h)
// and, when the active filter is shown, appends " AND <flag> = 1 " (only
// "Ativos" checked), " AND <flag> = 0 " (only "Inativos") or an empty line
// (both). Neither box checked: an information message and nothing is run.
// There is no title-click ordering.
//
// Result layout the statement follows: in multi-select mode the first
// column is SEL (0 or 1, the initial mark); an active-flag column, when
// there is one, is the last column and holds 1 for active rows. The grid has
// nine data columns: at most ten result columns in single mode, eleven in
// multi-select mode. When nomeCampoAtivo is empty and the statement's text
// holds the letters ATIVO anywhere (any case), the flag column is taken to be
// ATIVO.
//
// On show the search runs once (remembered text, default column and
// operator, active rows only); one row found closes the dialog at once with
// that row. After any search: one row confirms, two or more leave the first
// row current and end the user's action silently, none leaves the grid empty.
//
// Marks (SEL) change the loaded rows only and are never written back; a new
// search fetches the rows again with the statement's own marks.
//
// The parameters hold for one Open: they are back at their defaults after
// every use, confirmed or not, and after any error inside Open.
//
// Kept between uses: the search text, the case mode, the window's size and
// place. Keys: those of every lookup dialog (pesquisa::SearchKeys): in the
// search box Enter searches, or confirms the current row once the search
// shown has run (the one on show counts), and the arrows and page keys move
// the grid's row; Enter elsewhere confirms, F3 searches, Esc cancels.

#include "PesquisaComum.h"
#include "C_PesquisaGlobal5.h"
#include "data/DataSource.h"
#include "data/Query.h"

#include <QDialog>
#include <QStringList>
#include <QVariant>
#include <optional>

class QCheckBox;
class QPainter;
class QStyleOptionViewItem;
class QComboBox;
class QLineEdit;
class QToolButton;

namespace ui {
class GridTableView;
}

struct TParametrosPesquisa {
    QString Sql;
    // 1-based position of the returned column, not counting SEL.
    QVariant ResultField = 1;
    // 1-based position in the column list (which holds neither SEL nor the
    // active-flag column).
    QVariant DefaultField = 2;
    // 1-based position in the operator list; 3 is "Contendo".
    QVariant DefaultOperator = 3;
    // The active-flag column's name in upper case; empty: none or detected.
    QString nomeCampoAtivo;
    // Not consulted: the search panel is always shown.
    pgStyle Style = pgWordSearch;
    bool utilizaMultiplasSelecao = false;
};

class TF_PesquisaGlobal5Report : public QDialog {
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal5Report() override;

    // Shows the dialog modally with parametrosPesquisa. Returns:
    //   single mode: the text of column ResultField of the current row;
    //   multi-select mode: with exactly one row, that row's value whatever
    //     its mark; otherwise the value of every row marked SEL = 1, in row
    //     order (possibly none);
    //   nothing when cancelled or closed, or when preparing the dialog
    //     failed (a faulty statement, too many columns) - such an error is
    //     not shown.
    // Values are texts (integral numbers as plain digits; NULL as empty
    // text). An error while the list is built ends it where it got to.
    // Not re-entrant.
    std::optional<QStringList> Open();

    TParametrosPesquisa parametrosPesquisa;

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
    QWidget* pnlAtivo = nullptr;
    QCheckBox* chkAtivos = nullptr;
    QCheckBox* chkInativos = nullptr;
    // Columns: grdColunSelecionado (0, check box on SEL), nine data columns
    // cxGrid1DBTableView1Column2..10 (1..9), grdAtivo (10, always hidden).
    ui::GridTableView* cxGrid1DBTableView1 = nullptr;
    QWidget* pnlMultiplasSelecao = nullptr;
    QToolButton* b_SelecionarTodos = nullptr;
    QToolButton* b_DesmarcarTodos = nullptr;
    QToolButton* b_InverterSelecao = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Pesquisar1 = nullptr;
    QAction* OK1 = nullptr;
    QAction* Cancela1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* Localizar1 = nullptr;

    static constexpr int kSelColumn = 0;
    static constexpr int kDataColumns = 9;
    static constexpr int kAtivoColumn = 10;

    // Handlers; each may throw (callers run them through ui::guard).
    void B_OKClick();
    void B_CancelaClick();
    void B_LocalizaClick();
    void DblClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();
    void Word_SearchChange();

protected:
    void showEvent(QShowEvent* event) override;

private:
    enum class Marca { Todos, Nenhum, Inverte };

    void buildLayout();
    void MontaConsulta();
    void LimpaParametros();
    void FormShow();
    void prepara();
    QStringList resultado(int resultColumn);
    void marca(Marca how);
    // The line the active / inactive filter appends to a search.
    QString filtroAtivo() const;
    void CustomDrawCell(QPainter& painter, const QStyleOptionViewItem& option, int row);

    QStringList consulta_;   // the statement as MontaConsulta built it
    QStringList partial_;    // the result list while it is being built
    bool multi_ = false;
    bool showing_ = false;
    pesquisa::SearchControls search_;
    pesquisa::SearchKeys* searchKeys_ = nullptr;   // a child of the dialog
};

// The module-wide instance; created at library start, freed at library exit.
extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;
