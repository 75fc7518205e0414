// The balance functions follow the ledger: incoming minus outgoing up to the
// moment, voided entries left out, warehouse 0 as every warehouse of the
// session's company, and entries of the open transaction included.

#include "ModuleStatements.h"
#include "PlantFixture.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace test;
using namespace test::statements;

namespace {

// Kilograms come first and units second, the order balances() returns them in. Both functions take
// the same three named binds, so one set of values serves both.
const QString kBalances = u"select ORVEK_MAT.ESTOQUE_ATUAL_ALMOXARIFADO(:m, :a, :d) KG, "
                          u"ORVEK_MAT.ESTOQUE_ATUAL_ALMOXARIFADO2(:m, :a, :d) UN from dual"_s;

// The day number of today plus days.
double dayFromToday(double days)
{
    // Fractions are parts of a day: 0.5 is today's noon and -5.0 - 1.0 / 1440 is one minute before
    // the midnight five days back.
    return today(0).dateTime().days() + days;
}

}   // namespace

// Each test gets its own plant with the same eight entries from init(), so a test may post, void
// or delete without disturbing the next. Expected figures are sums worked out by hand from those
// entries.
class TestStockBalance : public QObject {
    Q_OBJECT

    std::unique_ptr<DemoPlant> plant;

    // The operation decides the sign: "E" adds to the balance and "S" takes from it, with kg
    // itself passed positive. Units are a Value and not a double so that an entry can be posted
    // without them.
    void post(double key, double warehouse, double material, const char* operation, double type, int dayOffset,
              double kg, const data::Value& units)
    {
        Binds b = newEntry(key);
        b = with(b, u"CODIGO_ALMOXARIFADO"_s, data::Value(warehouse));
        b = with(b, u"CODIGO_MATERIAL"_s, data::Value(material));
        b = with(b, u"OPERACAO"_s, data::Value(operation));
        b = with(b, u"CODIGO_TIPO_MOVIMENTACAO"_s, data::Value(type));
        // The entry is dated 09:36 of its day, not midnight, so the tests can tell a cut by day
        // from a cut by exact time.
        b = with(b, u"DATA_SALDO"_s, data::Value(data::DateTime(dayFromToday(dayOffset) + 0.4)));
        b = with(b, u"QUANTIDADE"_s, data::Value(kg));
        b = with(b, u"QUANTIDADE2"_s, units);
        plant->exec(insertEntry(), b);
    }

    void setCompany(double company)
    {
        // The name is qualified because the member setCompany hides the statement of the same name
        // here.
        plant->exec({test::statements::setCompany()}, {{u"empresa"_s, data::Value(company)}});
    }

    std::pair<data::Value, data::Value> balances(const data::Value& material, const data::Value& warehouse,
                                                 const data::Value& moment)
    {
        const auto q = plant->open({kBalances}, {{u"m"_s, material}, {u"a"_s, warehouse}, {u"d"_s, moment}});
        return {q->field(0).value(), q->field(1).value()};
    }

private Q_SLOTS:
    void init()
    {
        // The demo's master data without its ledger, and a small ledger of
        // picanha (material 1101) and alcatra (1102).
        plant = std::make_unique<DemoPlant>(u"orvek$matriz"_s, false);
        // Keys run from 1 to 8, and the tests pick entries by them later. For 1101 in warehouse 1
        // at today's noon the sum is 100 - 30 + 5 = 75 kg and 10 - 3 = 7 units: entry 4 is voided
        // and entry 6 is dated tomorrow.
        post(1, 1, 1101, "E", 1, -10, 100, data::Value(10.0));
        post(2, 1, 1101, "S", 20, -5, 30, data::Value(3.0));
        post(3, 2, 1101, "E", 1, -3, 50, data::Value(5.0));
        post(4, 1, 1101, "E", 1, -2, 20, data::Value(2.0));
        post(5, 10, 1101, "E", 1, -4, 40, data::Value(4.0));
        post(6, 1, 1101, "E", 1, 1, 7, data::Value(1.0));
        // An entry without units adds its 5 kg and must leave the sum of units at 7, not turn it
        // null.
        post(7, 1, 1101, "E", 1, -1, 5, data::Value());
        post(8, 1, 1102, "E", 1, -1, 999, data::Value(99.0));
        // Entry 4 is voided.
        plant->exec({u"insert into ORVEK_MAT.ANULAMENTO_ESTOQUE (SEQUENCIAL_ANULAMENTO, DATA_ANULAMENTO, USUARIO) "
                     u"values (1, SYSDATE, user)"_s});
        // SEQUENCIAL_MATERIAL is the key of the ledger entry, not the material's code: 4 is the
        // fourth post above.
        plant->exec({u"update ORVEK_MAT.CONTA_CORRENTE_ESTOQUE set SEQUENCIAL_ANULAMENTO = 1 "
                     u"where SEQUENCIAL_MATERIAL = 4"_s});
    }

    void cleanup() { plant.reset(); }

    void followsTheLedger_data()
    {
        // Qt Test calls a data function before init(), so plant is null here and the rows can hold
        // plain values only.
        QTest::addColumn<double>("material");
        QTest::addColumn<double>("warehouse");
        QTest::addColumn<double>("company");   // the session's company
        QTest::addColumn<double>("moment");    // days from today's midnight
        QTest::addColumn<double>("kg");
        QTest::addColumn<double>("units");

        QTest::newRow("one warehouse, voided and future entries left out")
            << 1101.0 << 1.0 << 1.0 << 0.5 << 75.0 << 7.0;
        QTest::newRow("before the outgoing entry") << 1101.0 << 1.0 << 1.0 << -6.0 << 100.0 << 10.0;
        // The outgoing entry is dated 09:36 of this day, yet midnight already counts it: 100 - 30
        // = 70. An entry therefore counts from the start of its day, and one minute earlier the
        // balance is still 100.
        QTest::newRow("midnight of the outgoing entry's day") << 1101.0 << 1.0 << 1.0 << -5.0 << 70.0 << 7.0;
        QTest::newRow("the minute before that midnight") << 1101.0 << 1.0 << 1.0 << -5.0 - 1.0 / 1440 << 100.0 << 10.0;
        QTest::newRow("a future entry from its day on") << 1101.0 << 1.0 << 1.0 << 1.0 << 82.0 << 8.0;
        QTest::newRow("another warehouse") << 1101.0 << 2.0 << 1.0 << 0.5 << 50.0 << 5.0;
        // The session's company does not limit a warehouse named outright: company 1 still reads
        // the 40 kg in warehouse 10, which belongs to company 2.
        QTest::newRow("a warehouse of another company") << 1101.0 << 10.0 << 1.0 << 0.5 << 40.0 << 4.0;
        // Warehouses 1 and 2 belong to company 1: 75 + 50 = 125 kg and 7 + 5 = 12 units. Company 0
        // lifts the limit and adds warehouse 10, giving 165 and 16.
        QTest::newRow("warehouse 0: the session's company") << 1101.0 << 0.0 << 1.0 << 0.5 << 125.0 << 12.0;
        QTest::newRow("warehouse 0 of company 2") << 1101.0 << 0.0 << 2.0 << 0.5 << 40.0 << 4.0;
        QTest::newRow("warehouse 0 with company 0: everywhere") << 1101.0 << 0.0 << 0.0 << 0.5 << 165.0 << 16.0;
        QTest::newRow("unknown warehouse") << 1101.0 << 99.0 << 1.0 << 0.5 << 0.0 << 0.0;
        QTest::newRow("another material") << 1102.0 << 1.0 << 1.0 << 0.5 << 999.0 << 99.0;
        QTest::newRow("material without entries") << 1105.0 << 0.0 << 1.0 << 0.5 << 0.0 << 0.0;
    }

    void followsTheLedger()
    {
        QFETCH(double, material);
        QFETCH(double, warehouse);
        QFETCH(double, company);
        QFETCH(double, moment);
        QFETCH(double, kg);
        QFETCH(double, units);

        // The company is session state, so it has to be set before the balances are read.
        setCompany(company);
        const auto [gotKg, gotUnits] =
            balances(data::Value(material), data::Value(warehouse), data::Value(data::DateTime(dayFromToday(moment))));
        QCOMPARE(gotKg.toFloat(), kg);
        QCOMPARE(gotUnits.toFloat(), units);
    }

    void emptyArguments_data()
    {
        QTest::addColumn<data::Value>("material");
        QTest::addColumn<data::Value>("warehouse");
        QTest::addColumn<data::Value>("moment");
        QTest::addColumn<bool>("empty");

        const data::Value now(data::DateTime(dayFromToday(0.5)));
        QTest::newRow("no material") << data::Value() << data::Value(1.0) << now << true;
        QTest::newRow("no moment") << data::Value(1101.0) << data::Value(1.0) << data::Value() << true;
        QTest::newRow("no warehouse: as 0") << data::Value(1101.0) << data::Value() << now << false;
        QTest::newRow("codes as text") << data::Value(u"1101"_s) << data::Value(u"1"_s) << now << false;
    }

    void emptyArguments()
    {
        QFETCH(data::Value, material);
        QFETCH(data::Value, warehouse);
        QFETCH(data::Value, moment);
        QFETCH(bool, empty);
        const auto [kg, units] = balances(material, warehouse, moment);
        // Only null or not null is checked: a missing material or moment gives a null balance,
        // while a missing warehouse still gives a figure.
        QCOMPARE(kg.isNull(), empty);
        QCOMPARE(units.isNull(), empty);
    }

    void screenBalanceIncludesTheOpenTransaction()
    {
        // The balance box of the screen, for product 2001 (picanha, 1101).
        const Binds box{{u"P_CODIGO_PRODUTO"_s, data::Value(u"2001"_s)},
                        {u"P_CODIGO_ALMOXARIFADO"_s, data::Value(1.0)}};
        // The query is opened anew at each call, so each read sees the ledger as it stands then.
        // The pair is units first, then kilograms, the reverse of balances().
        auto read = [&] {
            const auto q = plant->open(balance(), box);
            return std::pair{q->fieldByName(u"SALDO_ATUAL_UN"_s).asFloat(),
                             q->fieldByName(u"SALDO_ATUAL_KG"_s).asFloat()};
        };
        QCOMPARE(read(), std::pair(7.0, 75.0));

        plant->db().startTransaction();
        plant->exec(insertEntry(), newEntry(100));   // 10 kg, 8 pieces, today
        // 7 + 8 = 15 units and 75 + 10 = 85 kg, read before any commit.
        QCOMPARE(read(), std::pair(15.0, 85.0));
        plant->exec(deleteEntry(), {{u"OLD_SEQUENCIAL_MATERIAL"_s, data::Value(2.0)}});   // the outgoing 30 kg
        // Deleting the outgoing entry gives back its 3 units and 30 kg: 18 and 115. The rollback
        // then undoes both changes at once.
        QCOMPARE(read(), std::pair(18.0, 115.0));
        plant->db().rollback();
        QCOMPARE(read(), std::pair(7.0, 75.0));
    }

    void productsShareTheirMaterialsBalance()
    {
        // 2001, 2002 and 2013 are all picanha.
        for (const QString& product : {u"2001"_s, u"2002"_s, u"2013"_s}) {
            const auto q = plant->open(balance(), {{u"P_CODIGO_PRODUTO"_s, data::Value(product)},
                                                   {u"P_CODIGO_ALMOXARIFADO"_s, data::Value(1.0)}});
            QCOMPARE(q->fieldByName(u"SALDO_ATUAL_KG"_s).asFloat(), 75.0);
        }
    }

    void voidingAnEntryTakesItOut()
    {
        const data::Value now(data::DateTime(dayFromToday(0.5)));
        // Entry 3 is the only one of this material in warehouse 2, so voiding it must bring 50
        // down to 0. The voiding is number 2 because init() has used 1.
        QCOMPARE(balances(data::Value(1101.0), data::Value(2.0), now).first.toFloat(), 50.0);
        plant->exec({u"insert into ORVEK_MAT.ANULAMENTO_ESTOQUE (SEQUENCIAL_ANULAMENTO, DATA_ANULAMENTO, USUARIO) "
                     u"values (2, SYSDATE, user)"_s});
        plant->exec({u"update ORVEK_MAT.CONTA_CORRENTE_ESTOQUE set SEQUENCIAL_ANULAMENTO = 2 "
                     u"where SEQUENCIAL_MATERIAL = 3"_s});
        QCOMPARE(balances(data::Value(1101.0), data::Value(2.0), now).first.toFloat(), 0.0);
    }
};

QTEST_GUILESS_MAIN(TestStockBalance)
#include "tst_stock_balance.moc"
