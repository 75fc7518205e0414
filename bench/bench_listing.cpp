// The printed listing of the stock entry screen's list (a month of a busy
// plant) written to PDF, against a bare QPdfWriter loop that draws the same
// texts at the same places (logo, title, column headings, every value, the
// footer's texts and line) on the same rows, in the same process. Runs are
// interleaved, baseline then listing; prints pages per second of the
// listing, the time ratio (median, with min and max over the pairs) and the
// peak heap held while writing (mallinfo2 after every page, less what was
// held before) for a day's list and for the month's.
//
//   bench_listing [ledger rows] [runs]      (default 876000: two years of ~1200 entries a day; 5 runs)

#include "BenchSupport.h"
#include "data/Field.h"
#include "data/Query.h"
#include "data/dbengine.h"
#include "filter_report/U_Listagem5.h"
#include "module/LibMain.h"
#include "module/lancamento_producao.h"
#include "plantdb/PlantDb.h"
#include "report/Output.h"
#include "report/Printout.h"
#include "stock_entry/U_LancamentoEstoque.h"
#include "ui/DBDateEdit.h"
#include "ui/GridBandedTableView.h"

#include <QApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <vector>

namespace {

// The hand-written report: the listing's page drawn with QPainter calls
// only, at the places the listing puts things (read from the built
// listing's bands), rows per page from the band heights.
int barePdf(TF_Listagem5& listing, const QString& path)
{
    data::Query& rows = *listing.dataSet;
    QPdfWriter writer(path);
    writer.setPageLayout(listing.pageLayout());
    const double dpi = writer.resolution();
    const double px = dpi / 96.0;   // device units per listing pixel
    const double width = listing.bandWidth();

    struct Column {
        const data::Field* field;
        double left, right;
        bool alignRight;
    };
    std::vector<Column> columns;
    for (const report::Element& e : listing.DetailBand1().elements()) {
        const data::Field* f = rows.findField(e.fieldName());
        columns.push_back(
            {f, e.box.left() * px, (e.box.left() + e.box.width()) * px, bool(e.alignment & Qt::AlignRight)});
    }
    QFont regular(QStringLiteral("Arial"));
    regular.setPointSizeF(10);
    QFont bold = regular;
    bold.setBold(true);
    QFont title = regular;
    title.setPointSizeF(14);
    const QFontMetricsF regularMetrics(regular, &writer), boldMetrics(bold, &writer), titleMetrics(title, &writer);
    const QImage logo = listing.QRImage1().picture();
    const QString titleText = listing.QRLabel1().text();
    const QString printed =
        data::DateTime::fromQDateTime(QDateTime::currentDateTime()).toDateString() + QLatin1Char(' ')
        + data::DateTime::fromQDateTime(QDateTime::currentDateTime()).toString(QStringLiteral("hh:nn:ss"));
    const double headerHeight = 66, columnHeaderHeight = 20, footerHeight = 33, rowHeight = 17;
    const int perPage = int((listing.bodyHeight() - headerHeight - columnHeaderHeight - footerHeight) / rowHeight);
    const double footerTop = (listing.bodyHeight() - footerHeight) * px;
    const double footerShift = listing.orientation() == QPageLayout::Landscape ? 328 : 0;

    QPainter painter(&writer);
    const int count = rows.recordCount();
    int pages = 0;
    for (int first = 0; first == 0 || first < count; first += perPage) {
        if (pages++ > 0)
            writer.newPage();
        // Page header: logo and the title against the right edge.
        painter.setPen(Qt::black);
        if (!logo.isNull())
            painter.drawImage(QRectF(4 * px, 2 * px, 145 * px, 61 * px), logo);
        painter.setFont(title);
        const double titleWidth = titleMetrics.horizontalAdvance(titleText);
        painter.fillRect(QRectF(width * px - titleWidth, 40 * px, titleWidth, 22 * px), Qt::white);
        painter.drawText(QPointF(width * px - titleWidth, 40 * px + titleMetrics.ascent()), titleText);
        // Column headings on silver.
        painter.fillRect(QRectF(0, headerHeight * px, width * px, columnHeaderHeight * px), QColor(192, 192, 192));
        painter.setFont(bold);
        for (const report::Element& e : listing.ColumnHeaderBand1().elements()) {
            const QString text = e.text();
            const double advance = boldMetrics.horizontalAdvance(text);
            const double x =
                (e.alignment & Qt::AlignRight) ? (e.box.left() + e.box.width()) * px - advance : e.box.left() * px;
            painter.drawText(QPointF(x, (headerHeight + 2) * px + boldMetrics.ascent()), text);
        }
        // The rows.
        painter.setFont(regular);
        double top = (headerHeight + columnHeaderHeight + 1) * px;
        for (int r = first; r < std::min(count, first + perPage); ++r, top += rowHeight * px) {
            for (const Column& c : columns) {
                if (!c.field)
                    continue;
                const QString text = data::Field::displayTextOf(rows.valueAt(r, c.field->index()), c.field->type(),
                                                                c.field->displayFormat());
                if (text.isEmpty())
                    continue;
                const double advance = regularMetrics.horizontalAdvance(text);
                painter.drawText(QPointF(c.alignRight ? c.right - advance : c.left, top + regularMetrics.ascent()),
                                 text);
            }
        }
        // Footer: its top line and its texts.
        painter.drawLine(QPointF(0, footerTop), QPointF(width * px, footerTop));
        const double y = footerTop + 4 * px + regularMetrics.ascent();
        const std::pair<double, QString> texts[] = {{0, TF_Relatorio_Default5::legendaProduto()},
                                                    {393 + footerShift, QStringLiteral("Emissão:")},
                                                    {451 + footerShift, printed},
                                                    {624 + footerShift, QStringLiteral("Página:")}};
        for (const auto& [left, text] : texts) {
            painter.fillRect(QRectF(left * px, footerTop + 4 * px, regularMetrics.horizontalAdvance(text), 16 * px),
                             Qt::white);
            painter.drawText(QPointF(left * px, y), text);
        }
        const QString number = QString::number(pages);
        const double numberWidth = regularMetrics.horizontalAdvance(number);
        painter.fillRect(QRectF(width * px - numberWidth, footerTop + 4 * px, numberWidth, 16 * px), Qt::white);
        painter.drawText(QPointF(width * px - numberWidth, y), number);
    }
    painter.end();
    return pages;
}

// Writes the listing once, sampling the heap after every page; returns the
// peak held over what was held before, and the pages.
std::pair<size_t, int> peakWhileWriting(TF_Listagem5& listing, const QString& path)
{
    malloc_trim(0);
    const size_t before = bench::heapInUse();
    size_t peak = before;
    const int pages = report::writePdf(listing, path, [&](int) { peak = std::max(peak, bench::heapInUse()); });
    return {peak - before, pages};
}

}   // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qint64 ledgerRows = argc > 1 ? QByteArray(argv[1]).toLongLong() : 876000;
    const int runs = argc > 2 ? QByteArray(argv[2]).toInt() : 5;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plant.db"));
    plantdb::createDemoDatabase(path, plantdb::randomRolePassword(), {QDate::currentDate(), false});
    const plantdb::GeneratorReport made = plantdb::generateLedger(path, ledgerRows);
    std::printf("ledger: %lld entries\n", static_cast<long long>(made.rows));

    dbengine_db* handle = nullptr;
    if (dbengine_open("sqlite", path.toUtf8().constData(), "orvek$admin", nullptr, &handle) != 0) {
        std::fprintf(stderr, "%s\n", dbengine_last_error(nullptr));
        return 1;
    }
    module::LibStartup();
    DBSync(0, handle, 0);
    bool ok = false;
    {
        auto* screen = new TF_LancamentoEstoque();
        screen->show();
        app.processEvents();
        const QString enginePdf = dir.filePath(QStringLiteral("listagem.pdf"));
        const QString barePdfPath = dir.filePath(QStringLiteral("bare.pdf"));

        // A day's list first, for the heap against the number of pages.
        screen->dtInicial->setDate(screen->dtFinal->date());
        screen->B_Localiza->click();
        app.processEvents();
        size_t dayPeak = 0;
        int dayPages = 0, dayRows = screen->MainTable.recordCount();
        {
            TF_Listagem5 listing;
            listing.CriaRelatorio(*screen->DBTVLancamento);
            listing.QRLabel1().setText(QStringLiteral("Listagem Lançamento Manual de Produção"));
            std::tie(dayPeak, dayPages) = peakWhileWriting(listing, enginePdf);
        }

        // The month's list.
        screen->dtInicial->setDate(screen->dtFinal->date().addMonths(-1));
        screen->B_Localiza->click();
        app.processEvents();
        const int rows = screen->MainTable.recordCount();
        TF_Listagem5 listing;
        listing.CriaRelatorio(*screen->DBTVLancamento);
        listing.QRLabel1().setText(QStringLiteral("Listagem Lançamento Manual de Produção"));
        listing.CarregaLogotipo();   // the bare loop draws it from the first run on
        std::printf("list of the last month: %d rows, %d fields, %d printed columns (%s)\n", rows,
                    screen->MainTable.fieldCount(), listing.columnCount(),
                    listing.orientation() == QPageLayout::Landscape ? "landscape" : "portrait");

        std::vector<double> bare, engine, ratios;
        int pages = 0, barePages = 0;
        for (int i = 0; i < runs; ++i) {
            bare.push_back(bench::timed([&] { barePages = barePdf(listing, barePdfPath); }));
            engine.push_back(bench::timed([&] { pages = report::writePdf(listing, enginePdf); }));
            ratios.push_back(engine.back() / bare.back());
        }
        const auto [monthPeak, monthPages] = peakWhileWriting(listing, enginePdf);

        std::printf("pages: listing %d, bare loop %d; PDF %.1f MiB (bare %.1f MiB)\n", pages, barePages,
                    double(QFile(enginePdf).size()) / (1024.0 * 1024.0),
                    double(QFile(barePdfPath).size()) / (1024.0 * 1024.0));
        std::printf("bare loop %.3f s, listing %.3f s (median of %d) -> %.0f pages/s\n", bench::median(bare),
                    bench::median(engine), runs, pages / bench::median(engine));
        std::printf("time ratio: median %.2f (min %.2f, max %.2f)\n", bench::median(ratios),
                    *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
        std::printf("peak heap while writing: %d rows (%d pages) %.2f MiB; %d rows (%d pages) %.2f MiB\n", dayRows,
                    dayPages, double(dayPeak) / (1024.0 * 1024.0), rows, monthPages,
                    double(monthPeak) / (1024.0 * 1024.0));
        ok = rows > 0 && pages == barePages;
        delete screen;
    }
    LibExit();
    dbengine_close(handle);
    return ok ? 0 : 1;
}
