// The ERP main program stand-in. It opens the plant database through the data
// engine's C interface, leaves the connection parameters and the language for
// the module in the session table, loads the module, hands it the connection
// (DBSync), opens "Lançamento Manual de Produção" (Ex_F_LancamentoEstoque),
// releases the module (LibExit) and unloads it.
//
// Without a display it runs offscreen and takes the screens on a scripted
// tour, writing PNG screenshots and printing where they are.

#include "DemoDatabase.h"
#include "HeadlessTour.h"
#include "HostChecks.h"
#include "HostOptions.h"
#include "ModuleLibrary.h"
#include "data/Errors.h"
#include "data/dbengine.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <memory>

namespace {

void say(const QString& text)
{
    std::printf("%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

void complain(const QString& text)
{
    std::fprintf(stderr, "plant_host: %s\n", text.toUtf8().constData());
}

QString messageOf(const std::exception& e)
{
    if (const auto* de = dynamic_cast<const data::DatabaseError*>(&e); de && !de->detail().isEmpty())
        return de->message() + QLatin1Char('\n') + de->detail();
    if (const auto* de = dynamic_cast<const data::Error*>(&e))
        return de->message();
    return QString::fromUtf8(e.what());
}

bool headless()
{
    return qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// The connection of the host, closed when the host ends.
struct HostConnection {
    dbengine_db* db = nullptr;
    ~HostConnection() { dbengine_close(db); }
};

// Leaves the host's parameters for the module: rows "*BDE*" + NAME.
void writeSessionRows(dbengine_db* db, const QList<QPair<QString, QString>>& params)
{
    int order = 0;
    for (const auto& [name, value] : params) {
        const QByteArray n = (QStringLiteral("*BDE*") + name).toUtf8();
        const QByteArray v = value.toUtf8();
        const QByteArray o = QByteArray::number(++order);
        const char* names[] = {"name", "c_value", "n_value"};
        const char* values[] = {n.constData(), v.constData(), o.constData()};
        if (dbengine_exec_params(db,
                                 "insert into orvek.orvek_session (name, c_value, n_value) "
                                 "values (:name, :c_value, :n_value)",
                                 3, names, values)
            != 0)
            throw std::runtime_error(std::string("cannot write the session table: ") + dbengine_last_error(db));
    }
}

// A screen opened without waiting: the host's own message loop runs until
// the user has closed every window of the module.
void runWhileScreensOpen(QApplication& app)
{
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &app, [&app] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName().startsWith(QLatin1String("F_")))
                return;
        app.quit();
    });
    watch.start(200);
    app.exec();
}

}   // namespace

int main(int argc, char** argv)
{
    if (headless() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const HostOptions options = HostOptions::parse(app.arguments(), QCoreApplication::applicationDirPath());
    if (options.help) {
        say(HostOptions::usage());
        return 0;
    }
    if (!options.error.isEmpty()) {
        complain(options.error);
        std::fprintf(stderr, "%s", HostOptions::usage().toUtf8().constData());
        return 2;
    }
    const bool offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");

    try {
        HostConnection connection;
        if (options.postgres.isEmpty()) {
            // Only the demo plant, at its own place, is ever created here: a
            // plant named on the command line must be there already.
            if (!options.databaseGiven && !QFileInfo::exists(options.database)) {
                say(QStringLiteral("Criando a planta de demonstração em %1 ...").arg(options.database));
                createDemoPlant(options.database);
            }
            checkPlantFile(options.database);
            if (dbengine_open("sqlite", QFile::encodeName(options.database).constData(),
                              options.user.toUtf8().constData(), nullptr, &connection.db)
                != 0)
                throw std::runtime_error(dbengine_last_error(nullptr));
        } else if (dbengine_open("postgres", options.postgres.toUtf8().constData(), options.user.toUtf8().constData(),
                                 nullptr, &connection.db)
                   != 0) {
            throw std::runtime_error(dbengine_last_error(nullptr));
        }
        checkUserAndCompany(connection.db, options.user, options.company);
        writeSessionRows(connection.db, {{QStringLiteral("SERVER NAME"),
                                          options.postgres.isEmpty() ? QFileInfo(options.database).absoluteFilePath()
                                                                     : QStringLiteral("postgres")},
                                         {QStringLiteral("USER NAME"), options.user},
                                         {QStringLiteral("DEFAULT COMPANY"), options.company},
                                         {QStringLiteral("LANGUAGE"), options.language}});

        ModuleLibrary module(options.module);
        std::unique_ptr<HeadlessTour> tour;
        if (offscreen || options.tour)
            tour = std::make_unique<HeadlessTour>(options.screenshots);

        module.DBSync(0, connection.db, 0);
        say(QStringLiteral("Módulo anexado à conexão (%1, usuário %2).")
                .arg(options.postgres.isEmpty() ? options.database : QStringLiteral("PostgreSQL"), options.user));
        try {
            if (tour)
                tour->start();
            module.Ex_F_LancamentoEstoque(0, options.modal ? 1 : 0);
            if (!options.modal)
                runWhileScreensOpen(app);
        } catch (const std::exception& e) {
            complain(messageOf(e));
        }
        if (tour) {
            tour->stop();
            if (tour->pictures().isEmpty())
                say(QStringLiteral("Nenhuma janela foi exibida."));
            for (const QString& picture : tour->pictures())
                say(QStringLiteral("Captura de tela: %1").arg(picture));
        }
        module.LibExit();
    } catch (const std::exception& e) {
        complain(messageOf(e));
        return 1;
    }
    return 0;
}
