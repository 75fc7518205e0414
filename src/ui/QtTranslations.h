#pragma once
// Qt's own texts (the standard buttons "Sim" / "Não" / "Cancelar", the
// standard dialogs, an edit's context menu) in the module's language:
// 1 Portuguese (Brazil), 2 Spanish, 3 English (Qt's own texts); any other
// number counts as 1, as the screens' captions do. The catalogues come from
// Qt's translations folder (Debian's qt6-translations-l10n); without one,
// Qt's English texts stay.
//
//   ui::QtTranslations qt;     // installs nothing yet
//   qt.apply(2);               // message boxes now say "Sí" / "No"
//
// Ownership: installs its translator into the running application and
// removes it when destroyed or switched.

#include <QLocale>
#include <memory>

class QTranslator;

namespace ui {

class QtTranslations {
public:
    QtTranslations();
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // Switches Qt's texts to the language; true when its catalogue is in
    // force (English needs none).
    bool apply(int language);
    int language() const { return language_; }

    // The locale of a language number (what dates and month names follow).
    static QLocale localeOf(int language);

private:
    std::unique_ptr<QTranslator> translator_;   // installed while set
    int language_ = 0;
};

}   // namespace ui
