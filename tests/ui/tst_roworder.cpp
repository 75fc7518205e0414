// How a grid orders and groups the listed rows: texts as a clerk reads them,
// empty values first (last when descending), ties in dataset order, several
// fields, and the group rows of an arrangement with their open and closed
// states.

#include "data/Query.h"
#include "data/UpdateSql.h"
#include "support/SqliteFixture.h"
#include "ui/RowArrangement.h"
#include "ui/RowOrder.h"

#include <QTest>

using ui::RowArrangement;
using ui::SortField;

namespace {

// ID, NOME, N, D:
//   1 Bife    5     05/03/2024
//   2 (null)  2     (null)
//   3 alcatra 5     01/03/2024
//   4 Água    (null) 05/03/2024
//   5 bife    1     02/03/2024
class Rows {
public:
    Rows() : q(fx.session)
    {
        fx.exec("create table R (ID INTEGER, NOME VARCHAR(20), N NUMBER, D DATE)");
        fx.exec("insert into R values (1, 'Bife', 5, 45356)");
        fx.exec("insert into R values (2, null, 2, null)");
        fx.exec("insert into R values (3, 'alcatra', 5, 45352)");
        fx.exec(QStringLiteral("insert into R values (4, '%1', null, 45356)").arg(QStringLiteral("Água")));
        fx.exec("insert into R values (5, 'bife', 1, 45353)");
        q.setSql(QStringLiteral("select ID, NOME, N, D from R order by ID"));
        q.open();
    }

    // "NOME", "D desc,N": the fields of an ordering.
    std::vector<SortField> fields(const QString& ordering) const
    {
        std::vector<SortField> out;
        for (const QString& part : ordering.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QStringList words = part.split(QLatin1Char(' '));
            out.push_back({q.fieldByName(words[0]).index(), words.size() > 1});
        }
        return out;
    }

    // The IDs of records in an order.
    QList<int> ids(const std::vector<int>& records) const
    {
        QList<int> out;
        for (int r : records)
            out << int(q.valueAt(r, 0).toInteger());
        return out;
    }

    test::SqliteFixture fx;
    data::Query q;
};

int sign(int v)
{
    return (v > 0) - (v < 0);
}

}  // namespace

class TestRowOrder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void textsCompareAsAClerkReadsThem_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        QTest::newRow("case does not lead") << "Bife" << "alcatra" << 1;
        QTest::newRow("accents do not lead") << QStringLiteral("Água") << "agulha" << -1;
        QTest::newRow("cedilla and tilde") << QStringLiteral("ação") << "acem" << -1;
        QTest::newRow("eñe") << QStringLiteral("Ñandu") << "nz" << -1;
        QTest::newRow("shorter first") << "abc" << "abcd" << -1;
        QTest::newRow("equal but for case: exactly") << "Bife" << "bife" << -1;
        QTest::newRow("equal but for the accent: exactly") << "agua" << QStringLiteral("Água") << -1;
        QTest::newRow("the same") << "x" << "x" << 0;
        QTest::newRow("digits as text") << "10 - X" << "9 - Y" << -1;
        QTest::newRow("beyond Latin: case only") << QStringLiteral("Ωa") << QStringLiteral("ωb") << -1;
        QTest::newRow("outside the BMP") << QStringLiteral("\U0001F600b") << QStringLiteral("\U0001F600A") << 1;
    }

    void textsCompareAsAClerkReadsThem()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        QCOMPARE(sign(ui::compareText(a, b)), order);
        QCOMPARE(sign(ui::compareText(b, a)), -order);

        // A grid's keys, read from a dataset, order the two rows alike.
        test::SqliteFixture fx;
        fx.exec("create table T (ID INTEGER, NOME VARCHAR(20))");
        data::Query insert(fx.session);
        insert.setSql(QStringLiteral("insert into T values (:ID, :NOME)"));
        for (const auto& [id, text] : {std::pair{1, a}, std::pair{2, b}}) {
            insert.paramByName(QStringLiteral("ID")).setValue(data::Value(qint64(id)));
            insert.paramByName(QStringLiteral("NOME")).setValue(data::Value(text));
            insert.execSql();
        }
        data::Query q(fx.session);
        q.setSql(QStringLiteral("select NOME from T order by ID"));
        q.open();
        const ui::SortKeys keys(q, 0);
        QCOMPARE(sign(keys.compare(0, 1)), order);
        QCOMPARE(sign(keys.compare(1, 0)), -order);
    }

    void rowsInTheOrderOfTheirFields_data()
    {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QList<int>>("ids");
        QTest::newRow("text, empty first") << "NOME" << QList<int>{2, 4, 3, 1, 5};
        QTest::newRow("text descending, empty last") << "NOME desc" << QList<int>{5, 1, 3, 4, 2};
        QTest::newRow("number, ties in dataset order") << "N" << QList<int>{4, 5, 2, 1, 3};
        QTest::newRow("number descending, ties still in dataset order") << "N desc" << QList<int>{1, 3, 2, 5, 4};
        QTest::newRow("date") << "D" << QList<int>{2, 3, 5, 1, 4};
        QTest::newRow("date descending, then number") << "D desc,N" << QList<int>{4, 1, 5, 3, 2};
        QTest::newRow("no fields: the dataset's order") << "" << QList<int>{1, 2, 3, 4, 5};
    }

    void rowsInTheOrderOfTheirFields()
    {
        QFETCH(QString, fields);
        QFETCH(QList<int>, ids);
        Rows rows;
        QCOMPARE(rows.ids(ui::sortRows(rows.q, rows.fields(fields))), ids);
    }

    // Rows being edited are ordered by what the editing buffer holds.
    void theCurrentRecordIsOrderedByItsBuffer()
    {
        Rows rows;
        rows.q.setRecNo(4);   // bife, 1
        data::UpdateSql local;
        local.setSql(data::UpdateKind::Modify, {"/* local */"});
        rows.q.setCachedUpdates(true);
        rows.q.setUpdateObject(&local);
        rows.q.edit();
        rows.q.fieldByName("N").setAsFloat(9);
        QCOMPARE(rows.ids(ui::sortRows(rows.q, rows.fields("N"))), (QList<int>{4, 2, 1, 3, 5}));
        rows.q.cancel();
    }

    void groupsNestOpenAndClose()
    {
        Rows rows;
        RowArrangement a;
        // Grouped by N, each group by ID descending: (null) 4 | 1: 5 | 2: 2 | 5: 3, 1
        a.arrange(rows.q, rows.fields("N,ID desc"), 1, false);
        QCOMPARE(a.rowCount(), 4);   // closed groups only
        QCOMPARE(a.groupCount(), 4);
        for (int row = 0; row < 4; ++row)
            QVERIFY(a.isGroupRow(row));
        const int fives = 3;
        QCOMPARE(a.group(a.groupAt(fives)).end - a.group(a.groupAt(fives)).begin, 2);
        QCOMPARE(rows.ids({a.recordAt(fives)}), QList<int>{3});   // the group's first
        QCOMPARE(a.rowOf(0), fives);                              // ID 1 is in the closed group
        QVERIFY(a.holds(fives, 0) && a.holds(fives, 2) && !a.holds(fives, 1));

        const RowArrangement::Change opened = a.setExpanded(a.groupAt(fives), true);
        QCOMPARE(opened.first, 4);
        QCOMPARE(opened.count, 2);
        QCOMPARE(a.rowCount(), 6);
        QCOMPARE(rows.ids({a.recordAt(4), a.recordAt(5)}), (QList<int>{3, 1}));
        QCOMPARE(a.rowOf(0), 5);
        QVERIFY(a.holds(fives, 0));   // the group row still stands for its records
        QCOMPARE(a.setExpanded(a.groupAt(fives), true).count, 0);

        const RowArrangement::Change closed = a.setExpanded(a.groupAt(fives), false);
        QCOMPARE(closed.first, 4);
        QCOMPARE(closed.count, 2);
        QCOMPARE(a.rowOf(0), fives);

        // Two levels: D, then N; the outer group opens onto its inner groups.
        a.arrange(rows.q, rows.fields("D,N"), 2, false);
        QCOMPARE(a.rowCount(), 4);   // (null), 01/03, 02/03, 05/03
        const int march5 = 3;
        QCOMPARE(a.setExpanded(a.groupAt(march5), true).count, 2);   // N (null) and N 5
        QCOMPARE(a.group(a.groupAt(4)).level, 1);
        QCOMPARE(a.group(a.groupAt(4)).parent, a.groupAt(march5));
        QCOMPARE(a.rowOf(3), 4);    // ID 4 (N null) in its closed inner group
        QVERIFY(a.reveal(3));
        QCOMPARE(a.rowOf(3), 5);    // its own row now
        QCOMPARE(a.groupsOf(3).size(), size_t(2));
        a.setAllExpanded(true);
        QCOMPARE(a.rowCount(), 4 + 5 + 5);   // 4 dates, 5 numbers under them, 5 records
        a.setAllExpanded(false);
        QCOMPARE(a.rowCount(), 4);
    }

    // Arranged again (the rows changed), groups keep their state by value;
    // new groups start closed.
    void groupsKeepTheirStateByValue()
    {
        Rows rows;
        RowArrangement a;
        a.arrange(rows.q, rows.fields("N"), 1, false);
        a.setExpanded(a.groupAt(3), true);   // N 5
        a.arrange(rows.q, rows.fields("N desc"), 1, true);
        QCOMPARE(a.rowCount(), 4 + 2);
        QVERIFY(a.group(a.groupAt(0)).expanded);   // N 5 comes first now, still open
        a.arrange(rows.q, rows.fields("N"), 1, false);
        QCOMPARE(a.rowCount(), 4);
    }
};

QTEST_MAIN(TestRowOrder)
#include "tst_roworder.moc"
