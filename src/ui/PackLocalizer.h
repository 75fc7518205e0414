#pragma once
// Translations of the grid and editor pack's own texts (the grids' "no data"
// line, the date edit's buttons, ...), loaded from an optional INI file:
//
//   [Languages]
//   0=English
//   1=Português (Brasil)
//
//   [Português (Brasil)]
//   GridNoData=<Não há dados para exibir>
//   DateEditToday=Hoje
//   DateEditClear=Limpar
//
// [Languages] lists the languages by position (from 0); each language has a
// section of its own with one IDENTIFIER=TEXT line per translated text. A
// text without a translation keeps the pack's built-in text.

#include <QHash>
#include <QString>
#include <QStringList>

namespace ui {

class PackLocalizer {
public:
    // The module's localizer, or null before the data module exists.
    static PackLocalizer* main();
    static void setMain(PackLocalizer* localizer);

    // Reads the file; throws data::Error when it exists but cannot be read.
    void loadFromFile(const QString& path);
    const QStringList& languages() const { return languages_; }
    // Makes the language at that position active; false when there is none.
    bool setLanguageIndex(int index);
    int languageIndex() const { return index_; }
    bool isActive() const { return active_; }
    void setActive(bool active) { active_ = active; }

    // The translation of id in the active language, or builtIn.
    QString text(const QString& id, const QString& builtIn) const;

private:
    QStringList languages_;
    QHash<QString, QHash<QString, QString>> texts_;   // language -> id -> text
    int index_ = -1;
    bool active_ = false;
};

}   // namespace ui
