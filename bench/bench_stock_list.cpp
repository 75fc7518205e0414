// "&Localiza" on the stock entry screen over a large ledger, against opening
// the screen's own list statement through a plain Query with the same
// parameters, on the same plant in the same process. The screen's time adds
// everything the user waits for: the display formats, the grid taking the
// rows, the delete command's row rule and the balance. Prints both times
// (median of 5), their ratio and the heap the screen holds once the list is
// in memory. Then "&Localiza" pressed again over the listed month (the list
// closed and freed inside the press), against a press on a closed list, in
// turn: the median of the pairs' ratios with their minimum and maximum.
//
//   bench_stock_list [ledger rows]      (default 730000: two years of a busy plant)

#include "BenchSupport.h"
#include "data/Query.h"
#include "data/dbengine.h"
#include "module/LibMain.h"
#include "module/lancamento_producao.h"
#include "plantdb/PlantDb.h"
#include "stock_entry/U_LancamentoEstoque.h"
#include "ui/Application.h"
#include "ui/DBDateEdit.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <vector>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qint64 rows = argc > 1 ? QByteArray(argv[1]).toLongLong() : 730000;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plant.db"));
    plantdb::createDemoDatabase(path, plantdb::randomRolePassword(), {QDate::currentDate(), false});
    const plantdb::GeneratorReport made = plantdb::generateLedger(path, rows);
    std::printf("ledger: %lld entries\n", static_cast<long long>(made.rows));

    dbengine_db* handle = nullptr;
    if (dbengine_open("sqlite", path.toUtf8().constData(), "orvek$admin", nullptr, &handle) != 0) {
        std::fprintf(stderr, "%s\n", dbengine_last_error(nullptr));
        return 1;
    }
    module::LibStartup();
    DBSync(0, handle, 0);
    int listed = 0;
    size_t heap = 0;
    {
        auto* screen = new TF_LancamentoEstoque();
        screen->show();
        app.processEvents();

        // Baseline: the same statement and parameters through a plain Query.
        std::vector<double> baseline;
        for (int i = 0; i < 5; ++i) {
            data::Query q;
            q.setDatabaseName(QStringLiteral("Data_Base"));
            q.setSql(screen->MainTable.sql());
            q.paramByName(QStringLiteral("P_DATA_INI")).setAsDateTime(screen->dtInicial->date());
            q.paramByName(QStringLiteral("P_DATA_FIM")).setAsDateTime(screen->dtFinal->date());
            q.paramByName(QStringLiteral("P_CODIGO_PRODUTO")).setAsString(QStringLiteral("0"));
            q.paramByName(QStringLiteral("P_CODIGO_ALMOXARIFADO")).setAsString(QStringLiteral("0"));
            baseline.push_back(bench::timed([&] { q.open(); }));
        }
        std::vector<double> screenTimes;
        for (int i = 0; i < 5; ++i) {
            screen->MainTable.close();
            const size_t before = bench::heapInUse();
            screenTimes.push_back(bench::timed([&] {
                screen->B_Localiza->click();
                app.processEvents();
            }));
            heap = bench::heapInUse() - before;
        }
        listed = screen->MainTable.recordCount();
        std::vector<double> again;
        for (int i = 0; i < 7; ++i) {
            screen->MainTable.close();
            const double first = bench::timed([&] {
                screen->B_Localiza->click();
                app.processEvents();
            });
            const double second = bench::timed([&] {
                screen->B_Localiza->click();
                app.processEvents();
            });
            again.push_back(second / first);
        }
        const double base = bench::median(baseline);
        const double withScreen = bench::median(screenTimes);
        std::printf("list of the last month: %d rows\n", listed);
        std::printf("plain query %.3f s, screen %.3f s -> time ratio %.2f\n", base, withScreen, withScreen / base);
        std::printf("heap held by the listed rows: %.1f MiB\n", double(heap) / (1024.0 * 1024.0));
        std::printf("\"&Localiza\" again over the list / on a closed list: ratio median %.2f, min %.2f, max %.2f "
                    "(goal <= 1.1)\n",
                    bench::median(again), *std::min_element(again.begin(), again.end()),
                    *std::max_element(again.begin(), again.end()));
        delete screen;
    }
    LibExit();
    dbengine_close(handle);
    return listed > 0 ? 0 : 1;
}
