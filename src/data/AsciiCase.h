#pragma once
// Case changes for the plain letters only: a-z and A-Z change, every other
// character (accented letters included) stays as it is, as the module's
// headings and searches want: "Comércio Ação" -> "COMéRCIO AçãO".

#include <QString>

namespace data {

QString asciiUpper(const QString& text);
QString asciiLower(const QString& text);

}  // namespace data
