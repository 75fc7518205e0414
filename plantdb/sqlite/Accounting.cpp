/*
 * Checks a stock posting against closed periods and missing accounts, and remembers what it
 * refused. checkStockPosting gathers all problems first, then appends them to the connection's
 * pending list and throws, which fails the calling statement. The other two routines work on that
 * list through the shared ConnectionState: gravaInconsistencia writes it to a table and
 * zeraInconsistencia empties it, so refusals add up between calls of the latter.
 */
#include "Accounting.h"

#include <QDate>

namespace plantdb::sqlite {

using namespace Qt::StringLiterals;

namespace {

// Day 0 is 30/12/1899, and the fraction, the time of day, is cut off: 45000.75 gives 15/03/2023.
QString dateText(double dayNumber)
{
    return QDate(1899, 12, 30).addDays(qint64(dayNumber)).toString(u"dd/MM/yyyy"_s);
}

// The closed period holding the date, as "dd/mm/yyyy a dd/mm/yyyy"; empty when none.
QString closedPeriod(sqlite3* db, qint64 company, double date)
{
    // The end is tested as before DATA_FINAL + 1 so that the whole last day counts: in a period
    // ending on 45000, 45000.75 is inside and 45001 outside.
    Statement s(db,
                "SELECT DATA_INICIAL, DATA_FINAL FROM ORVEK_FIS__PERIODO_CONTABIL"
                " WHERE CODIGO_EMPRESA = ?1 AND SITUACAO = 'F' AND ?2 >= DATA_INICIAL AND ?2 < DATA_FINAL + 1",
                raiseRoutineError);
    s.bind(1, company).bind(2, date);
    if (!s.step())
        return QString();
    return dateText(s.real(0)) + u" a "_s + dateText(s.real(1));
}

// Arguments: operation ('I', 'A', 'E'), key, warehouse, movement date,
// movement type, kind, document, date before the change.
void checkStockPosting(sqlite3_context* ctx, Args args)
{
    sqlite3* db = sqlite3_context_db_handle(ctx);
    const QString operation = textArg(args[0]).value_or(u"I"_s);
    const qint64 key = integerArg(args[1], "CTB_ONLINE_ESTOQUE").value_or(0);
    const std::optional<qint64> warehouse = integerArg(args[2], "CTB_ONLINE_ESTOQUE");
    const std::optional<double> date = numberArg(args[3], "CTB_ONLINE_ESTOQUE");
    const std::optional<qint64> movementType = integerArg(args[4], "CTB_ONLINE_ESTOQUE");
    const QString kind = textArg(args[5]).value_or(QString());
    const QString document = textArg(args[6]).value_or(QString());
    const std::optional<double> previousDate = numberArg(args[7], "CTB_ONLINE_ESTOQUE");

    // Stays 0 when the warehouse is NULL or unknown; the period search then runs for company 0.
    qint64 company = 0;
    if (warehouse) {
        Statement s(db, "SELECT CODIGO_EMPRESA FROM ORVEK_MAT__ALMOXARIFADO WHERE CODIGO_ALMOXARIFADO = ?1",
                    raiseRoutineError);
        s.bind(1, *warehouse);
        if (s.step())
            company = s.int64(0);
    }

    std::vector<double> dates;
    if (date)
        dates.push_back(*date);
    // Both are optionals: an unchanged date is checked once, and the old date still counts when
    // the new one is NULL.
    if (previousDate && previousDate != date)
        dates.push_back(*previousDate);

    QStringList problems;
    for (double d : dates) {
        const QString period = closedPeriod(db, company, d);
        if (!period.isEmpty()) {
            problems << u"a data %1 está no período contábil fechado de %2 da empresa %3"_s.arg(dateText(d), period)
                            .arg(company);
        }
    }
    if (operation != u"E" && movementType) {
        Statement s(db,
                    "SELECT DESCRICAO, CONTA_CONTABIL FROM ORVEK_MAT__TIPO_MOVIMENTACAO"
                    " WHERE CODIGO_TIPO_MOVIMENTACAO = ?1",
                    raiseRoutineError);
        s.bind(1, *movementType);
        // NULL reads as empty text, so a NULL or blank account is a problem; an unknown movement
        // type gives no row and adds none.
        if (s.step() && s.text(1).trimmed().isEmpty()) {
            problems << u"o tipo de movimentação %1 - %2 não tem conta contábil"_s.arg(*movementType).arg(s.text(0));
        }
    }
    if (problems.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    ConnectionState& state = stateOf(ctx);
    for (const QString& problem : problems) {
        QString description = problem;
        description[0] = description[0].toUpper();
        // Each entry carries the new movement date, or 0 when that is NULL, even if the problem
        // concerns the date before the change.
        state.pending.push_back({company, date.value_or(0.0), key, kind, document, description + u'.'});
    }
    // userMessage in ErrorMessages.cpp recognises this refusal by the word CTB_ONLINE and shows
    // the text after it, so the two must change together.
    throw RoutineError{u"ORA-20900: CTB_ONLINE - Lançamento de estoque %1 não contabilizado: %2."_s.arg(key).arg(
        problems.join(u"; "_s))};
}

void gravaInconsistencia(sqlite3_context* ctx, Args)
{
    sqlite3* db = sqlite3_context_db_handle(ctx);
    const QString user = currentUser(db);
    // The entries stay in the list: a second call inserts them again unless zeraInconsistencia ran
    // in between.
    for (const PendingInconsistency& p : stateOf(ctx).pending) {
        Statement s(db,
                    "INSERT INTO ORVEK_FIS__INCONSISTENCIA_CONTABILIZACAO"
                    " (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO, USUARIO, DATA_REGISTRO)"
                    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ORA_SYSDATE())",
                    raiseRoutineError);
        s.bind(1, p.company).bind(2, p.date).bind(3, p.key).bind(4, p.kind).bind(5, p.document);
        s.bind(6, p.description).bind(7, user);
        s.step();
    }
    sqlite3_result_null(ctx);
}

void zeraInconsistencia(sqlite3_context* ctx, Args)
{
    stateOf(ctx).pending.clear();
    sqlite3_result_null(ctx);
}

}   // namespace

void registerAccountingRoutines(sqlite3* db, ConnectionState* state)
{
    // Name and argument count are the same as in registerLoaderRoutines of Schema.cpp, so the
    // triggers' call fits either function; a change here has to be made there too.
    addRoutine(db, "ORVEK_FIS__CTB_ONLINE_ESTOQUE", 8, entry<checkStockPosting>, state);
    addRoutine(db, "ORVEK_FIS__PKG_INCONSISTENCIA_CONTABIL__GRAVA_INCONSISTENCIA", 0, entry<gravaInconsistencia>,
               state);
    addRoutine(db, "ORVEK_FIS__PKG_INCONSISTENCIA_CONTABIL__ZERA_INCONSISTENCIA", 0, entry<zeraInconsistencia>, state);
}

}   // namespace plantdb::sqlite
