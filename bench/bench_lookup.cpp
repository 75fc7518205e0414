// The product lookup over plants of growing size: opening the dialog (until
// it waits for the user with the first rows in its grid) and its default
// search, Upper("Produto") LIKE 'TEXT%' (the dialog's own search routine),
// which finds five products at every size. Each size is measured against a
// raw sqlite3 loop over the same file reading the same five rows through the
// description's plain index (the best an index can do), baseline and engine
// in turn; prints the medians, the median of the per-round ratios with their
// minimum and maximum, and how the search grows from the smallest plant to
// the largest (flat: about 1). "whole-table search" is the same search
// written so that no range can serve it, as every search ran before.
//
//   bench_lookup [product counts, comma-separated] [rounds]   (default 1000,100000,1000000; 9)

#include "BenchSupport.h"
#include "data/Query.h"
#include "data/dbengine.h"
#include "data/sqlite/OracleFunctions.h"
#include "data/sqlite/SqliteHandles.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/PesquisaComum.h"
#include "module/LibMain.h"
#include "module/lancamento_producao.h"
#include "plantdb/PlantDb.h"
#include "ui/DBGrid.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

const char* const kWords[] = {"PICANHA", "ALCATRA", "MAMINHA", "FRALDINHA", "CUPIM",   "COSTELA", "ACEM",
                              "PALETA",  "MUSCULO", "PATINHO", "COXAO",     "LAGARTO", "FILE",    "CONTRAFILE",
                              "CAPA",    "PEITO",   "MIUDOS",  "FIGADO",    "BUCHO",   "RABO"};
constexpr int kWordCount = 20;

// The module's product lookup statement, as the stock entry editor passes it.
const QString kProductLookup = QStringLiteral(
    "SELECT /*PRG #8258*/ DESCRICAO \"Produto\",\n       CODIGO_PRODUTO \"Código\"\n  FROM ORVEK_VEN.PRODUTO\n"
    " ORDER BY DESCRICAO");

// Five products at every size: "alcatra 00001xx" with xx = 01, 21, 41, 61, 81.
const QString kSearchText = QStringLiteral("alcatra 00001");

void fail(const char* what, sqlite3* db)
{
    std::fprintf(stderr, "%s: %s\n", what, db ? sqlite3_errmsg(db) : "?");
    std::exit(1);
}

// Adds count products (descriptions "<CUT> nnnnnnn", mixed case) to the demo
// plant's products, through a connection that keeps the plant's indexes.
void addProducts(const QString& path, int count)
{
    int rc = SQLITE_OK;
    data::sqlite::DatabaseHandle db = data::sqlite::openDatabase(path.toUtf8().constData(), SQLITE_OPEN_READWRITE, rc);
    if (rc != SQLITE_OK)
        fail("open", db.get());
    data::sqlite::registerIndexFunctions(db.get());
    sqlite3_exec(db.get(), "BEGIN", nullptr, nullptr, nullptr);
    data::sqlite::StatementHandle insert = data::sqlite::prepare(
        db.get(),
        "INSERT INTO ORVEK_VEN__PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_MATERIAL, "
        "CODIGO_UNIDADE_MEDIDA) SELECT ?1, ?2, ?3, CODIGO_MATERIAL, CODIGO_UNIDADE_MEDIDA FROM ORVEK_VEN__PRODUTO "
        "WHERE CODIGO_PRODUTO = '2001'",
        rc);
    if (!insert)
        fail("prepare", db.get());
    for (int n = 0; n < count; ++n) {
        const QByteArray code = "B" + QByteArray::number(n);
        QByteArray description =
            QByteArray(kWords[n % kWordCount]) + ' ' + QByteArray::number(n).rightJustified(7, '0');
        if (n % 2)
            description = description.toLower();
        sqlite3_bind_int64(insert.get(), 1, 5000000 + n);
        sqlite3_bind_text(insert.get(), 2, code.constData(), int(code.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert.get(), 3, description.constData(), int(description.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(insert.get()) != SQLITE_DONE)
            fail("insert", db.get());
        sqlite3_reset(insert.get());
    }
    if (sqlite3_exec(db.get(), "COMMIT; ANALYZE", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail("commit", db.get());
}

// The baseline: the five rows read through the description's plain index.
class RawSearch {
public:
    explicit RawSearch(const QString& path)
    {
        int rc = SQLITE_OK;
        db_ = data::sqlite::openDatabase(path.toUtf8().constData(), SQLITE_OPEN_READONLY, rc);
        statement_ = data::sqlite::prepare(db_.get(),
                                           "SELECT DESCRICAO, CODIGO_PRODUTO FROM ORVEK_VEN__PRODUTO WHERE DESCRICAO "
                                           ">= ?1 AND DESCRICAO < ?2 ORDER BY DESCRICAO",
                                           rc);
        if (!statement_)
            fail("prepare", db_.get());
    }

    int run()
    {
        int rows = 0;
        for (const char* from : {"ALCATRA 00001", "alcatra 00001"}) {
            QByteArray to(from);
            to.back() = char(to.back() + 1);
            sqlite3_bind_text(statement_.get(), 1, from, -1, SQLITE_STATIC);
            sqlite3_bind_text(statement_.get(), 2, to.constData(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(statement_.get()) == SQLITE_ROW) {
                (void)QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement_.get(), 0)));
                (void)QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement_.get(), 1)));
                ++rows;
            }
            sqlite3_reset(statement_.get());
        }
        return rows;
    }

private:
    data::sqlite::DatabaseHandle db_;
    data::sqlite::StatementHandle statement_;
};

struct Ratios {
    std::vector<double> values;
    void print(const char* what) const
    {
        std::printf("  %-34s ratio median %6.2f  min %6.2f  max %6.2f\n", what, bench::median(values),
                    *std::min_element(values.begin(), values.end()), *std::max_element(values.begin(), values.end()));
    }
};

struct SizeResult {
    int products = 0;
    double search = 0;
};

// The dialog's own search on a query of the engine, as the dialog runs it.
int engineSearch(const QString& condition)
{
    data::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    pesquisa::Pesquisa p{QStringLiteral("Produto"), QStringLiteral("Iniciado"), kSearchText, pesquisa::CaseMode::Upper};
    QStringList lines = pesquisa::consulta(QStringLiteral("SELECT * FROM ("), kProductLookup, QStringLiteral(")"));
    if (condition.isEmpty()) {
        pesquisa::procura(q, lines, p);
    } else {
        // The same statement and value with a condition no index serves.
        lines.insert(lines.size() - 1, condition);
        q.setSql(lines);
        q.paramByName(QStringLiteral("PESQUISA")).setAsString(kSearchText.toUpper() + QLatin1Char('%'));
        q.open();
    }
    return q.recordCount();
}

// Opens the dialog over every product and cancels it as soon as it waits
// for the user with its grid painted; returns the seconds until then.
double openDialog(int& rows)
{
    double seconds = 0;
    const auto t0 = std::chrono::steady_clock::now();
    QTimer::singleShot(0, F_PesquisaGlobal5, [&] {
        F_PesquisaGlobal5->DBGrid1->viewport()->repaint();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        rows = F_PesquisaGlobal5->Query.recordCount();
        F_PesquisaGlobal5->B_Cancela->click();
    });
    F_PesquisaGlobal5->Open(kProductLookup, 2, 1, 1, pgWordSearch, QString());
    return seconds;
}

SizeResult measure(int products, int rounds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plant.db"));
    plantdb::createDemoDatabase(path, plantdb::randomRolePassword(), {QDate::currentDate(), false});
    addProducts(path, products);

    dbengine_db* handle = nullptr;
    if (dbengine_open("sqlite", path.toUtf8().constData(), "orvek$admin", nullptr, &handle) != 0) {
        std::fprintf(stderr, "%s\n", dbengine_last_error(nullptr));
        std::exit(1);
    }
    module::LibStartup();
    DBSync(0, handle, 0);
    RawSearch raw(path);
    const QString unranged = QStringLiteral("WHERE Upper(\"Produto\") LIKE :PESQUISA || '' ");

    std::vector<double> rawTimes, searchTimes, scanTimes, openTimes;
    Ratios search, scan;
    int found = 0, rawFound = 0, scanFound = 0, listed = 0;
    engineSearch(QString());   // warm the page cache and the statement's preparation
    for (int r = 0; r < rounds; ++r) {
        const double base = bench::timed([&] { rawFound = raw.run(); });
        const double engine = bench::timed([&] { found = engineSearch(QString()); });
        const double whole = bench::timed([&] { scanFound = engineSearch(unranged); });
        openTimes.push_back(openDialog(listed));
        rawTimes.push_back(base);
        searchTimes.push_back(engine);
        scanTimes.push_back(whole);
        search.values.push_back(engine / base);
        scan.values.push_back(whole / base);
    }
    std::printf("%d products (%d in the dialog), %d found (raw %d, whole table %d)\n", products, listed, found,
                rawFound, scanFound);
    std::printf("  raw index range        %8.3f ms\n", bench::median(rawTimes) * 1000);
    std::printf("  search                 %8.3f ms\n", bench::median(searchTimes) * 1000);
    std::printf("  whole-table search     %8.3f ms\n", bench::median(scanTimes) * 1000);
    std::printf("  dialog open            %8.3f ms\n", bench::median(openTimes) * 1000);
    search.print("search / raw");
    scan.print("whole-table search / raw");
    LibExit();
    dbengine_close(handle);
    if (found != 5 || rawFound != 5 || scanFound != 5)
        std::exit(1);
    return {products, bench::median(searchTimes)};
}

}   // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QList<int> sizes{1000, 100000, 1000000};
    if (argc > 1) {
        sizes.clear();
        for (const QByteArray& s : QByteArray(argv[1]).split(','))
            sizes << s.toInt();
    }
    const int rounds = argc > 2 ? QByteArray(argv[2]).toInt() : 9;
    std::vector<SizeResult> results;
    for (int size : sizes)
        results.push_back(measure(size, rounds));
    if (results.size() > 1)
        std::printf("search at %d products / at %d: %.2f (flat: about 1)\n", results.back().products,
                    results.front().products, results.back().search / results.front().search);
    return 0;
}
