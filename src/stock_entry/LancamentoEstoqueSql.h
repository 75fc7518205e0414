#pragma once
// The statements of the stock entry screen and its detail editor, line by
// line as the screens hold them: the list, the balance box, the update
// object's insert, modify and delete, the usual weight per unit and the unit
// check read before a save, the editor's reads and every lookup's statement. Widget-free, so
// that the plant database's tests run these very texts on each engine.

#include <QStringList>

namespace lancamento::sql {

// The list of manual incoming entries (MainTable), by period, warehouse
// (0: all) and product ('0': all), newest first; receipts left out.
inline QStringList mainTable()
{
    return {
        QStringLiteral("SELECT *"),
        QStringLiteral("FROM( SELECT /*PRG #8257*/"),
        QStringLiteral("C.SEQUENCIAL_MATERIAL,"),
        QStringLiteral("C.SEQUENCIAL_ANULAMENTO,"),
        QStringLiteral("C.CODIGO_ALMOXARIFADO,"),
        QStringLiteral("C.CODIGO_MATERIAL,"),
        QStringLiteral("C.CODIGO_OBJETO_CUSTO,"),
        QStringLiteral("C.DATA_SALDO,"),
        QStringLiteral("C.VALOR_UNITARIO,"),
        QStringLiteral("C.VALOR_TOTAL,"),
        QStringLiteral("C.ESPECIE,"),
        QStringLiteral("C.DOCUMENTO,"),
        QStringLiteral("C.OPERACAO,"),
        QStringLiteral("C.CODIGO_TIPO_MOVIMENTACAO,"),
        QStringLiteral("C.DATA_DIGITACAO,"),
        QStringLiteral("C.HISTORICO,"),
        QStringLiteral("C.USUARIO,"),
        QStringLiteral("C.CODIGO_UNIDADE_DIGITADA,"),
        QStringLiteral("C.QUANTIDADE,"),
        QStringLiteral("C.QUANTIDADE2,"),
        QStringLiteral("C.QUANTIDADE_DIGITADA,"),
        QStringLiteral("C.DESCRICAO_ALMOXARIFADO DESCRICAO_ALMOXARIFADO,"),
        QStringLiteral("P.CODIGO_PRODUTO,"),
        QStringLiteral("P.DESCRICAO DESCRICAO_PRODUTO,"),
        QStringLiteral("C.DESCRICAO_OBJETO_CUSTO ,"),
        QStringLiteral("C.DESCRICAO_TIPO_MOVIMENTACAO,"),
        QStringLiteral("(P.CODIGO_PRODUTO ||' - '||P.DESCRICAO) PRODUTO,"),
        QStringLiteral("(C.CODIGO_ALMOXARIFADO ||' - '||C.DESCRICAO_ALMOXARIFADO) ALMOXARIFADO,"),
        QStringLiteral("(C.CODIGO_OBJETO_CUSTO ||' - '||C.DESCRICAO_OBJETO_CUSTO) OBJETO_CUSTO,"),
        QStringLiteral("(C.CODIGO_TIPO_MOVIMENTACAO||' - '||C.DESCRICAO_TIPO_MOVIMENTACAO) TIPO_MOVIMENTACAO"),
        QStringLiteral("FROM ORVEK_VEN.PRODUTO P,"),
        QStringLiteral("ORVEK_MAT.V_CONTA_CORRENTE_ESTOQUE C"),
        QStringLiteral("WHERE C.CODIGO_MATERIAL          = P.CODIGO_MATERIAL"),
        QStringLiteral("AND C.ESPECIE                  = 'MAN'"),
        QStringLiteral("AND C.OPERACAO                 = 'E'"),
        QStringLiteral("AND C.DATA_SALDO               BETWEEN TRUNC(:P_DATA_INI) AND (TRUNC(:P_DATA_FIM)+0.99999)"),
        QStringLiteral("AND C.CODIGO_ALMOXARIFADO      = "
                       "DECODE(:P_CODIGO_ALMOXARIFADO,0,C.CODIGO_ALMOXARIFADO,:P_CODIGO_ALMOXARIFADO)"),
        QStringLiteral("AND P.CODIGO_PRODUTO           = "
                       "DECODE(:P_CODIGO_PRODUTO,'0',P.CODIGO_PRODUTO,:P_CODIGO_PRODUTO)"),
        QStringLiteral("AND NOT EXISTS (SELECT 1 FROM ORVEK_MAT.ITEM_ENTRADA I WHERE I.SEQUENCIAL_MATERIAL = "
                       "C.SEQUENCIAL_MATERIAL)"),
        QStringLiteral("ORDER BY C.DATA_SALDO DESC"),
        QStringLiteral(")"),
    };
}

// The balance box (Q_Saldo): the product's current balance in its unit and
// in kilograms, in the chosen warehouse.
inline QStringList balance()
{
    return {
        QStringLiteral("select /*PRG #8257*/"),
        QStringLiteral("ORVEK_MAT.ESTOQUE_ATUAL_ALMOXARIFADO2(P.CODIGO_MATERIAL, :P_CODIGO_ALMOXARIFADO, SYSDATE) "
                       "SALDO_ATUAL_UN,"),
        QStringLiteral("ORVEK_MAT.ESTOQUE_ATUAL_ALMOXARIFADO(P.CODIGO_MATERIAL, :P_CODIGO_ALMOXARIFADO, SYSDATE) "
                       "SALDO_ATUAL_KG"),
        QStringLiteral("from ORVEK_VEN.PRODUTO P"),
        QStringLiteral("where P.CODIGO_PRODUTO = :P_CODIGO_PRODUTO"),
    };
}

// The update object's insert statement.
inline QStringList insertEntry()
{
    return {
        QStringLiteral("insert /*PRG #8257*/ into ORVEK_MAT.CONTA_CORRENTE_ESTOQUE"),
        QStringLiteral("(SEQUENCIAL_MATERIAL, CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, CODIGO_OBJETO_CUSTO,"),
        QStringLiteral(" DATA_SALDO, VALOR_UNITARIO, VALOR_TOTAL, ESPECIE, DOCUMENTO, OPERACAO,"),
        QStringLiteral(" CODIGO_TIPO_MOVIMENTACAO, QUANTIDADE_DIGITADA, CODIGO_UNIDADE_DIGITADA, QUANTIDADE,"),
        QStringLiteral(" QUANTIDADE2, HISTORICO, USUARIO, DATA_DIGITACAO)"),
        QStringLiteral("values"),
        QStringLiteral("(:SEQUENCIAL_MATERIAL, :CODIGO_ALMOXARIFADO, :CODIGO_MATERIAL, :CODIGO_OBJETO_CUSTO,"),
        QStringLiteral(" TRUNC(:DATA_SALDO), :VALOR_UNITARIO, :VALOR_TOTAL, :ESPECIE, :DOCUMENTO, :OPERACAO,"),
        QStringLiteral(" :CODIGO_TIPO_MOVIMENTACAO, :QUANTIDADE_DIGITADA, :CODIGO_UNIDADE_DIGITADA, :QUANTIDADE,"),
        QStringLiteral(" :QUANTIDADE2, :HISTORICO, :USUARIO, :DATA_DIGITACAO)"),
    };
}

// The update object's modify statement: every column the editor changes,
// for the row read as OLD_SEQUENCIAL_MATERIAL.
inline QStringList modifyEntry()
{
    return {
        QStringLiteral("UPDATE /*PRG #8257*/ ORVEK_MAT.CONTA_CORRENTE_ESTOQUE"),
        QStringLiteral("SET"),
        QStringLiteral("CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO,"),
        QStringLiteral("CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO,"),
        QStringLiteral("VALOR_UNITARIO = :VALOR_UNITARIO,"),
        QStringLiteral("VALOR_TOTAL = :VALOR_TOTAL,"),
        QStringLiteral("ESPECIE = :ESPECIE,"),
        QStringLiteral("DOCUMENTO = :DOCUMENTO,"),
        QStringLiteral("OPERACAO = :OPERACAO,"),
        QStringLiteral("CODIGO_TIPO_MOVIMENTACAO = :CODIGO_TIPO_MOVIMENTACAO,"),
        QStringLiteral("QUANTIDADE_DIGITADA = :QUANTIDADE_DIGITADA,"),
        QStringLiteral("CODIGO_UNIDADE_DIGITADA = :CODIGO_UNIDADE_DIGITADA,"),
        QStringLiteral("QUANTIDADE = :QUANTIDADE,"),
        QStringLiteral("QUANTIDADE2 = :QUANTIDADE2,"),
        QStringLiteral("HISTORICO = :HISTORICO"),
        QStringLiteral("WHERE SEQUENCIAL_MATERIAL = :OLD_SEQUENCIAL_MATERIAL"),
    };
}

// The update object's delete statement.
inline QStringList deleteEntry()
{
    return {
        QStringLiteral("DELETE FROM  /*PRG #8257*/ ORVEK_MAT.CONTA_CORRENTE_ESTOQUE"),
        QStringLiteral("WHERE SEQUENCIAL_MATERIAL = :OLD_SEQUENCIAL_MATERIAL"),
    };
}

// The weight and the quantity of a material's live ledger entries of the
// last 90 days keyed in one unit, but for the entry being saved; read before
// a save to compare the entry's weight per unit with the usual one. The
// ledger's index on material, unit and date answers it alone.
inline QStringList averageWeight()
{
    return {
        QStringLiteral("SELECT /*PRG #8257*/ SUM(QUANTIDADE) PESO, SUM(QUANTIDADE2) UNIDADES"),
        QStringLiteral("FROM ORVEK_MAT.CONTA_CORRENTE_ESTOQUE"),
        QStringLiteral("WHERE CODIGO_MATERIAL = :CODIGO_MATERIAL"),
        QStringLiteral("AND CODIGO_UNIDADE_DIGITADA = :CODIGO_UNIDADE_DIGITADA"),
        QStringLiteral("AND DATA_SALDO >= TRUNC(SYSDATE) - 90"),
        QStringLiteral("AND SEQUENCIAL_ANULAMENTO IS NULL"),
        QStringLiteral("AND SEQUENCIAL_MATERIAL <> :SEQUENCIAL_MATERIAL"),
        QStringLiteral("AND QUANTIDADE > 0"),
        QStringLiteral("AND QUANTIDADE2 > 0"),
    };
}

// The unit check before a save: the unit keyed is one of the material's own,
// its products' or its equivalent units. Sent as one line.
inline QString unitCheck()
{
    return QStringList{
        QStringLiteral("SELECT /*PRG #8258*/ DISTINCT U.DESCRICAO,"),
        QStringLiteral("V.CODIGO_UNIDADE_MEDIDA"),
        QStringLiteral("FROM ("),
        QStringLiteral("SELECT CODIGO_UNIDADE_MEDIDA FROM ORVEK_MAT.MATERIAL"),
        QStringLiteral("WHERE CODIGO_MATERIAL = :CODIGO_MATERIAL"),
        QStringLiteral("UNION ALL"),
        QStringLiteral("SELECT CODIGO_UNIDADE_MEDIDA FROM ORVEK_VEN.PRODUTO"),
        QStringLiteral("WHERE CODIGO_MATERIAL = :CODIGO_MATERIAL"),
        QStringLiteral("UNION ALL"),
        QStringLiteral("SELECT CODIGO_UNIDADE_MEDIDA FROM ORVEK_MAT.UNIDADE_EQUIVALENTE"),
        QStringLiteral("WHERE CODIGO_MATERIAL = :CODIGO_MATERIAL"),
        QStringLiteral(") V, ORVEK_MAT.UNIDADE_MEDIDA U"),
        QStringLiteral("WHERE U.CODIGO_UNIDADE_MEDIDA = V.CODIGO_UNIDADE_MEDIDA"),
        QStringLiteral("AND U.CODIGO_UNIDADE_MEDIDA = :CODIGO_UNIDADE_MEDIDA"),
    }
        .join(QLatin1Char(' '));
}

// The filter panel's lookups: products (one to pick) and warehouses (several).
inline QStringList productLookup()
{
    return {
        QStringLiteral("/*PRG #8258*/"),
        QStringLiteral("SELECT P.DESCRICAO \"Produto\","),
        QStringLiteral("       p.CODIGO_PRODUTO \"Código\""),
        QStringLiteral("  FROM ORVEK_VEN.PRODUTO P"),
        QStringLiteral(" ORDER BY P.DESCRICAO"),
    };
}

inline QStringList warehouseLookup()
{
    return {
        QStringLiteral("/*PRG #8257*/"),
        QStringLiteral("SELECT A.nome \"Almoxarifado\","),
        QStringLiteral("       A.codigo_almoxarifado \"Código\","),
        QStringLiteral("       ativo"),
        QStringLiteral("  FROM Orvek_Mat.Almoxarifado A"),
        QStringLiteral(" WHERE orvek.permissao_empresa(A.Codigo_Empresa) = 1"),
    };
}

// The detail editor's reads: the product keyed, and its price in the
// company's stock price table.
inline QStringList editorProduct()
{
    return {
        QStringLiteral("SELECT /*PRG #8258*/"),
        QStringLiteral("SEQUENCIAL_PRODUTO,"),
        QStringLiteral("CODIGO_PRODUTO,"),
        QStringLiteral("CODIGO_MATERIAL,"),
        QStringLiteral("DESCRICAO,"),
        QStringLiteral("MOVIMENTACAO_PRODUCAO"),
        QStringLiteral("FROM ORVEK_VEN.PRODUTO"),
        QStringLiteral("WHERE CODIGO_PRODUTO = :CODIGO_PRODUTO"),
    };
}

inline QStringList stockPrice()
{
    return {
        QStringLiteral("SELECT /*PRG #8258*/ I.PRECO"),
        QStringLiteral("FROM ORVEK_VEN.ITEM_PRECO I,"),
        QStringLiteral("ORVEK_VEN.PRODUTO PR,"),
        QStringLiteral("ORVEK_VEN.TABELA_PRECO T,"),
        QStringLiteral("ORVEK_VEN.PARAMETROS P"),
        QStringLiteral("WHERE P.CODIGO_EMPRESA          = :CODIGO_EMPRESA"),
        QStringLiteral("AND T.CODIGO_EMPRESA          = P.CODIGO_EMPRESA"),
        QStringLiteral("AND T.SEQUENCIAL_TABELA_PRECO = P.TABELA_PRECO_ESTOQUE"),
        QStringLiteral("AND T.SEQUENCIAL_TABELA_PRECO = I.SEQUENCIAL_TABELA_PRECO"),
        QStringLiteral("AND I.SEQUENCIAL_PRODUTO      = PR.SEQUENCIAL_PRODUTO"),
        QStringLiteral("AND PR.CODIGO_PRODUTO         = :CODIGO_PRODUTO"),
    };
}

// Whether a cost object is released to the user (a row when it is).
inline QStringList costObjectReleased()
{
    return {
        QStringLiteral("SELECT /*PRG #8258*/ 1"),
        QStringLiteral("  FROM ORVEK_GER.Objeto_Custo_Funcionario C, ORVEK_RH.Funcionario F"),
        QStringLiteral(" WHERE C.Codigo_Objeto_Custo = :p_objCusto"),
        QStringLiteral("   AND F.Username = :p_usuario"),
        QStringLiteral("   AND C.Codigo_Funcionario = F.Codigo_Funcionario"),
    };
}

// The detail editor's lookups.
inline QStringList editorProductLookup()
{
    return {
        QStringLiteral("SELECT /*PRG #8258*/ DESCRICAO \"Produto\","),
        QStringLiteral("       CODIGO_PRODUTO \"Código\""),
        QStringLiteral("  FROM ORVEK_VEN.PRODUTO"),
        QStringLiteral(" ORDER BY DESCRICAO"),
    };
}

inline QStringList editorWarehouseLookup()
{
    return {
        QStringLiteral("SELECT /*PRG #8258*/ A.nome \"Almoxarifado\","),
        QStringLiteral("       A.codigo_almoxarifado \"Código\""),
        QStringLiteral("  FROM Orvek_Mat.v_Almoxarifado A"),
        QStringLiteral(" WHERE orvek.permissao_empresa(A.Codigo_Empresa) = 1"),
    };
}

inline QStringList movementTypeLookup()
{
    return {
        QStringLiteral("SELECT /*PRG #8258*/ descricao \"Movimentacao\","),
        QStringLiteral("       codigo_tipo_movimentacao \"Código\""),
        QStringLiteral("  FROM Orvek_Mat.tipo_movimentacao"),
        QStringLiteral(" WHERE operacao = 'E'"),
    };
}

inline QStringList costObjectLookup()
{
    return {
        QStringLiteral("SELECT /*PRG #8258*/ O.Descricao \"Descrição\","),
        QStringLiteral("       C.Codigo_Objeto_Custo \"Código\""),
        QStringLiteral("  FROM ORVEK_GER.Objeto_Custo O,"),
        QStringLiteral("       ORVEK_GER.Objeto_Custo_Funcionario C,"),
        QStringLiteral("       ORVEK_RH.Funcionario F"),
        QStringLiteral(" WHERE O.Codigo_Objeto_Custo = C.Codigo_Objeto_Custo"),
        QStringLiteral("   AND F.Codigo_Funcionario = C.Codigo_Funcionario"),
        QStringLiteral("   AND F.Username = user"),
        QStringLiteral("   AND O.Ativo = 1"),
    };
}

// The units of a material: its own, its products' and its equivalent ones.
// The material code is a number read from the row, written as such.
inline QStringList unitLookup(double material)
{
    const QString codigo = QString::number(material, 'g', 17);
    return {
        QStringLiteral("SELECT /*PRG #8258*/ DISTINCT u.descricao \"Descrição\","),
        QStringLiteral("       v.codigo_unidade_medida \"Código\""),
        QStringLiteral("  FROM (SELECT codigo_unidade_medida FROM orvek_mat.material"),
        QStringLiteral("         WHERE codigo_material = %1").arg(codigo),
        QStringLiteral("        UNION ALL"),
        QStringLiteral("        SELECT codigo_unidade_medida FROM orvek_ven.produto"),
        QStringLiteral("         WHERE codigo_material = %1").arg(codigo),
        QStringLiteral("        UNION ALL"),
        QStringLiteral("        SELECT codigo_unidade_medida FROM orvek_mat.unidade_equivalente"),
        QStringLiteral("         WHERE codigo_material = %1) v,").arg(codigo),
        QStringLiteral("       orvek_mat.unidade_medida u"),
        QStringLiteral(" WHERE u.codigo_unidade_medida = v.codigo_unidade_medida"),
    };
}

}   // namespace lancamento::sql
