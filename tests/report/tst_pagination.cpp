// Laying rows out into pages, as a pure computation on heights: which rows
// (or parts of a row) each page holds, and where the headers and the footer
// go on every page.

#include "report/Pagination.h"
#include "report/Report.h"

#include <QTest>
#include <cmath>

using report::BandKind;
using report::Page;
using report::PageFrame;
using report::Paginator;

class TestPagination : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A page of 100 with a header of 10, a column header of 5 and a footer
    // of 5 leaves 80 for rows.
    void pages_data()
    {
        QTest::addColumn<QList<double>>("heights");
        QTest::addColumn<double>("linePitch");   // where a too tall row may be cut; 0: anywhere
        QTest::addColumn<QString>("expected");   // rows per page: "d3", or "d3[0-77]" for part of one

        QTest::newRow("rows fill a page exactly") << QList<double>(8, 10.0) << 0.0 << "d0 d1 d2 d3 d4 d5 d6 d7";
        QTest::newRow("one more row") << QList<double>(9, 10.0) << 0.0 << "d0 d1 d2 d3 d4 d5 d6 d7 | d8";
        QTest::newRow("thirds that add up to the page")
            << QList<double>(7, 80.0 / 3) << 0.0 << "d0 d1 d2 | d3 d4 d5 | d6";
        QTest::newRow("empty dataset: one page") << QList<double>() << 0.0 << "";
        QTest::newRow("a grown row past the page end moves on")
            << QList<double>{30, 30, 30, 10} << 0.0 << "d0 d1 | d2 d3";
        QTest::newRow("a grown row that just fits stays") << QList<double>{30, 30, 20, 10} << 0.0 << "d0 d1 d2 | d3";
        QTest::newRow("a row taller than a page is cut between lines")
            << QList<double>{10, 200, 10} << 7.0 << "d0 | d1[0-77] | d1[77-154] | d1[154-200] d2";
        QTest::newRow("a row taller than a page, cut anywhere")
            << QList<double>{200} << 0.0 << "d0[0-80] | d0[80-160] | d0[160-200]";
        QTest::newRow("a row taller than a page as the first row")
            << QList<double>{90, 10} << 0.0 << "d0[0-80] | d0[80-90] d1";
    }

    void pages()
    {
        QFETCH(QList<double>, heights);
        QFETCH(double, linePitch);
        QFETCH(QString, expected);

        Paginator::RowCut cut;
        if (linePitch > 0)
            cut = [linePitch](int, double from, double room) {
                return std::floor((from + room) / linePitch) * linePitch - from;
            };
        const std::vector<Page> pages = report::paginate(
            PageFrame{100, 10, 5, 5}, int(heights.size()), [&](int row) { return heights.at(row); }, cut);

        QStringList out;
        for (const Page& page : pages) {
            QStringList rows;
            for (const report::Placement& p : page.bands) {
                if (p.band != BandKind::Detail)
                    continue;
                const bool whole = p.from == 0.0 && std::abs(p.to - heights.at(p.row)) < 1e-9;
                rows << (whole ? QStringLiteral("d%1").arg(p.row)
                               : QStringLiteral("d%1[%2-%3]").arg(p.row).arg(p.from).arg(p.to));
            }
            out << rows.join(QLatin1Char(' '));
        }
        QCOMPARE(out.join(QStringLiteral(" | ")), expected);
    }

    // Every page: the page header at the top, the column header under it,
    // the rows one under the other from there, the footer at the bottom, and
    // the pages numbered from 1.
    void headerAndFooterOnEveryPage()
    {
        const QList<double> heights{12, 7, 30, 25, 4, 40, 40, 9, 9, 9, 60, 3};
        const std::vector<Page> pages =
            report::paginate(PageFrame{100, 10, 5, 5}, int(heights.size()), [&](int row) { return heights.at(row); });
        QCOMPARE(int(pages.size()), 4);
        int nextRow = 0;
        for (size_t i = 0; i < pages.size(); ++i) {
            const Page& page = pages[i];
            QCOMPARE(page.number, int(i) + 1);
            QVERIFY(page.bands.size() >= 3);
            QCOMPARE(page.bands.front().band, BandKind::PageHeader);
            QCOMPARE(page.bands.front().top, 0.0);
            QCOMPARE(page.bands[1].band, BandKind::ColumnHeader);
            QCOMPARE(page.bands[1].top, 10.0);
            QCOMPARE(page.bands.back().band, BandKind::PageFooter);
            QCOMPARE(page.bands.back().top, 95.0);
            double top = 15.0;
            for (size_t b = 2; b + 1 < page.bands.size(); ++b) {
                const report::Placement& p = page.bands[b];
                QCOMPARE(p.band, BandKind::Detail);
                QCOMPARE(p.row, nextRow++);
                QCOMPARE(p.top, top);
                top += heights.at(p.row);
            }
            QVERIFY(top <= 95.0);
        }
        QCOMPARE(nextRow, int(heights.size()));
    }

    // A page laid out again from where it starts is the same page: what the
    // preview relies on to draw only the page it shows.
    void pageAtRepeatsNext()
    {
        const auto height = [](int row) { return 5.0 + (row * 7) % 23; };
        Paginator pages(PageFrame{100, 10, 5, 5}, 60, height);
        while (!pages.atEnd()) {
            const Page page = pages.next();
            const Page again = pages.pageAt(page.from, page.number);
            QCOMPARE(again.to, page.to);
            QCOMPARE(again.bands.size(), page.bands.size());
        }
    }

    void noRoomForRows()
    {
        QVERIFY_THROWS_EXCEPTION(report::ReportError, Paginator(PageFrame{30, 20, 5, 5}, 3, [](int) { return 1.0; }));
    }
};

QTEST_APPLESS_MAIN(TestPagination)
#include "tst_pagination.moc"
