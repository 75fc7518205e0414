// The demo plant: master data (sqlite/sql/demo_cadastros.sql), logos,
// accounting periods and a year of ledger entries (see PlantDb.h).

#include "LedgerWriter.h"
#include "Logo.h"
#include "PlantDb.h"
#include "PlantDbInternal.h"
#include "plantdb/EmbeddedSql.h"

#include "data/Errors.h"

namespace plantdb {

using namespace Qt::StringLiterals;

namespace {

// One seed starts both the writer's generator and the per-day counts in writeLedgerYear, so the
// same day given as today yields the same ledger.
constexpr quint32 kDemoSeed = 20240305;

// Whole days since 30 December 1899: 1 January 1900 gives 2.
double dayNumber(QDate day)
{
    return double(QDate(1899, 12, 30).daysTo(day));
}

void writeLogos(SqliteDb& db)
{
    // An UPDATE changes nothing when the company is absent, so the master data must be loaded
    // first.
    Statement s(db.get(), "UPDATE ORVEK_FIS__EMPRESA SET LOGOTIPO = ?2 WHERE CODIGO_EMPRESA = ?1", raiseDatabaseError);
    s.bind(1, qint64(1)).bind(2, companyLogo(QColor(128, 0, 0)));
    s.run();
    s.bind(1, qint64(2)).bind(2, companyLogo(QColor(0, 70, 40)));
    s.run();
}

// Monthly periods of the last year up to today's month; every month before
// the previous one is closed.
void writePeriods(SqliteDb& db, QDate today)
{
    const QDate thisMonth(today.year(), today.month(), 1);
    // With today in March 2024 this is 1 February: January and earlier get 'F', February and March
    // stay 'A'.
    const QDate lastOpen = thisMonth.addMonths(-1);
    Statement s(db.get(),
                "INSERT INTO ORVEK_FIS__PERIODO_CONTABIL (CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL, SITUACAO)"
                " VALUES (?1, ?2, ?3, ?4)",
                raiseDatabaseError);
    for (qint64 company : {1, 2}) {
        // Both ends are included, which gives 13 periods per company.
        for (QDate month = thisMonth.addMonths(-12); month <= thisMonth; month = month.addMonths(1)) {
            s.bind(1, company)
                .bind(2, dayNumber(month))
                .bind(3, dayNumber(month.addMonths(1).addDays(-1)))
                .bind(4, month < lastOpen ? u"F"_s : u"A"_s);
            s.run();
        }
    }
}

void writeLedgerYear(SqliteDb& db, QDate today)
{
    LedgerWriter writer(db, kDemoSeed, today.addDays(-180));
    // The counts come from their own generator, so drawing them does not shift the writer's random
    // sequence.
    std::mt19937 perDay(kDemoSeed);
    // Covers 365 days including today; without Sundays, at about 9 entries a day, that makes
    // roughly 2,800 entries.
    for (QDate day = today.addDays(-364); day <= today; day = day.addDays(1)) {
        if (day.dayOfWeek() == Qt::Sunday)
            continue;
        writer.writeDay(day, std::uniform_int_distribution<int>(6, 12)(perDay));
    }
    writer.finish();
}

}   // namespace

void createDemoDatabase(const QString& path, const QString& rolePassword, const DemoOptions& options)
{
    if (!options.today.isValid())
        throw data::DatabaseError(u"Data inválida para o banco de demonstração."_s);
    if (rolePassword.isEmpty())
        throw data::DatabaseError(u"Informe a senha do papel ORVEK_USER."_s);
    internal::buildNewDatabase(path, [&](SqliteDb& db) {
        // Registered before any ledger row is inserted, because the ledger's triggers call this
        // routine.
        internal::registerLoaderRoutines(db);
        db.exec("BEGIN");
        internal::applySchema(db, rolePassword);
        db.exec(sql::demo_cadastros);
        writeLogos(db);
        writePeriods(db, options.today);
        if (options.withLedger)
            writeLedgerYear(db, options.today);
        db.exec("COMMIT");
    });
}

}   // namespace plantdb
