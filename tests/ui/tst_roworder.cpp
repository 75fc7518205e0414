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
#include <algorithm>
#include <cmath>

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

// Rows of hostile texts, numbers and dates: quotes, backslash, wildcards,
// NUL, 10,000 characters, accents, other scripts, characters outside the
// BMP, empty values, negative numbers and -0, dates before 1900 and equal
// keys in every column (ID, T, N, D).
class HostileRows {
public:
    HostileRows() : q(fx.session)
    {
        fx.exec("create table H (ID INTEGER, T VARCHAR(10010), N NUMBER, D DATE)");
        const QString longText(10000, QLatin1Char('x'));
        const QList<data::Value> texts = {
            data::Value(QStringLiteral("O'Brien")),
            data::Value(QStringLiteral("a\\b")),
            data::Value(QStringLiteral("100%")),
            data::Value(QStringLiteral("a_b")),
            data::Value(QStringLiteral("nul")),
            data::Value(QStringLiteral("nul")),
            data::Value(longText + QLatin1Char('y')),
            data::Value(longText),
            data::Value(QStringLiteral("Água")),
            data::Value(QStringLiteral("agua")),
            data::Value(QStringLiteral("AGUA")),
            data::Value(QStringLiteral("ação")),
            data::Value(QStringLiteral("acao")),
            data::Value(QStringLiteral("Ñandu")),
            data::Value(QStringLiteral("nandu")),
            data::Value(QStringLiteral("Ωmega")),
            data::Value(QStringLiteral("ωmega")),
            data::Value(QStringLiteral("\U0001F600b")),
            data::Value(QStringLiteral("\U0001F600A")),
            data::Value(QStringLiteral("\uFFFF")),
            data::Value(QStringLiteral("e\u0301")),
            data::Value(QStringLiteral("é")),
            data::Value(QStringLiteral(" ")),
            data::Value(),
            data::Value(QStringLiteral("agua")),
            data::Value(QStringLiteral("Água")),
            data::Value(QStringLiteral("Z")),
            data::Value(QStringLiteral("z")),
            data::Value(),
        };
        const QList<data::Value> numbers = {data::Value(-1e300),   data::Value(qint64(-5)), data::Value(-0.5),
                                            data::Value(0.0),      data::Value(),           data::Value(-0.0),
                                            data::Value(2.5),      data::Value(qint64(-5)), data::Value(1e300),
                                            data::Value(qint64(3))};
        const QList<data::Value> dates = {data::Value(data::DateTime(-1000)),
                                          data::Value(data::DateTime(-1)),
                                          data::Value(data::DateTime(0)),
                                          data::Value(data::DateTime(45356.5)),
                                          data::Value(),
                                          data::Value(data::DateTime(-36522)),
                                          data::Value(data::DateTime(45356.5)),
                                          data::Value(data::DateTime(-1))};
        data::Query insert(fx.session);
        insert.setSql(QStringLiteral("insert into H values (:ID, :T, :N, :D)"));
        for (qsizetype i = 0; i < texts.size(); ++i) {
            insert.paramByName(QStringLiteral("ID")).setValue(data::Value(qint64(i)));
            insert.paramByName(QStringLiteral("T")).setValue(texts[i]);
            insert.paramByName(QStringLiteral("N")).setValue(numbers[i % numbers.size()]);
            insert.paramByName(QStringLiteral("D")).setValue(dates[i % dates.size()]);
            insert.execSql();
        }
        q.setSql(QStringLiteral("select ID, T, N, D from H order by ID"));
        q.open();
        // A NUL never reaches the database (nor does -0), but may stand in a
        // record being edited: row 4 holds "nul\0x" and -0 in its buffer.
        local.setSql(data::UpdateKind::Modify, {"/* local */"});
        q.setCachedUpdates(true);
        q.setUpdateObject(&local);
        q.setRecNo(4);
        q.edit();
        q.fieldByName(QStringLiteral("T"))
            .setValue(data::Value(QStringLiteral("nul") + QChar(0) + QStringLiteral("x")));
        q.fieldByName(QStringLiteral("N")).setValue(data::Value(-0.0));
    }

    ~HostileRows() { q.cancel(); }

    test::SqliteFixture fx;
    data::UpdateSql local;
    data::Query q;
};

// The comparison a grid's order stands for, value by value: empty (and NaN)
// first, then numbers by value, then texts by compareText.
int referenceCompare(const data::Value& a, const data::Value& b)
{
    const auto kind = [](const data::Value& v) {
        if (v.isNull())
            return 0;
        if (v.type() == data::Value::Type::Text || v.type() == data::Value::Type::Bytes)
            return 2;
        return std::isnan(v.toFloat()) ? 0 : 1;
    };
    const int ka = kind(a);
    const int kb = kind(b);
    if (ka != kb)
        return ka < kb ? -1 : 1;
    if (ka == 1) {
        const double x = a.type() == data::Value::Type::DateTime ? a.dateTime().days() : a.toFloat();
        const double y = b.type() == data::Value::Type::DateTime ? b.dateTime().days() : b.toFloat();
        return (x > y) - (x < y);
    }
    return ka == 2 ? sign(ui::compareText(a.toText(), b.toText())) : 0;
}

// The rows in the order of the fields by that comparison, with a stable sort.
std::vector<int> referenceOrder(const data::Query& q, const std::vector<SortField>& fields)
{
    std::vector<int> order(size_t(q.recordCount()));
    for (size_t r = 0; r < order.size(); ++r)
        order[r] = int(r);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (const SortField& f : fields) {
            const int c = referenceCompare(q.valueAt(a, f.field), q.valueAt(b, f.field));
            if (c != 0)
                return f.descending ? c > 0 : c < 0;
        }
        return false;
    });
    return order;
}

}   // namespace

class TestRowOrder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void textsCompareAsAClerkReadsThem_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        QTest::newRow("case does not lead") << "Bife"
                                            << "alcatra" << 1;
        QTest::newRow("accents do not lead") << QStringLiteral("Água") << "agulha" << -1;
        QTest::newRow("cedilla and tilde") << QStringLiteral("ação") << "acem" << -1;
        QTest::newRow("eñe") << QStringLiteral("Ñandu") << "nz" << -1;
        QTest::newRow("shorter first") << "abc"
                                       << "abcd" << -1;
        QTest::newRow("equal but for case: exactly") << "Bife"
                                                     << "bife" << -1;
        QTest::newRow("equal but for the accent: exactly") << "agua" << QStringLiteral("Água") << -1;
        QTest::newRow("the same") << "x"
                                  << "x" << 0;
        QTest::newRow("digits as text") << "10 - X"
                                        << "9 - Y" << -1;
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

    // The ranked keys order hostile values exactly as the comparison does,
    // equal keys in dataset order in both directions.
    void rankedKeysOrderAsTheComparison_data()
    {
        QTest::addColumn<QString>("fields");
        for (const char* fields :
             {"T", "T desc", "N", "N desc", "D", "D desc", "N,T", "D desc,T desc", "T,N desc", "N desc,D,T"})
            QTest::newRow(fields) << QString::fromLatin1(fields);
    }

    void rankedKeysOrderAsTheComparison()
    {
        QFETCH(QString, fields);
        HostileRows rows;
        std::vector<SortField> order;
        for (const QString& part : fields.split(QLatin1Char(','))) {
            const QStringList words = part.split(QLatin1Char(' '));
            order.push_back({rows.q.fieldByName(words[0]).index(), words.size() > 1});
        }
        QCOMPARE(ui::sortRows(rows.q, order), referenceOrder(rows.q, order));

        // Any two rows compare by their keys as by the comparison.
        const int field = order.front().field;
        const ui::SortKeys keys(rows.q, field);
        for (int a = 0; a < rows.q.recordCount(); ++a)
            for (int b = 0; b < rows.q.recordCount(); ++b)
                QCOMPARE(sign(keys.compare(a, b)),
                         referenceCompare(rows.q.valueAt(a, field), rows.q.valueAt(b, field)));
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
        QCOMPARE(a.rowOf(3), 4);   // ID 4 (N null) in its closed inner group
        QVERIFY(a.reveal(3));
        QCOMPARE(a.rowOf(3), 5);   // its own row now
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
