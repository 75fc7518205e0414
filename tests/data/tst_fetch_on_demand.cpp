// A query fetching on demand reads a packet at open() and the rest as it is
// needed, on either engine: moving past the rows read, fetchMore(), last()
// and locate(); the sources hear of every packet; an error while reading
// keeps what was read; closing, reopening and caching updates are safe.

#include "data/DataSource.h"
#include "data/Query.h"
#include "support/EngineFixture.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr int kRows = 250;

class Recorder : public data::DataLink {
public:
    void dataEvent(data::DataEvent event, int info) override
    {
        if (event == data::DataEvent::RowsAppended)
            appended << info;
    }
    void sourceDestroyed(data::DataSource&) override {}
    QList<int> appended;
};

}   // namespace

class TestFetchOnDemand : public QObject {
    Q_OBJECT

    std::unique_ptr<test::EngineFixture> fx;

    std::unique_ptr<data::Query> query(int packet)
    {
        auto q = std::make_unique<data::Query>(fx->session);
        q->setDatabaseName(u"Data_Base"_s);
        q->setSql(u"SELECT N, NOME FROM LINHAS ORDER BY N"_s);
        q->setFetchOnDemand(packet);
        return q;
    }

private Q_SLOTS:
    void initTestCase()
    {
        fx = std::make_unique<test::EngineFixture>();
        fx->exec(u"CREATE TABLE LINHAS (N INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40))"_s);
        for (int n = 1; n <= kRows; ++n)
            fx->exec(u"INSERT INTO LINHAS VALUES (:n, :t)"_s,
                     {{u"N"_s, data::Value(qint64(n))}, {u"T"_s, data::Value(u"linha %1 ção"_s.arg(n))}});
    }

    void cleanupTestCase() { fx.reset(); }

    void readsAPacketThenWhatIsNeeded_data()
    {
        QTest::addColumn<int>("packet");
        QTest::addColumn<int>("expectedAtOpen");
        QTest::newRow("packet of 100") << 100 << 100;
        QTest::newRow("packet of 1") << 1 << 1;
        QTest::newRow("packet larger than the result") << 1000 << kRows;
        QTest::newRow("off") << 0 << kRows;
    }

    void readsAPacketThenWhatIsNeeded()
    {
        QFETCH(int, packet);
        QFETCH(int, expectedAtOpen);
        auto q = query(packet);
        data::DataSource source(q.get());
        Recorder recorder;
        source.addLink(&recorder);
        q->open();
        QCOMPARE(q->recordCount(), expectedAtOpen);
        QCOMPARE(q->canFetchMore(), expectedAtOpen < kRows);

        // Walking the whole result reads every row once, in order.
        int seen = 0;
        for (q->first(); !q->eof(); q->next()) {
            ++seen;
            QCOMPARE(q->fieldByName(u"N"_s).asFloat(), double(seen));
        }
        QCOMPARE(seen, kRows);
        QCOMPARE(q->recordCount(), kRows);
        QVERIFY(!q->canFetchMore());
        QCOMPARE(q->recNo(), kRows - 1);
        QCOMPARE(q->fieldByName(u"NOME"_s).asString(), u"linha %1 ção"_s.arg(kRows));
        // Each packet was announced once, with the count before it.
        int expected = expectedAtOpen;
        for (int before : recorder.appended) {
            QCOMPARE(before, expected);
            expected += packet;
        }
        QCOMPARE(recorder.appended.isEmpty(), expectedAtOpen == kRows);
        source.removeLink(&recorder);
    }

    void whatNeedsEveryRowReadsIt_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("last") << u"last"_s;
        QTest::newRow("locate") << u"locate"_s;
        QTest::newRow("move by") << u"moveBy"_s;
        QTest::newRow("record number") << u"setRecNo"_s;
        QTest::newRow("fetch all") << u"fetchAll"_s;
        QTest::newRow("cached updates") << u"cachedUpdates"_s;
    }

    void whatNeedsEveryRowReadsIt()
    {
        QFETCH(QString, action);
        auto q = query(10);
        q->open();
        QCOMPARE(q->recordCount(), 10);
        if (action == u"last") {
            q->last();
            QCOMPARE(q->fieldByName(u"N"_s).asFloat(), double(kRows));
            QVERIFY(q->eof());
        } else if (action == u"locate") {
            QVERIFY(q->locate(u"N"_s, data::Value(qint64(kRows - 3))));
            QCOMPARE(q->recNo(), kRows - 4);
            QVERIFY(!q->locate(u"N"_s, data::Value(qint64(kRows + 1))));
        } else if (action == u"moveBy") {
            q->moveBy(kRows + 40);
            QCOMPARE(q->fieldByName(u"N"_s).asFloat(), double(kRows));
            QVERIFY(q->eof());
        } else if (action == u"setRecNo") {
            q->setRecNo(123);
            QCOMPARE(q->fieldByName(u"N"_s).asFloat(), double(124));
            QVERIFY(!q->eof());
            QCOMPARE(q->recordCount(), 130);   // only the packets needed
        } else if (action == u"fetchAll") {
            q->fetchAll();
        } else {
            q->setCachedUpdates(true);
        }
        if (action != u"setRecNo") {
            QCOMPARE(q->recordCount(), kRows);
            QVERIFY(!q->canFetchMore());
        }
    }

    void closingAndReopeningStartAgain()
    {
        auto q = query(20);
        q->open();
        q->setRecNo(30);
        q->close();
        QVERIFY(!q->canFetchMore());
        QCOMPARE(q->recordCount(), 0);
        q->open();
        QCOMPARE(q->recordCount(), 20);
        QCOMPARE(q->fieldByName(u"N"_s).asFloat(), double(1));
        // The connection serves other statements while a cursor is pending,
        // and the rest of the result reads on afterwards.
        QCOMPARE(fx->scalar(u"SELECT COUNT(*) FROM LINHAS"_s).toFloat(), double(kRows));
        auto other = query(5);
        other->open();
        other->fetchAll();
        QCOMPARE(other->recordCount(), kRows);
        q->fetchAll();
        QCOMPARE(q->recordCount(), kRows);
    }

    void aQueryThatCachesUpdatesReadsEverything()
    {
        auto q = query(10);
        q->setCachedUpdates(true);
        q->open();
        QCOMPARE(q->recordCount(), kRows);
        QVERIFY(!q->canFetchMore());
    }

    void anErrorWhileReadingKeepsTheRowsRead()
    {
        // A row whose value the engine refuses to compute, past the first
        // packet. PostgreSQL computes the whole result before it sends the
        // first row: there the error comes at open().
        if (test::onPostgres())
            QSKIP("the server computes every row before the first one arrives");
        auto q = std::make_unique<data::Query>(fx->session);
        q->setDatabaseName(u"Data_Base"_s);
        q->setSql(u"SELECT N, TO_DATE(CASE WHEN N = 15 THEN 'x' ELSE '01/01/2024' END) X FROM LINHAS ORDER BY N"_s);
        q->setFetchOnDemand(10);
        q->open();
        QCOMPARE(q->recordCount(), 10);
        try {
            q->fetchAll();
            QFAIL("the bad row was read");
        } catch (const data::DatabaseError& e) {
            QVERIFY2(e.context().contains(u"lendo"_s), qPrintable(e.context()));
        }
        QVERIFY(!q->canFetchMore());
        QVERIFY(q->isActive());
        QCOMPARE(q->recordCount(), 14);
        q->last();
        QCOMPARE(q->fieldByName(u"N"_s).asFloat(), double(14));
    }
};

QTEST_GUILESS_MAIN(TestFetchOnDemand)
#include "tst_fetch_on_demand.moc"
