/*
 * Converts case in two ways: the ASCII pair shifts letters in place by 32, and the other pair maps
 * whole code points through QChar's functions.
 */
#include "AsciiCase.h"

#include <QList>
#include <string>

namespace data {

QString asciiUpper(const QString& text)
{
    // Works on a copy; 'a' is 97, and 97 - 32 = 65 is 'A'.
    QString out = text;
    for (QChar& c : out)
        if (c.unicode() >= u'a' && c.unicode() <= u'z')
            c = QChar(char16_t(c.unicode() - 32));
    return out;
}

QString asciiLower(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c.unicode() >= u'A' && c.unicode() <= u'Z')
            c = QChar(char16_t(c.unicode() + 32));
    return out;
}

}   // namespace data

namespace data {

namespace {

template <char32_t (*Map)(char32_t) noexcept>
QString mapped(const QString& text)
{
    // UCS-4 keeps a surrogate pair together as one code point.
    const QList<uint> codePoints = text.toUcs4();
    std::u32string out;
    out.reserve(size_t(codePoints.size()));
    for (uint c : codePoints)
        out.push_back(Map(char32_t(c)));
    return QString::fromStdU32String(out);
}

}   // namespace

QString upper(const QString& text)
{
    return mapped<QChar::toUpper>(text);
}

QString lower(const QString& text)
{
    return mapped<QChar::toLower>(text);
}

}   // namespace data
