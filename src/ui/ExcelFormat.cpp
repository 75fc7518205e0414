#include "ExcelFormat.h"

#include "data/NumberFormat.h"

#include <QStringList>

namespace ui::excel {

using data::pattern::isQuote;
using data::pattern::skipQuoted;
using data::pattern::splitSections;

namespace {

// The text between the quotes that start at i and end before `end`.
QStringView quotedText(const QString& s, int i, int end)
{
    const bool closed = end - 1 > i && s[end - 1] == s[i];
    return QStringView(s).mid(i + 1, end - i - 1 - (closed ? 1 : 0));
}

// Builds a format, quoting literal text; `bare` lists the characters Excel
// shows as they are in that kind of format.
class Builder {
public:
    explicit Builder(QLatin1StringView bare) : bare_(bare) {}

    void code(QStringView text)
    {
        closeQuote();
        out_ += text;
    }
    void code(QLatin1StringView text)
    {
        closeQuote();
        out_ += text;
    }
    void literal(QStringView text)
    {
        for (QChar c : text) {
            if (c == QLatin1Char('"')) {
                closeQuote();
                out_ += QLatin1String("\\\"");
            } else if (!quoting_ && bare_.contains(c)) {
                out_ += c;
            } else {
                if (!quoting_)
                    out_ += QLatin1Char('"');
                quoting_ = true;
                out_ += c;
            }
        }
    }
    void literal(QChar c) { literal(QStringView(&c, 1)); }
    QString take()
    {
        closeQuote();
        return std::move(out_);
    }
    bool endsWith(QLatin1StringView text) const { return !quoting_ && out_.endsWith(text); }

private:
    void closeQuote()
    {
        if (quoting_)
            out_ += QLatin1Char('"');
        quoting_ = false;
    }

    QLatin1StringView bare_;
    QString out_;
    bool quoting_ = false;
};

// One section of a number pattern: digit placeholders stay, the thousands
// flag (',' before the point) becomes Excel's "#," ahead of the first integer
// digit, the first '.' is the point (later ones and every ',' write nothing,
// as in the grid), everything else is literal text.
QString numberSection(const QString& section)
{
    bool thousands = false;
    for (int i = 0; i < section.size();) {
        const QChar c = section[i];
        if (isQuote(c)) {
            i = skipQuoted(section, i);
            continue;
        }
        if (c == QLatin1Char('.'))
            break;
        if (c == QLatin1Char(','))
            thousands = true;
        ++i;
    }
    Builder b(QLatin1StringView(" -+()"));
    bool afterPoint = false;
    bool firstDigit = true;
    for (int i = 0; i < section.size();) {
        const QChar c = section[i];
        if (isQuote(c)) {
            const int end = skipQuoted(section, i);
            b.literal(quotedText(section, i, end));
            i = end;
            continue;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (!afterPoint && firstDigit && thousands)
                b.code(QLatin1StringView("#,"));
            if (!afterPoint)
                firstDigit = false;
            b.code(QStringView(&c, 1));
        } else if (c == QLatin1Char('.')) {
            if (!afterPoint) {
                if (firstDigit && thousands)
                    b.code(QLatin1StringView("#,#"));   // digits only after the point: still grouped
                firstDigit = false;
                b.code(QLatin1StringView("."));
            }
            afterPoint = true;
        } else if (c != QLatin1Char(',')) {
            b.literal(c);
        }
        ++i;
    }
    return b.take();
}

// The date pattern's letters, as the grid reads them (see data::DateTime):
// runs of one letter, "m" right after "h" is minutes.
struct DateToken {
    QChar letter;   // upper case; 0 for literal text
    int count = 0;
    QString text;   // literal text
};

void tokenize(const QString& pattern, const data::FormatSettings& settings, bool midnight, int depth,
              std::vector<DateToken>& out, QChar& last)
{
    const int n = int(pattern.size());
    for (int i = 0; i < n;) {
        const QChar c = pattern[i];
        if (isQuote(c)) {
            int end = int(pattern.indexOf(c, i + 1));
            if (end < 0)
                end = n;
            out.push_back({QChar(), 0, pattern.mid(i + 1, end - i - 1)});
            i = end + 1;
            continue;
        }
        if (c == QLatin1Char('/') || c == QLatin1Char(':')) {
            out.push_back(
                {QChar(), 0, QString(c == QLatin1Char('/') ? settings.dateSeparator : settings.timeSeparator)});
            ++i;
            continue;
        }
        const QChar upper = c.toUpper();
        if (upper < QLatin1Char('A') || upper > QLatin1Char('Z')) {
            out.push_back({QChar(), 0, QString(c)});
            ++i;
            continue;
        }
        int count = 1;
        while (i + count < n && pattern[i + count].toUpper() == upper)
            ++count;
        i += count;
        QChar token = upper;
        if (token == QLatin1Char('M') && last == QLatin1Char('H'))
            token = QLatin1Char('N');
        last = token;
        switch (token.unicode()) {
        case 'Y':
        case 'M':
        case 'H':
        case 'N':
        case 'S':
        case 'Z':
            out.push_back({token, count, {}});
            break;
        case 'D':
            if (count <= 4)
                out.push_back({token, count, {}});
            else if (depth == 0)
                tokenize(settings.shortDateFormat, settings, midnight, depth + 1, out, last);
            break;
        case 'T':
            if (depth == 0)
                tokenize(count == 1 ? QStringLiteral("hh:nn") : settings.longTimeFormat, settings, midnight, depth + 1,
                         out, last);
            break;
        case 'C':
            if (depth == 0) {
                tokenize(settings.shortDateFormat, settings, midnight, depth + 1, out, last);
                if (!midnight) {
                    out.push_back({QChar(), 0, QStringLiteral(" ")});
                    tokenize(settings.longTimeFormat, settings, midnight, depth + 1, out, last);
                }
            }
            break;
        default:
            out.push_back({QChar(), 0, pattern.mid(i - count, count)});
            break;
        }
    }
}

// The letter of the next and previous date part around token i (0: none).
QChar neighbour(const std::vector<DateToken>& tokens, size_t i, int step)
{
    for (auto k = qsizetype(i) + step; k >= 0 && k < qsizetype(tokens.size()); k += step)
        if (!tokens[size_t(k)].letter.isNull())
            return tokens[size_t(k)].letter;
    return {};
}

}   // namespace

std::optional<QString> numberFormat(const QString& pattern)
{
    if (pattern.isEmpty())
        return QStringLiteral("General");
    const QStringList sections = splitSections(pattern);
    const auto present = [&](int index) { return index < sections.size() && !sections[index].isEmpty(); };
    const QString positive = present(0) ? numberSection(sections[0]) : QStringLiteral("General");
    if (!present(1) && !present(2))
        return positive;
    // A missing negative section is the positive one with a minus sign ahead
    // (Excel writes none in a section of its own); a missing zero section the
    // positive one.
    QString out = positive + QLatin1Char(';');
    out += present(1) ? numberSection(sections[1])
                      : (present(0) ? QLatin1Char('-') + positive : QStringLiteral("-General"));
    if (present(2))
        out += QLatin1Char(';') + numberSection(sections[2]);
    return out;
}

std::optional<QString> dateFormat(const QString& pattern, bool midnight, const data::FormatSettings& settings)
{
    std::vector<DateToken> tokens;
    QChar last;
    tokenize(pattern.isEmpty() ? QStringLiteral("c") : pattern, settings, midnight, 0, tokens, last);
    Builder b(QLatin1StringView(" /:-.,()"));
    bool names = false;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const DateToken& t = tokens[i];
        const int n = t.count;
        switch (t.letter.unicode()) {
        case 0:
            b.literal(t.text);
            break;
        case 'Y':
            b.code(n <= 2 ? QLatin1StringView("yy") : QLatin1StringView("yyyy"));
            break;
        case 'M':
            // Excel reads "m" before seconds as minutes.
            if (n <= 2 && neighbour(tokens, i, 1) == QLatin1Char('S'))
                return std::nullopt;
            names = names || n >= 3;
            b.code(QLatin1StringView("mmmm").first(std::min(n, 4)));
            break;
        case 'D':
            names = names || n >= 3;
            b.code(QLatin1StringView("dddd").first(n));
            break;
        case 'H':
            b.code(n == 1 ? QLatin1StringView("h") : QLatin1StringView("hh"));
            break;
        case 'N':
            // Excel reads "m" as minutes only after an hour or before seconds.
            if (neighbour(tokens, i, -1) != QLatin1Char('H') && neighbour(tokens, i, 1) != QLatin1Char('S'))
                return std::nullopt;
            b.code(n == 1 ? QLatin1StringView("m") : QLatin1StringView("mm"));
            break;
        case 'S':
            b.code(n == 1 ? QLatin1StringView("s") : QLatin1StringView("ss"));
            break;
        case 'Z':
            // Milliseconds: Excel has them only as the seconds' decimals.
            if (n < 3 || !b.endsWith(QLatin1StringView("s.")))
                return std::nullopt;
            b.code(QLatin1StringView("000"));
            break;
        default:
            return std::nullopt;
        }
    }
    QString out = b.take();
    if (out.isEmpty())
        return std::nullopt;
    return names ? QStringLiteral("[$-416]") + out : out;
}

}   // namespace ui::excel
