// Creates the demo plant database (see plantdb/PlantDb.h).
//
//   plantdb_create_demo [--force] (--role-password-file F | --new-role-password-file F) <database>

#include "ToolSupport.h"

#include "plantdb/PlantDb.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;
using namespace plantdb::tools;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Cria o banco de demonstração da planta."_s);
    parser.addHelpOption();
    parser.addPositionalArgument(u"banco"_s, u"Arquivo SQLite a criar."_s);
    addPasswordOptions(parser);
    parser.addOption({u"force"_s, u"Substitui um arquivo existente."_s});
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    return run([&] {
        const QString path = parser.positionalArguments().at(0);
        prepareTarget(path, parser.isSet(u"force"_s));
        plantdb::createDemoDatabase(path, rolePassword(parser));
        print(u"Banco de demonstração criado em %1."_s.arg(path));
        return 0;
    });
}
