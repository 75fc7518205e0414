#include "PgValues.h"

#include "../Errors.h"

#include <QRegularExpression>
#include <cmath>

namespace data::postgres {

using namespace Qt::StringLiterals;

namespace {

// Type OIDs of pg_type that the engine tells apart (stable since long ago).
enum : unsigned {
    kBool = 16, kBytea = 17, kChar = 18, kName = 19, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kOid = 26,
    kFloat4 = 700, kFloat8 = 701, kUnknown = 705, kBpchar = 1042, kVarchar = 1043, kDate = 1082,
    kTimestamp = 1114, kTimestampTz = 1184, kNumeric = 1700,
};

// Header bytes that PostgreSQL counts in the modifier of char(n) / varchar(n).
constexpr int kVarHeader = 4;

QString twoDigits(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

}  // namespace

PgParam toParam(const Value& v)
{
    PgParam p;
    p.isNull = false;
    switch (v.type()) {
    case Value::Type::Null:
        p.isNull = true;
        break;
    case Value::Type::Integer:
        p.data = QByteArray::number(v.integer());
        break;
    case Value::Type::Float: {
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
        p.data = (QString::number(year).rightJustified(4, u'0') + u'-' + twoDigits(month) + u'-' + twoDigits(day)
                  + u' ' + twoDigits(hour) + u':' + twoDigits(minute) + u':' + twoDigits(second) + u'.'
                  + QString::number(msec).rightJustified(3, u'0'))
                     .toLatin1();
        break;
    }
    case Value::Type::Boolean:
        p.data = v.boolean() ? "1" : "0";
        break;
    case Value::Type::Bytes:
        p.data = v.bytes();
        p.binary = true;
        break;
    }
    return p;
}

FieldType fieldTypeOf(unsigned typeOid, int typeModifier, int& size)
{
    size = 0;
    switch (typeOid) {
    case kBool: return FieldType::Boolean;
    case kBytea: return FieldType::Blob;
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid:
    case kFloat4:
    case kFloat8:
    case kNumeric: return FieldType::Float;
    case kDate:
    case kTimestamp:
    case kTimestampTz: return FieldType::DateTime;
    case kBpchar:
    case kVarchar:
        size = typeModifier > kVarHeader ? typeModifier - kVarHeader : 0;
        return FieldType::String;
    case kChar:
    case kName:
    case kText:
    case kUnknown:
    default: return FieldType::String;
    }
}

DateTime parseTimestamp(const QString& text)
{
    if (text == u"-infinity")
        return DateTime::null();
    static const QRegularExpression form(
        uR"(^(\d{4,})-(\d\d)-(\d\d)(?:[ T](\d\d):(\d\d):(\d\d)(?:\.(\d+))?)?(?:[+-]\d\d(?::?\d\d){0,2})?$)"_s);
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        throw DatabaseError(u"Data do servidor em formato não reconhecido: '%1'."_s.arg(text));
    const int msec = m.captured(7).isEmpty() ? 0 : int(std::lround(m.captured(7).left(6).leftJustified(6, u'0').toInt() / 1000.0));
    DateTime d = DateTime::fromDateTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                                        m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    return d.addDays(msec / 86'400'000.0);
}

Value fromText(const char* text, int length, bool null, FieldType type)
{
    if (null)
        return Value();
    switch (type) {
    case FieldType::Float: {
        bool ok = false;
        const double d = QByteArray::fromRawData(text, length).toDouble(&ok);
        if (!ok)
            throw DatabaseError(u"Número do servidor em formato não reconhecido: '%1'."_s.arg(
                QString::fromUtf8(text, length)));
        return Value(d);
    }
    case FieldType::DateTime:
        return Value(parseTimestamp(QString::fromLatin1(text, length)));
    case FieldType::Boolean:
        return Value(length > 0 && (text[0] == 't' || text[0] == 'T' || text[0] == '1'));
    case FieldType::Blob: {
        // bytea's hex output: \x0a1b...
        const QByteArray raw = QByteArray::fromRawData(text, length);
        if (!raw.startsWith("\\x"))
            throw DatabaseError(u"Conteúdo binário do servidor em formato não reconhecido."_s);
        return Value(QByteArray::fromHex(raw.mid(2)));
    }
    default:
        return Value(QString::fromUtf8(text, length));
    }
}

}  // namespace data::postgres
