/*
 * Gives a SQLite connection SQL functions modelled on Oracle's: current date and user, TRUNC,
 * TO_DATE, case changes, padding, substrings and sequences, plus the bounds of a LIKE prefix.
 * registerOracleFunctions installs them through addFunction; SQLite then calls entry, which runs
 * the function's body and turns its exceptions into SQL errors. Dates travel as day numbers with
 * the time as the fraction, so dayNumber and splitDayNumber must stay inverse to each other. The
 * padding, substring and case functions give NULL in place of an empty text, as Oracle does, while
 * the LIKE bounds keep it.
 */
#include "OracleFunctions.h"

#include "SqliteErrors.h"
#include "SqliteHandles.h"
#include "data/AsciiCase.h"
#include "data/Errors.h"

#include <QDate>
#include <QDateTime>
#include <QList>

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <optional>
#include <span>
#include <string>

namespace data::sqlite {

using namespace Qt::StringLiterals;

namespace {

// Thrown by a function body; becomes the SQL error of the statement.
struct FunctionError {
    QString message;
};

using Args = std::span<sqlite3_value*>;

constexpr qint64 msecsPerDay = 86'400'000;

// Day 0 of the date numbers: 1900-01-01 is 2 and 2024-03-05 is 45356.
QDate epoch()
{
    return QDate(1899, 12, 30);
}

// The fraction is added before the epoch too: 1899-12-29 06:00 is -1 + 0.25 = -0.75.
double dayNumber(QDate date, qint64 msecsOfDay)
{
    return double(epoch().daysTo(date)) + double(msecsOfDay) / double(msecsPerDay);
}

// The calendar day and the time of day of a day number.
void splitDayNumber(double days, QDate& date, qint64& msecsOfDay)
{
    // floor, not truncation, keeps the time of day positive: -0.75 splits into day -1 and 0.25,
    // which is 06:00 on 1899-12-29.
    const double whole = std::floor(days);
    msecsOfDay = std::llround((days - whole) * double(msecsPerDay));
    date = epoch().addDays(qint64(whole));
    // Rounding to the millisecond can reach a full 24 hours when the fraction is just below 1;
    // that is midnight of the next day.
    if (msecsOfDay >= msecsPerDay) {
        date = date.addDays(1);
        msecsOfDay -= msecsPerDay;
    }
}

bool isNull(sqlite3_value* v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

// Text of an argument; nullopt for NULL and for the empty text.
std::optional<QString> textArg(sqlite3_value* v)
{
    if (isNull(v))
        return std::nullopt;
    // sqlite3_value_text comes first: it converts a number to text if need be, and the size asked
    // for next is that of this text.
    const auto* utf8 = reinterpret_cast<const char*>(sqlite3_value_text(v));
    QString text = QString::fromUtf8(utf8, sqlite3_value_bytes(v));
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// The text of a non-NULL argument, the empty text included.
QString textOf(sqlite3_value* v)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

// A numeric argument (text is converted as Oracle would); nullopt for NULL.
std::optional<double> numberArg(sqlite3_value* v, const char* function)
{
    if (isNull(v))
        return std::nullopt;
    // SQLite tries to read a text as a number here: '12' arrives as an integer and '1.5' as a
    // float, while 'abc' stays text and raises the error.
    switch (sqlite3_value_numeric_type(v)) {
    case SQLITE_INTEGER:
        return double(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    default:
        throw FunctionError{u"%1: invalid number"_s.arg(QLatin1StringView(function))};
    }
}

// A count or position: Oracle drops the decimals.
std::optional<qint64> integerArg(sqlite3_value* v, const char* function)
{
    const std::optional<double> n = numberArg(v, function);
    if (!n)
        return std::nullopt;
    const double t = std::trunc(*n);
    // Beyond the range of qint64 the cast would be undefined, so huge values are held at 9e18.
    // That also lets callers negate the result without overflow.
    if (t > 9.0e18)
        return qint64(9'000'000'000'000'000'000);
    if (t < -9.0e18)
        return -qint64(9'000'000'000'000'000'000);
    return qint64(t);
}

void resultText(sqlite3_context* ctx, const QString& text)
{
    if (text.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is gone once this function returns.
    sqlite3_result_text64(ctx, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Counts in code points, so a character outside the BMP is one and its surrogate pair is not
// split. from and count are not checked here; they must lie within the list.
QString fromCodePoints(const QList<uint>& codePoints, qsizetype from, qsizetype count)
{
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(codePoints.constData()) + from, count);
}

// ---- ORA_SYSDATE, ORA_USER -------------------------------------------------

void oraSysdate(sqlite3_context* ctx, Args)
{
    // One reading of the clock, in local time, serves both the date and the time, so midnight
    // cannot fall between them.
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 msecs = qint64(now.time().msecsSinceStartOfDay() / 1000) * 1000;   // Oracle DATE: whole seconds
    sqlite3_result_double(ctx, dayNumber(now.date(), msecs));
}

void oraUser(sqlite3_context* ctx, Args)
{
    // The name belongs to the registration and outlives the call, so SQLITE_STATIC can spare the
    // copy.
    const auto* name = static_cast<const QByteArray*>(sqlite3_user_data(ctx));
    sqlite3_result_text64(ctx, name->constData(), sqlite3_uint64(name->size()), SQLITE_STATIC, SQLITE_UTF8);
}

// ---- ORA_TRUNC ---------------------------------------------------------------

// x cut after `digits` decimals (before the point when negative). Works on the
// shortest decimal text of x, so 1.15 cut to 2 decimals stays 1.15.
double truncateDigits(double x, qint64 digits)
{
    if (!std::isfinite(x))
        return x;
    char buffer[400];
    // Scaling would go wrong where the text does not: 1.15 * 100 is 114.99999999999999, which
    // would cut to 1.14. The buffer has room for the 309 digits of the largest double.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed);
    if (written.ec != std::errc())
        return x;
    std::string text(buffer, written.ptr);
    const size_t point = text.find('.');
    const size_t integerEnd = point == std::string::npos ? text.size() : point;
    if (digits >= 0) {
        if (point != std::string::npos && text.size() - point - 1 > size_t(digits))
            text.resize(point + 1 + size_t(digits));
    } else {
        text.resize(integerEnd);
        const size_t firstDigit = text[0] == '-' ? 1 : 0;
        const size_t integerDigits = integerEnd - firstDigit;
        // 99 cut at -2 loses both its digits and is 0; 1234.5 at -2 keeps two, and the loop below
        // turns "1234" into "1200".
        if (size_t(-digits) >= integerDigits)
            return 0.0;
        for (size_t k = integerEnd - size_t(-digits); k < integerEnd; ++k)
            text[k] = '0';
    }
    double result = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result;
}

// Cuts a day number to the start of the period that format names, ignoring case and outer blanks.
// Names outside the lists, such as WW, raise an error.
double truncateDate(double days, const QString& format)
{
    QDate date;
    qint64 msecs = 0;
    splitDayNumber(days, date, msecs);
    const QString f = format.trimmed().toUpper();
    auto is = [&f](std::initializer_list<QStringView> names) {
        for (QStringView n : names) {
            if (f == n)
                return true;
        }
        return false;
    };
    if (is({u"DD", u"DDD", u"J"}))
        return dayNumber(date, 0);
    if (is({u"MM", u"MON", u"MONTH", u"RM"}))
        return dayNumber(QDate(date.year(), date.month(), 1), 0);
    if (is({u"YYYY", u"SYYYY", u"YYY", u"YY", u"Y", u"YEAR", u"SYEAR"}))
        return dayNumber(QDate(date.year(), 1, 1), 0);
    // Integer division finds the quarter's first month: August gives (8 - 1) / 3 * 3 + 1 = 7.
    if (is({u"Q"}))
        return dayNumber(QDate(date.year(), (date.month() - 1) / 3 * 3 + 1, 1), 0);
    // The ISO week starts on Monday, day 1: a Sunday is day 7 and goes back six days.
    if (is({u"IW"}))
        return dayNumber(date.addDays(1 - date.dayOfWeek()), 0);
    // Cuts whole milliseconds by integer division, so 18:45 becomes 64,800,000 ms, which is 18:00,
    // without the errors of dividing day fractions.
    if (is({u"HH", u"HH12", u"HH24"}))
        return dayNumber(date, msecs / 3'600'000 * 3'600'000);
    if (is({u"MI"}))
        return dayNumber(date, msecs / 60'000 * 60'000);
    throw FunctionError{u"ORA_TRUNC: invalid date format '%1'"_s.arg(format)};
}

void oraTrunc(sqlite3_context* ctx, Args args)
{
    sqlite3_value* x = args[0];
    // NULL in either argument gives NULL, so the integerArg below has a value to dereference.
    if (isNull(x) || (args.size() > 1 && isNull(args[1]))) {
        sqlite3_result_null(ctx);
        return;
    }
    const int type = sqlite3_value_numeric_type(x);
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT)
        throw FunctionError{u"ORA_TRUNC: invalid number"_s};

    // The second argument's type chooses the meaning: a text names a date unit, so even '2' is
    // read as a format and refused; a number counts decimals.
    if (args.size() > 1 && sqlite3_value_type(args[1]) == SQLITE_TEXT) {
        sqlite3_result_double(ctx, truncateDate(sqlite3_value_double(x), *textArg(args[1])));
        return;
    }
    const qint64 digits = args.size() > 1 ? *integerArg(args[1], "ORA_TRUNC") : 0;
    // Integers stay integers: going through double could lose digits above 2^53.
    if (type == SQLITE_INTEGER) {
        const qint64 v = sqlite3_value_int64(x);
        if (digits >= 0) {
            sqlite3_result_int64(ctx, v);
        } else {
            // 1234 at -2 has the unit 100 and gives 1234 - 34 = 1200; -1234 gives -1200, since %
            // keeps the sign. A unit of 0 stands for the removal of all the digits a qint64 can
            // have, and ends the loop early however large the count is.
            qint64 unit = 1;
            for (qint64 k = 0; k < -digits && unit != 0; ++k)
                unit = k < 18 ? unit * 10 : 0;   // 10^19 no longer fits: every digit goes
            sqlite3_result_int64(ctx, unit == 0 ? 0 : v - v % unit);
        }
        return;
    }
    const double v = sqlite3_value_double(x);
    sqlite3_result_double(ctx, digits == 0 ? std::trunc(v) : truncateDigits(v, digits));
}

// ---- ORA_TO_DATE ---------------------------------------------------------------

enum class Element {
    Separator,
    Day,
    Month,
    Year4,
    Year2,
    RoundYear2,
    RoundYear4,
    Hour24,
    Hour12,
    Minute,
    Second,
    Meridian
};

// maxDigits lets fields stand together: DDMMYYYY reads 05032024 as 5, 3 and 2024. It is 0 for
// items that are not numbers.
struct FormatItem {
    Element element;
    int maxDigits;
};

std::vector<FormatItem> parseDateFormat(const QString& format)
{
    // The first match wins, so a longer name must stand before one it begins with: with HH ahead
    // of HH24, the 24 would be left over and refused.
    static const std::pair<QStringView, FormatItem> names[] = {
        {u"HH24", {Element::Hour24, 2}},     {u"HH12", {Element::Hour12, 2}},   {u"YYYY", {Element::Year4, 4}},
        {u"RRRR", {Element::RoundYear4, 4}}, {u"A.M.", {Element::Meridian, 0}}, {u"P.M.", {Element::Meridian, 0}},
        {u"HH", {Element::Hour12, 2}},       {u"YY", {Element::Year2, 2}},      {u"RR", {Element::RoundYear2, 2}},
        {u"MM", {Element::Month, 2}},        {u"DD", {Element::Day, 2}},        {u"MI", {Element::Minute, 2}},
        {u"SS", {Element::Second, 2}},       {u"AM", {Element::Meridian, 0}},   {u"PM", {Element::Meridian, 0}},
    };
    const QString f = format.toUpper();
    std::vector<FormatItem> items;
    qsizetype pos = 0;
    while (pos < f.size()) {
        if (!f[pos].isLetterOrNumber()) {
            while (pos < f.size() && !f[pos].isLetterOrNumber())
                ++pos;
            items.push_back({Element::Separator, 0});
            continue;
        }
        bool known = false;
        for (const auto& [name, item] : names) {
            if (QStringView(f).mid(pos).startsWith(name)) {
                items.push_back(item);
                pos += name.size();
                known = true;
                break;
            }
        }
        // A name that is not in the table, such as MON, fails the whole format instead of being
        // skipped.
        if (!known)
            throw FunctionError{u"ORA_TO_DATE: unsupported date format '%1'"_s.arg(format)};
    }
    return items;
}

// Walks through the format's items with one position in the text. Each number takes from one digit
// up to its maximum, so 5/3/2024 fits DD/MM/YYYY. Ranges are checked at the end, once the fields
// are known.
double toDate(const QString& text, const QString& format)
{
    const std::vector<FormatItem> items = parseDateFormat(format);
    auto invalid = [&] {
        return FunctionError{u"ORA_TO_DATE: '%1' is not a valid date for the format '%2'"_s.arg(text, format)};
    };
    const QDate today = QDate::currentDate();
    // Parts that the format does not name keep these values: HH24:MI alone gives that time on the
    // first day of the current month.
    int year = today.year(), month = today.month(), day = 1, hour = 0, minute = 0, second = 0;
    bool hour12 = false, pm = false;
    qsizetype pos = 0;
    for (size_t k = 0; k < items.size(); ++k) {
        const FormatItem& item = items[k];
        // Any separators match any others, and none at all will do: 05-03-2024 and 05032024 both
        // fit DD/MM/YYYY.
        if (item.element == Element::Separator) {
            while (pos < text.size() && !text[pos].isLetterOrNumber())
                ++pos;
            continue;
        }
        if (pos >= text.size()) {
            // The text may end once the date is complete; the time is then midnight.
            for (size_t rest = k; rest < items.size(); ++rest) {
                const Element e = items[rest].element;
                if (e == Element::Day || e == Element::Month || e == Element::Year4 || e == Element::Year2
                    || e == Element::RoundYear2 || e == Element::RoundYear4)
                    throw invalid();
            }
            break;
        }
        if (item.element == Element::Meridian) {
            const QString rest = text.mid(pos).toUpper();
            const qsizetype length = rest.startsWith(u"A.M.") || rest.startsWith(u"P.M.") ? 4 : 2;
            if (!(rest.startsWith(u'A') || rest.startsWith(u'P')) || !rest.mid(length - 1).startsWith(u'M'))
                throw invalid();
            pm = rest.startsWith(u'P');
            pos += length;
            continue;
        }
        int value = 0, count = 0;
        // isDigit also accepts the digits of other scripts, which the subtraction of '0' would
        // misread; the limit of 128 leaves just the ASCII ones.
        while (pos < text.size() && count < item.maxDigits && text[pos].isDigit() && text[pos].unicode() < 128) {
            value = value * 10 + (text[pos].unicode() - u'0');
            ++pos;
            ++count;
        }
        if (count == 0)
            throw invalid();
        switch (item.element) {
        case Element::Day:
            day = value;
            break;
        case Element::Month:
            month = value;
            break;
        case Element::Year4:
            year = value;
            break;
        case Element::Year2:
            // YY stays in the current century: in 2024, 99 is 2099.
            year = today.year() / 100 * 100 + value;
            break;
        case Element::RoundYear4:
            // RRRR rounds only what was written with one or two digits: 49 is 2049 and 50 is 1950,
            // while 1850 is taken as it stands.
            year = count > 2 ? value : (value < 50 ? 2000 + value : 1900 + value);
            break;
        case Element::RoundYear2:
            year = value < 50 ? 2000 + value : 1900 + value;
            break;
        case Element::Hour24:
            hour = value;
            break;
        case Element::Hour12:
            hour = value;
            hour12 = true;
            break;
        case Element::Minute:
            minute = value;
            break;
        case Element::Second:
            second = value;
            break;
        case Element::Separator:
        case Element::Meridian:
            break;
        }
    }
    // The text has to be used up: a time written after the date is refused when the format ends
    // with the date.
    while (pos < text.size() && text[pos].isSpace())
        ++pos;
    if (pos < text.size())
        throw invalid();
    // On the 12-hour clock 12 % 12 is 0, so 12 AM is 0, 12 PM is 12 and 3 PM is 15. pm has no
    // effect unless HH or HH12 was read.
    if (hour12) {
        if (hour < 1 || hour > 12)
            throw invalid();
        hour = hour % 12 + (pm ? 12 : 0);
    }
    // QDate refuses days that do not exist, such as 31/02; the time fields could hold up to 99
    // until this check.
    const QDate date(year, month, day);
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59)
        throw invalid();
    return dayNumber(date, ((hour * 60 + minute) * 60 + second) * 1000LL);
}

void oraToDate(sqlite3_context* ctx, Args args)
{
    const std::optional<QString> text = textArg(args[0]);
    // The default applies when no format argument is passed; a format given as NULL or empty gives
    // NULL instead.
    const std::optional<QString> format = args.size() > 1 ? textArg(args[1]) : u"DD/MM/YYYY HH24:MI:SS"_s;
    if (!text || !format) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_double(ctx, toDate(text->trimmed(), *format));
}

// ---- text functions ----------------------------------------------------------

// Plain ASCII text, the usual case, changes byte by byte without leaving
// UTF-8; anything else goes through data::upper / data::lower, which map
// these bytes the same way.
template <char First, char Last, QString (*Unicode)(const QString&)>
void changeCase(sqlite3_context* ctx, sqlite3_value* v)
{
    if (isNull(v)) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(v));
    const int size = sqlite3_value_bytes(v);
    if (size == 0 || !bytes) {
        sqlite3_result_null(ctx);
        return;
    }
    // Works on a copy: when a non-ASCII byte turns up halfway, the half-changed copy is dropped
    // and the conversion starts again from the original bytes.
    std::string ascii(bytes, size_t(size));
    for (char& c : ascii) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            resultText(ctx, Unicode(QString::fromUtf8(bytes, size)));
            return;
        }
        // ASCII letters differ from their other case in this one bit: 'a' is 0x61 and 'A' is 0x41.
        if (c >= First && c <= Last)
            c = char(c ^ 0x20);
    }
    sqlite3_result_text64(ctx, ascii.data(), ascii.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void oraUpper(sqlite3_context* ctx, Args args)
{
    changeCase<'a', 'z', data::upper>(ctx, args[0]);
}

void oraLower(sqlite3_context* ctx, Args args)
{
    changeCase<'A', 'Z', data::lower>(ctx, args[0]);
}

// ---- range of a LIKE pattern -------------------------------------------------

void oraLikeFloor(sqlite3_context* ctx, Args args)
{
    if (isNull(args[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    // The floor is sent as it is, even empty: for '%X' it is '', and no text sorts below that.
    // resultText would give NULL, and a comparison with NULL matches nothing.
    const QByteArray floor = likePrefix(textOf(args[0])).toUtf8();
    sqlite3_result_text64(ctx, floor.constData(), sqlite3_uint64(floor.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void oraLikeCeiling(sqlite3_context* ctx, Args args)
{
    if (isNull(args[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    // For 'AB%' the bounds are 'AB' and 'AC': texts starting with AB are at or above the first and
    // below the second. 'AB%X' has the same bounds, so the range narrows the search but does not
    // replace the LIKE.
    const std::optional<QString> ceiling = likeCeiling(likePrefix(textOf(args[0])));
    if (!ceiling) {
        // Above every text: SQLite orders any blob after any text.
        sqlite3_result_zeroblob(ctx, 0);
        return;
    }
    const QByteArray utf8 = ceiling->toUtf8();
    sqlite3_result_text64(ctx, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Lengths count code points. 'AB' to 5 with 'xy' gives 'ABxyx'; a text longer than the length is
// cut to it, so 'ABC' to 2 gives 'AB'.
void oraRpad(sqlite3_context* ctx, Args args)
{
    constexpr qint64 maxLength = 32767;
    const std::optional<QString> text = textArg(args[0]);
    const std::optional<qint64> length = integerArg(args[1], "ORA_RPAD");
    const std::optional<QString> pad = args.size() > 2 ? textArg(args[2]) : u" "_s;
    if (!text || !length || !pad || *length <= 0) {
        sqlite3_result_null(ctx);
        return;
    }
    if (*length > maxLength)
        throw FunctionError{u"ORA_RPAD: length above %1"_s.arg(maxLength)};
    QList<uint> result = text->toUcs4();
    if (result.size() >= *length) {
        result.resize(*length);
    } else {
        // pad is not empty here, as textArg gives nullopt for an empty text; otherwise the % below
        // would divide by zero.
        const QList<uint> fill = pad->toUcs4();
        for (qsizetype k = 0; result.size() < *length; ++k)
            result.append(fill[k % fill.size()]);
    }
    resultText(ctx, fromCodePoints(result, 0, result.size()));
}

void oraSubstr(sqlite3_context* ctx, Args args)
{
    const std::optional<QString> text = textArg(args[0]);
    const std::optional<qint64> start = integerArg(args[1], "ORA_SUBSTR");
    // The -1 just marks a missing count; args.size() tells it apart from a count below 1 that was
    // passed in, which yields NULL.
    const std::optional<qint64> count = args.size() > 2 ? integerArg(args[2], "ORA_SUBSTR") : qint64(-1);
    if (!text || !start || !count || (args.size() > 2 && *count < 1)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QList<uint> codePoints = text->toUcs4();
    const qint64 size = codePoints.size();
    // Position 0 counts as 1, and a negative one counts from the end: -2 in 'ABCDE' becomes -2 + 6
    // = 4 and gives 'DE'. -9 becomes -3, before the text, and gives NULL.
    qint64 first = *start == 0 ? 1 : *start;
    if (first < 0)
        first += size + 1;
    if (first < 1 || first > size) {
        sqlite3_result_null(ctx);
        return;
    }
    const qint64 available = size - first + 1;
    // A huge count is cut to what is left of the text, so the copy cannot run past the list.
    const qint64 taken = args.size() > 2 ? std::min(*count, available) : available;
    resultText(ctx, fromCodePoints(codePoints, first - 1, taken));
}

// ---- ORA_NEXTVAL ---------------------------------------------------------------

void oraNextval(sqlite3_context* ctx, Args args)
{
    const QString name = textArg(args[0]).value_or(QString()).trimmed().toUpper();
    const QString missing = u"sequence %1 does not exist"_s.arg(name);
    sqlite3* db = sqlite3_context_db_handle(ctx);
    // One statement both advances the counter and returns the new value, so nothing can come
    // between the two: LAST_VALUE 10 with INCREMENT_BY 1 stores and returns 11.
    const char* sql = "UPDATE ORA_SEQUENCES SET LAST_VALUE = LAST_VALUE + INCREMENT_BY WHERE NAME = ?1 "
                      "RETURNING LAST_VALUE";
    int rc = SQLITE_OK;
    const StatementHandle statement = prepare(db, sql, rc);
    if (!statement) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        // A database without the table or its columns answers as if the sequence did not exist;
        // other errors keep SQLite's message.
        throw FunctionError{message.startsWith(u"no such") ? missing : message};
    }
    sqlite3_stmt* stmt = statement.get();
    bindText(stmt, 1, name);
    // SQLite makes the change in the first step, before it hands out the RETURNING row, so one
    // step is enough. Ending with no row means that no sequence matched the name.
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        sqlite3_result_int64(ctx, sqlite3_column_int64(stmt, 0));
        return;
    }
    throw FunctionError{rc == SQLITE_DONE ? missing : QString::fromUtf8(sqlite3_errmsg(db))};
}

// ---- registration --------------------------------------------------------------

template <void (*Body)(sqlite3_context*, Args)>
void entry(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // An exception must not pass through SQLite's C code, so each one ends here as an SQL error.
    // SQLite copies the message, which is why a temporary will do.
    try {
        Body(ctx, Args(argv, size_t(argc)));
    } catch (const FunctionError& e) {
        sqlite3_result_error(ctx, e.message.toUtf8().constData(), -1);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
    } catch (...) {
        sqlite3_result_error(ctx, "internal error in an Oracle function", -1);
    }
}

// userData is SQLite's from the call on: it runs destroy on it also when the registration fails,
// so neither this function nor its caller may free it after an error.
void addFunction(sqlite3* db, const char* name, int argCount, int flags,
                 void (*function)(sqlite3_context*, int, sqlite3_value**), void* userData = nullptr,
                 void (*destroy)(void*) = nullptr)
{
    const int rc = sqlite3_create_function_v2(db, name, argCount, SQLITE_UTF8 | flags, userData, function, nullptr,
                                              nullptr, destroy);
    if (rc != SQLITE_OK) {
        throw DatabaseError(categoryOf(rc),
                            u"Não foi possível registrar a função %1: %2"_s.arg(QLatin1StringView(name),
                                                                                QString::fromUtf8(sqlite3_errstr(rc))),
                            QString::number(rc));
    }
}

}   // namespace

// The literal start of the pattern, up to the first wildcard: 'AB_C%' gives 'AB', and '%X' gives
// the empty text.
QString likePrefix(const QString& pattern)
{
    qsizetype end = 0;
    while (end < pattern.size() && pattern[end] != u'%' && pattern[end] != u'_')
        ++end;
    return pattern.left(end);
}

// The smallest text above all those that begin with prefix, in code point order, which is also the
// order of UTF-8 bytes: 'AZ' gives 'A['. A last U+10FFFF cannot be raised, so it is dropped and
// the character before it is raised. An empty prefix has no ceiling.
std::optional<QString> likeCeiling(const QString& prefix)
{
    QList<uint> points = prefix.toUcs4();
    while (!points.isEmpty()) {
        uint& last = points.last();
        if (last < 0x10FFFF) {
            ++last;
            if (last == 0xD800)   // no text holds a surrogate: the next character is U+E000
                last = 0xE000;
            return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), points.size());
        }
        points.removeLast();
    }
    return std::nullopt;
}

// SQLite takes only deterministic functions in an index expression. An index built on these stores
// their results, so changing what they return would leave it out of step until a REINDEX.
void registerIndexFunctions(sqlite3* db)
{
    constexpr int pure = SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    addFunction(db, "ORA_UPPER", 1, pure, entry<oraUpper>);
    addFunction(db, "ORA_LOWER", 1, pure, entry<oraLower>);
}

void registerOracleFunctions(sqlite3* db, const QString& userName)
{
    constexpr int pure = SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    // Not marked deterministic: the clock moves on, and SQLite may reuse the result of a
    // deterministic call.
    addFunction(db, "ORA_SYSDATE", 0, SQLITE_INNOCUOUS, entry<oraSysdate>);
    // SQLite owns the name from here and deletes it through the lambda when the function goes
    // away. The name is fixed for the registration, so the function can be deterministic.
    addFunction(db, "ORA_USER", 0, pure, entry<oraUser>, new QByteArray(userName.toUpper().toUtf8()),
                [](void* p) { delete static_cast<QByteArray*>(p); });
    // Each count of arguments is a registration of its own, so SQLite refuses other counts and the
    // body has just these two to tell apart.
    for (int n : {1, 2})
        addFunction(db, "ORA_TRUNC", n, pure, entry<oraTrunc>);
    // Not deterministic: a date without year or month takes today's.
    for (int n : {1, 2})
        addFunction(db, "ORA_TO_DATE", n, SQLITE_INNOCUOUS, entry<oraToDate>);
    registerIndexFunctions(db);
    addFunction(db, "ORA_LIKE_FLOOR", 1, pure, entry<oraLikeFloor>);
    addFunction(db, "ORA_LIKE_CEILING", 1, pure, entry<oraLikeCeiling>);
    for (int n : {2, 3}) {
        addFunction(db, "ORA_RPAD", n, pure, entry<oraRpad>);
        addFunction(db, "ORA_SUBSTR", n, pure, entry<oraSubstr>);
    }
    // No flags: each call writes to the table and returns a new value, so it is neither
    // deterministic nor innocuous.
    addFunction(db, "ORA_NEXTVAL", 1, 0, entry<oraNextval>);
}

}   // namespace data::sqlite
