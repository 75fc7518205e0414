// The installation settings file holds the role password: it and the folders
// made for it belong to their owner only, whatever the process's umask, and a
// file that was readable by others is not any more.

#include "data/InstallationSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace data;

namespace {

// The permission bits of a file or folder.
int modeOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

}   // namespace

class TestInstallationSettings : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    mode_t umaskBefore = 0;

private Q_SLOTS:
    void init()
    {
        // The usual desktop umask: new files readable by everyone.
        umaskBefore = ::umask(022);
    }

    void cleanup()
    {
        ::umask(umaskBefore);
        qunsetenv("DATAENGINE_SETTINGS");
    }

    void newFileAndFoldersAreTheOwnersOnly()
    {
        const QString path = dir.filePath(QStringLiteral("nova/plant-erp/dataengine.ini"));
        qputenv("DATAENGINE_SETTINGS", QFile::encodeName(path));
        InstallationSettings::setValue(QStringLiteral("roles/ORVEK_USER"),
                                       QStringLiteral("SENHA29CARACTERESXYZ0123456789"));

        QCOMPARE(modeOf(dir.filePath(QStringLiteral("nova"))), 0700);
        QCOMPARE(modeOf(dir.filePath(QStringLiteral("nova/plant-erp"))), 0700);
        QCOMPARE(modeOf(path), 0600);
        QCOMPARE(InstallationSettings::value(QStringLiteral("roles/ORVEK_USER")),
                 QStringLiteral("SENHA29CARACTERESXYZ0123456789"));
        // Nothing else was left beside it (no temporary file).
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files),
                 QStringList{QStringLiteral("dataengine.ini")});
        // The process's umask is as it was.
        const mode_t now = ::umask(022);
        QCOMPARE(int(now), 022);
    }

    void fileReadableByOthersIsClosed()
    {
        const QString path = dir.filePath(QStringLiteral("antigo.ini"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("[database]\ndriver=sqlite\n");
        old.close();
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                | QFileDevice::ReadOther));
        qputenv("DATAENGINE_SETTINGS", QFile::encodeName(path));
        InstallationSettings::setValue(QStringLiteral("roles/ORVEK_USER"), QStringLiteral("OUTRASENHA123"));
        QCOMPARE(modeOf(path), 0600);
        QCOMPARE(InstallationSettings::value(QStringLiteral("database/driver")), QStringLiteral("sqlite"));
    }
};

QTEST_GUILESS_MAIN(TestInstallationSettings)
#include "tst_installation_settings.moc"
