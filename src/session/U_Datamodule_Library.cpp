/*
 * Builds the module's database connection and translations and switches that connection over to
 * the host's. The constructor publishes two of its own members as the module-wide dispatcher and
 * localizer, and the destructor withdraws them before the members go. HandOver adopts the host's
 * handle twice: once to read the host's parameters through it, and again after those parameters
 * have replaced the default list. Database1AfterConnect is the hook that prepares a session with
 * role, formats and company, taking the company from whichever parameter list is installed.
 */
#include "U_Datamodule_Library.h"

#include "SessaoSql.h"

#include "data/Errors.h"
#include "data/InstallationSettings.h"
#include "data/NumberFormat.h"
#include "data/Query.h"
#include "data/Secrets.h"
#include "ui/Application.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

TDataModule_Library* DataModule_Library = nullptr;

namespace {

// Must match the pattern in sessionParameters() and consumeSessionParameters(), which select the
// rows this prefix is cut from.
constexpr auto kSessionPrefix = "*BDE*";

}   // namespace

// Entries are NAME=VALUE. Database1AfterConnect reads DEFAULT COMPANY back by name, so that key
// must stay the same in both places.
QStringList TDataModule_Library::defaultParams()
{
    return {
        QStringLiteral("SERVER NAME=") + data::InstallationSettings::value(QStringLiteral("database/server")),
        QStringLiteral("NET PROTOCOL=TNS"),
        QStringLiteral("OPEN MODE=READ/WRITE"),
        QStringLiteral("SCHEMA CACHE SIZE=8"),
        QStringLiteral("LANGDRIVER=BLLT1PT0"),
        QStringLiteral("SQLQRYMODE=SERVER"),
        QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
        QStringLiteral("SCHEMA CACHE TIME=-1"),
        QStringLiteral("MAX ROWS=-1"),
        QStringLiteral("BATCH COUNT=200"),
        QStringLiteral("ENABLE SCHEMA CACHE=FALSE"),
        QStringLiteral("SCHEMA CACHE DIR="),
        QStringLiteral("ENABLE BCD=FALSE"),
        QStringLiteral("ENABLE INTEGERS=FALSE"),
        QStringLiteral("LIST SYNONYMS=NONE"),
        QStringLiteral("ROWSET SIZE=20"),
        QStringLiteral("BLOBS TO CACHE=6144"),
        QStringLiteral("BLOB SIZE=8192"),
        QStringLiteral("USER NAME=orvek$admin"),
        QStringLiteral("DEFAULT COMPANY=1"),
    };
}

TDataModule_Library::TDataModule_Library() : Database1(QStringLiteral("Data_Base"))
{
    Database1.setDriverName(
        data::InstallationSettings::value(QStringLiteral("database/driver"), QStringLiteral("sqlite")));
    Database1.setParams(defaultParams());
    // This callback and languageChanged below capture this, so the object must stay at one
    // address; the deleted copy operations keep it there.
    Database1.afterConnect = [this](data::Database& db) { Database1AfterConnect(db); };
    ui::LangDispatcher::setMain(&siLangDispatcher_Main);
    ui::PackLocalizer::setMain(&cxLocalizer);
    siLangDispatcher_Main.languageChanged = [this](int language) { qtTranslations.apply(language); };
    try {
        // The callback was attached only just now, so the language already active is applied once
        // by hand.
        qtTranslations.apply(siLangDispatcher_Main.activeLanguage());
        try {
            DataModuleCreate();
        } catch (const std::exception& e) {
            // A translation file that cannot be read: reported, and the module
            // goes on with the pack's built-in texts.
            ui::Application::instance().handleException(e);
        }
    } catch (...) {
        // No destructor runs for a half-made object: the module-wide links
        // to its members must not outlive them.
        releaseMainLinks();
        throw;
    }
}

void TDataModule_Library::releaseMainLinks() noexcept
{
    // A link is cleared only while it still points at this object's member, so one that was set to
    // another object since is left alone.
    if (ui::PackLocalizer::main() == &cxLocalizer)
        ui::PackLocalizer::setMain(nullptr);
    if (ui::LangDispatcher::main() == &siLangDispatcher_Main)
        ui::LangDispatcher::setMain(nullptr);
    // Members are destroyed in reverse order of declaration, qtTranslations before the dispatcher.
    // A language change in between would reach a dead object through this callback.
    siLangDispatcher_Main.languageChanged = nullptr;
}

TDataModule_Library::~TDataModule_Library()
{
    releaseMainLinks();
    try {
        Database1.closeDataSets();
    } catch (const std::exception&) {
        // A query still editing a record: Database1 drops that record as it goes.
    }
    // Also reached when closeDataSets() threw a standard exception, so a failed dataset does not
    // keep the connection open.
    Database1.close();
}

void TDataModule_Library::DataModuleCreate()
{
    // Beside the host's executable, not this library.
    loadPackTranslations(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("traducaodevexpress.ini")));
}

void TDataModule_Library::loadPackTranslations(const QString& path)
{
    // The file is optional: without it the localizer is left untouched.
    if (!QFileInfo::exists(path))
        return;
    cxLocalizer.loadFromFile(path);
    cxLocalizer.setLanguageIndex(cxLocalizer.languages().size() > 1 ? 1 : 0);
    // Comes last, so a file that fails to load throws before the localizer is switched on.
    cxLocalizer.setActive(true);
}

void TDataModule_Library::HandOver(const void* handle)
{
    Database1.closeDataSets();
    Database1.close();
    Database1.adoptHandle(handle);
    // Needs the handle adopted just above: the query inside names no database and is meant to read
    // the host's own session rows. The text is held in a local until the connection is closed and
    // the list can be replaced.
    const QString params = LerParametrosSessao();
    Database1.close();
    Database1.setParamsText(params);
    Database1.adoptHandle(handle);
    bool ok = false;
    const int language = Database1.paramValue(QStringLiteral("LANGUAGE")).trimmed().toInt(&ok);
    // The ok flag tells a real 0 from a failed conversion, which also yields 0: "0" selects
    // language 0, while an empty or non-numeric text selects 1.
    siLangDispatcher_Main.setActiveLanguage(ok ? language : 1);
}

QString TDataModule_Library::LerParametrosSessao()
{
    data::Query q;
    q.setSql(sessao::sql::sessionParameters());
    q.open();
    QString text;
    for (q.first(); !q.eof(); q.next()) {
        QString name = q.fieldByName(QStringLiteral("NAME")).asString();
        name.remove(QLatin1String(kSessionPrefix), Qt::CaseSensitive);
        // A row named "*BDE*LANGUAGE" with value "2" becomes "LANGUAGE=2", the form in which
        // HandOver later looks it up.
        text += name + QLatin1Char('=') + q.fieldByName(QStringLiteral("C_VALUE")).asString() + QStringLiteral("\r\n");
    }
    q.close();
    q.setSql(sessao::sql::consumeSessionParameters());
    // Runs only after the whole text is built: an error while reading leaves the rows in the
    // table.
    q.execSql();
    return text;
}

void TDataModule_Library::Database1AfterConnect(data::Database& db)
{
    const QString password = data::InstallationSettings::value(QStringLiteral("roles/ORVEK_USER"));
    data::Secrets::add(password);
    data::Query q;
    // Uses the name of the connection that has just come up, so the set-up statements run on the
    // one that raised the event.
    q.setDatabaseName(db.name());
    // The password travels bound, never in a statement's text (which a
    // server writes to its log when it refuses the role).
    q.setSql(sessao::sql::setRole());
    q.paramByName(QStringLiteral("senha")).setAsString(password);
    q.execSql();
    q.setSql(sessao::sql::nlsParameters());
    q.execSql();
    q.setSql(sessao::sql::setCompany());
    double company = 1;
    try {
        // A value that is no number falls back to company 1. Any other error leaves the hook, with
        // the role and the formats already set.
        company = data::textToFloat(db.paramValue(QStringLiteral("DEFAULT COMPANY")));
    } catch (const data::ConversionError&) {
        company = 1;
    }
    q.paramByName(QStringLiteral("empresa")).setAsFloat(company);
    q.execSql();
}

// Changes the company of the shared session, so EmpresaAtual() and LogotipoEmpresa(), which ask
// the server for it, follow from their next call.
void TDataModule_Library::SetEmpresa(double codigo_empresa)
{
    data::Query q;
    q.setSql(sessao::sql::setCompany());
    q.paramByName(QStringLiteral("empresa")).setAsFloat(codigo_empresa);
    q.execSql();
}
