// Creates the demo plant database (see plantdb/PlantDb.h).
//
//   plantdb_create_demo [--force] (--role-password-file F | --new-role-password-file F) <database>
//   plantdb_create_demo --postgres (--role-password-file F | --new-role-password-file F) <conninfo>

#include "ToolSupport.h"

#include "plantdb/PlantDb.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;
using namespace plantdb::tools;

// Checks the command line first, then does the work inside run, so a usage error exits with 2 and
// a failed creation with 1.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Cria o banco de demonstração da planta."_s);
    parser.addHelpOption();
    parser.addPositionalArgument(u"banco"_s, u"Arquivo SQLite a criar."_s);
    addPasswordOptions(parser);
    parser.addOption({u"force"_s, u"Substitui um arquivo existente."_s});
    parser.addOption({u"postgres"_s, u"<banco> é a cadeia de conexão de um banco PostgreSQL vazio."_s});
    // Ends the program by itself for --help or an unknown option.
    parser.process(app);
    // showHelp does not return, so at(0) below has exactly one argument to read.
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    return run([&] {
        const QString path = parser.positionalArguments().at(0);
        // The argument is a connection string here, so prepareTarget is skipped and --force has no
        // effect.
        if (parser.isSet(u"postgres"_s)) {
            plantdb::createPostgresDemoDatabase(path, rolePassword(parser));
            print(u"Banco de demonstração criado no servidor PostgreSQL."_s);
            return 0;
        }
        // Runs before rolePassword, so refusing an existing database leaves no new password file
        // behind.
        prepareTarget(path, parser.isSet(u"force"_s));
        plantdb::createDemoDatabase(path, rolePassword(parser));
        print(u"Banco de demonstração criado em %1."_s.arg(path));
        return 0;
    });
}
