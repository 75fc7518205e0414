// The stock balance of a material as the ledger grows: 100,000, 1 million
// and 3 million entries by default, on SQLite and, when a server can be had,
// on PostgreSQL. Each plant answers ORVEK_MAT.ESTOQUE_ATUAL_ALMOXARIFADO
// (material, 0, SYSDATE), every warehouse of the session's company, beside
// the full sum of the material's history (the way the balance was computed
// before the running balance), through the engine on the same connection.
//
// Rounds run every plant in turn, each call for several materials; per plant
// it prints the time per call, its ratio to the call on the smallest plant of
// the same engine in the same round (flat is 1.0) and its ratio to the full
// sum, as the median of the rounds with their minimum and maximum. The
// balance and the full sum must agree on every material, or it stops.
//
//   bench_balance [entries...] [--rounds N] [--no-postgres]
//       (default 100000 1000000 3000000, 7 rounds)
//
// Ten million entries take minutes to write on a small machine (SQLite about
// 4, a server about 13 on two busy cores), hence not the default:
//   bench_balance 100000 1000000 10000000
//
// PostgreSQL: the server of PLANT_PG_CONNINFO (a superuser), else a
// throwaway cluster started with tests/support/pg_test_cluster.sh; skipped
// with a message when neither works. Its ledgers are written in one
// statement with the triggers off, then the running balance is rebuilt.

#include "data/Database.h"
#include "data/Errors.h"
#include "data/Query.h"
#include "data/Session.h"
#include "data/postgres/PgConnection.h"
#include "plantdb/PlantDb.h"
#include "support/PgTestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kBalance[] = "select ORVEK_MAT.ESTOQUE_ATUAL_ALMOXARIFADO(:m, 0, SYSDATE) from dual";
constexpr char kFullSum[] =
    "select nvl(sum(case C.OPERACAO when 'E' then C.QUANTIDADE when 'S' then -C.QUANTIDADE else 0 end), 0) "
    "from ORVEK_MAT.CONTA_CORRENTE_ESTOQUE C "
    "where C.CODIGO_MATERIAL = :m and C.DATA_SALDO <= SYSDATE and C.SEQUENCIAL_ANULAMENTO is null "
    "and C.CODIGO_ALMOXARIFADO in (select A.CODIGO_ALMOXARIFADO from ORVEK_MAT.ALMOXARIFADO A "
    "where A.CODIGO_EMPRESA = 1)";

double seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

struct Spread {
    double median, min, max;
};

Spread spreadOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
}

// One plant: its connection, the two statements and each round's figures.
struct Plant {
    QString engine;
    qint64 entries = 0;
    data::Session session;
    std::unique_ptr<data::Database> db;
    std::unique_ptr<data::Query> balance, fullSum;
    std::vector<double> balanceCall, fullCall, flatRatio, fullRatio;

    Plant(const QString& engineName, qint64 rows, const QString& server, int index)
        : engine(engineName), entries(rows), session(QStringLiteral("bench-%1").arg(index))
    {
        db = std::make_unique<data::Database>(session, QStringLiteral("Data_Base"));
        db->setDriverName(engine);
        db->setParams({QStringLiteral("SERVER NAME=") + server, QStringLiteral("USER NAME=orvek$admin")});
        db->open();
        balance = std::make_unique<data::Query>(session);
        balance->setSql(QString::fromLatin1(kBalance));
        fullSum = std::make_unique<data::Query>(session);
        fullSum->setSql(QString::fromLatin1(kFullSum));
    }

    static double value(data::Query& q, double material)
    {
        q.close();
        q.paramByName(QStringLiteral("m")).setValue(data::Value(material));
        q.open();
        return q.field(0).value().toFloat();
    }

    // Seconds per call: whole passes over the materials until the budget
    // is spent.
    static double perCall(data::Query& q, const std::vector<double>& materials, double budget)
    {
        int calls = 0;
        const auto t0 = Clock::now();
        do {
            for (double m : materials) {
                value(q, m);
                ++calls;
            }
        } while (seconds(t0) < budget);
        return seconds(t0) / calls;
    }

    // The two ways agree on every material (the full sum adds doubles on
    // SQLite, hence the tolerance).
    bool agrees(const std::vector<double>& materials)
    {
        for (double m : materials) {
            const double a = value(*balance, m), b = value(*fullSum, m);
            if (std::abs(a - b) > 1e-6 * std::max(1.0, std::abs(b))) {
                std::fprintf(stderr, "%s, %lld entries, material %.0f: balance %.6f, full sum %.6f\n",
                             qPrintable(engine), static_cast<long long>(entries), m, a, b);
                return false;
            }
        }
        return true;
    }
};

std::vector<double> activeMaterials(data::Session& session)
{
    data::Query q(session);
    q.setSql(QStringLiteral("select CODIGO_MATERIAL from ORVEK_MAT.MATERIAL where ATIVO = 1 order by CODIGO_MATERIAL"));
    q.open();
    std::vector<double> codes;
    for (q.first(); !q.eof(); q.next())
        codes.push_back(q.field(0).value().toFloat());
    return codes;
}

// The same mix on a server in one statement: ~2000 entries a day (at least a
// year), 60% incoming, every 33rd voided, the active materials and the
// company's warehouses in turn. Triggers are off while it runs (as for any
// bulk load); the running balance is rebuilt afterwards.
void loadPostgresLedger(const QString& conninfo, qint64 rows)
{
    data::postgres::PostgresConnection c({conninfo, {}, {}});
    const qint64 days = std::max<qint64>(365, rows / 2000);
    c.executeScript(QStringLiteral(R"sql(
SET session_replication_role = replica;
INSERT INTO orvek_mat.anulamento_estoque (sequencial_anulamento, data_anulamento, usuario, motivo)
VALUES (1, localtimestamp(0), 'ORVEK$ADMIN', 'Lançamento em duplicidade');
INSERT INTO orvek_mat.conta_corrente_estoque (sequencial_material, sequencial_anulamento, codigo_almoxarifado,
    codigo_material, data_saldo, valor_unitario, valor_total, especie, documento, operacao,
    codigo_tipo_movimentacao, quantidade_digitada, codigo_unidade_digitada, quantidade, quantidade2, usuario,
    data_digitacao)
SELECT i, CASE WHEN i % 33 = 0 THEN 1 END, (ARRAY[1, 2, 3, 4, 6, 10])[1 + i % 6],
       m.codigos[1 + (i / 6) % cardinality(m.codigos)],
       date_trunc('day', localtimestamp(0)) - ((i - 1) % %2) * interval '1 day', 10, 10 * (1 + i % 40),
       'MAN', 'OP-' || i % 99999, CASE WHEN i % 5 < 3 THEN 'E' ELSE 'S' END,
       CASE WHEN i % 5 < 3 THEN 1 ELSE 20 END, 1 + i % 40, 'KG', round((1 + (i % 997) * 0.731)::numeric, 3),
       1 + i % 40, 'ORVEK$ADMIN', date_trunc('day', localtimestamp(0))
  FROM generate_series(1, %1) AS i,
       (SELECT array_agg(codigo_material ORDER BY codigo_material) AS codigos
          FROM orvek_mat.material WHERE ativo = 1) m;
SET session_replication_role = origin;
SELECT orvek_mat.saldo_estoque_refaz();
SELECT setval('orvek_mat.sq_conta_corrente_estoque', %1);
)sql")
                        .arg(rows)
                        .arg(days));
    c.executeScript(QStringLiteral("VACUUM ANALYZE orvek_mat.conta_corrente_estoque"));
    c.executeScript(QStringLiteral("VACUUM ANALYZE orvek_mat.saldo_estoque"));
}

// A throwaway cluster for the run, stopped by the destructor.
class Cluster {
public:
    explicit Cluster(const QString& stateDir)
    {
        if (test::PgTestDatabase::available())
            return;
        script_ = QStringLiteral(PLANTDB_SOURCE_DIR "/tests/support/pg_test_cluster.sh");
        state_ = QDir(stateDir).filePath(QStringLiteral("cluster.state"));
        const QString port = QString::number(40000 + QCoreApplication::applicationPid() % 20000);
        if (QProcess::execute(script_, {QStringLiteral("start"), state_, port}) != 0) {
            script_.clear();
            return;
        }
        qputenv("PLANT_PG_CONNINFO", ("host=127.0.0.1 port=" + port + " user=postgres").toUtf8());
    }
    ~Cluster()
    {
        if (!script_.isEmpty())
            QProcess::execute(script_, {QStringLiteral("stop"), state_});
    }
    Cluster(const Cluster&) = delete;
    Cluster& operator=(const Cluster&) = delete;

private:
    QString script_, state_;
};

}   // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::vector<qint64> sizes;
    int rounds = 7;
    bool postgres = true;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--rounds" && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (a == "--no-postgres")
            postgres = false;
        else
            sizes.push_back(a.toLongLong());
    }
    if (sizes.empty())
        sizes = {100000, 1000000, 3000000};
    std::sort(sizes.begin(), sizes.end());

    const QString password = plantdb::randomRolePassword();
    QTemporaryDir dir;
    std::vector<std::unique_ptr<Plant>> plants;
    std::vector<std::unique_ptr<test::PgTestDatabase>> databases;
    std::unique_ptr<Cluster> cluster;
    try {
        const QString base = dir.filePath(QStringLiteral("cadastros.db"));
        plantdb::createDemoDatabase(base, password, {QDate::currentDate(), false});
        for (qint64 rows : sizes) {
            const QString path = dir.filePath(QStringLiteral("plant-%1.db").arg(rows));
            QFile::copy(base, path);
            const plantdb::GeneratorReport made = plantdb::generateLedger(path, rows);
            std::printf("sqlite: %lld entries written in %.1f s\n", static_cast<long long>(made.rows),
                        made.elapsedMs / 1000.0);
            std::fflush(stdout);
            plants.push_back(std::make_unique<Plant>(QStringLiteral("sqlite"), rows, path, int(plants.size())));
        }
        if (postgres) {
            cluster = std::make_unique<Cluster>(dir.path());
            if (!test::PgTestDatabase::available()) {
                std::printf("postgres: skipped, no server could be started (set PLANT_PG_CONNINFO to use one)\n");
            } else {
                for (qint64 rows : sizes) {
                    auto database = std::make_unique<test::PgTestDatabase>();
                    const auto t0 = Clock::now();
                    plantdb::createPostgresDemoDatabase(database->conninfo(), password, {QDate::currentDate(), false});
                    loadPostgresLedger(database->conninfo(), rows);
                    std::printf("postgres: %lld entries written in %.1f s\n", static_cast<long long>(rows),
                                seconds(t0));
                    std::fflush(stdout);
                    plants.push_back(std::make_unique<Plant>(QStringLiteral("postgres"), rows, database->conninfo(),
                                                             int(plants.size())));
                    databases.push_back(std::move(database));
                }
            }
        }
    } catch (const data::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }

    // Eight materials, the same on every plant.
    std::vector<double> materials = activeMaterials(plants.front()->session);
    materials.resize(std::min<size_t>(materials.size(), 8));
    for (auto& p : plants) {
        if (!p->agrees(materials))
            return 1;
    }
    for (int r = 0; r < rounds; ++r) {
        for (auto& p : plants) {
            p->balanceCall.push_back(Plant::perCall(*p->balance, materials, 0.25));
            p->fullCall.push_back(Plant::perCall(*p->fullSum, materials, 0.25));
            p->fullRatio.push_back(p->balanceCall.back() / p->fullCall.back());
        }
        for (auto& p : plants) {
            const auto smallest =
                std::find_if(plants.begin(), plants.end(), [&](const auto& q) { return q->engine == p->engine; });
            p->flatRatio.push_back(p->balanceCall.back() / (*smallest)->balanceCall.back());
        }
    }

    std::printf("\nbalance of a material in every warehouse of the company, %d rounds (median [min, max])\n", rounds);
    std::printf("%-9s %10s  %-26s %-26s %-24s %s\n", "engine", "entries", "balance ms per call", "full sum ms per call",
                "balance / smallest", "balance / full sum");
    for (auto& p : plants) {
        const Spread b = spreadOf(p->balanceCall), f = spreadOf(p->fullCall), flat = spreadOf(p->flatRatio),
                     vs = spreadOf(p->fullRatio);
        std::printf(
            "%-9s %10lld  %6.3f [%6.3f, %6.3f]   %7.2f [%7.2f, %7.2f]  %5.2f [%5.2f, %5.2f]   %6.4f [%6.4f, %6.4f]\n",
            qPrintable(p->engine), static_cast<long long>(p->entries), b.median * 1e3, b.min * 1e3, b.max * 1e3,
            f.median * 1e3, f.min * 1e3, f.max * 1e3, flat.median, flat.min, flat.max, vs.median, vs.min, vs.max);
    }
    std::printf("goal: the same at every size (balance / smallest about 1), at most 2 ms per call\n");
    plants.clear();
    databases.clear();
    return 0;
}
