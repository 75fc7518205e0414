// The running balance the ledger's triggers keep behind the balance
// functions: after any sequence of inserts, changes of any column, voids,
// deletes, refused statements and rolled-back transactions, the functions
// give exactly the balance a model of the ledger kept here computes, for
// every warehouse, every company scope and moments past, present and future.
// The plants the demo and the generator write end with it right too.

#include "ModuleStatements.h"
#include "PlantFixture.h"

#include <QTest>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sqlite3.h>

using namespace Qt::StringLiterals;
using namespace test;
using namespace test::statements;

namespace {

constexpr qint64 kMaterials[] = {1101, 1102, 1105};
constexpr qint64 kWarehouses[] = {1, 2, 5, 6, 10, 11};   // 1 to 6 in company 1, 10 and 11 in company 2

// Holds for the warehouses in kWarehouses only; a new one there must fit the split at 10 or this
// function has to change with it.
qint64 companyOf(qint64 warehouse)
{
    return warehouse >= 10 ? 2 : 1;
}

// One unit is a day, so callers add whole days directly and hours as 24ths.
double todayNumber()
{
    return today(0).dateTime().days();
}

// Days from today to the first day of the previous month, the first one the
// online accounting leaves open.
int firstOpenDay()
{
    const QDate t = QDate::currentDate();
    // The result is negative on any day. On 15 March of a common year the target is 1 February,
    // which gives -42; in January the month before falls in the previous year, which addMonths
    // handles.
    return int(t.daysTo(QDate(t.year(), t.month(), 1).addMonths(-1)));
}

// One entry as the model keeps it; quantities in hundred-thousandths, empty
// for NULL.
struct Entry {
    qint64 material = 0;
    qint64 warehouse = 0;
    double date = 0.0;
    bool incoming = true;
    // An empty quantity is written to the database as NULL but counts as zero in the balance, so
    // the two cases are both put to the test.
    std::optional<qint64> kg;
    std::optional<qint64> units;
    // A voided entry stays in the model, as its row stays in the table, and is merely left out of
    // the sum.
    bool voided = false;
};

using Ledger = std::map<qint64, Entry>;   // by SEQUENCIAL_MATERIAL

// 150000 becomes 1.5, and an empty quantity becomes a null value, not 0.
data::Value quantity(const std::optional<qint64>& q)
{
    return q ? data::Value(double(*q) / 100000.0) : data::Value();
}

// The balance the functions must give, summed in whole hundred-thousandths.
double modelBalance(const Ledger& ledger, qint64 material, const std::function<bool(qint64)>& inScope, double moment,
                    bool units)
{
    // Whole numbers add up without rounding, and the one division comes last. 10000 and 20000 give
    // 30000 and so 0.3, where adding 0.1 and 0.2 as doubles would give 0.30000000000000004 and
    // break the exact comparison in compare().
    qint64 total = 0;
    for (const auto& [key, e] : ledger) {
        // An entry dated exactly at the moment counts; only later ones are passed over.
        if (e.material != material || e.voided || e.date > moment || !inScope(e.warehouse))
            continue;
        const qint64 q = (units ? e.units : e.kg).value_or(0);
        total += e.incoming ? q : -q;
    }
    return double(total) / 100000.0;
}

}   // namespace

// Keeps the same ledger twice, in the plant and in a map. step() changes both in the same way, and
// checkBalances() then asks the plant's functions for balances and compares them with sums over
// the map. A step that changes one side only would show up as a wrong balance, so each branch must
// leave the two equal.
class TestRunningBalance : public QObject {
    Q_OBJECT

    std::unique_ptr<DemoPlant> plant;
    // Reseeded for each row of followsAnyHistory(). Everything random comes from this one
    // generator, checks included, so one more draw anywhere changes the rest of the history for a
    // seed. Dates also hang on the current day, so a seed repeats fully only on the same day and
    // with the same standard library.
    std::mt19937 random;
    Ledger ledger;
    // Moves on only when an insert was made. It is not set back after a rollback, so the keys of
    // entries taken back are not used again.
    qint64 nextKey = 1;
    qint64 nextVoiding = 1;

    // Both ends are included, so an index into an array of six is between(0, 5).
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(random) < p; }

    // A movement date the online accounting accepts: long ago (before its
    // periods), in the open months, or ahead; on the hour.
    double randomDate()
    {
        // Of ten draws, on average two fall long ago, seven in the open months and one ahead. The
        // gap between -400 and the first open day is left out because the online accounting
        // refuses closed months.
        const int r = between(0, 9);
        const int day = r < 2 ? between(-800, -400) : r < 9 ? between(firstOpenDay(), 0) : between(1, 60);
        return todayNumber() + day + between(0, 23) / 24.0;
    }

    // Draws whole hundred-thousandths: a max of 60 gives 0 to 6000000, which is 0 to 60 in the
    // database. Zero is a possible quantity, distinct from the empty one.
    std::optional<qint64> randomQuantity(int max, double nullChance)
    {
        if (chance(nullChance))
            return std::nullopt;
        return std::uniform_int_distribution<qint64>(0, qint64(max) * 100000)(random);
    }

    Entry randomEntry()
    {
        Entry e;
        e.material = kMaterials[between(0, 2)];
        e.warehouse = kWarehouses[between(0, 5)];
        e.date = randomDate();
        // Nothing keeps outgoing entries below the stock at hand, so balances may go below zero,
        // in the model as in the plant.
        e.incoming = chance(0.6);
        e.kg = randomQuantity(3000, 0.1);
        e.units = randomQuantity(60, 0.2);
        return e;
    }

    // A key of the model, or 0 when it holds none that fits.
    qint64 pickKey(const std::function<bool(const Entry&)>& fits)
    {
        std::vector<qint64> keys;
        for (const auto& [key, e] : ledger) {
            if (fits(e))
                keys.push_back(key);
        }
        // Zero can mean none because keys start at 1. The map gives the keys in ascending order,
        // so the same draw picks the same entry when a seed is repeated.
        return keys.empty() ? 0 : keys[size_t(between(0, int(keys.size()) - 1))];
    }

    void setCompany(qint64 company)
    {
        // The qualified name is needed: inside the class, plain setCompany means this method and
        // hides the statement of the same name.
        plant->exec({test::statements::setCompany()}, {{u"empresa"_s, data::Value(double(company))}});
    }

    void insert(qint64 key, const Entry& e)
    {
        // Starts from a complete valid entry and replaces the columns the model knows; the others
        // keep their defaults.
        Binds b = newEntry(double(key));
        b = with(b, u"CODIGO_ALMOXARIFADO"_s, data::Value(double(e.warehouse)));
        b = with(b, u"CODIGO_MATERIAL"_s, data::Value(double(e.material)));
        b = with(b, u"OPERACAO"_s, data::Value(e.incoming ? "E" : "S"));
        // The movement type has to go with the direction, 1 for incoming and 20 for outgoing. The
        // large update in step() keeps the same pairing.
        b = with(b, u"CODIGO_TIPO_MOVIMENTACAO"_s, data::Value(e.incoming ? 1.0 : 20.0));
        b = with(b, u"DATA_SALDO"_s, data::Value(data::DateTime(e.date)));
        b = with(b, u"QUANTIDADE"_s, quantity(e.kg));
        b = with(b, u"QUANTIDADE2"_s, quantity(e.units));
        plant->exec(insertEntry(), b);
    }

    // The binds are taken by value, so adding the key does not alter the caller's list. The name
    // :k is taken here and must not appear in the set text.
    void update(const QString& set, qint64 key, Binds binds)
    {
        binds.append({u"k"_s, data::Value(double(key))});
        plant->exec({u"update ORVEK_MAT.CONTA_CORRENTE_ESTOQUE set "_s + set + u" where SEQUENCIAL_MATERIAL = :k"_s},
                    binds);
    }

    // One step of the history, on the database and on the model alike.
    // Refused statements are left out inside a transaction (a refusal there
    // spoils the whole transaction on a server).
    void step(bool inTransaction)
    {
        // The draw picks the kind of step by ranges, so moving one limit shifts its neighbours
        // too. Inside a transaction it stops at 86, which shuts out the three refused statements
        // from 87 on. An empty ledger leads to an insert, so the later branches that accept any
        // entry do find one.
        const int r = between(0, inTransaction ? 86 : 99);
        if (r < 30 || ledger.empty()) {
            // The screen's insert keeps the day of the movement date.
            Entry e = randomEntry();
            // The model must hold the same whole day that the table keeps, or moments within that
            // day would give different balances.
            e.date = std::floor(e.date);
            insert(nextKey, e);
            ledger[nextKey++] = e;
        } else if (r < 45) {
            // Any of the columns the balance reads, several at once.
            const qint64 key = pickKey([](const Entry&) { return true; });
            // A reference, so the draws below change the model at once, and the update then writes
            // all the columns from it. A column that was not drawn is written with its old value,
            // which the triggers must take as no change. Voided entries can be picked as well.
            Entry& e = ledger[key];
            const Entry other = randomEntry();
            if (chance(0.5))
                e.material = other.material;
            if (chance(0.5))
                e.warehouse = other.warehouse;
            if (chance(0.5))
                e.date = other.date;
            if (chance(0.5))
                e.incoming = other.incoming;
            if (chance(0.5))
                e.kg = other.kg;
            if (chance(0.5))
                e.units = other.units;
            update(u"CODIGO_MATERIAL = :m, CODIGO_ALMOXARIFADO = :a, DATA_SALDO = :d, OPERACAO = :o, "
                   u"CODIGO_TIPO_MOVIMENTACAO = :t, QUANTIDADE = :q, QUANTIDADE2 = :u"_s,
                   key,
                   {{u"m"_s, data::Value(double(e.material))},
                    {u"a"_s, data::Value(double(e.warehouse))},
                    {u"d"_s, data::Value(data::DateTime(e.date))},
                    {u"o"_s, data::Value(e.incoming ? "E" : "S")},
                    {u"t"_s, data::Value(e.incoming ? 1.0 : 20.0)},
                    {u"q"_s, quantity(e.kg)},
                    {u"u"_s, quantity(e.units)}});
        } else if (r < 53) {
            // The date alone: the running balance does not change, the
            // balance at a moment may.
            const qint64 key = pickKey([](const Entry&) { return true; });
            ledger[key].date = randomDate();
            update(u"DATA_SALDO = :d"_s, key, {{u"d"_s, data::Value(data::DateTime(ledger[key].date))}});
        } else if (r < 56) {
            // A column that plays no part in the balance: the model stays as it is, and so must
            // the functions' results.
            const qint64 key = pickKey([](const Entry&) { return true; });
            update(u"HISTORICO = :h"_s, key, {{u"h"_s, data::Value(u"Conferido"_s)}});
        } else if (r < 64) {
            const qint64 key = pickKey([](const Entry& e) { return !e.voided; });
            if (key == 0)
                return;
            // The voiding record goes in before the entry refers to it. The number moves on only
            // in the second statement, so both use the same one.
            plant->exec({u"insert into ORVEK_MAT.ANULAMENTO_ESTOQUE (SEQUENCIAL_ANULAMENTO, DATA_ANULAMENTO, USUARIO) "
                         u"values (:v, SYSDATE, user)"_s},
                        {{u"v"_s, data::Value(double(nextVoiding))}});
            update(u"SEQUENCIAL_ANULAMENTO = :v"_s, key, {{u"v"_s, data::Value(double(nextVoiding++))}});
            ledger[key].voided = true;
        } else if (r < 67) {
            // Taking the voiding off again must bring the entry's quantities back into the
            // balance.
            const qint64 key = pickKey([](const Entry& e) { return e.voided; });
            if (key == 0)
                return;
            update(u"SEQUENCIAL_ANULAMENTO = null"_s, key, {});
            ledger[key].voided = false;
        } else if (r < 77) {
            // Voided entries are left out because the plant refuses to delete them, which a later
            // branch tests.
            const qint64 key = pickKey([](const Entry& e) { return !e.voided; });
            if (key == 0)
                return;
            plant->exec({u"delete from ORVEK_MAT.CONTA_CORRENTE_ESTOQUE where SEQUENCIAL_MATERIAL = :k"_s},
                        {{u"k"_s, data::Value(double(key))}});
            ledger.erase(key);
        } else if (r < 82) {
            // Many rows in one statement: a material moves between warehouses.
            const qint64 material = kMaterials[between(0, 2)];
            // Both draws may give the same warehouse, and then the statement rewrites rows without
            // changing them, which must not move the balance. Neither the statement nor the loop
            // over the model leaves out voided entries; they move along with the others.
            const qint64 from = kWarehouses[between(0, 5)];
            const qint64 to = kWarehouses[between(0, 5)];
            plant->exec({u"update ORVEK_MAT.CONTA_CORRENTE_ESTOQUE set CODIGO_ALMOXARIFADO = :para "
                         u"where CODIGO_MATERIAL = :m and CODIGO_ALMOXARIFADO = :de"_s},
                        {{u"para"_s, data::Value(double(to))},
                         {u"m"_s, data::Value(double(material))},
                         {u"de"_s, data::Value(double(from))}});
            for (auto& [key, e] : ledger) {
                if (e.material == material && e.warehouse == from)
                    e.warehouse = to;
            }
        } else if (r < 87) {
            // Several changes and a look at the balances inside the
            // transaction, then the rollback takes them all back.
            if (inTransaction)
                return;
            // The model has no transactions of its own, so a copy stands in for the rollback. It
            // must be taken before the first inner step and put back after the database has rolled
            // back.
            const Ledger before = ledger;
            plant->db().startTransaction();
            for (int i = 0; i < 3; ++i)
                step(true);
            checkBalances("inside a transaction");
            plant->db().rollback();
            ledger = before;
        } else if (r < 93) {
            // Refused by the online accounting: dated in a closed month.
            Entry e = randomEntry();
            // Ten days before the first open day. With 1 February as the first open day that is 22
            // January, in a month already closed.
            e.date = todayNumber() + firstOpenDay() - 10;
            Binds b = newEntry(double(nextKey));
            b = with(b, u"DATA_SALDO"_s, data::Value(data::DateTime(e.date)));
            // Nothing is stored, so neither the model nor nextKey changes, and the next accepted
            // insert uses this same key.
            const QString error = plant->errorOf(insertEntry(), b);
            QVERIFY2(error.contains(u"CTB_ONLINE"_s), qPrintable(error));
        } else if (r < 96) {
            const qint64 key = pickKey([](const Entry& e) { return e.voided; });
            if (key == 0)
                return;
            const QString error = plant->errorOf({u"delete from ORVEK_MAT.CONTA_CORRENTE_ESTOQUE "
                                                  u"where SEQUENCIAL_MATERIAL = :k"_s},
                                                 {{u"k"_s, data::Value(double(key))}});
            // The name is compared without regard to case because engines differ in the case they
            // report; PostgreSQL, for one, folds unquoted names to lower case.
            QVERIFY2(error.contains(u"CK_CCE_EXCLUSAO_ANULADO"_s, Qt::CaseInsensitive), qPrintable(error));
        } else {
            // A negative weight is refused after the row was read.
            const qint64 key = pickKey([](const Entry&) { return true; });
            // The model keeps the old quantity, so the check after this step finds a balance that
            // moved although the row did not.
            const QString error = plant->errorOf(
                {u"update ORVEK_MAT.CONTA_CORRENTE_ESTOQUE set QUANTIDADE = -1 where SEQUENCIAL_MATERIAL = :k"_s},
                {{u"k"_s, data::Value(double(key))}});
            QVERIFY2(error.contains(u"CK_CCE_QUANTIDADE"_s, Qt::CaseInsensitive), qPrintable(error));
        }
    }

    // Compares both functions with the model for every material, at the
    // moments given, in one warehouse and in the warehouses of a company.
    void compare(qint64 warehouse, qint64 company, const std::vector<double>& moments, const char* when)
    {
        // Asks for all moments in one statement, with two columns for each: field 2*i holds the
        // kilograms and 2*i+1 the units, so moment 3 is in fields 6 and 7. The columns share the
        // binds :m and :a and have a :d of their own.
        QStringList columns;
        Binds binds{{u"a"_s, data::Value(double(warehouse))}};
        for (size_t i = 0; i < moments.size(); ++i) {
            columns << u"ORVEK_MAT.ESTOQUE_ATUAL_ALMOXARIFADO(:m, :a, :d%1)"_s.arg(i)
                    << u"ORVEK_MAT.ESTOQUE_ATUAL_ALMOXARIFADO2(:m, :a, :d%1)"_s.arg(i);
            binds.append({u"d%1"_s.arg(i), data::Value(data::DateTime(moments[i]))});
        }
        // A warehouse other than 0 decides alone and the company is ignored. With warehouse 0 the
        // company decides, so company 2 takes in 10 and 11, and company 0 takes in all. The
        // company is not bound to the query: the caller must have set it in the session before.
        const auto inScope = [&](qint64 w) {
            return warehouse != 0 ? w == warehouse : company == 0 || companyOf(w) == company;
        };
        for (qint64 material : kMaterials) {
            // Each material gets a fresh copy, so the list never holds two binds named m.
            Binds b = binds;
            b.append({u"m"_s, data::Value(double(material))});
            const auto q = plant->open({u"select "_s + columns.join(u", "_s) + u" from dual"_s}, b);
            for (size_t i = 0; i < moments.size(); ++i) {
                for (bool units : {false, true}) {
                    const double got = q->field(int(2 * i + (units ? 1 : 0))).value().toFloat();
                    const double want = modelBalance(ledger, material, inScope, moments[i], units);
                    // Exact equality is meant, since a drift of the running balance by the
                    // smallest amount is an error here. The 17 digits in the message are enough to
                    // tell any two different doubles apart.
                    QVERIFY2(got == want,
                             qPrintable(u"%1: material %2, warehouse %3, company %4, moment %5 (%6): %7 instead of %8"_s
                                            .arg(QString::fromLatin1(when))
                                            .arg(material)
                                            .arg(warehouse)
                                            .arg(company)
                                            .arg(moments[i] - todayNumber())
                                            .arg(units ? u"units"_s : u"kg"_s)
                                            .arg(got, 0, 'g', 17)
                                            .arg(want, 0, 'g', 17)));
                }
            }
        }
    }

    void checkBalances(const char* when)
    {
        const double t = todayNumber();
        // The first moment lies before the earliest date randomDate() gives, 800 days back, so the
        // balance there must be 0. The last lies beyond the latest, 60 days ahead, and takes in
        // every entry. Those between cut through the open months, some at midday to separate
        // entries of the same day.
        std::vector<double> moments{t - 1000, t + firstOpenDay() - 1, t - 3 + 0.5, t + 0.5, t + 30, t + 400};
        // An entry's own moment counts it.
        if (const qint64 key = pickKey([](const Entry&) { return true; }))
            moments.push_back(ledger[key].date);
        // The session stays at company 1 while warehouses 10 and 11 of company 2 are asked for as
        // well: a warehouse named outright must give its balance whatever the company.
        for (qint64 warehouse : kWarehouses)
            compare(warehouse, 1, moments, when);
        for (qint64 company : {1, 2, 0}) {
            setCompany(company);
            compare(0, company, moments, when);
        }
        // Puts company 1 back, so the steps and the checks by warehouse that follow don't run
        // under the 0 the loop ended with.
        setCompany(1);
    }

    // Compares the functions, for every material and warehouse of the ledger,
    // with the ledger's sums read by a plain query.
    void compareWithLedgerSums(double moment)
    {
        // Sums and functions come from the same statement at the same moment. Fields 2 and 3 are
        // the sums and 4 and 5 the functions' results, hence the column + 2 below. A pair of
        // material and warehouse with no entry up to the moment forms no group and is not
        // compared.
        const auto q = plant->open(
            {u"select C.CODIGO_MATERIAL, C.CODIGO_ALMOXARIFADO, "
             u"sum(case C.OPERACAO when 'E' then nvl(C.QUANTIDADE, 0) else -nvl(C.QUANTIDADE, 0) end) KG, "
             u"sum(case C.OPERACAO when 'E' then nvl(C.QUANTIDADE2, 0) else -nvl(C.QUANTIDADE2, 0) end) UN, "
             u"ORVEK_MAT.ESTOQUE_ATUAL_ALMOXARIFADO(C.CODIGO_MATERIAL, C.CODIGO_ALMOXARIFADO, :d) F_KG, "
             u"ORVEK_MAT.ESTOQUE_ATUAL_ALMOXARIFADO2(C.CODIGO_MATERIAL, C.CODIGO_ALMOXARIFADO, :d) F_UN "
             u"from ORVEK_MAT.CONTA_CORRENTE_ESTOQUE C "
             u"where C.SEQUENCIAL_ANULAMENTO is null and C.DATA_SALDO <= :d "
             u"group by C.CODIGO_MATERIAL, C.CODIGO_ALMOXARIFADO"_s},
            {{u"d"_s, data::Value(data::DateTime(moment))}});
        int pairs = 0;
        for (q->first(); !q->eof(); q->next(), ++pairs) {
            for (int column : {2, 3}) {
                const double sum = q->field(column).value().toFloat();
                const double got = q->field(column + 2).value().toFloat();
                // Unlike the model's whole numbers, these sums are added up by the database from
                // fractions, so a difference below one millionth is let pass as rounding.
                QVERIFY2(qAbs(sum - got) < 1e-6,
                         qPrintable(u"material %1, warehouse %2: %3 instead of %4"_s.arg(q->field(0).value().toFloat())
                                        .arg(q->field(1).value().toFloat())
                                        .arg(got, 0, 'f', 6)
                                        .arg(sum, 0, 'f', 6)));
            }
        }
        // Without this, a query that returned no rows would pass with nothing compared.
        QVERIFY(pairs > 20);
    }

private Q_SLOTS:
    // Runs after each data row too. Every plant starts anew, so the model and both counters must
    // go back to the start with it.
    void cleanup()
    {
        plant.reset();
        ledger.clear();
        nextKey = 1;
        nextVoiding = 1;
    }

    void followsAnyHistory_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("steps");
        for (quint32 seed : {1u, 2u, 3u, 4u})
            QTest::addRow("seed %u", seed) << seed << 45;
    }

    void followsAnyHistory()
    {
        QFETCH(quint32, seed);
        QFETCH(int, steps);
        // The false asks for a plant without the demo's ledger: the model starts empty, and any
        // entry already there would make the first check fail.
        plant = std::make_unique<DemoPlant>(u"orvek$matriz"_s, false);
        random.seed(seed);
        for (int i = 0; i < steps; ++i) {
            step(false);
            // A failed QVERIFY in step() or checkBalances() returns from that helper only. Without
            // these two checks the history would run on after the first difference and bury it
            // under later ones.
            if (QTest::currentTestFailed())
                return;
            // The temporary string lives to the end of the whole call, so the pointer stays valid
            // while checkBalances() uses it.
            checkBalances(qPrintable(u"step %1"_s.arg(i + 1)));
            if (QTest::currentTestFailed())
                return;
        }
        // Guards against a history that deleted nearly everything and compared little but zeros.
        QVERIFY(ledger.size() > 5);
    }

    void writersLeaveItRight_data()
    {
        QTest::addColumn<bool>("generated");
        QTest::newRow("the demo plant's year") << false;
        QTest::newRow("a generated ledger") << true;
    }

    void writersLeaveItRight()
    {
        QFETCH(bool, generated);
        if (generated && onPostgres())
            QSKIP("the generator writes SQLite plants");
        plant = std::make_unique<DemoPlant>(u"orvek$matriz"_s, !generated);
        // The generator writes to the plant's file by its path, and the comparisons then read it
        // through the connection opened above.
        if (generated)
            plantdb::generateLedger(plant->path(), 20000, 7);
        const double t = todayNumber();
        // The moment 400 days ahead is meant to take in the whole ledger, and the two in the past
        // to leave out the later part of it.
        for (double moment : {t + 400, t - 100, t - 300})
            compareWithLedgerSums(moment);
    }

    void olderPlantFileSumsTheLedger()
    {
        if (onPostgres())
            QSKIP("a plant file of SQLite");
        plant = std::make_unique<DemoPlant>(u"orvek$matriz"_s, true);
        const QString balance = u"select ORVEK_MAT.ESTOQUE_ATUAL_ALMOXARIFADO(1101, 0, SYSDATE) from dual"_s;
        // Taken while the running balance still exists, to be compared with the answer after it is
        // gone.
        const double before = plant->scalar(balance).toFloat();
        // A file written before the running balance existed.
        sqlite3* raw = nullptr;
        QCOMPARE(sqlite3_open(plant->path().toUtf8().constData(), &raw), SQLITE_OK);
        // The triggers go first, as any left behind would still refer to the dropped table. The
        // result is checked only after closing, so a failure here doesn't leave the second
        // connection open.
        const int rc =
            sqlite3_exec(raw,
                         "DROP TRIGGER ORVEK_MAT__TRG_CCE_SALDO_INS; DROP TRIGGER ORVEK_MAT__TRG_CCE_SALDO_UPD;"
                         " DROP TRIGGER ORVEK_MAT__TRG_CCE_SALDO_DEL; DROP TABLE ORVEK_MAT__SALDO_ESTOQUE;",
                         nullptr, nullptr, nullptr);
        sqlite3_close(raw);
        QCOMPARE(rc, SQLITE_OK);
        // A balance of 0 before and after would prove nothing.
        QVERIFY(before > 0);
        // The open connection must notice that the table is gone and get the same figure from the
        // entries themselves.
        QCOMPARE(plant->scalar(balance).toFloat(), before);
        compareWithLedgerSums(todayNumber() + 1);
    }
};

QTEST_GUILESS_MAIN(TestRunningBalance)
#include "tst_running_balance.moc"
