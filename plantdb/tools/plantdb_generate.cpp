// Builds a plant database with N ledger entries for benchmarks: the demo
// plant's master data and N entries, or N more entries for an existing plant
// database (--append).
//
//   plantdb_generate [--force] [--seed S] (--role-password-file F | --new-role-password-file F) <database> <rows>
//   plantdb_generate --append [--seed S] <database> <rows>

#include "ToolSupport.h"

#include "plantdb/PlantDb.h"

#include <QCoreApplication>
#include <QLocale>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace plantdb::tools;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Gera um banco da planta com N lançamentos de estoque."_s);
    parser.addHelpOption();
    parser.addPositionalArgument(u"banco"_s, u"Arquivo SQLite."_s);
    parser.addPositionalArgument(u"lancamentos"_s, u"Número de lançamentos a gerar."_s);
    addPasswordOptions(parser);
    parser.addOption({u"append"_s, u"Acrescenta os lançamentos a um banco da planta existente."_s});
    parser.addOption({u"force"_s, u"Substitui um arquivo existente."_s});
    parser.addOption({u"seed"_s, u"Semente dos lançamentos (padrão 1)."_s, u"n"_s, u"1"_s});
    parser.process(app);
    if (parser.positionalArguments().size() != 2)
        parser.showHelp(2);

    return run([&] {
        const QString path = parser.positionalArguments().at(0);
        bool rowsOk = false, seedOk = false;
        const qint64 rows = parser.positionalArguments().at(1).toLongLong(&rowsOk);
        const quint32 seed = parser.value(u"seed"_s).toUInt(&seedOk);
        if (!rowsOk || !seedOk || rows < 0)
            throw std::invalid_argument("Informe um número de lançamentos e uma semente válidos.");
        if (!parser.isSet(u"append"_s)) {
            prepareTarget(path, parser.isSet(u"force"_s));
            plantdb::createDemoDatabase(path, rolePassword(parser), {QDate::currentDate(), false});
        }
        const plantdb::GeneratorReport report = plantdb::generateLedger(path, rows, seed);
        const QLocale br(QLocale::Portuguese, QLocale::Brazil);
        const double seconds = double(report.elapsedMs) / 1000.0;
        print(u"%1 lançamentos gravados em %2 s (%3 por segundo) em %4."_s.arg(
            br.toString(report.rows), br.toString(seconds, 'f', 1),
            br.toString(seconds > 0 ? qint64(double(report.rows) / seconds) : report.rows), path));
        return 0;
    });
}
