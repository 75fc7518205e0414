// Exporting a grid of 36,000 rows and ten columns (texts, numbers with the
// screens' display formats, dates with and without a time) to an Excel
// workbook, against writing the same cells with libxlsxwriter directly in
// the same process: the dataset's values read row by row, the same
// captions, the same number formats, the same workbook options. Each round
// times the baseline and then the export, one after the other, so that both
// meet the same state of the machine; prints rows per second of each, the
// median of the rounds' ratios and their smallest and largest. The CSV
// export's rows per second are printed alongside.
//
//   bench_grid_export [rows] [rounds]   (default 36000; 7)

#include "BenchSupport.h"
#include "data/DataSource.h"
#include "data/Database.h"
#include "data/Query.h"
#include "data/Session.h"
#include "ui/ExcelFormat.h"
#include "ui/GridExport.h"
#include "ui/GridTableView.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>
#include <xlsxwriter.h>

namespace {

// Fills a scratch table with computed rows, opens one query on it, and writes that query out by
// two routes: cell by cell through libxlsxwriter, and through a grid view handed to the exporter.
// The column table drives both routes, giving each the same fields, captions and formats in the
// same order. The query stays open for the whole run, and both routes read it in turn. Each round
// yields a pair of times whose quotient is kept, and the summary is worked out from those lists
// after the last round.
struct ColumnDef {
    const char* field;
    const char* caption;
    const char* format;
};

// Array order is the sheet's column order, and each field name must be a column of the LISTA table
// created in main. Captions are decoded as UTF-8, names and formats as Latin-1.
const ColumnDef kColumns[] = {
    {"SEQ", "Sequencial", "0"},
    {"PRODUTO", "Produto", ""},
    {"DOCUMENTO", "Documento", ""},
    {"UNIDADE", "Und", ""},
    {"PESO", "Peso", ",0.00000;(,0.00000)"},
    {"QUANTIDADE", "Quantidade", "0;(0)"},
    {"UNITARIO", "Unitário", ",0.000000;(,0.000000)"},
    {"TOTAL", "Total", ",0.00;(,0.00)"},
    {"DATA", "Data", ""},
    {"DIGITACAO", "Data Digitação", "dd/mm/yyyy hh:nn"},
};

// The same cells written straight through libxlsxwriter: every value read
// from the dataset, texts converted to UTF-8, numbers and dates with the
// formats the export uses.
void baseline(const data::Query& q, const QString& path)
{
    lxw_workbook_options options{};
    // In this mode libxlsxwriter keeps only the current row in memory, so cells must be written in
    // row order: the captions first, then the records from top to bottom.
    options.constant_memory = LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    struct Out {
        int field;
        data::FieldType type;
        lxw_format* format;
    };
    // The position in this list is the sheet column, while the stored index is the dataset's own
    // field number.
    std::vector<Out> outs;
    lxw_col_t col = 0;
    for (const ColumnDef& c : kColumns) {
        const data::Field& f = q.fieldByName(QString::fromLatin1(c.field));
        // The result is dereferenced at once, so a format added to the column table must be one
        // these functions can convert.
        QString code = f.type() == data::FieldType::DateTime
                           ? *ui::excel::dateFormat(QString::fromLatin1(c.format), true, data::formatSettings())
                           : *ui::excel::numberFormat(QString::fromLatin1(c.format));
        lxw_format* format = nullptr;
        // General is Excel's default, so such a column needs no format object and passes null.
        if (code != QLatin1String("General")) {
            format = workbook_add_format(book);
            format_set_num_format(format, code.toUtf8().constData());
        }
        outs.push_back({f.index(), f.type(), format});
        worksheet_write_string(sheet, 0, col++, QString::fromUtf8(c.caption).toUtf8().constData(), bold);
    }
    for (int r = 0; r < q.recordCount(); ++r) {
        for (size_t c = 0; c < outs.size(); ++c) {
            const data::Value& v = q.valueAt(r, outs[c].field);
            // A null value leaves its cell unwritten.
            if (v.isNull())
                continue;
            // Row 0 holds the captions, so record 0 lands on row 1.
            const lxw_row_t row = lxw_row_t(r + 1);
            if (outs[c].type == data::FieldType::String)
                worksheet_write_string(sheet, row, lxw_col_t(c), v.toText().toUtf8().constData(), nullptr);
            else if (outs[c].type == data::FieldType::DateTime)
                worksheet_write_number(sheet, row, lxw_col_t(c), v.toDateTime().days(), outs[c].format);
            else
                worksheet_write_number(sheet, row, lxw_col_t(c), v.toFloat(), outs[c].format);
        }
    }
    // Closing assembles the file and frees the workbook with its formats, so it belongs to the
    // timed work. A failure is only printed.
    if (workbook_close(book) != LXW_NO_ERROR)
        std::fprintf(stderr, "baseline: workbook_close failed\n");
}

}   // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin when QApplication is constructed, so this has to come first. A
    // value already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? QByteArray(argv[1]).toInt() : 36000;
    const int rounds = argc > 2 ? QByteArray(argv[2]).toInt() : 7;

    // Declared before the database so that it is destroyed after it, when the directory is
    // removed.
    QTemporaryDir dir;
    data::Session session(QStringLiteral("Bench"));
    data::Database db(session, QStringLiteral("Data_Base"));
    db.setParams(
        {QStringLiteral("SERVER NAME=") + dir.filePath(QStringLiteral("plant.db")), QStringLiteral("USER NAME=bench")});
    db.open();
    const auto none = [](const QString&) -> data::Value { return {}; };
    db.connection().execute(
        QStringLiteral("create table LISTA (SEQ INTEGER, PRODUTO VARCHAR(60), DOCUMENTO VARCHAR(20), "
                       "UNIDADE VARCHAR(3), PESO NUMBER, QUANTIDADE NUMBER, UNITARIO NUMBER, "
                       "TOTAL NUMBER, DATA DATE, DIGITACAO DATE)"),
        none);
    // The values depend only on n, so equal row counts give equal data. For n = 100: product "2039
    // - Produto de corte 39", document NF-700, unit CX, weight 137.5, quantity 20, unit price
    // 13.625, total 1873.4375 (weight times price) and day 45100, with 4/24 of a day added in
    // DIGITACAO.
    db.connection().execute(
        QStringLiteral("with recursive s(n) as (select 1 union all select n + 1 from s where n < %1) "
                       "insert into LISTA select n, (2000 + n % 61) || ' - Produto de corte ' || (n % 61), "
                       "'NF-' || (n * 7 % 100000), case n % 3 when 0 then 'KG' when 1 then 'CX' else 'UN' end, "
                       "n % 997 * 1.375, n % 40, 12.5 + n % 13 * 0.125, n % 997 * 1.375 * (12.5 + n % 13 * 0.125), "
                       "45000 + n % 365, 45000 + n % 365 + (n % 24) / 24.0 from s")
            .arg(rows),
        none);
    data::Query q(session);
    q.setSql(QStringLiteral("select * from LISTA order by SEQ"));
    q.open();
    data::DataSource source;
    source.setDataSet(&q);
    ui::GridTableView view(QStringLiteral("grdLista"));
    view.setWindowTitle(QStringLiteral("Lista"));
    view.setDataSource(&source);
    for (const ColumnDef& c : kColumns) {
        ui::DataTableModel::Column column;
        column.fieldName = QString::fromLatin1(c.field);
        column.caption = QString::fromUtf8(c.caption);
        column.displayFormat = QString::fromLatin1(c.format);
        view.addColumn(column.fieldName, column, 100);
    }
    std::printf("grid: %d rows x %zu columns, %d rounds\n", q.recordCount(), std::size(kColumns), rounds);

    const QString basePath = dir.filePath(QStringLiteral("baseline.xlsx"));
    const QString exportPath = dir.filePath(QStringLiteral("export.xlsx"));
    const QString csvPath = dir.filePath(QStringLiteral("export.csv"));
    std::vector<double> base, measured, ratios, csv;
    // One untimed run of each workbook writer keeps first-use costs out of round one.
    baseline(q, basePath);   // warm-up
    ui::exportToFile(ui::GridSheet(view), ui::ExportFormat::Xlsx, exportPath);
    for (int round = 0; round < rounds; ++round) {
        const double b = bench::timed([&] { baseline(q, basePath); });
        // Building the sheet from the view is inside the timed call, so it counts as export time.
        const double m =
            bench::timed([&] { ui::exportToFile(ui::GridSheet(view), ui::ExportFormat::Xlsx, exportPath); });
        csv.push_back(bench::timed([&] { ui::exportToFile(ui::GridSheet(view), ui::ExportFormat::Csv, csvPath); }));
        base.push_back(b);
        measured.push_back(m);
        ratios.push_back(m / b);
    }
    // The median of the ratios can differ from the ratio of the medians: pairs of 100 and 120, 200
    // and 210, 300 and 390 ms give 1.20 here, but 210 / 200 = 1.05 the other way.
    const double ratio = bench::median(ratios);
    std::printf("%-24s %12s %10s\n", "", "rows/s", "median");
    std::printf("%-24s %12.0f %8.1fms\n", "libxlsxwriter directly", rows / bench::median(base),
                1000 * bench::median(base));
    std::printf("%-24s %12.0f %8.1fms\n", "grid export (.xlsx)", rows / bench::median(measured),
                1000 * bench::median(measured));
    std::printf("%-24s %12.0f %8.1fms\n", "grid export (.csv)", rows / bench::median(csv), 1000 * bench::median(csv));
    std::printf("ratio export / direct: median %.2f, min %.2f, max %.2f\n", ratio,
                *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
    // Every round writes to the same paths, so these are the sizes from the last one.
    std::printf("files: direct %lld bytes, export %lld bytes\n", static_cast<long long>(QFile(basePath).size()),
                static_cast<long long>(QFile(exportPath).size()));
    // The bound is only reported; the exit code is 0 either way.
    std::printf("median ratio within 1.3: %s\n", ratio <= 1.3 ? "yes" : "NO");
    return 0;
}
