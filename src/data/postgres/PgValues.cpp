/*
 * Turns engine values into PostgreSQL parameters, and result cells back into engine values. Going
 * out, toParam picks the text or binary form by the value's type. Coming back, fieldTypeOf maps a
 * column's OID to a field type, which then tells fromText how to read the cells of that column;
 * date cells go on to parseTimestamp. The two directions have to agree on the date text: toParam
 * writes a null date as -infinity and pads the year to four digits, and parseTimestamp accepts
 * both.
 */
#include "PgValues.h"

#include "../Errors.h"

#include <algorithm>
#include <cmath>

namespace data::postgres {

using namespace Qt::StringLiterals;

namespace {

// Type OIDs of pg_type that the engine tells apart (stable since long ago).
enum : unsigned {
    kBool = 16,
    kBytea = 17,
    kChar = 18,
    kName = 19,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kText = 25,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kUnknown = 705,
    kBpchar = 1042,
    kVarchar = 1043,
    kDate = 1082,
    kTimestamp = 1114,
    kTimestampTz = 1184,
    kNumeric = 1700,
};

// Header bytes that PostgreSQL counts in the modifier of char(n) / varchar(n).
constexpr int kVarHeader = 4;

QString twoDigits(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

}   // namespace

PgParam toParam(const Value& v)
{
    PgParam p;
    // PgParam starts out as null, so the flag is cleared here first; the Null and Text cases set
    // it again.
    p.isNull = false;
    switch (v.type()) {
    case Value::Type::Null:
        p.isNull = true;
        break;
    case Value::Type::Integer:
        p.data = QByteArray::number(v.integer());
        break;
    case Value::Type::Float: {
        // PostgreSQL spells the special values out as words. Other numbers get the shortest digits
        // that read back as the same double, so 0.1 goes as "0.1".
        const double d = v.floating();
        if (std::isnan(d))
            p.data = "NaN";
        else if (std::isinf(d))
            p.data = d > 0 ? "Infinity" : "-Infinity";
        else
            p.data = QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
        break;
    }
    case Value::Type::Text:
        // Oracle reads an empty text as Null.
        p.isNull = v.text().isEmpty();
        requireBindableText(v.text());
        p.data = v.text().toUtf8();
        break;
    case Value::Type::DateTime: {
        const DateTime d = v.dateTime();
        if (d.isNull()) {
            // The empty date is a day before every other, as on SQLite
            // (day -700000), not Null: "from an empty date" takes everything.
            p.data = "-infinity";
            break;
        }
        int year, month, day, hour, minute, second, msec;
        d.decodeDate(year, month, day);
        d.decodeTime(hour, minute, second, msec);
        p.data = (QString::number(year).rightJustified(4, u'0') + u'-' + twoDigits(month) + u'-' + twoDigits(day) + u' '
                  + twoDigits(hour) + u':' + twoDigits(minute) + u':' + twoDigits(second) + u'.'
                  + QString::number(msec).rightJustified(3, u'0'))
                     .toLatin1();
        break;
    }
    case Value::Type::Boolean:
        // The parameter is untyped, and the server can read "1" and "0" both as a boolean and as a
        // number.
        p.data = v.boolean() ? "1" : "0";
        break;
    case Value::Type::Bytes:
        p.data = v.bytes();
        p.binary = true;
        p.type = kBytea;
        break;
    }
    return p;
}

// size is the declared length of char(n) and varchar(n), and 0 for other types or when none was
// declared. An OID not listed here falls to String, so its text is delivered as the server wrote
// it.
FieldType fieldTypeOf(unsigned typeOid, int typeModifier, int& size)
{
    size = 0;
    switch (typeOid) {
    case kBool:
        return FieldType::Boolean;
    case kBytea:
        return FieldType::Blob;
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid:
    case kFloat4:
    case kFloat8:
    case kNumeric:
        return FieldType::Float;
    case kDate:
    case kTimestamp:
    case kTimestampTz:
        return FieldType::DateTime;
    case kBpchar:
    case kVarchar:
        // varchar(20) has the modifier 24, which gives 20; a varchar without a length has -1,
        // which gives 0.
        size = typeModifier > kVarHeader ? typeModifier - kVarHeader : 0;
        return FieldType::String;
    case kChar:
    case kName:
    case kText:
    case kUnknown:
    default:
        return FieldType::String;
    }
}

namespace {

// A cursor over a server's date text, read by hand: dates come in every
// row of a list, and a regular expression per cell cost more than the rest
// of the cell's conversion.
class DateText {
public:
    DateText(const char* begin, const char* end) : p_(begin), end_(end) {}

    bool atEnd() const { return p_ == end_; }
    bool peek(char c) const { return p_ < end_ && *p_ == c; }
    bool take(char c)
    {
        if (!peek(c))
            return false;
        ++p_;
        return true;
    }
    bool digitsAhead(int count) const
    {
        if (end_ - p_ < count)
            return false;
        for (int i = 0; i < count; ++i)
            if (p_[i] < '0' || p_[i] > '9')
                return false;
        return true;
    }
    // Exactly count digits; false, reading nothing, when they are not there.
    bool number(int count, int& out)
    {
        if (!digitsAhead(count))
            return false;
        out = 0;
        for (int i = 0; i < count; ++i)
            out = out * 10 + (*p_++ - '0');
        return true;
    }
    // One digit or more, at most limit of them counted; how many were read.
    int run(int limit, int& out)
    {
        out = 0;
        int read = 0;
        // Digits past the limit are skipped but still counted: the limit keeps out from
        // overflowing (nine digits fit an int), and the count lets the caller refuse a year of ten
        // digits.
        while (p_ < end_ && *p_ >= '0' && *p_ <= '9') {
            if (read < limit)
                out = out * 10 + (*p_ - '0');
            ++read;
            ++p_;
        }
        return read;
    }

private:
    const char* p_;
    const char* end_;
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}   // namespace

DateTime parseTimestamp(const char* text, int length)
{
    const char* begin = text;
    const char* end = text + length;
    while (begin < end && isBlank(*begin))
        ++begin;
    while (end > begin && isBlank(end[-1]))
        --end;
    static constexpr char kMinusInfinity[] = "-infinity";
    if (end - begin == int(sizeof kMinusInfinity) - 1 && std::equal(begin, end, kMinusInfinity))
        return DateTime::null();
    const auto refuse = [&] {
        throw DatabaseError(
            u"Data do servidor em formato não reconhecido: '%1'."_s.arg(QString::fromLatin1(text, length)));
    };

    DateText t(begin, end);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The year takes at least four digits and up to nine, since PostgreSQL's timestamps go past
    // the year 9999.
    const int yearDigits = t.run(9, year);
    if (yearDigits < 4 || yearDigits > 9 || !t.take('-') || !t.number(2, month) || !t.take('-') || !t.number(2, day))
        refuse();
    int msec = 0;
    if (t.take(' ') || t.take('T')) {
        if (!t.number(2, hour) || !t.take(':') || !t.number(2, minute) || !t.take(':') || !t.number(2, second))
            refuse();
        if (t.take('.')) {
            int micro = 0;
            const int read = t.run(6, micro);
            if (read == 0)
                refuse();
            // Scales a short fraction up to microseconds: ".5" reads 5 and becomes 500000, that is
            // 500 ms.
            for (int i = read; i < 6; ++i)
                micro *= 10;
            msec = int(std::lround(micro / 1000.0));
        }
    }
    // A zone offset: +hh, +hhmm, +hh:mm, +hh:mm:ss.
    if (t.take('+') || t.take('-')) {
        int part = 0;
        if (!t.number(2, part))
            refuse();
        // Minutes and seconds of the offset, each optional, with or without a colon. They are read
        // just to check the form: the date keeps the clock time the server wrote.
        for (int i = 0; i < 2; ++i) {
            if (t.digitsAhead(2))
                t.number(2, part);
            else if (t.peek(':')) {
                t.take(':');
                if (!t.number(2, part))
                    refuse();
            } else
                break;
        }
    }
    // Text left after the time or offset, such as the " BC" of "0044-03-15 10:00:00 BC", is
    // refused rather than dropped.
    if (!t.atEnd())
        refuse();
    DateTime d = DateTime::fromDateTime(year, month, day, hour, minute, second);
    // A fraction can round up to 1000 ms, as ".9996" does; adding it as part of a day carries it
    // into the next second.
    return d.addDays(msec / 86'400'000.0);
}

DateTime parseTimestamp(const QString& text)
{
    const QByteArray latin = text.toLatin1();
    return parseTimestamp(latin.constData(), int(latin.size()));
}

Value fromText(const char* text, int length, bool null, FieldType type)
{
    if (null)
        return Value();
    switch (type) {
    case FieldType::Float: {
        bool ok = false;
        // fromRawData wraps the cell without copying; the array is gone before the function
        // returns, so the cell's buffer need not live longer.
        const double d = QByteArray::fromRawData(text, length).toDouble(&ok);
        if (!ok)
            throw DatabaseError(
                u"Número do servidor em formato não reconhecido: '%1'."_s.arg(QString::fromUtf8(text, length)));
        return Value(d);
    }
    case FieldType::DateTime:
        return Value(parseTimestamp(text, length));
    case FieldType::Boolean:
        // The server writes t or f; an empty cell counts as false.
        return Value(length > 0 && (text[0] == 't' || text[0] == 'T' || text[0] == '1'));
    case FieldType::Blob: {
        // bytea's hex output: \x0a1b...
        const QByteArray raw = QByteArray::fromRawData(text, length);
        if (!raw.startsWith("\\x"))
            throw DatabaseError(u"Conteúdo binário do servidor em formato não reconhecido."_s);
        // mid(2) drops the \x; a cell of \x alone gives an empty blob, not Null.
        return Value(QByteArray::fromHex(raw.mid(2)));
    }
    default:
        return Value(QString::fromUtf8(text, length));
    }
}

}   // namespace data::postgres
