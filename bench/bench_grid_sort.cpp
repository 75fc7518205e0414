// Sorting and grouping the stock entry list of a month in the grid, against
// a std::stable_sort of the same keys (the column's values, compared as the
// grid compares them) in the same process. Each round times the baseline
// and then the grid, one after the other, so that both meet the same state
// of the machine; prints per column and action the medians, the median of
// the rounds' ratios and their smallest and largest.
//
// The grid's time is that of the call a header click or a drop on the group
// panel makes: ordering, grouping, telling the view and finding the current
// row again; "+paint" adds the events that follow until the grid is painted.
// The grid reads a column's values on the first ordering by it after a
// change of the rows and keeps them until the next change: "read" is that
// reading, which the first click after a change adds to the grid's time.
//
//   bench_grid_sort [ledger rows] [rounds]   (default 1100000: a month lists about 36,000 entries; 15)

#include "BenchSupport.h"
#include "data/Query.h"
#include "data/dbengine.h"
#include "module/LibMain.h"
#include "module/lancamento_producao.h"
#include "plantdb/PlantDb.h"
#include "stock_entry/U_LancamentoEstoque.h"
#include "ui/GridBandedTableView.h"
#include "ui/GridRowModel.h"
#include "ui/GridTableView.h"
#include "ui/RowOrder.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The baseline: the column's values as the grid reads them, sorted by
// std::stable_sort with the grid's comparison. Returns seconds.
class Baseline {
public:
    Baseline(const data::Query& q, int field)
    {
        const ui::SortKeys keys(q, field);
        numeric_ = keys.isNumeric();
        for (int r = 0; r < q.recordCount(); ++r) {
            if (numeric_)
                numbers_.push_back(keys.number(r));
            else
                texts_.push_back(q.valueAt(r, field).toText());
        }
    }

    double run() const
    {
        if (numeric_) {
            std::vector<double> copy = numbers_;
            return bench::timed([&] { std::stable_sort(copy.begin(), copy.end()); });
        }
        std::vector<QString> copy = texts_;
        return bench::timed([&] {
            std::stable_sort(copy.begin(), copy.end(),
                             [](const QString& a, const QString& b) { return ui::compareText(a, b) < 0; });
        });
    }

private:
    bool numeric_ = true;
    std::vector<double> numbers_;
    std::vector<QString> texts_;
};

}   // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qint64 ledgerRows = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1100000;
    const int rounds = argc > 2 ? QByteArray(argv[2]).toInt() : 15;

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
    int listed = 0;
    bool withinBound = true;
    {
        auto* screen = new TF_LancamentoEstoque();
        screen->show();
        app.processEvents();
        screen->B_Localiza->click();
        app.processEvents();
        listed = screen->MainTable.recordCount();
        std::printf("list of the last month: %d entries, %d rounds\n", listed, rounds);
        ui::GridTableView& grid = *screen->DBTVLancamento;
        screen->MainTable.setRecNo(listed / 2);

        const char* columns[] = {"DATA_SALDO", "QUANTIDADE", "PRODUTO", "DOCUMENTO", "USUARIO"};
        std::printf("%-12s %-6s %10s %10s %7s %7s %7s %12s %10s\n", "column", "action", "stable_sort", "grid", "ratio",
                    "min", "max", "grid+paint", "read");
        for (const char* name : columns) {
            const int column = grid.columnIndex(QString::fromLatin1(name));
            const int field = screen->MainTable.fieldByName(QString::fromLatin1(name)).index();
            const Baseline baseline(screen->MainTable, field);
            std::vector<double> reads;
            for (int i = 0; i < rounds; ++i)
                reads.push_back(bench::timed([&] { const ui::SortKeys keys(screen->MainTable, field); }));
            for (const char* action : {"sort", "group"}) {
                const bool group = std::string(action) == "group";
                const auto reset = [&] {
                    grid.clearGrouping();
                    grid.clearSorting();
                    app.processEvents();
                };
                const auto act = [&] {
                    if (group)
                        grid.groupByColumn(column);
                    else
                        grid.sortByColumn(column, ui::GridTableView::SortOrder::Ascending);
                };
                std::vector<double> base, measured, ratios, painted;
                for (int i = 0; i < rounds; ++i) {
                    reset();
                    const double b = baseline.run();
                    const double m = bench::timed(act);
                    base.push_back(b);
                    measured.push_back(m);
                    ratios.push_back(m / b);
                    reset();
                    painted.push_back(bench::timed([&] {
                        act();
                        app.processEvents();
                    }));
                }
                const double ratio = bench::median(ratios);
                withinBound = withinBound && ratio <= 1.5;
                std::printf("%-12s %-6s %9.2fms %9.2fms %7.2f %7.2f %7.2f %10.2fms %8.2fms\n", name, action,
                            1000 * bench::median(base), 1000 * bench::median(measured), ratio,
                            *std::min_element(ratios.begin(), ratios.end()),
                            *std::max_element(ratios.begin(), ratios.end()), 1000 * bench::median(painted),
                            1000 * bench::median(reads));
            }
        }
        // The rows and the current entry are the dataset's all along.
        grid.clearGrouping();
        grid.clearSorting();
        std::printf("current entry kept: %s\n", grid.recordAt(grid.currentIndex().row()) == listed / 2 ? "yes" : "NO");
        delete screen;
    }
    LibExit();
    dbengine_close(handle);
    std::printf("median ratios within 1.5: %s\n", withinBound ? "yes" : "NO");
    return listed > 0 ? 0 : 1;
}
