#pragma once
// The module's non-visual hub: the one database component Database1, published
// as "Data_Base" (so every query of the module runs on whatever connection it
// has), the translation dispatcher of every screen (Qt's own texts follow its
// language), and the localizer of the grid pack's own texts.
//
// Normally Database1 adopts the host's connection (HandOver, run by DBSync)
// and takes over the host's parameters and language from the session table.
// Should a query open while no handle is held, Database1 connects on its own
// with its parameter list; Database1AfterConnect then enables the role (its
// password an installation setting of the data engine, never in this code),
// sets the NLS parameters and the session's company.

#include "data/Database.h"
#include "ui/PackLocalizer.h"
#include "ui/QtTranslations.h"
#include "ui/Translation.h"

#include <QString>

class TDataModule_Library {
public:
    TDataModule_Library();    // runs DataModuleCreate
    ~TDataModule_Library();   // lets go of an adopted handle, closes its own connection
    TDataModule_Library(const TDataModule_Library&) = delete;
    TDataModule_Library& operator=(const TDataModule_Library&) = delete;

    // Takes over the host's connection: close the module's datasets, adopt the
    // handle, read and consume the host's parameters, install them, adopt
    // again, and switch the language (1 when LANGUAGE is missing or no number).
    void HandOver(const void* handle);
    // The host's parameters from the session table as NAME=VALUE lines, each
    // ended by CR LF; the rows are deleted.
    QString LerParametrosSessao();
    void SetEmpresa(double codigo_empresa);

    // The parameter list used while no hand-over has happened (no password).
    static QStringList defaultParams();

    // Loads the grid pack's translation file when it exists and makes the
    // language at position 1 of its list active (position 0 when it lists
    // one); throws data::Error when it exists but cannot be read.
    void loadPackTranslations(const QString& path);

    data::Database Database1;
    ui::LangDispatcher siLangDispatcher_Main;
    ui::PackLocalizer cxLocalizer;
    ui::QtTranslations qtTranslations;

private:
    void DataModuleCreate();
    void releaseMainLinks() noexcept;
    void Database1AfterConnect(data::Database& db);
};

// The module-wide instance; null before start-up and after LibExit.
extern TDataModule_Library* DataModule_Library;
