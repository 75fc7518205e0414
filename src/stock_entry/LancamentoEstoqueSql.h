#pragma once
// The statements of the stock entry screen, line by line as the screen holds
// them: the list, the balance box, the update object's insert, modify and
// delete, and the usual weight per unit read before a save. Widget-free, so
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

}   // namespace lancamento::sql
