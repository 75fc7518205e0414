/*
 * Keeps one Qt translator at a time for the language chosen, replacing it on each switch.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace ui {

QtTranslations::QtTranslations() = default;

QtTranslations::~QtTranslations()
{
    // Without an application object there is nothing left to remove the translator from.
    if (translator_ && QCoreApplication::instance())
        QCoreApplication::removeTranslator(translator_.get());
}

QLocale QtTranslations::localeOf(int language)
{
    switch (language) {
    case 2:
        return QLocale(QLocale::Spanish, QLocale::Spain);
    case 3:
        return QLocale(QLocale::English, QLocale::UnitedStates);
    default:
        return QLocale(QLocale::Portuguese, QLocale::Brazil);
    }
}

bool QtTranslations::apply(int language)
{
    language_ = language;
    // The old catalogue goes first, so a failed load leaves Qt's English texts rather than the
    // previous language's.
    if (translator_) {
        if (QCoreApplication::instance())
            QCoreApplication::removeTranslator(translator_.get());
        translator_.reset();
    }
    const QLocale locale = localeOf(language);
    if (locale.language() == QLocale::English)
        return true;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    if (!QCoreApplication::instance() || !QCoreApplication::installTranslator(translator.get()))
        return false;
    // Kept after a successful installation, so a set translator_ is an installed one; on failure
    // the local pointer deletes it.
    translator_ = std::move(translator);
    return true;
}

}   // namespace ui
