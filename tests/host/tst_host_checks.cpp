// The host refuses, in Portuguese and before it loads the module, whatever
// would let a clerk post to the wrong plant or as the wrong user: a plant
// file that is missing or is not a plant (and then creates and changes
// nothing), an unknown or inactive user, a company the plant does not have,
// a language other than 1, 2 or 3. Runs the real host program (PLANT_HOST)
// offscreen.

#include "plantdb/PlantDb.h"
#include "plantdb/SqliteDb.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Starts the host program as a separate process and judges it from outside, by its exit code, its
// merged output and what it leaves on disk. host() runs it with given arguments and returns a Run.
// initTestCase creates one good demo plant for the session tests; the plant file tests build a bad
// file for each row, and one test puts an empty file at the default location. The temporary
// directory is shared by the rows, so files from earlier rows are still there when a later one
// runs.
struct Run {
    int exitCode = -1;
    QString output;   // stdout and stderr
};

// A path that cannot be opened for reading, such as a missing file or a folder, gives "missing"
// both before and after the run, so those rows compare equal. If the host created the file, the
// second call would return a 32-byte hash instead and the comparison would fail.
QByteArray digestOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "missing";
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

}   // namespace

class TestHostChecks : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString plant;

    // Runs in the shared directory unless another is given, which matters when the host has to
    // find its default plant by a relative path. The caller's arguments follow the screenshot
    // option that is passed on each run.
    Run host(const QStringList& arguments, const QString& workingDir = {})
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        env.insert(u"DATAENGINE_SETTINGS"_s, dir.filePath(u"dataengine.ini"_s));
        p.setProcessEnvironment(env);
        // Merging the channels lets a single readAll() return a message whether it was written to
        // stdout or stderr.
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.setWorkingDirectory(workingDir.isEmpty() ? dir.path() : workingDir);
        p.start(qEnvironmentVariable("PLANT_HOST"),
                QStringList{u"--screenshots"_s, dir.filePath(u"shots"_s)} + arguments);
        if (!p.waitForFinished(120000))
            p.kill();
        return {p.exitCode(), QString::fromUtf8(p.readAll())};
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A skip inside initTestCase skips the whole class, so without the program no test here
        // reports a failure.
        if (qEnvironmentVariable("PLANT_HOST").isEmpty())
            QSKIP("PLANT_HOST not set");
        plant = dir.filePath(u"plant.db"_s);
        plantdb::DemoOptions options;
        options.withLedger = false;
        plantdb::createDemoDatabase(plant, u"K7Q2M9XW4R8T1Z6P3N5B0V2C8L4J7"_s, options);
    }

    void plantFileMustBeAPlant_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("contents");   // "-" for a missing file, "sqlite" for a database of another kind
        QTest::addColumn<QString>("message");
        QTest::newRow("missing, in a missing folder")
            << u"nao/existe/plant.db"_s << QByteArray("-") << u"O banco de dados da planta \"%1\" não existe."_s;
        QTest::newRow("missing") << u"outra.db"_s << QByteArray("-")
                                 << u"O banco de dados da planta \"%1\" não existe."_s;
        QTest::newRow("empty file") << u"vazio.db"_s << QByteArray()
                                    << u"O arquivo \"%1\" não é um banco de dados da planta (está vazio)."_s;
        QTest::newRow("text file") << u"notas.txt"_s << QByteArray("Pesagem de 05/03: 1200 kg\n")
                                   << u"O arquivo \"%1\" não é um banco de dados da planta."_s;
        QTest::newRow("a database, not a plant") << u"agenda.db"_s << QByteArray("sqlite")
                                                 << u"O arquivo \"%1\" é um banco de dados, mas não de uma planta."_s;
        // The contents "/" ask for a folder at this path. Contents that are not one of the three
        // special words are written as they are, so an empty array makes an empty file.
        QTest::newRow("a folder") << u"pasta"_s << QByteArray("/")
                                  << u"\"%1\" não é um arquivo de banco de dados da planta."_s;
    }

    void plantFileMustBeAPlant()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, contents);
        QFETCH(QString, message);
        const QString path = dir.filePath(file);
        if (contents == "sqlite") {
            // Another program's database, with a rollback journal.
            plantdb::SqliteDb other(path, plantdb::SqliteDb::Mode::CreateNew);
            other.exec("create table CONTATO (NOME text)");
        } else if (contents == "/") {
            QVERIFY(QDir().mkpath(path));
        } else if (contents != "-") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(contents);
        }
        // Taken after the row's own file is written, so a difference can only come from the run.
        // Only the top level is listed, which is enough for the nested row: creating nao/existe
        // would add "nao" here.
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const QByteArray digest = digestOf(path);

        const Run run = host({u"--database"_s, path});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.output.contains(message.arg(path)), qPrintable(run.output));
        // This text must be absent, which shows that the refusal came before the module was
        // attached.
        QVERIFY2(!run.output.contains(u"Módulo anexado"_s), qPrintable(run.output));
        // Nothing was created (no demo plant, no folder, no journal) and nothing changed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        QCOMPARE(digestOf(path), digest);
    }

    // Passes no --database, so the host falls back to out/demo/plant.db under its working
    // directory. A separate temporary directory supplies that tree. The empty file found there has
    // to be refused like a named one, not filled with a demo plant.
    void defaultPlantThatIsNoPlantIsNotReplaced()
    {
        QTemporaryDir work;
        QVERIFY(QDir(work.path()).mkpath(u"out/demo"_s));
        const QString path = work.filePath(u"out/demo/plant.db"_s);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const Run run = host({}, work.path());
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.output.contains(u"não é um banco de dados da planta (está vazio)"_s), qPrintable(run.output));
        QCOMPARE(QFileInfo(path).size(), 0);
        // The file must still be alone in its folder, with no journal or second database beside
        // it.
        QCOMPARE(QDir(work.filePath(u"out/demo"_s)).entryList(QDir::Files), QStringList{u"plant.db"_s});
    }

    void sessionMustMakeSense_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // The code tells two kinds of refusal apart: 2 for an argument that is wrong in itself,
        // such as "matriz" or language 4, and 1 for a well-formed one the plant does not accept,
        // such as company 99.
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown user") << QStringList{u"--user"_s, u"visitante"_s} << 1
                                      << u"O usuário \"visitante\" não está cadastrado na planta."_s;
        // Depends on the demo plant holding this user as inactive; if it did not, the unknown-user
        // message would be expected instead.
        QTest::newRow("inactive user") << QStringList{u"--user"_s, u"orvek$desligado"_s} << 1
                                       << u"O usuário \"orvek$desligado\" está inativo na planta."_s;
        QTest::newRow("unknown company") << QStringList{u"--company"_s, u"99"_s} << 1
                                         << u"A empresa 99 não existe na planta."_s;
        QTest::newRow("company not a number")
            << QStringList{u"--company"_s, u"matriz"_s} << 2 << u"empresa inválida: \"matriz\""_s;
        QTest::newRow("language 4") << QStringList{u"--language"_s, u"4"_s} << 2
                                    << u"idioma inválido: \"4\"; use 1 (português), 2 (espanhol) ou 3 (inglês)"_s;
        QTest::newRow("language a word") << QStringList{u"--language"_s, u"pt"_s} << 2 << u"idioma inválido: \"pt\""_s;
    }

    void sessionMustMakeSense()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // The plant is a good one here, so the argument under test is what has to cause the
        // refusal.
        const Run run = host(QStringList{u"--database"_s, plant} + arguments);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.output.contains(message), qPrintable(run.output));
        QVERIFY2(!run.output.contains(u"Módulo anexado"_s), qPrintable(run.output));
    }
};

// The test process shows no window of its own, so it needs no GUI application; the host has its
// own process and platform setting.
QTEST_GUILESS_MAIN(TestHostChecks)
#include "tst_host_checks.moc"
