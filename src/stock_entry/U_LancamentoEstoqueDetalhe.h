#pragma once
// "Detalhes do Lançamento de Produção": the record editor of one manual
// production entry, working directly on the browse screen's current row (its
// controls are bound to the screen's DS_MainTable).
//
// As codes are keyed the exit handlers fetch descriptions, the material, the
// stock price (new entries, while the unit value is 0) and the material's
// unit (new entries, while no unit was keyed); leaving weight, quantity or
// unit value keeps the total equal to CalculaValorTotal. A bad product or
// warehouse ends its handler silently after a warning, so a save does not
// start; cost-object warnings only inform (the save refuses such a cost
// object when the movement type requires one).
//
// A new entry may change every field; a changed one keeps its date, product,
// warehouse, movement type and unit. The cost object is open only while the
// movement type requires one (ConfiguraObjetoCusto).
//
// Before a save, a weight per unit far from the product's usual one is put
// to the clerk as a question (PesoMedio.h); No goes back to the weight box
// and saves nothing.
//
// F3 in a code box clicks its lookup button when that button is enabled and
// shown. Lookups run on the module-wide lookup dialog; a dialog closed
// without a choice changes nothing. On the keyboard a lookup costs fewer
// keys: a word (text holding a letter) typed into the box before F3 is
// searched at once (a single match is taken without showing the dialog),
// and a row picked through F3 moves the focus on as Enter would.
//
// Enter passes over the unit and unit value boxes of a new entry while they
// hold what the product's defaults (or the repetition below) put there and
// nobody has visited them; Tab and the mouse still reach them.
//
// "Repetir último lançamento" (B_Repetir beside "&Novo", its menu item
// Repetir1, Ctrl+R) fills a new entry with the product, warehouse, movement
// type, cost object, unit, unit value and movement date of the last entry
// saved through this editor (new or changed; the editor keeps it in memory
// for as long as it lives, that is the browse screen's life), leaves weight,
// quantity, document and remarks empty and puts the focus in the weight
// box. The boxes' exit handlers run as if the values had been typed, so
// descriptions, the cost-object rule and the total follow, and a code no
// longer valid is warned about with the focus left in its box; the save
// applies its rules as to any entry. The command is enabled only on a new
// entry once something has been saved.
//
// Ownership: owned by the browse screen, which outlives every use.

#include "data/DataSource.h"
#include "data/Query.h"
#include "PesoMedio.h"
#include "framework/C_DetailGrid5.h"

#include <optional>

class QLabel;
class QToolButton;

namespace ui {
class DBDateEdit;
class DBEdit;
class DBLabel;
class DBMemo;
}   // namespace ui

class TF_LancamentoEstoqueDetalhe : public TF_DetailGrid5 {
    Q_OBJECT

public:
    // source: the browse screen's data source, which outlives the editor.
    TF_LancamentoEstoqueDetalhe(data::DataSource& source, QWidget* parent);
    ~TF_LancamentoEstoqueDetalhe() override;

    void FormShow() override;
    void ConfiguraObjetoCusto();
    QString UnidadeMaterial(double codigoMaterial);
    bool objCustoAtivo(double codObjCusto);
    bool objCustodoFuncionario(double codObjCusto, const QString& nomeUsuario);
    double CalculaValorTotal();

    void dbCodProdutoExit();
    void dbCodAlmoxarifadoExit();
    void dbCodTipoMovExit();
    void dbCodObjCustoExit();
    void DBEditTotalExit();   // weight, quantity and unit value

    void bPsqProdutoClick();
    void bPsqAlmoxarifadoClick();
    void bPsqTipoMovClick();
    void bPsqObjCustoClick();
    void bPsqUnidadeClick();
    void B_RepetirClick();
    // B_Repetir and Repetir1: enabled on a new entry once an entry was saved.
    void AtivaRepetir();

    ui::DBDateEdit* cxDBDateEdit1 = nullptr;
    ui::DBEdit* dbCodProduto = nullptr;
    ui::DBEdit* dbCodAlmoxarifado = nullptr;
    ui::DBEdit* dbCodTipoMov = nullptr;
    ui::DBEdit* dbCodObjCusto = nullptr;
    ui::DBEdit* DBEdit6 = nullptr;   // weight
    ui::DBEdit* dbCodUnidade = nullptr;
    ui::DBEdit* DBEdit3 = nullptr;   // quantity
    ui::DBEdit* DBEdit4 = nullptr;   // unit value
    ui::DBEdit* DBEdit7 = nullptr;   // document
    ui::DBMemo* DBMemo1 = nullptr;   // remarks
    QToolButton* bPsqProduto = nullptr;
    QToolButton* bPsqAlmoxarifado = nullptr;
    QToolButton* bPsqTipoMov = nullptr;
    QToolButton* bPsqObjCusto = nullptr;
    QToolButton* bPsqUnidade = nullptr;
    QToolButton* B_Repetir = nullptr;
    QAction* Repetir1 = nullptr;
    QLabel* lblObjCusto = nullptr;
    ui::DBLabel* DBText1 = nullptr;       // product description
    ui::DBLabel* DBText7 = nullptr;       // warehouse name
    ui::DBLabel* dblTipoMov = nullptr;    // movement type description
    ui::DBLabel* dblObjCusto = nullptr;   // cost object description
    ui::DBLabel* DBText2 = nullptr;       // total value
    ui::DBLabel* DBText3 = nullptr;       // keying user

    data::Query Q_Produto;
    data::Query Q_ValorUnitarioTabela;

private:
    // What "Repetir último lançamento" copies from a saved entry.
    struct Repeticao {
        data::Value data, produto, almoxarifado, tipo, objetoCusto, unidade, valorUnitario;
    };

    void buildLayout(data::DataSource& source);
    void buildRepetir();
    void guardaUltimo();
    data::Query& row() const;
    bool inserindo() const;
    // Puts the row into edit state when a lookup writes into it.
    void editando() const;
    // Opens the single-pick lookup; Null when nothing was chosen.
    data::Value pesquisa(ui::DBEdit* box, const QStringList& sql);
    // F3 in box: runs click (the handler of button) with the word typed in
    // the box searched at once, then moves on when a row was picked.
    void teclaPesquisa(ui::DBEdit* box, QToolButton* button, void (TF_LancamentoEstoqueDetalhe::*click)());

    lancamento::ConferePesoMedio pesoMedio_;
    std::optional<Repeticao> ultimo_;   // the last entry saved through this editor
    bool escolheu_ = false;             // the last lookup returned a row
};
