// How a manual production entry is stored: the defaults of a new row, the
// checks and completions before it is stored, and the statements that write,
// change and delete it in the stock ledger.
//
// Every refusal shows its warning and ends the post silently (data::Abort):
// the editor stays open with the row in insert or edit state and everything
// the user keyed, and nothing is written. The editor base rolls back the
// transaction it opened for the save.

#include "U_LancamentoEstoque.h"
#include "U_LancamentoEstoqueDetalhe.h"
#include "LancamentoEstoqueSql.h"
#include "Valores.h"
#include "data/Errors.h"
#include "session/U_ORVEK.h"
#include "ui/DBEdit.h"
#include "ui/ExitEdit.h"
#include "ui/Messages.h"

#include <QLabel>

using lancamento::comoCodigo;

void TF_LancamentoEstoque::setUpUpdateStatements()
{
    UPD_MainTable.setSql(data::UpdateKind::Insert, lancamento::sql::insertEntry());
    UPD_MainTable.setSql(data::UpdateKind::Modify, lancamento::sql::modifyEntry());
    UPD_MainTable.setSql(data::UpdateKind::Delete, lancamento::sql::deleteEntry());
}

void TF_LancamentoEstoque::MainTableAfterInsert(data::Query& dataSet)
{
    const data::DateTime agora = DataHoraServidor();
    dataSet.fieldByName(QStringLiteral("SEQUENCIAL_MATERIAL"))
        .setAsFloat(ProximoSequencial(QStringLiteral("ORVEK_MAT.SQ_CONTA_CORRENTE_ESTOQUE")));
    dataSet.fieldByName(QStringLiteral("OPERACAO")).setAsString(QStringLiteral("E"));
    dataSet.fieldByName(QStringLiteral("ESPECIE")).setAsString(QStringLiteral("MAN"));
    dataSet.fieldByName(QStringLiteral("DATA_DIGITACAO")).setAsDateTime(agora);
    dataSet.fieldByName(QStringLiteral("USUARIO")).setAsString(UsuarioAtual());
    if (edtCodProduto->text().trimmed() != QLatin1String("0")) {
        // The lookups search with the box's text as typed.
        const QString codigo = edtCodProduto->text();
        const QString tabela = QStringLiteral("ORVEK_VEN.PRODUTO");
        const QString chave = QStringLiteral("CODIGO_PRODUTO");
        dataSet.fieldByName(QStringLiteral("CODIGO_PRODUTO"))
            .setValue(BuscaValor(tabela, QStringLiteral("CODIGO_PRODUTO"), chave, QString(), codigo));
        dataSet.fieldByName(QStringLiteral("CODIGO_MATERIAL"))
            .setValue(BuscaValor(tabela, QStringLiteral("CODIGO_MATERIAL"), chave, QString(), codigo));
        dataSet.fieldByName(QStringLiteral("DESCRICAO_PRODUTO")).setAsString(lblDescProduto->text().trimmed());
    }
}

void TF_LancamentoEstoque::recusa(const QString& message)
{
    ui::messages().warning(message);
    throw data::Abort();
}

void TF_LancamentoEstoque::MainTableBeforePost(data::Query& dataSet)
{
    auto texto = [&dataSet](const char* field) { return dataSet.fieldByName(QString::fromLatin1(field)).asString(); };
    auto codigoDescricao = [&](const char* codigo, const char* descricao) {
        return texto(codigo) + QStringLiteral(" - ") + texto(descricao);
    };

    // 1. Product.
    if (BuscaValor(QStringLiteral("ORVEK_VEN.PRODUTO P"), QStringLiteral("sequencial_produto"),
                   QStringLiteral("CODIGO_PRODUTO"), QString(),
                   dataSet.fieldByName(QStringLiteral("CODIGO_PRODUTO")).value())
            .isNull())
        recusa(QStringLiteral("Produto informado(") + codigoDescricao("CODIGO_PRODUTO", "DESCRICAO_PRODUTO")
               + QStringLiteral(") não encontrado no cadastro de produtos!"));

    // 2. Warehouse.
    if (BuscaValor(QStringLiteral("ORVEK_MAT.ALMOXARIFADO"), QStringLiteral("1"), QStringLiteral("codigo_almoxarifado"),
                   QString(), comoCodigo(dataSet.fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO"))))
            .isNull())
        recusa(QStringLiteral("Almoxarifado informado(")
               + codigoDescricao("CODIGO_ALMOXARIFADO", "DESCRICAO_ALMOXARIFADO")
               + QStringLiteral(") não encontrado!"));

    // 3. Movement type: an incoming type with that code; its cost-object
    // flag read in the same exchange (an empty flag: not required).
    const data::Value requerObjetoCusto =
        BuscaValor(QStringLiteral("Orvek_Mat.Tipo_Movimentacao"), QStringLiteral("NVL(requer_objeto_custo, 0)"),
                   QStringLiteral("Codigo_Tipo_Movimentacao"), QStringLiteral(" Operacao in( 'E' ) "),
                   dataSet.fieldByName(QStringLiteral("CODIGO_TIPO_MOVIMENTACAO")).value());
    if (requerObjetoCusto.isNull())
        recusa(QStringLiteral("Tipo de Movimentação informado(")
               + codigoDescricao("CODIGO_TIPO_MOVIMENTACAO", "DESCRICAO_TIPO_MOVIMENTACAO")
               + QStringLiteral(") não encontrado!"));

    // 4. Cost object, when the movement type requires one.
    if (requerObjetoCusto.toFloat() == 1) {
        const data::Value objeto = comoCodigo(dataSet.fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")));
        const QString objetoTexto = codigoDescricao("CODIGO_OBJETO_CUSTO", "DESCRICAO_OBJETO_CUSTO");
        if (BuscaValor(QStringLiteral("ORVEK_GER.OBJETO_CUSTO"), QStringLiteral("descricao"),
                       QStringLiteral("codigo_objeto_custo"), QString(), objeto)
                .isNull())
            recusa(QStringLiteral("Objeto de Custo informado(") + objetoTexto + QStringLiteral(") não encontrada!"));
        if (!F_LancamentoEstoqueDetalhe->objCustoAtivo(objeto.toFloat()))
            recusa(QStringLiteral("Objeto de Custo informado (") + objetoTexto + QStringLiteral(") não está ativo!\r")
                   + QStringLiteral("Informe um objeto de custo ativo."));
        const QString usuario = UsuarioAtual();
        if (!F_LancamentoEstoqueDetalhe->objCustodoFuncionario(objeto.toFloat(), usuario))
            recusa(QStringLiteral("Objeto de Custo informado (") + objetoTexto
                   + QStringLiteral(") não está liberado para o usuário \"") + usuario + QStringLiteral("\"!\r")
                   + QStringLiteral("Informe um objeto de custo válido."));
    }

    // 5. What the list shows, without reading it again.
    dataSet.fieldByName(QStringLiteral("QUANTIDADE_DIGITADA"))
        .setValue(dataSet.fieldByName(QStringLiteral("QUANTIDADE")).value());
    dataSet.fieldByName(QStringLiteral("PRODUTO")).setAsString(codigoDescricao("CODIGO_PRODUTO", "DESCRICAO_PRODUTO"));
    dataSet.fieldByName(QStringLiteral("ALMOXARIFADO"))
        .setAsString(codigoDescricao("CODIGO_ALMOXARIFADO", "DESCRICAO_ALMOXARIFADO"));
    dataSet.fieldByName(QStringLiteral("OBJETO_CUSTO"))
        .setAsString(codigoDescricao("CODIGO_OBJETO_CUSTO", "DESCRICAO_OBJETO_CUSTO"));
    dataSet.fieldByName(QStringLiteral("TIPO_MOVIMENTACAO"))
        .setAsString(codigoDescricao("CODIGO_TIPO_MOVIMENTACAO", "DESCRICAO_TIPO_MOVIMENTACAO"));

    // 6. The unit of a new entry must be one its material admits.
    if (dataSet.state() == data::DataSetState::Insert && !unidadeValida(dataSet)) {
        ui::messages().warning(QStringLiteral("Unidade de Medida Inválida!"));
        ui::DBEdit* unidade = F_LancamentoEstoqueDetalhe->dbCodUnidade;
        if (unidade->isEnabled() && unidade->isVisible())
            unidade->setFocus(Qt::OtherFocusReason);
        throw data::Abort();
    }
}

bool TF_LancamentoEstoque::unidadeValida(data::Query& dataSet)
{
    data::Query check;
    check.setDatabaseName(QStringLiteral("Data_Base"));
    check.setSql(lancamento::sql::unitCheck());
    const data::Field& material = dataSet.fieldByName(QStringLiteral("CODIGO_MATERIAL"));
    if (material.isNull())
        check.paramByName(QStringLiteral("CODIGO_MATERIAL")).clear();
    else
        check.paramByName(QStringLiteral("CODIGO_MATERIAL")).setAsFloat(material.asFloat());
    check.paramByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA"))
        .setAsString(dataSet.fieldByName(QStringLiteral("CODIGO_UNIDADE_DIGITADA")).asString());
    check.open();
    return !check.isEmpty();
}
