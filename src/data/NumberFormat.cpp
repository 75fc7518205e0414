/*
 * Turns doubles into text and text back into doubles. For a pattern, formatFloat splits it into
 * sections, chooses one by the value's sign, has analyse measure it, roundDecimal cut the value to
 * that many decimals, and applySection walk the section again to write the digits. floatToText and
 * textToFloat do without a pattern. Digits are made and read by std::to_chars and std::from_chars,
 * which ignore the process locale, so the separators come from the FormatSettings passed in. The
 * overloads without settings take the process-wide ones.
 */
#include "NumberFormat.h"

#include "Errors.h"

#include <QStringList>

#include <charconv>
#include <cmath>
#include <string>

namespace data {

namespace pattern {

bool isQuote(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

// Index just past the quoted text that starts at i (an unclosed quote runs to the end).
int skipQuoted(const QString& s, int i)
{
    // The search is for the very character that opened the text, so a double quote inside single
    // quotes is plain text and does not end it.
    const int end = int(s.indexOf(s[i], i + 1));
    return end < 0 ? int(s.size()) : end + 1;
}

// Returns at least one section, since the rest after the last ';' is added even when empty: ""
// gives one empty section, "0;" gives "0" and "". formatFloat relies on this when it reads section
// 0 without a check.
QStringList splitSections(const QString& pattern)
{
    QStringList sections;
    int start = 0;
    for (int i = 0; i < pattern.size();) {
        if (isQuote(pattern[i])) {
            i = skipQuoted(pattern, i);
        } else if (pattern[i] == QLatin1Char(';')) {
            sections << pattern.mid(start, i - start);
            start = ++i;
        } else {
            ++i;
        }
    }
    sections << pattern.mid(start);
    return sections;
}

}   // namespace pattern

using namespace pattern;

namespace {

// What a section asks for.
struct Layout {
    int intPlaceholders = 0;   // '0' and '#' before the point
    int forcedInt = 0;         // integer digits always written (from the first '0' on)
    int maxDecimals = 0;       // placeholders after the point: the rounding position
    int minDecimals = 0;       // decimals always written (up to the last '0')
    bool thousands = false;
};

// First pass over a section: counts what the digits need before any is written. "#,##0.0#" gives 4
// integer placeholders, the first '0' at position 3, so forcedInt is 1; maxDecimals is 2,
// minDecimals 1, and thousands is set.
Layout analyse(const QString& section)
{
    Layout l;
    bool afterPoint = false;
    int firstZero = -1;
    for (int i = 0; i < section.size();) {
        const QChar c = section[i];
        if (isQuote(c)) {
            i = skipQuoted(section, i);
            continue;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (afterPoint) {
                ++l.maxDecimals;
                // The last '0' decides, so a '#' before it is written too: ".0#0" forces three
                // decimals.
                if (c == QLatin1Char('0'))
                    l.minDecimals = l.maxDecimals;
            } else {
                if (c == QLatin1Char('0') && firstZero < 0)
                    firstZero = l.intPlaceholders;
                ++l.intPlaceholders;
            }
        } else if (c == QLatin1Char('.')) {
            afterPoint = true;
        } else if (c == QLatin1Char(',') && !afterPoint) {
            l.thousands = true;
        }
        ++i;
    }
    l.forcedInt = firstZero < 0 ? 0 : l.intPlaceholders - firstZero;
    return l;
}

// A non-negative number rounded to a number of decimals, as digit strings.
struct Decimal {
    std::string intDigits;    // no leading zeros; empty for zero
    std::string fracDigits;   // exactly the requested number of decimals
    bool isZero() const { return intDigits.empty() && fracDigits.find_first_not_of('0') == std::string::npos; }
};

// The value is first taken to 15 significant digits (what a double reliably
// holds), so 1.005 rounds to 1.01 as it reads; then rounded half away from zero.
Decimal roundDecimal(double absValue, int decimals)
{
    // Works on the decimal digits as text. For 1.005 and 2 decimals the digits are
    // "100500000000000" and point is 1; three are kept, the next is '5', so "100" becomes "101"
    // and the result is "1" and "01".
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, absValue, std::chars_format::scientific, 14);
    const std::string text(buf, r.ptr);   // "d.dddddddddddddde[+-]xx"
    const auto e = text.find('e');
    std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
    int point = std::stoi(text.substr(e + 1)) + 1;   // digits before the decimal point
    // Numbers below 1 get leading zeros so that one digit stands before the point: 0.05 has point
    // -1, takes two zeros and becomes "005..." with point 1.
    if (point < 1) {
        digits.insert(0, std::size_t(1 - point), '0');
        point = 1;
    }
    const std::size_t keep = std::size_t(point) + std::size_t(decimals);
    // The digit after the last kept one decides the rounding, so it must exist even when more than
    // 15 digits are asked for.
    if (digits.size() < keep + 1)
        digits.append(keep + 1 - digits.size(), '0');
    const bool roundUp = digits[keep] >= '5';
    digits.resize(keep);
    if (roundUp) {
        // Carries through the nines. 9.996 to 2 decimals keeps "999", which turns into "000"; the
        // carry then runs off the front, a '1' is put there and point grows to 2, giving "10" and
        // "00".
        std::size_t i = keep;
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i > 0) {
            ++digits[i - 1];
        } else {
            digits.insert(0, 1, '1');
            ++point;
        }
    }
    Decimal d;
    d.intDigits = digits.substr(0, std::size_t(point));
    d.fracDigits = digits.substr(std::size_t(point));
    // Stripping leading zeros leaves the integer part of 0.05 empty; isZero() and the padding in
    // applySection count on that.
    const auto firstSignificant = d.intDigits.find_first_not_of('0');
    d.intDigits.erase(0, firstSignificant == std::string::npos ? d.intDigits.size() : firstSignificant);
    return d;
}

QString nonFinite(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// Second pass over the section, writing the number into it. The number must have been rounded with
// the same layout's maxDecimals, or the fraction would not fit the placeholders after the point.
QString applySection(const QString& section, const Layout& l, const Decimal& number, bool minus,
                     const FormatSettings& settings)
{
    std::string intDigits = number.intDigits;
    if (int(intDigits.size()) < l.forcedInt)
        intDigits.insert(0, std::size_t(l.forcedInt) - intDigits.size(), '0');
    std::string frac = number.fracDigits;
    // Drops trailing zeros that no '0' placeholder asks for: 1.50 in "0.0#" leaves "5", and 1.00
    // in "0.##" leaves no fraction and so no decimal separator.
    while (int(frac.size()) > l.minDecimals && frac.back() == '0')
        frac.pop_back();

    QString out;
    if (minus)
        out += QLatin1Char('-');
    const int length = int(intDigits.size());
    // Writes the integer digit j places left of the units, with its group separator.
    const auto putInt = [&](int j) {
        // The separator follows a digit whose distance from the units is a multiple of three: in
        // 1234567 these are the digits at j = 6 and j = 3, giving "1.234.567".
        out += QLatin1Char(intDigits[std::size_t(length - 1 - j)]);
        if (l.thousands && j > 0 && j % 3 == 0)
            out += settings.thousandSeparator;
    };
    int intIndex = 0;
    int fracIndex = 0;
    bool afterPoint = false;
    for (int i = 0; i < section.size();) {
        const QChar c = section[i];
        if (isQuote(c)) {
            const int end = skipQuoted(section, i);
            // An unclosed quote runs to the end of the section and its last character belongs to
            // the text; the test end - 1 > i keeps a lone quote at the very end from counting as
            // its own closing one.
            const bool closed = end - 1 > i && section[end - 1] == c;
            out += QStringView(section).mid(i + 1, end - i - 1 - (closed ? 1 : 0));
            i = end;
            continue;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (afterPoint) {
                if (fracIndex < int(frac.size()))
                    out += QLatin1Char(frac[std::size_t(fracIndex)]);
                // Advances even when no digit was written, because the fraction may be shorter
                // than its placeholders once trailing zeros are gone.
                ++fracIndex;
            } else {
                // j is the place, counted from the units, that this placeholder stands for. With
                // 1234 in "00" the first one has j = 1, so the digits at 3 and 2 are written
                // before it and nothing is cut off.
                const int j = l.intPlaceholders - 1 - intIndex;
                if (intIndex == 0) {   // digits beyond the placeholders go at the first one
                    for (int q = length - 1; q > j; --q)
                        putInt(q);
                }
                // A place beyond the number writes nothing; where a '0' demanded a digit, the
                // padding above has already made the number long enough.
                if (j < length)
                    putInt(j);
                ++intIndex;
            }
        } else if (c == QLatin1Char('.')) {
            if (!afterPoint) {
                afterPoint = true;
                // Without integer placeholders the whole integer part goes in front of the point:
                // 12.5 in ".00" gives "12,50", and 0.5 gives ",50".
                if (l.intPlaceholders == 0) {
                    for (int q = length - 1; q >= 0; --q)
                        putInt(q);
                }
                if (!frac.empty())
                    out += settings.decimalSeparator;
            }
        } else if (c != QLatin1Char(',')) {
            out += c;
        }
        ++i;
    }
    return out;
}

[[noreturn]] void throwInvalidNumber(const QString& text)
{
    throw ConversionError(QStringLiteral("'%1' não é um número válido").arg(text));
}

}   // namespace

// Infinite and NaN values skip the pattern altogether. For the rest, the section is first chosen
// by the exact sign and may change once the rounded number is known.
QString formatFloat(const QString& pattern, double value, const FormatSettings& settings)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    const QStringList sections = splitSections(pattern);
    // A missing or empty negative or zero section falls back to the positive one.
    const auto section = [&](int index) { return index < sections.size() && !sections[index].isEmpty() ? index : 0; };

    int index = value < 0 ? section(1) : value > 0 ? 0 : section(2);
    // An empty section can only be the first here, as section() falls back to 0 for the others. So
    // ";(0)" writes 5 in its shortest form but -5 as "(5)".
    if (sections[index].isEmpty())
        return floatToText(value, settings);
    Layout layout = analyse(sections[index]);
    Decimal number = roundDecimal(std::abs(value), layout.maxDecimals);
    // With "0;(0)", -0.4 starts in the second section, rounds to zero and moves to the first,
    // giving "0". The layout is measured again because the new section may have other
    // placeholders.
    if (number.isZero() && index != section(2)) {
        // Zero once rounded: written by the zero section, never as "-0".
        index = section(2);
        if (sections[index].isEmpty())
            return floatToText(0.0, settings);
        layout = analyse(sections[index]);
        number = roundDecimal(0.0, layout.maxDecimals);
    }
    // The sign is added only when the first section stands in for a negative one; a negative
    // section brings its own marks, such as parentheses.
    const bool minus = value < 0 && index == 0 && !number.isZero();
    return applySection(sections[index], layout, number, minus, settings);
}

QString formatFloat(const QString& pattern, double value)
{
    return formatFloat(pattern, value, formatSettings());
}

QString floatToText(double value, const FormatSettings& settings)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    // Negative zero compares equal to 0 as well, so it does not come out as "-0".
    if (value == 0)
        return QStringLiteral("0");
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const std::string text(buf, r.ptr);   // shortest round trip: "-d.ddde[+-]xx"
    const bool negative = text[0] == '-';
    const auto e = text.find('e');
    std::string mantissa = text.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
    std::string digits;
    for (char c : mantissa) {
        if (c != '.')
            digits += c;
    }
    const int exponent = std::stoi(text.substr(e + 1));

    QString out;
    if (negative)
        out += QLatin1Char('-');
    const auto ascii = [](const std::string& s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); };
    // Exponents from -5 to 14 are written in plain digits: 0.00001 gives "0,00001". Outside that
    // range the form is scientific: 1e15 gives "1E15", 1.5e-7 gives "1,5E-7".
    if (exponent >= -5 && exponent < 15) {
        if (exponent < 0) {
            out += QLatin1Char('0') + QString(settings.decimalSeparator) + QString(-exponent - 1, QLatin1Char('0'))
                   + ascii(digits);
        } else {
            // 12.5 has digits "125" and exponent 1, so two go before the separator; 1200 has
            // digits "12" and exponent 3, so two zeros are added.
            const std::size_t intLen = std::size_t(exponent) + 1;
            if (digits.size() <= intLen) {
                out += ascii(digits) + QString(qsizetype(intLen - digits.size()), QLatin1Char('0'));
            } else {
                out += ascii(digits.substr(0, intLen)) + settings.decimalSeparator + ascii(digits.substr(intLen));
            }
        }
    } else {
        out += ascii(digits.substr(0, 1));
        if (digits.size() > 1)
            out += settings.decimalSeparator + ascii(digits.substr(1));
        out += QLatin1Char('E') + QString::number(exponent);
    }
    return out;
}

QString floatToText(double value)
{
    return floatToText(value, formatSettings());
}

// Checks the text by hand while copying it into a form std::from_chars reads, with '.' for the
// decimal separator. Blanks around the number are allowed; ",5" and "12," are both valid, a
// separator alone is not.
double textToFloat(const QString& text, const FormatSettings& settings)
{
    const QString trimmed = text.trimmed();
    // [sign] digits [separator digits] [E [sign] digits], at least one mantissa digit.
    std::string ascii;
    ascii.reserve(std::size_t(trimmed.size()));
    int i = 0;
    const int n = int(trimmed.size());
    const auto isDigit = [&](int k) {
        return k < n && trimmed[k] >= QLatin1Char('0') && trimmed[k] <= QLatin1Char('9');
    };
    // A leading '+' is accepted but not copied, because std::from_chars refuses one.
    if (i < n && (trimmed[i] == QLatin1Char('+') || trimmed[i] == QLatin1Char('-'))) {
        if (trimmed[i] == QLatin1Char('-'))
            ascii += '-';
        ++i;
    }
    int mantissaDigits = 0;
    for (; isDigit(i); ++i, ++mantissaDigits)
        ascii += char(trimmed[i].unicode());
    if (i < n && trimmed[i] == settings.decimalSeparator) {
        ascii += '.';
        for (++i; isDigit(i); ++i, ++mantissaDigits)
            ascii += char(trimmed[i].unicode());
    }
    if (mantissaDigits == 0)
        throwInvalidNumber(text);
    if (i < n && (trimmed[i] == QLatin1Char('e') || trimmed[i] == QLatin1Char('E'))) {
        ascii += 'e';
        ++i;
        if (i < n && (trimmed[i] == QLatin1Char('+') || trimmed[i] == QLatin1Char('-')))
            ascii += char(trimmed[i++].unicode());
        if (!isDigit(i))
            throwInvalidNumber(text);
        for (; isDigit(i); ++i)
            ascii += char(trimmed[i].unicode());
    }
    // Anything left over is refused, so with ',' as decimal separator "1.234,50" stops at the '.'
    // and throws.
    if (i != n)
        throwInvalidNumber(text);
    double value = 0;
    const auto r = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // Also catches numbers a double cannot hold, such as "1e999", which std::from_chars reports as
    // out of range.
    if (r.ec != std::errc() || r.ptr != ascii.data() + ascii.size())
        throwInvalidNumber(text);
    return value;
}

double textToFloat(const QString& text)
{
    return textToFloat(text, formatSettings());
}

}   // namespace data
