#pragma once
// The module's statements on the plant database, line by line as the screens
// hold them, for the plantdb tests.

#include <QStringList>

namespace test::statements {

// The stock entry list (browse screen's MainTable).
inline QStringList mainTable()
{
    return {
        "SELECT *",
        "FROM( SELECT /*PRG #8257*/",
        "C.SEQUENCIAL_MATERIAL,",
        "C.SEQUENCIAL_ANULAMENTO,",
        "C.CODIGO_ALMOXARIFADO,",
        "C.CODIGO_MATERIAL,",
        "C.CODIGO_OBJETO_CUSTO,",
        "C.DATA_SALDO,",
        "C.VALOR_UNITARIO,",
        "C.VALOR_TOTAL,",
        "C.ESPECIE,",
        "C.DOCUMENTO,",
        "C.OPERACAO,",
        "C.CODIGO_TIPO_MOVIMENTACAO,",
        "C.DATA_DIGITACAO,",
        "C.HISTORICO,",
        "C.USUARIO,",
        "C.CODIGO_UNIDADE_DIGITADA,",
        "C.QUANTIDADE,",
        "C.QUANTIDADE2,",
        "C.QUANTIDADE_DIGITADA,",
        "C.DESCRICAO_ALMOXARIFADO DESCRICAO_ALMOXARIFADO,",
        "P.CODIGO_PRODUTO,",
        "P.DESCRICAO DESCRICAO_PRODUTO,",
        "C.DESCRICAO_OBJETO_CUSTO ,",
        "C.DESCRICAO_TIPO_MOVIMENTACAO,",
        "(P.CODIGO_PRODUTO ||' - '||P.DESCRICAO) PRODUTO,",
        "(C.CODIGO_ALMOXARIFADO ||' - '||C.DESCRICAO_ALMOXARIFADO) ALMOXARIFADO,",
        "(C.CODIGO_OBJETO_CUSTO ||' - '||C.DESCRICAO_OBJETO_CUSTO) OBJETO_CUSTO,",
        "(C.CODIGO_TIPO_MOVIMENTACAO||' - '||C.DESCRICAO_TIPO_MOVIMENTACAO) TIPO_MOVIMENTACAO",
        "FROM ORVEK_VEN.PRODUTO P,",
        "ORVEK_MAT.V_CONTA_CORRENTE_ESTOQUE C",
        "WHERE C.CODIGO_MATERIAL          = P.CODIGO_MATERIAL",
        "AND C.ESPECIE                  = 'MAN'",
        "AND C.OPERACAO                 = 'E'",
        "AND C.DATA_SALDO               BETWEEN TRUNC(:P_DATA_INI) AND (TRUNC(:P_DATA_FIM)+0.99999)",
        "AND C.CODIGO_ALMOXARIFADO      = DECODE(:P_CODIGO_ALMOXARIFADO,0,C.CODIGO_ALMOXARIFADO,:P_CODIGO_ALMOXARIFADO)",
        "AND P.CODIGO_PRODUTO           = DECODE(:P_CODIGO_PRODUTO,'0',P.CODIGO_PRODUTO,:P_CODIGO_PRODUTO)",
        "AND NOT EXISTS (SELECT 1 FROM ORVEK_MAT.ITEM_ENTRADA I WHERE I.SEQUENCIAL_MATERIAL = C.SEQUENCIAL_MATERIAL)",
        "ORDER BY C.DATA_SALDO DESC",
        ")",
    };
}

// The balance box (Q_Saldo).
inline QStringList balance()
{
    return {
        "select /*PRG #8257*/",
        "ORVEK_MAT.ESTOQUE_ATUAL_ALMOXARIFADO2(P.CODIGO_MATERIAL, :P_CODIGO_ALMOXARIFADO, SYSDATE) SALDO_ATUAL_UN,",
        "ORVEK_MAT.ESTOQUE_ATUAL_ALMOXARIFADO(P.CODIGO_MATERIAL, :P_CODIGO_ALMOXARIFADO, SYSDATE) SALDO_ATUAL_KG",
        "from ORVEK_VEN.PRODUTO P",
        "where P.CODIGO_PRODUTO = :P_CODIGO_PRODUTO",
    };
}

// The update object's insert statement.
inline QStringList insertEntry()
{
    return {
        "insert /*PRG #8257*/ into ORVEK_MAT.CONTA_CORRENTE_ESTOQUE",
        "(SEQUENCIAL_MATERIAL, CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, CODIGO_OBJETO_CUSTO, DATA_SALDO,",
        "VALOR_UNITARIO, VALOR_TOTAL, ESPECIE, DOCUMENTO, OPERACAO, CODIGO_TIPO_MOVIMENTACAO,",
        "QUANTIDADE_DIGITADA, CODIGO_UNIDADE_DIGITADA, QUANTIDADE, QUANTIDADE2, HISTORICO, USUARIO, DATA_DIGITACAO)",
        "values",
        "(:SEQUENCIAL_MATERIAL, :CODIGO_ALMOXARIFADO, :CODIGO_MATERIAL, :CODIGO_OBJETO_CUSTO, TRUNC(:DATA_SALDO),",
        ":VALOR_UNITARIO, :VALOR_TOTAL, :ESPECIE, :DOCUMENTO, :OPERACAO, :CODIGO_TIPO_MOVIMENTACAO,",
        ":QUANTIDADE_DIGITADA, :CODIGO_UNIDADE_DIGITADA, :QUANTIDADE, :QUANTIDADE2, :HISTORICO, :USUARIO, :DATA_DIGITACAO)",
    };
}

// The update object's modify statement.
inline QStringList modifyEntry()
{
    return {
        "UPDATE /*PRG #8257*/ ORVEK_MAT.CONTA_CORRENTE_ESTOQUE",
        "SET",
        "CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO,",
        "CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO,",
        "VALOR_UNITARIO = :VALOR_UNITARIO,",
        "VALOR_TOTAL = :VALOR_TOTAL,",
        "ESPECIE = :ESPECIE,",
        "DOCUMENTO = :DOCUMENTO,",
        "OPERACAO = :OPERACAO,",
        "CODIGO_TIPO_MOVIMENTACAO = :CODIGO_TIPO_MOVIMENTACAO,",
        "QUANTIDADE_DIGITADA = :QUANTIDADE_DIGITADA,",
        "CODIGO_UNIDADE_DIGITADA = :CODIGO_UNIDADE_DIGITADA,",
        "QUANTIDADE = :QUANTIDADE,",
        "QUANTIDADE2 = :QUANTIDADE2,",
        "HISTORICO = :HISTORICO",
        "WHERE SEQUENCIAL_MATERIAL = :OLD_SEQUENCIAL_MATERIAL",
    };
}

// The update object's delete statement.
inline QStringList deleteEntry()
{
    return {
        "DELETE FROM  /*PRG #8257*/ ORVEK_MAT.CONTA_CORRENTE_ESTOQUE",
        "WHERE SEQUENCIAL_MATERIAL = :OLD_SEQUENCIAL_MATERIAL",
    };
}

// The permission flags read by the browse and editor bases.
inline QString permissions()
{
    return "SELECT NVL(orvek.pkg_orvek.get_NO_INSERT,0) NO_INSERT, NVL(orvek.pkg_orvek.get_NO_UPDATE,0) NO_UPDATE, "
           "NVL(orvek.pkg_orvek.get_NO_DELETE,0) NO_DELETE from DUAL";
}

// The error dialog's translation of a technical message.
inline QString errorMessage()
{
    return "select orvek.pkg_erro.mensagem_erro(:1) mensagem from dual";
}

// The error handler's blocks for the online accounting.
inline QString recordInconsistencies()
{
    return QStringLiteral("BEGIN") + "  ORVEK_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;" + "END;";
}

inline QString clearInconsistencies()
{
    return QStringLiteral("BEGIN") + "  ORVEK_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"
           + "  DELETE ORVEK_FIS.INCONSISTENCIA_CONTABILIZACAO;" + "END;";
}

// The accounting inconsistency screen's list.
inline QStringList inconsistencies()
{
    return {
        "select i.*,",
        "       substr(i.descricao_erro, 1, 250) descricao",
        "  from orvek_fis.inconsistencia_contabilizacao i",
        "order by i.data,",
        "         i.especie",
        " ",
    };
}

}  // namespace test::statements

#include "PlantFixture.h"

#include "data/DateTime.h"

namespace test::statements {

inline data::Value today(double hour = 10.5)
{
    const QDate d = QDate::currentDate();
    return data::Value(data::DateTime::fromDate(d.year(), d.month(), d.day()).addDays(hour / 24.0));
}

inline data::Value daysAgo(int days)
{
    const QDate d = QDate::currentDate().addDays(-days);
    return data::Value(data::DateTime::fromDate(d.year(), d.month(), d.day()));
}

// The values the screen binds when it saves a new manual incoming entry:
// 10 kg (8 pieces) of picanha (material 1101) in warehouse 1, production
// (movement type 1, no cost object), dated today.
inline Binds newEntry(double key)
{
    return {
        {"SEQUENCIAL_MATERIAL", data::Value(key)},
        {"CODIGO_ALMOXARIFADO", data::Value(1.0)},
        {"CODIGO_MATERIAL", data::Value(1101.0)},
        {"CODIGO_OBJETO_CUSTO", data::Value()},
        {"DATA_SALDO", today()},
        {"VALOR_UNITARIO", data::Value(69.9)},
        {"VALOR_TOTAL", data::Value(699.0)},
        {"ESPECIE", data::Value("MAN")},
        {"DOCUMENTO", data::Value("OP-TESTE")},
        {"OPERACAO", data::Value("E")},
        {"CODIGO_TIPO_MOVIMENTACAO", data::Value(1.0)},
        {"QUANTIDADE_DIGITADA", data::Value(10.0)},
        {"CODIGO_UNIDADE_DIGITADA", data::Value("KG")},
        {"QUANTIDADE", data::Value(10.0)},
        {"QUANTIDADE2", data::Value(8.0)},
        {"HISTORICO", data::Value()},
        {"USUARIO", data::Value("ORVEK$ADMIN")},
        {"DATA_DIGITACAO", today(10.75)},
    };
}

// binds with the value of name replaced (or added).
inline Binds with(Binds binds, const QString& name, const data::Value& value)
{
    for (auto& [n, v] : binds) {
        if (n == name) {
            v = value;
            return binds;
        }
    }
    binds.append({name, value});
    return binds;
}

// The modify statement's values for an entry: the entry as inserted by
// newEntry, with OLD_SEQUENCIAL_MATERIAL naming it.
inline Binds changedEntry(double key)
{
    Binds b;
    for (const auto& [name, value] : newEntry(key)) {
        if (name != "SEQUENCIAL_MATERIAL" && name != "CODIGO_MATERIAL" && name != "DATA_SALDO" && name != "USUARIO"
            && name != "DATA_DIGITACAO")
            b.append({name, value});
    }
    b.append({"OLD_SEQUENCIAL_MATERIAL", data::Value(key)});
    return b;
}

}  // namespace test::statements
