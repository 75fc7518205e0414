/*
 * Gives the command-line tools their password handling, target file replacement and error
 * reporting. The helpers signal failure by throwing, so they belong inside the body given to run,
 * which prints the message and turns it into exit code 1. Messages name paths and options but not
 * the password.
 */
#include "ToolSupport.h"

#include "plantdb/PlantDb.h"

#include "data/Errors.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <stdexcept>

namespace plantdb::tools {

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

}   // namespace

void addPasswordOptions(QCommandLineParser& parser)
{
    parser.addOption(
        {u"role-password-file"_s, u"Lê a senha do papel ORVEK_USER da primeira linha de <arquivo>."_s, u"arquivo"_s});
    parser.addOption({u"new-role-password-file"_s,
                      u"Sem senha informada: gera uma senha nova e a grava em <arquivo> (novo, só o dono lê)."_s,
                      u"arquivo"_s});
}

QString rolePassword(const QCommandLineParser& parser)
{
    // When both options are given, the existing file wins and no new one is created.
    if (parser.isSet(u"role-password-file"_s)) {
        const QString path = parser.value(u"role-password-file"_s);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            fail(u"Não foi possível ler o arquivo de senha '%1'."_s.arg(path));
        // Trimming removes the line end, CRLF included, but also outer spaces, so a password
        // cannot begin or end with a blank.
        const QString password = QString::fromUtf8(file.readLine()).trimmed();
        if (password.isEmpty())
            fail(u"O arquivo de senha '%1' está vazio."_s.arg(path));
        return password;
    }
    if (!parser.isSet(u"new-role-password-file"_s))
        fail(u"Informe --role-password-file ou --new-role-password-file."_s);
    const QString path = parser.value(u"new-role-password-file"_s);
    QFile file(path);
    // NewOnly makes an existing file an error, which protects a password saved earlier. The
    // owner-only permissions are given with the creation itself, not set afterwards.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        fail(u"Não foi possível criar o arquivo de senha '%1' (ele não pode existir)."_s.arg(path));
    const QString password = randomRolePassword();
    const QByteArray line = password.toUtf8() + '\n';
    // A short write or a failed flush stops here, before the caller can create a database whose
    // password was not saved.
    if (file.write(line) != line.size() || !file.flush())
        fail(u"Não foi possível gravar o arquivo de senha '%1'."_s.arg(path));
    return password;
}

void prepareTarget(const QString& path, bool force)
{
    if (!QFileInfo::exists(path))
        return;
    if (!force)
        fail(u"O arquivo '%1' já existe; use --force para substituí-lo."_s.arg(path));
    // The empty suffix is the database itself; for planta.db the others are planta.db-journal,
    // planta.db-wal and planta.db-shm. A leftover journal belongs to the old content and must not
    // meet a new file of the same name.
    for (const QString& suffix : {u""_s, u"-journal"_s, u"-wal"_s, u"-shm"_s}) {
        if (QFileInfo::exists(path + suffix) && !QFile::remove(path + suffix))
            fail(u"Não foi possível remover '%1'."_s.arg(path + suffix));
    }
}

// The body's own return value passes through unchanged; 1 is returned only after a caught
// exception.
int run(const std::function<int()>& body)
{
    try {
        return body();
    } catch (const data::Error& e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    return 1;
}

void print(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
}

}   // namespace plantdb::tools
