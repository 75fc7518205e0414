#pragma once
// "Lançamento Manual de Produção": the browse screen of the manual incoming
// production entries of the stock ledger (kind 'MAN', operation 'E', never an
// entry of a goods receipt).
//
// The filter panel (product code, warehouse code, date range) feeds the four
// parameters of MainTable when the user presses "&Localiza"; nothing is read
// before that (the list opens empty on show). The balance box shows the
// current stock of the filtered product's material while one product is
// filtered. The grid colours voided entries maroon, incoming blue and
// outgoing red; the delete command follows the current row (only a live
// incoming entry, and only for users allowed to delete).
//
// The focus is never nowhere: it starts in the filter's product box; after
// "&Localiza" it is on the list when the list has rows (so the arrows move
// through the entries at once); after the editor closes it is on the list.
//
// "&Novo", "&Altera" and "&Exclui" hand MainTable to the screen's one detail
// editor (TF_LancamentoEstoqueDetalhe, owned by the screen). The rules of a
// stored entry live in LancamentoEstoqueGravacao.cpp: the defaults of a new
// row (MainTableAfterInsert), the checks and display texts before it is
// stored (MainTableBeforePost) and UPD_MainTable's statements. The list is
// not read again after a save or delete; the balance box is refreshed once
// the change has been committed, so it includes it.
//
// Ownership: created through the application's form factory; owns its
// widgets, queries and editor.

#include "data/DataSource.h"
#include "data/Query.h"
#include "data/Value.h"
#include "framework/C_EntryGrid5.h"

#include <QPointer>

class QGroupBox;
class QLabel;
class QStyleOptionViewItem;
class QPainter;
class TF_LancamentoEstoqueDetalhe;

namespace ui {
class DBDateEdit;
class DBLabel;
class ExitEdit;
}   // namespace ui

class TF_LancamentoEstoque : public TF_EntryGrid5 {
    Q_OBJECT

public:
    // FormCreate: the date range (a month back from the server's today, up
    // to today) and the editor. Reads the server's clock.
    explicit TF_LancamentoEstoque(QWidget* parent = nullptr);
    ~TF_LancamentoEstoque() override;   // FormDestroy

    // Handlers of the browse base (its FormShow reads the rights and opens
    // the list unbound: empty until "&Localiza").
    // The base's, then the focus in the product box.
    void FormShow() override;
    // The focus ends on the list when it has rows, otherwise where it was.
    void B_LocalizaClick() override;
    // Both end with the focus on the list once the editor has closed.
    void B_NovoClick() override;
    void B_AlteraClick() override;
    void B_ExcluiClick() override;
    void MainTableAfterOpen(data::Query& dataSet) override;
    void MainTableAfterPost(data::Query& dataSet) override;
    // The base's rules, then the delete command of the current row.
    void Ativa_Desativa_Botoes() override;

    // Binds the filter panel to MainTable's parameters and opens it again.
    void AplicaFiltros();
    // Shows the balances of a product in a warehouse; "0" hides the box.
    void AtualizaSaldo(const QString& produto, double almoxarifado);
    // Third when first equals second, otherwise fourth; Null when they
    // cannot be compared.
    static data::Value DecodeValor(const data::Value& a, const data::Value& b, const data::Value& c,
                                   const data::Value& d);
    void HabilitaBotaoExclui();

    void edtCodProdutoExit();
    // Refuses (with a warning) a warehouse box that holds no code.
    void edtCodAlmoxarifadoExit();
    bool codigoAlmoxarifadoValido() const;
    void bPsqProdutoClick();
    void bPsqAlmoxarifadoClick();

    // Rules of a stored entry (LancamentoEstoqueGravacao.cpp).
    void MainTableAfterInsert(data::Query& dataSet);
    void MainTableBeforePost(data::Query& dataSet);
    void MainTableAfterScroll(data::Query& dataSet);

    // The balance box again, with the filter's own warehouse (0 for all).
    void AtualizaSaldoDoFiltro();

    QWidget* pnlTopo = nullptr;
    ui::ExitEdit* edtCodProduto = nullptr;
    QToolButton* bPsqProduto = nullptr;
    QLabel* lblDescProduto = nullptr;
    ui::ExitEdit* edtCodAlmoxarifado = nullptr;
    QToolButton* bPsqAlmoxarifado = nullptr;
    QLabel* lblDescAlmoxarifado = nullptr;
    ui::DBDateEdit* dtInicial = nullptr;
    ui::DBDateEdit* dtFinal = nullptr;
    QGroupBox* gbSaldo = nullptr;
    ui::DBLabel* lblSaldoUnidade = nullptr;
    ui::DBLabel* lblSaldoQuilos = nullptr;
    QWidget* cxGrdLancamento = nullptr;
    ui::GridBandedTableView* DBTVLancamento = nullptr;
    QWidget* Panel1 = nullptr;
    QAction* Localiza1 = nullptr;

    data::Query Q_Saldo;
    data::DataSource DS_Saldo;

    TF_LancamentoEstoqueDetalhe* F_LancamentoEstoqueDetalhe = nullptr;

private:
    void paraALista();   // the focus on the list
    void buildFilterPanel();
    void buildGrid();
    void buildLegend();
    void setUpStatements();
    void setUpUpdateStatements();   // UPD_MainTable
    void DBTVLancamentoCustomDrawCell(QPainter& painter, const QStyleOptionViewItem& option, int row);
    // The row's unit against the admissible units of its material.
    bool unidadeValida(data::Query& dataSet);
    [[noreturn]] void recusa(const QString& message);
};

// The screen created last by Ex_F_LancamentoEstoque; null once it is freed.
extern QPointer<TF_LancamentoEstoque> F_LancamentoEstoque;
