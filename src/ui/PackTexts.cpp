/*
 * Looks a text up through the localizer, falling back to the built-in text while no localizer is
 * set.
 */
#include "PackTexts.h"

#include "PackLocalizer.h"

namespace ui {

QString packText(const PackText& text)
{
    const QString builtIn = QString::fromUtf8(text.builtIn);
    const PackLocalizer* localizer = PackLocalizer::main();
    return localizer ? localizer->text(QString::fromLatin1(text.id), builtIn) : builtIn;
}

}   // namespace ui
