#pragma once
// The module's statements on the plant database, for the plantdb tests.

#include "accounting/InconsistenciaSql.h"
#include "errors/ErroSql.h"
#include "filter_report/FiltroSql.h"
#include "framework/Permissions.h"
#include "session/SessaoSql.h"
#include "stock_entry/LancamentoEstoqueSql.h"

#include <QStringList>

namespace test::statements {

// The module's fixed statements are its own texts, so that a change to one
// of them runs here on both engines at once: the stock entry screen's
// statements, the bases' permission flags, the session's statements, the
// criteria filter's rows, the error handler's and the inconsistency
// screen's.
using lancamento::sql::averageWeight;
using lancamento::sql::balance;
using lancamento::sql::costObjectLookup;
using lancamento::sql::costObjectReleased;
using lancamento::sql::deleteEntry;
using lancamento::sql::editorProduct;
using lancamento::sql::editorProductLookup;
using lancamento::sql::editorWarehouseLookup;
using lancamento::sql::insertEntry;
using lancamento::sql::mainTable;
using lancamento::sql::modifyEntry;
using lancamento::sql::movementTypeLookup;
using lancamento::sql::productLookup;
using lancamento::sql::stockPrice;
using lancamento::sql::unitCheck;
using lancamento::sql::unitLookup;
using lancamento::sql::warehouseLookup;

using sessao::sql::companyLogo;
using sessao::sql::companyName;
using sessao::sql::consumeSessionParameters;
using sessao::sql::currentCompany;
using sessao::sql::currentUser;
using sessao::sql::nlsParameters;
using sessao::sql::serverClock;
using sessao::sql::sessionParameters;
using sessao::sql::setCompany;
using sessao::sql::setRole;

using errors::sql::clearInconsistencies;
using errors::sql::errorMessage;
using errors::sql::recordInconsistencies;

using contabilizacao::sql::inconsistencies;
using filtro::sql::criteriaRows;

inline QString permissions()
{
    return permissionsStatement();
}

}   // namespace test::statements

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

}   // namespace test::statements
