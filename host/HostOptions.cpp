/*
 * Turns the argument list into a HostOptions value in one pass, then checks the language, company
 * and user. A bad command line is not thrown or printed here: the first problem found is left in
 * error, which the caller must test before using the other fields. Values are stored as typed, and
 * the trimmed copies serve only the checks.
 */
#include "HostOptions.h"

#include <QDir>

HostOptions HostOptions::parse(const QStringList& arguments, const QString& programDir)
{
    HostOptions o;
    // These two paths are relative to the working directory, while the module is looked for beside
    // the program.
    o.database = QStringLiteral("out/demo/plant.db");
    o.screenshots = QStringLiteral("out/screenshots");
    o.module = QDir(programDir).filePath(QStringLiteral("liblancamento_producao.so"));
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        auto value = [&](QString& target) {
            // Taking the value moves i past it, so it is not read as an option, whatever it looks
            // like: after "--user --tour" the user is "--tour" and no tour is asked for.
            if (i + 1 >= arguments.size()) {
                o.error = QStringLiteral("a opção %1 precisa de um valor").arg(a);
                return;
            }
            target = arguments[++i];
        };
        if (a == QLatin1String("--help") || a == QLatin1String("-h"))
            o.help = true;
        else if (a == QLatin1String("--database")) {
            value(o.database);
            o.databaseGiven = true;
        } else if (a == QLatin1String("--postgres"))
            value(o.postgres);
        else if (a == QLatin1String("--user"))
            value(o.user);
        else if (a == QLatin1String("--company"))
            value(o.company);
        else if (a == QLatin1String("--language"))
            value(o.language);
        else if (a == QLatin1String("--non-modal"))
            o.modal = false;
        else if (a == QLatin1String("--tour"))
            o.tour = true;
        else if (a == QLatin1String("--screenshots"))
            value(o.screenshots);
        else if (a == QLatin1String("--module"))
            value(o.module);
        else
            o.error = QStringLiteral("opção desconhecida: %1").arg(a);
        // Stopping here keeps the first error. The order counts for help too: "--help --x" still
        // sets help, while "--x --help" ends before reaching it.
        if (!o.error.isEmpty())
            return o;
    }
    const QString language = o.language.trimmed();
    if (language != QLatin1String("1") && language != QLatin1String("2") && language != QLatin1String("3"))
        o.error =
            QStringLiteral("idioma inválido: \"%1\"; use 1 (português), 2 (espanhol) ou 3 (inglês)").arg(o.language);
    // toInt() gives 0 for text that is no number or exceeds int, which alone would look like
    // company 0; number tells them apart, so "abc" and "3000000000" are refused.
    bool number = false;
    const int company = o.company.trimmed().toInt(&number);
    if (o.error.isEmpty() && (!number || company < 0))
        o.error = QStringLiteral("empresa inválida: \"%1\"; informe o código da empresa (0 para todas)").arg(o.company);
    // A name made of spaces counts as none.
    if (o.error.isEmpty() && o.user.trimmed().isEmpty())
        o.error = QStringLiteral("informe o usuário em --user");
    return o;
}

// The defaults named in the text are repeated by hand from parse() and the member initialisers, so
// both places must change together.
QString HostOptions::usage()
{
    return QStringLiteral("usage: plant_host [options]\n"
                          "The ERP main program stand-in: opens the plant database, hands it to the\n"
                          "module and opens \"Lançamento Manual de Produção\".\n\n"
                          "  --database FILE     SQLite plant database; it must exist and be a plant\n"
                          "                      (without it: out/demo/plant.db, where the demo plant\n"
                          "                      is created on first run)\n"
                          "  --postgres CONNINFO a PostgreSQL plant database instead of the file\n"
                          "  --user NAME         database user (default orvek$admin)\n"
                          "  --company CODE      company of the session (default 1; 0 for every company)\n"
                          "  --language N        1 Portuguese, 2 Spanish, 3 English (default 1)\n"
                          "  --non-modal         open the screen without waiting for it\n"
                          "  --screenshots DIR   where the headless tour writes PNG files\n"
                          "                      (default out/screenshots; used without a display)\n"
                          "  --tour              take the scripted tour even with a display\n"
                          "  --module FILE       the module library (default beside this program)\n"
                          "  --help              this text\n");
}
