// The online accounting refuses postings dated in a closed period or with a
// movement type without accounting account, with "CTB_ONLINE" in the
// message; the inconsistencies stay pending for the connection until the
// error handler's blocks record (grava) and clear (zera) them.

#include "ModuleStatements.h"
#include "PlantFixture.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace test;
using namespace test::statements;

namespace {

// A day of a closed period: every month before the previous one is closed.
QDate closedDay()
{
    // Stepping back from the first of the month keeps the result clear of short month ends: run on
    // any day in May, this gives 1 May, then 1 February, then 5 February.
    const QDate today = QDate::currentDate();
    return QDate(today.year(), today.month(), 1).addMonths(-3).addDays(4);
}

// Puts the posting at noon, so the tests send dates with a time part; postings() then expects the
// recorded DATA to be midnight of the same day.
data::Value dateValue(QDate d)
{
    return data::Value(data::DateTime::fromDate(d.year(), d.month(), d.day()).addDays(0.5));
}

}   // namespace

// Each test sends entries through the plant's own connection, expects a refusal, then runs the
// recording block and reads the list. The pending inconsistencies live in the connection, so which
// connection records, and whether it records before or after clearing, decides what the list
// holds.
class TestOnlineAccounting : public QObject {
    Q_OBJECT

    std::unique_ptr<DemoPlant> plant;

    // The inconsistency screen's rows after the recording block.
    std::unique_ptr<data::Query> recorded(PlantConnection& c)
    {
        // The block has to run before the list is opened, because refusals show up there only once
        // they have been recorded. Each call runs it again, which the checks after clearing rely
        // on.
        c.exec({recordInconsistencies()});
        return c.open(inconsistencies());
    }

    // Tells a refused insert (0) from a row that survived a refused delete (1).
    int storedEntries(double key)
    {
        return int(
            plant
                ->scalar(u"select count(*) from ORVEK_MAT.CONTA_CORRENTE_ESTOQUE where SEQUENCIAL_MATERIAL = :k"_s,
                         {{u"k"_s, data::Value(key)}})
                .toFloat());
    }

private Q_SLOTS:
    // Qt Test calls this before each data row too, so postings() can reuse key 900100 without
    // meeting entries or pending inconsistencies of the row before.
    void init() { plant = std::make_unique<DemoPlant>(); }
    // Releases the plant before the next init() builds another; assigning there alone would keep
    // both alive for a moment.
    void cleanup() { plant.reset(); }

    void postings_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<double>("warehouse");
        QTest::addColumn<double>("movementType");
        QTest::addColumn<int>("company");
        QTest::addColumn<QStringList>("problems");   // texts expected in each inconsistency, in order

        const QDate today = QDate::currentDate();
        const QDate previousMonth = QDate(today.year(), today.month(), 1).addMonths(-1);
        QTest::newRow("open period, type with account") << today << 1.0 << 1.0 << 1 << QStringList{};
        // The boundary of the closing rule: the earliest day that is still accepted.
        QTest::newRow("first day of the previous month: open") << previousMonth << 1.0 << 1.0 << 1 << QStringList{};
        QTest::newRow("closed period") << closedDay() << 1.0 << 1.0 << 1 << QStringList{u"período contábil fechado"_s};
        QTest::newRow("type without account")
            << today << 1.0 << 3.0 << 1 << QStringList{u"3 - Entrada por Ajuste de Inventário"_s};
        // One entry yields two inconsistencies. The texts must stand in the order of the list,
        // period first and account second, because postings() walks both in step.
        QTest::newRow("both") << closedDay() << 2.0 << 3.0 << 1
                              << QStringList{u"período contábil fechado"_s, u"não tem conta contábil"_s};
        // The company comes from the warehouse: 10 belongs to company 2, while 1 and 2 belong to
        // company 1.
        QTest::newRow("closed period of the branch")
            << closedDay() << 10.0 << 1.0 << 2 << QStringList{u"da empresa 2"_s};
    }

    void postings()
    {
        QFETCH(QDate, day);
        QFETCH(double, warehouse);
        QFETCH(double, movementType);
        QFETCH(int, company);
        QFETCH(QStringList, problems);

        constexpr double key = 900100;
        Binds entry = with(newEntry(key), u"DATA_SALDO"_s, dateValue(day));
        entry = with(entry, u"CODIGO_ALMOXARIFADO"_s, data::Value(warehouse));
        entry = with(entry, u"CODIGO_TIPO_MOVIMENTACAO"_s, data::Value(movementType));

        // An empty problem list marks an accepted posting: one row inserted and nothing to record.
        if (problems.isEmpty()) {
            QCOMPARE(plant->exec(insertEntry(), entry), 1);
            QCOMPARE(recorded(*plant)->recordCount(), 0);
            return;
        }
        const QString message = plant->errorOf(insertEntry(), entry);
        QVERIFY2(message.contains(u"CTB_ONLINE"_s), qPrintable(message));
        // The refusal must also undo the insert itself, not merely report an error.
        QCOMPARE(storedEntries(key), 0);

        const auto list = recorded(*plant);
        // A differing count ends the test here, so the loop below does not step past the last row.
        QCOMPARE(list->recordCount(), problems.size());
        for (const QString& problem : problems) {
            QCOMPARE(list->fieldByName(u"CODIGO_EMPRESA"_s).asFloat(), double(company));
            QCOMPARE(list->fieldByName(u"CHAVE"_s).asFloat(), key);
            QCOMPARE(list->fieldByName(u"DATA"_s).asDateTime(),
                     data::DateTime::fromDate(day.year(), day.month(), day.day()));
            QCOMPARE(list->fieldByName(u"ESPECIE"_s).asString(), u"MAN"_s);
            QCOMPARE(list->fieldByName(u"DOCUMENTO"_s).asString(), u"OP-TESTE"_s);
            QVERIFY2(list->fieldByName(u"DESCRICAO"_s).asString().contains(problem),
                     qPrintable(list->fieldByName(u"DESCRICAO"_s).asString()));
            list->next();
        }

        // The handler's clearing block empties the list and the pending
        // inconsistencies: recording again writes nothing.
        plant->exec({clearInconsistencies()});
        // The list is read first without recording; the next check records again, which would
        // bring back anything still pending.
        QCOMPARE(plant->open(inconsistencies())->recordCount(), 0);
        QCOMPARE(recorded(*plant)->recordCount(), 0);
    }

    void changesAndDeletesInAClosedPeriodAreRefused()
    {
        // Picks an existing entry of the demo data dated before the closed day. The null check
        // below stops the test if there is none, since the later refusals would then prove
        // nothing.
        const data::Value key = plant->scalar(
            u"select min(SEQUENCIAL_MATERIAL) from ORVEK_MAT.CONTA_CORRENTE_ESTOQUE where DATA_SALDO < :d "
            u"and CODIGO_ALMOXARIFADO = 1"_s,
            {{u"d"_s, dateValue(closedDay())}});
        QVERIFY(!key.isNull());
        Binds change = changedEntry(key.toFloat());
        QVERIFY(plant->errorOf(modifyEntry(), change).contains(u"CTB_ONLINE"_s));
        QVERIFY(plant->errorOf(deleteEntry(), {{u"OLD_SEQUENCIAL_MATERIAL"_s, key}}).contains(u"CTB_ONLINE"_s));
        // The entry is still there after both attempts, and the change and the delete have left
        // one inconsistency each, hence the 2 below.
        QCOMPARE(storedEntries(key.toFloat()), 1);
        QCOMPARE(recorded(*plant)->recordCount(), 2);
    }

    void pendingSurvivesTheRollback()
    {
        // The editor base rolls back before the handler records.
        plant->db().startTransaction();
        // The refusal's text is dropped on purpose; what matters is the inconsistency it leaves.
        // Movement type 3 has no account, so one arises even with an open date.
        plant->errorOf(insertEntry(), with(newEntry(900200), u"CODIGO_TIPO_MOVIMENTACAO"_s, data::Value(3.0)));
        plant->db().rollback();
        // A count of 1 shows that the pending inconsistency is not undone with the transaction.
        QCOMPARE(recorded(*plant)->recordCount(), 1);
    }

    void pendingAccumulatesUntilCleared()
    {
        const Binds noAccount = with(newEntry(900300), u"CODIGO_TIPO_MOVIMENTACAO"_s, data::Value(3.0));
        plant->errorOf(insertEntry(), noAccount);
        // Nothing is recorded between the two refusals, so a single recording must write both, in
        // the order they happened: 900300, then 900301.
        plant->errorOf(insertEntry(), with(noAccount, u"SEQUENCIAL_MATERIAL"_s, data::Value(900301.0)));
        const auto list = recorded(*plant);
        QCOMPARE(list->recordCount(), 2);
        QCOMPARE(list->fieldByName(u"CHAVE"_s).asFloat(), 900300.0);
        list->next();
        QCOMPARE(list->fieldByName(u"CHAVE"_s).asFloat(), 900301.0);
    }

    void pendingBelongsToItsConnection()
    {
        const auto other = plant->connect();
        plant->errorOf(insertEntry(), with(newEntry(900400), u"CODIGO_TIPO_MOVIMENTACAO"_s, data::Value(3.0)));
        // The other connection records first: were the pending inconsistencies shared, it would
        // pick up this one and count 1.
        QCOMPARE(recorded(*other)->recordCount(), 0);
        QCOMPARE(recorded(*plant)->recordCount(), 1);
        // The recorded list is the connection's own as well.
        QCOMPARE(other->open(inconsistencies())->recordCount(), 0);
    }

    void pendingEndsWithItsConnection()
    {
        {
            // The inner scope closes this connection with its inconsistency still unrecorded, so
            // neither a new connection nor the plant's own may find it afterwards.
            const auto other = plant->connect();
            other->errorOf(insertEntry(), with(newEntry(900450), u"CODIGO_TIPO_MOVIMENTACAO"_s, data::Value(3.0)));
        }
        QCOMPARE(recorded(*plant->connect())->recordCount(), 0);
        QCOMPARE(recorded(*plant)->recordCount(), 0);
    }

    void longDescriptionsAreCutInTheList()
    {
        plant->errorOf(insertEntry(), with(with(newEntry(900500), u"CODIGO_TIPO_MOVIMENTACAO"_s, data::Value(3.0)),
                                           u"DATA_SALDO"_s, dateValue(closedDay())));
        // Recording comes before the update, which needs stored rows to lengthen. RPAD then brings
        // DESCRICAO_ERRO to exactly 300 characters, whatever the message's own length.
        plant->exec({recordInconsistencies()});
        plant->exec(
            {u"update ORVEK_FIS.INCONSISTENCIA_CONTABILIZACAO set DESCRICAO_ERRO = RPAD(DESCRICAO_ERRO, 300, '*')"_s});
        const auto list = plant->open(inconsistencies());
        // The same row gives the stored text in full and the display column cut to 250.
        QCOMPARE(list->fieldByName(u"DESCRICAO_ERRO"_s).asString().size(), 300);
        QCOMPARE(list->fieldByName(u"DESCRICAO"_s).asString().size(), 250);
    }

    void userTextOfARefusal()
    {
        const QString message =
            plant->errorOf(insertEntry(), with(newEntry(900600), u"CODIGO_TIPO_MOVIMENTACAO"_s, data::Value(3.0)));
        // The raw database error goes in as bind "1" and comes back as the text for the user,
        // which names the entry's key and carries no ORA- code.
        const QString text = plant->scalar(errorMessage(), {{u"1"_s, data::Value(message)}}).toText();
        QVERIFY2(text.startsWith(u"A contabilização on-line recusou a operação: Lançamento de estoque 900600"_s),
                 qPrintable(text));
        QVERIFY(!text.contains(u"ORA-"_s));
    }
};

QTEST_GUILESS_MAIN(TestOnlineAccounting)
#include "tst_online_accounting.moc"
