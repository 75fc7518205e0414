/*
 * Reads translated texts from an INI file and looks them up by id in the chosen language. Load
 * first, then choose a language: until then, and for ids without a translation, text() returns the
 * caller's built-in wording.
 */
#include "PackLocalizer.h"

#include "data/Errors.h"

#include <QFile>
#include <QSettings>

namespace ui {

namespace {

PackLocalizer* mainLocalizer = nullptr;

}   // namespace

PackLocalizer* PackLocalizer::main()
{
    return mainLocalizer;
}

void PackLocalizer::setMain(PackLocalizer* localizer)
{
    // Only the pointer is kept; nothing here frees the localizer.
    mainLocalizer = localizer;
}

void PackLocalizer::loadFromFile(const QString& path)
{
    // QSettings treats a missing file as an empty one without an error, so the file is opened
    // first.
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly))
        throw data::Error(
            QStringLiteral("Não foi possível ler o arquivo de tradução '%1': %2").arg(path, probe.errorString()));
    probe.close();
    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        throw data::Error(QStringLiteral("O arquivo de tradução '%1' não pôde ser interpretado.").arg(path));

    // Reached only after both checks, so a failed load keeps the previous texts.
    languages_.clear();
    texts_.clear();
    ini.beginGroup(QStringLiteral("Languages"));
    QStringList positions = ini.childKeys();
    // Sorted as numbers, since as text "10" precedes "2". Keys 1, 2 and 10 become indexes 0, 1 and
    // 2.
    std::sort(positions.begin(), positions.end(),
              [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    for (const QString& position : positions)
        languages_ << ini.value(position).toString();
    ini.endGroup();
    for (const QString& language : languages_) {
        ini.beginGroup(language);
        QHash<QString, QString>& texts = texts_[language];
        for (const QString& id : ini.childKeys())
            texts.insert(id, ini.value(id).toString());
        ini.endGroup();
    }
    index_ = -1;
}

bool PackLocalizer::setLanguageIndex(int index)
{
    if (index < 0 || index >= languages_.size())
        return false;
    index_ = index;
    return true;
}

QString PackLocalizer::text(const QString& id, const QString& builtIn) const
{
    if (!active_ || index_ < 0)
        return builtIn;
    const auto language = texts_.constFind(languages_[index_]);
    if (language == texts_.constEnd())
        return builtIn;
    return language->value(id, builtIn);
}

}   // namespace ui
