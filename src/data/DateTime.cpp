/*
 * Converts between a day number with a time fraction and calendar dates, clock times or text.
 * Going in, the parts are checked, dayFromCivil gives the whole day, timeToMs the milliseconds,
 * and combine joins them; going out, split takes the number apart and civilFromDay finds the date.
 * Before day 0 the time fraction points away from zero, so split and combine must be used as a
 * pair there. The null date lies outside the range split accepts, so callers test isNull first.
 * Text is read in the order of the short date format and written by expanding a pattern run by
 * run.
 */
#include "DateTime.h"

#include "Errors.h"
#include "FormatSettings.h"

#include <QDate>
#include <QTime>

#include <cmath>

namespace data {

namespace {

constexpr qint64 MsPerDay = 86400000;
// Day numbers of 01/01/0001 and 31/12/9999, the range a date may take.
constexpr qint64 MinDay = -693593;
constexpr qint64 MaxDay = 2958465;
// Day number of 01/01/1970, where the civil-date arithmetic below counts from.
constexpr qint64 UnixDay = 25569;

bool isLeapYear(int year)
{
    // A century year is a leap year only when 400 divides it: 2000 is one, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must already be within 1 to 12, since it indexes the table directly.
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

bool isValidDate(int year, int month, int day)
{
    // The month is tested before daysInMonth runs, so the table is not read outside its twelve
    // entries.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}

// Proleptic Gregorian calendar (H. Hinnant's days_from_civil / civil_from_days).
qint64 dayFromCivil(int year, int month, int day)
{
    // Years are counted from March, so the leap day comes last and one formula gives the days
    // before each month. For 01/01/1970, y is 1969, era 4, yoe 369, doy 306 and doe 135080; 4 *
    // 146097 + 135080 - 719468 is 0, which leaves UnixDay.
    const qint64 y = year - (month <= 2 ? 1 : 0);
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;
    const qint64 doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + UnixDay;
}

void civilFromDay(qint64 dayNumber, int& year, int& month, int& day)
{
    const qint64 z = dayNumber - UnixDay + 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    // mp counts months from March: 0 to 9 are March to December, while 10 and 11 are January and
    // February, which belong to the next civil year and so add one to it below.
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

QString pad(qint64 n, int width)
{
    return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
}

[[noreturn]] void throwInvalidDate(const QString& text)
{
    throw ConversionError(QStringLiteral("'%1' não é uma data válida").arg(text));
}

// A moment split into the day it falls on and the milliseconds since midnight.
struct Moment {
    qint64 day = 0;
    qint64 ms = 0;
};

// Delphi's convention: the integer part is the day, the fraction's absolute
// value the time of day, also for days before 30/12/1899.
Moment split(double days)
{
    // Tested before the cast to an integer, which is undefined for NaN or huge values. The bounds
    // lie one day outside the range because -693593.5 is still noon of the first day, just as
    // 2958465.5 is noon of the last.
    if (!std::isfinite(days) || days <= double(MinDay - 1) || days >= double(MaxDay + 1))
        throw ConversionError(QStringLiteral("%1 não é uma data válida").arg(days, 0, 'g', 17));
    const double whole = std::trunc(days);
    // For -1.25 this gives day -1 and 21600000 ms, 06:00. Day 0 can be reached from both sides:
    // -0.25 and 0.25 are both 06:00 of that day.
    Moment m{qint64(whole), qint64(std::llround(std::abs(days - whole) * double(MsPerDay)))};
    if (m.ms >= MsPerDay) {   // rounds up to the next midnight
        m.ms -= MsPerDay;
        ++m.day;
    }
    // Checked again because rounding may have carried the last milliseconds of 31/12/9999 into a
    // day past the range.
    if (m.day < MinDay || m.day > MaxDay)
        throw ConversionError(QStringLiteral("%1 não é uma data válida").arg(days, 0, 'g', 17));
    return m;
}

double combine(qint64 day, qint64 ms)
{
    const double fraction = double(ms) / double(MsPerDay);
    // The fraction is subtracted for negative days to match split: day -1 at 06:00 is -1.25.
    // Adding it would give -0.75, which split reads as 18:00 of day 0.
    return day >= 0 ? double(day) + fraction : double(day) - fraction;
}

qint64 timeToMs(int hour, int minute, int second, int msec)
{
    return ((qint64(hour) * 60 + minute) * 60 + second) * 1000 + msec;
}

// Reads an unsigned run of one to maxDigits ASCII digits; -1 when it is not one.
int readNumber(QStringView text, int maxDigits)
{
    // The length limit also keeps the sum below from overflowing; callers pass at most 4 digits,
    // so at most 9999 comes back.
    if (text.isEmpty() || text.size() > maxDigits)
        return -1;
    int n = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

// Delphi's two-digit year rule: the century that puts the year within the 50
// years before and the 50 years after the current one.
int expandYear(int year)
{
    constexpr int window = 50;
    const int pivot = QDate::currentDate().year() - window;
    // Takes the century of the pivot, then moves on one century if the year falls before it. With
    // 2024 as the current year the pivot is 1974: 74 stays 1974, while 24 becomes 1924 and then
    // 2024. The result runs from the pivot to 99 years after it.
    year += pivot / 100 * 100;
    if (year < pivot)
        year += 100;
    return year;
}

enum class DateOrder { DMY, MDY, YMD };

DateOrder dateOrder(const QString& shortDateFormat)
{
    for (QChar c : shortDateFormat) {
        // The first d, m or y found decides, so "yyyy-mm-dd" gives YMD; other characters are
        // passed over, and a format with none of the three counts as DMY.
        switch (c.toLower().unicode()) {
        case 'd':
            return DateOrder::DMY;
        case 'm':
            return DateOrder::MDY;
        case 'y':
            return DateOrder::YMD;
        default:
            break;
        }
    }
    return DateOrder::DMY;
}

// Portuguese names for the "mmm"/"mmmm"/"ddd"/"dddd" patterns.
const char* const shortMonthNames[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                       "jul", "ago", "set", "out", "nov", "dez"};
const char* const longMonthNames[] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                      "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
// Sunday comes first, so that Fields::dayOfWeek can index both day tables.
const char* const shortDayNames[] = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
const char* const longDayNames[] = {"domingo",      "segunda-feira", "terça-feira", "quarta-feira",
                                    "quinta-feira", "sexta-feira",   "sábado"};

// The decoded moment appendFormatted writes from. toString fills it once, and nested patterns
// receive the same values.
struct Fields {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    int dayOfWeek = 0;   // 0 = Sunday
    bool midnight = true;
};

// Appends to out and calls itself for patterns that stand for a whole settings format. Those
// expand only at depth 0, so a settings format that itself contains "c", "t" or "ddddd" cannot
// recurse without end; at depth 1 they write nothing.
void appendFormatted(QString& out, const QString& pattern, const Fields& f, const FormatSettings& settings, int depth)
{
    const int n = int(pattern.size());
    QChar last;   // the previous pattern letter, upper case: "m" right after "h" means minutes
    for (int i = 0; i < n;) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // A quote that is never closed takes the rest of the pattern as literal text.
            int end = int(pattern.indexOf(c, i + 1));
            if (end < 0)
                end = n;
            out += QStringView(pattern).mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (c == QLatin1Char('/')) {
            out += settings.dateSeparator;
            ++i;
            continue;
        }
        if (c == QLatin1Char(':')) {
            out += settings.timeSeparator;
            ++i;
            continue;
        }
        const QChar upper = c.toUpper();
        if (upper < QLatin1Char('A') || upper > QLatin1Char('Z')) {
            out += c;
            ++i;
            continue;
        }
        int count = 1;
        while (i + count < n && pattern[i + count].toUpper() == upper)
            ++count;
        i += count;
        QChar token = upper;
        // Separators and quoted text leave last untouched, so the "mm" of "hh:mm" is minutes. It
        // is then remembered as N, so a further "m" run means the month again.
        if (token == QLatin1Char('M') && last == QLatin1Char('H'))
            token = QLatin1Char('N');
        last = token;
        switch (token.unicode()) {
        case 'Y':
            out += count <= 2 ? pad(f.year % 100, 2) : pad(f.year, 4);
            break;
        case 'M':
            if (count <= 2)
                out += pad(f.month, count);
            else
                out += QString::fromUtf8((count == 3 ? shortMonthNames : longMonthNames)[f.month - 1]);
            break;
        case 'D':
            // One letter writes the day without padding, two pad it to "05", three and four write
            // names, and five or more stand for the short date format.
            if (count <= 2)
                out += pad(f.day, count);
            else if (count <= 4)
                out += QString::fromUtf8((count == 3 ? shortDayNames : longDayNames)[f.dayOfWeek]);
            else if (depth == 0)
                appendFormatted(out, settings.shortDateFormat, f, settings, depth + 1);
            break;
        case 'H':
            out += pad(f.hour, std::min(count, 2));
            break;
        case 'N':
            out += pad(f.minute, std::min(count, 2));
            break;
        case 'S':
            out += pad(f.second, std::min(count, 2));
            break;
        case 'Z':
            out += pad(f.msec, std::min(count, 3));
            break;
        case 'T':
            // A single "t" goes through a nested pattern rather than being written here, so its
            // colon becomes the configured time separator.
            if (depth == 0)
                appendFormatted(out, count == 1 ? QStringLiteral("hh:nn") : settings.longTimeFormat, f, settings,
                                depth + 1);
            break;
        case 'C':
            if (depth == 0) {
                appendFormatted(out, settings.shortDateFormat, f, settings, depth + 1);
                if (!f.midnight) {
                    out += QLatin1Char(' ');
                    appendFormatted(out, settings.longTimeFormat, f, settings, depth + 1);
                }
            }
            break;
        default:
            // Letters with no meaning are copied as typed; i already stands past the run, so the
            // run starts at i - count.
            out += QStringView(pattern).mid(i - count, count);
            break;
        }
    }
}

}   // namespace

DateTime DateTime::fromDate(int year, int month, int day)
{
    if (!isValidDate(year, month, day))
        throwInvalidDate(pad(day, 2) + QLatin1Char('/') + pad(month, 2) + QLatin1Char('/') + pad(year, 4));
    return DateTime(double(dayFromCivil(year, month, day)));
}

DateTime DateTime::fromDateTime(int year, int month, int day, int hour, int minute, int second, int msec)
{
    // The date is checked first, so when both parts are wrong the error names the date.
    const DateTime date = fromDate(year, month, day);
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999) {
        throw ConversionError(
            QStringLiteral("'%1:%2:%3' não é uma hora válida").arg(pad(hour, 2), pad(minute, 2), pad(second, 2)));
    }
    // days_ is a whole number here, so the cast loses nothing. combine is needed rather than a
    // plain sum for dates before 30/12/1899.
    return DateTime(combine(qint64(date.days_), timeToMs(hour, minute, second, msec)));
}

DateTime DateTime::fromQDateTime(const QDateTime& local)
{
    if (!local.isValid())
        return null();
    const QDate d = local.date();
    const QTime t = local.time();
    // A valid QDateTime can hold a year outside 1 to 9999; fromDate then throws instead of giving
    // the null date.
    return fromDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec());
}

DateTime DateTime::parse(const QString& text, const FormatSettings& settings)
{
    const QString trimmed = text.trimmed();
    const auto invalid = [&]() { throwInvalidDate(text); };

    // The date, then optionally blanks and the time.
    int blank = 0;
    // The first blank ends the date, so blanks around the date separators make the text invalid.
    while (blank < trimmed.size() && !trimmed[blank].isSpace())
        ++blank;
    const QStringView datePart = QStringView(trimmed).left(blank);
    const QStringView timePart = QStringView(trimmed).mid(blank).trimmed();

    const auto numbers = datePart.split(settings.dateSeparator);
    if (numbers.size() != 2 && numbers.size() != 3)
        invalid();
    // Four digits are allowed in each place because the order, and so which piece is the year, is
    // settled later. A failed read stays -1 until the checks below.
    int first = readNumber(numbers[0], 4);
    int second = readNumber(numbers[1], 4);
    int year = QDate::currentDate().year();
    int month = 0;
    int day = 0;
    if (numbers.size() == 2) {   // no year: the current one, as Delphi does
        // Both MDY and YMD put the month before the day, so only DMY reads the day first.
        const bool dayFirst = dateOrder(settings.shortDateFormat) == DateOrder::DMY;
        day = dayFirst ? first : second;
        month = dayFirst ? second : first;
        if (day > 99 || month > 99)
            invalid();
    } else {
        const int third = readNumber(numbers[2], 4);
        QStringView yearText;
        switch (dateOrder(settings.shortDateFormat)) {
        case DateOrder::DMY:
            day = first;
            month = second;
            year = third;
            yearText = numbers[2];
            break;
        case DateOrder::MDY:
            month = first;
            day = second;
            year = third;
            yearText = numbers[2];
            break;
        case DateOrder::YMD:
            year = first;
            month = second;
            day = third;
            yearText = numbers[0];
            break;
        }
        if (third < 0 || day > 99 || month > 99)
            invalid();
        // The digits typed decide, not the value: "24" is expanded to a full year, while "0024"
        // stays the year 24.
        if (year >= 0 && yearText.size() <= 2)
            year = expandYear(year);
    }
    // This must come before dayFromCivil, which checks nothing itself. It also refuses 29/02 typed
    // without a year when the current year is not a leap year.
    if (first < 0 || second < 0 || !isValidDate(year, month, day))
        invalid();
    const qint64 dayNumber = dayFromCivil(year, month, day);
    if (timePart.isEmpty())
        return DateTime(double(dayNumber));

    const auto parts = timePart.split(settings.timeSeparator);
    if (parts.size() != 2 && parts.size() != 3)
        throw ConversionError(QStringLiteral("'%1' não é uma data e hora válida").arg(text));
    const int hour = readNumber(parts[0], 2);
    const int minute = readNumber(parts[1], 2);
    const int sec = parts.size() == 3 ? readNumber(parts[2], 2) : 0;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || sec < 0 || sec > 59)
        throw ConversionError(QStringLiteral("'%1' não é uma data e hora válida").arg(text));
    // "05/03/2024 14:30" gives day 45356 and 52200000 ms, stored as about 45356.60417.
    return DateTime(combine(dayNumber, timeToMs(hour, minute, sec, 0)));
}

DateTime DateTime::parse(const QString& text)
{
    return parse(text, formatSettings());
}

void DateTime::decodeDate(int& year, int& month, int& day) const
{
    if (isNull()) {
        year = month = day = 0;
        return;
    }
    civilFromDay(split(days_).day, year, month, day);
}

void DateTime::decodeTime(int& hour, int& minute, int& second, int& msec) const
{
    if (isNull()) {
        hour = minute = second = msec = 0;
        return;
    }
    // Peels off units from the smallest up: 52200000 ms is 52200 s, then 870 min, which leaves 14
    // h and 30 min.
    qint64 ms = split(days_).ms;
    msec = int(ms % 1000);
    ms /= 1000;
    second = int(ms % 60);
    ms /= 60;
    minute = int(ms % 60);
    hour = int(ms / 60);
}

QDateTime DateTime::toQDateTime() const
{
    if (isNull())
        return {};
    int year, month, day, hour, minute, second, msec;
    decodeDate(year, month, day);
    decodeTime(hour, minute, second, msec);
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec));
}

DateTime DateTime::datePart() const
{
    if (isNull())
        return *this;
    // Uses split rather than truncation, so a value that rounds to the next midnight gives the
    // same day as decodeDate.
    return DateTime(double(split(days_).day));
}

DateTime DateTime::addMonths(int months) const
{
    if (isNull())
        return *this;
    const Moment m = split(days_);
    int year, month, day;
    civilFromDay(m.day, year, month, day);
    const qint64 total = qint64(year) * 12 + (month - 1) + months;
    // Rounds down for negative totals too, which keeps newMonth within 1 to 12: a total of -1
    // gives year -1 and month 12, refused just below.
    const qint64 newYear = total >= 0 ? total / 12 : (total - 11) / 12;
    const int newMonth = int(total - newYear * 12) + 1;
    if (newYear < 1 || newYear > 9999)
        throw ConversionError(QStringLiteral("A data resultante está fora do intervalo válido"));
    // For 31/03/2024 and -1 month, total is 24289, giving year 2024 and month 2, and the day drops
    // from 31 to 29.
    const int newDay = std::min(day, daysInMonth(int(newYear), newMonth));
    return DateTime(combine(dayFromCivil(int(newYear), newMonth, newDay), m.ms));
}

QString DateTime::toString(const QString& pattern, const FormatSettings& settings) const
{
    if (isNull())
        return {};
    const Moment m = split(days_);
    Fields f;
    civilFromDay(m.day, f.year, f.month, f.day);
    decodeTime(f.hour, f.minute, f.second, f.msec);
    // 01/01/1970 (day 25569) was a Thursday.
    f.dayOfWeek = int(((m.day - UnixDay) % 7 + 7 + 4) % 7);
    // Judged after rounding to milliseconds, so a tiny leftover fraction does not make "c" write a
    // time of zeros.
    f.midnight = m.ms == 0;
    QString out;
    appendFormatted(out, pattern, f, settings, 0);
    return out;
}

QString DateTime::toString(const QString& pattern) const
{
    return toString(pattern, formatSettings());
}

QString DateTime::toDateString() const
{
    return toString(formatSettings().shortDateFormat);
}

QString DateTime::toDateTimeString() const
{
    return toString(QStringLiteral("c"));
}

}   // namespace data
