// The two command-line tools: the demo database with a role password read
// from a file or generated into one (never printed), and generated ledgers.

#include "PlantFixture.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace test;

namespace {

// The default exit code of -1 stands for a run that gave no normal exit, so it matches neither the
// 0 of a success nor the positive code of a refusal.
struct Run {
    int exitCode = -1;
    QString out;   // stdout and stderr
};

// Starts the tool from the directory of the test program itself, so both must be built into the
// same place. A tool that fails to start or runs past two minutes gives the default Run, and the
// QProcess destructor then kills a process still running.
Run run(const QString& tool, const QStringList& arguments)
{
    QProcess p;
    // With both streams merged, the checks that a password was not printed cover stderr as well as
    // stdout.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationDirPath() + u'/' + tool, arguments);
    if (!p.waitForFinished(120000))
        return {};
    // After a crash the exit code means nothing, hence the -1.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

// A file that can't be opened reads as an empty string. The leak checks then fail instead of
// passing by accident, because contains() is true for an empty string.
QString firstLine(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readLine()).trimmed();
}

}   // namespace

class TestPlantdbTools : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;   // a new one for every test

    QString file(const QString& name) const { return dir->filePath(name); }

private Q_SLOTS:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
    }

    void generatedPasswordGoesToTheFileOnly()
    {
        const Run r =
            run(u"plantdb_create_demo"_s, {u"--new-role-password-file"_s, file(u"senha.txt"_s), file(u"demo.db"_s)});
        QCOMPARE(r.exitCode, 0);
        const QString password = firstLine(file(u"senha.txt"_s));
        QCOMPARE(password.size(), 29);
        QVERIFY(!r.out.contains(password));
        // Only the read bits of group and others are masked out and compared with no permissions
        // at all; the owner's bits are left out of the comparison.
        QCOMPARE(QFileInfo(file(u"senha.txt"_s)).permissions() & (QFile::ReadGroup | QFile::ReadOther),
                 QFile::Permissions());

        // Logging in and taking the role with the text from the file shows that it is the password
        // the database was made with, not just a string of the right length.
        PlantConnection c(file(u"demo.db"_s), u"orvek$admin"_s);
        c.exec({u"SET ROLE ORVEK_USER IDENTIFIED BY "_s + password});
        QVERIFY(c.scalar(u"select count(*) from ORVEK_MAT.CONTA_CORRENTE_ESTOQUE"_s).toFloat() > 0);
    }

    void passwordFromAFile()
    {
        QFile f(file(u"minha-senha"_s));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The newline ends the line as an editor would. SET ROLE below uses the password without
        // it, so the two agree only if the tool leaves it out.
        f.write(kRolePassword.toUtf8() + "\n");
        f.close();
        const Run r = run(u"plantdb_create_demo"_s, {u"--role-password-file"_s, f.fileName(), file(u"demo.db"_s)});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(!r.out.contains(kRolePassword));
        PlantConnection c(file(u"demo.db"_s), u"orvek$admin"_s);
        c.exec({u"SET ROLE ORVEK_USER IDENTIFIED BY "_s + kRolePassword});
    }

    // Arguments without a leading -- are bare file names that refusals() places in the test's
    // directory. The message is a piece of text the tool's output must contain.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");

        QTest::newRow("no password option") << QStringList{u"demo.db"_s} << u"--role-password-file"_s;
        QTest::newRow("existing database")
            << QStringList{u"--new-role-password-file"_s, u"nova.txt"_s, u"existe.db"_s} << u"--force"_s;
        QTest::newRow("existing password file")
            << QStringList{u"--new-role-password-file"_s, u"existe.txt"_s, u"demo.db"_s} << u"existe.txt"_s;
        QTest::newRow("missing password file")
            << QStringList{u"--role-password-file"_s, u"nenhum.txt"_s, u"demo.db"_s} << u"nenhum.txt"_s;
    }

    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        // Both files are written for every row, also for those that don't name them, so the checks
        // at the end can be the same for all.
        for (const QString& name : {u"existe.db"_s, u"existe.txt"_s}) {
            QFile f(file(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("conteúdo anterior");
        }
        QStringList args;
        for (const QString& a : arguments)
            args << (a.startsWith(u"--"_s) ? a : file(a));
        const Run r = run(u"plantdb_create_demo"_s, args);
        // Greater than zero, not merely different from zero: a crash or a timeout gives -1 and
        // must not pass as a refusal.
        QVERIFY(r.exitCode > 0);
        QVERIFY2(r.out.contains(message), qPrintable(r.out));
        // A refused run must leave no half-made database behind and must not touch the files that
        // were there.
        QVERIFY(!QFile::exists(file(u"demo.db"_s)));
        QCOMPARE(firstLine(file(u"existe.txt"_s)), u"conteúdo anterior"_s);
        QCOMPARE(firstLine(file(u"existe.db"_s)), u"conteúdo anterior"_s);
    }

    void generator()
    {
        const Run created = run(u"plantdb_generate"_s,
                                {u"--new-role-password-file"_s, file(u"senha.txt"_s), file(u"grande.db"_s), u"2500"_s});
        QCOMPARE(created.exitCode, 0);
        QVERIFY(!created.out.contains(firstLine(file(u"senha.txt"_s))));
        const Run appended = run(u"plantdb_generate"_s, {u"--append"_s, file(u"grande.db"_s), u"500"_s});
        QCOMPARE(appended.exitCode, 0);
        QVERIFY2(appended.out.contains(u"500 lançamentos"_s), qPrintable(appended.out));

        PlantConnection c(file(u"grande.db"_s), u"orvek$admin"_s);
        // 2500 entries from the first run and 500 from the second: the exact 3000 shows that
        // appending kept the earlier ones.
        QCOMPARE(c.scalar(u"select count(*) from ORVEK_MAT.CONTA_CORRENTE_ESTOQUE"_s), data::Value(3000.0));
    }
};

QTEST_GUILESS_MAIN(TestPlantdbTools)
#include "tst_plantdb_tools.moc"
