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
// without a choice changes nothing.
//
// Ownership: owned by the browse screen, which outlives every use.

#include "data/DataSource.h"
#include "data/Query.h"
#include "PesoMedio.h"
#include "framework/C_DetailGrid5.h"

class QLabel;
class QToolButton;

namespace ui {
class DBDateEdit;
class DBEdit;
class DBLabel;
class DBMemo;
}  // namespace ui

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

    ui::DBDateEdit* cxDBDateEdit1;
    ui::DBEdit* dbCodProduto;
    ui::DBEdit* dbCodAlmoxarifado;
    ui::DBEdit* dbCodTipoMov;
    ui::DBEdit* dbCodObjCusto;
    ui::DBEdit* DBEdit6;   // weight
    ui::DBEdit* dbCodUnidade;
    ui::DBEdit* DBEdit3;   // quantity
    ui::DBEdit* DBEdit4;   // unit value
    ui::DBEdit* DBEdit7;   // document
    ui::DBMemo* DBMemo1;   // remarks
    QToolButton* bPsqProduto;
    QToolButton* bPsqAlmoxarifado;
    QToolButton* bPsqTipoMov;
    QToolButton* bPsqObjCusto;
    QToolButton* bPsqUnidade;
    QLabel* lblObjCusto;
    ui::DBLabel* DBText1;      // product description
    ui::DBLabel* DBText7;      // warehouse name
    ui::DBLabel* dblTipoMov;   // movement type description
    ui::DBLabel* dblObjCusto;  // cost object description
    ui::DBLabel* DBText2;      // total value
    ui::DBLabel* DBText3;      // keying user

    data::Query Q_Produto;
    data::Query Q_ValorUnitarioTabela;

private:
    void buildLayout(data::DataSource& source);
    data::Query& row() const;
    bool inserindo() const;
    // Puts the row into edit state when a lookup writes into it.
    void editando() const;
    // Opens the single-pick lookup; Null when nothing was chosen.
    data::Value pesquisa(ui::DBEdit* box, const QStringList& sql);

    lancamento::ConferePesoMedio pesoMedio_;
};
