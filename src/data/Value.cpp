/*
 * Converts a tagged value to the type a caller asks for. Each conversion switches on type() and
 * reads the content with the accessor of that same type, since std::get throws on a mismatch. In
 * the conversions other than toText, types with no meaningful result leave the switch by break and
 * reach throwCannotConvert. Text goes through the module's parsers, and floats turned into
 * integers share one range check.
 */
#include "Value.h"

#include "Errors.h"
#include "NumberFormat.h"

#include <cmath>

namespace data {

namespace {

const char* typeNameOf(Value::Type type)
{
    switch (type) {
    case Value::Type::Null:
        return "Null";
    case Value::Type::Integer:
        return "Integer";
    case Value::Type::Float:
        return "Float";
    case Value::Type::Text:
        return "Text";
    case Value::Type::DateTime:
        return "DateTime";
    case Value::Type::Boolean:
        return "Boolean";
    case Value::Type::Bytes:
        return "Bytes";
    }
    return "?";
}

// Being noreturn, it lets the conversions end with this call instead of a return value.
[[noreturn]] void throwCannotConvert(Value::Type from, Value::Type to)
{
    throw ConversionError(QStringLiteral("Não é possível converter o valor %1 para %2")
                              .arg(QLatin1String(typeNameOf(from)), QLatin1String(typeNameOf(to))));
}

// Refuses what qint64 cannot hold, because casting such a double is undefined. 2.5 gives 3 and
// -2.5 gives -3; shown serves only for the error message.
qint64 roundToInteger(double v, const QString& shown)
{
    // 2^63 is exactly representable; anything from it on does not fit.
    constexpr double limit = 9223372036854775808.0;
    const double rounded = std::round(v);   // half away from zero
    // Written as a negated range test so that NaN, which fails both comparisons, is refused as
    // well.
    if (!(rounded >= -limit && rounded < limit))
        throw ConversionError(QStringLiteral("'%1' não é um valor inteiro válido").arg(shown));
    return qint64(rounded);
}

}   // namespace

QString Value::typeName() const
{
    return QLatin1String(typeNameOf(type()));
}

QString Value::toText() const
{
    switch (type()) {
    case Type::Null:
        return {};
    case Type::Integer:
        return QString::number(integer());
    case Type::Float:
        return floatToText(floating());
    case Type::Text:
        return text();
    case Type::DateTime:
        return dateTime().toDateTimeString();
    case Type::Boolean:
        return boolean() ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Bytes:
        // Latin-1 gives one character per byte, so content that is not valid UTF-8 keeps every
        // byte too.
        return QString::fromLatin1(bytes());
    }
    return {};
}

double Value::toFloat() const
{
    switch (type()) {
    case Type::Null:
        break;
    case Type::Integer:
        return double(integer());
    case Type::Float:
        return floating();
    case Type::Text:
        return textToFloat(text());
    case Type::DateTime:
        return dateTime().days();
    case Type::Boolean:
        return boolean() ? 1.0 : 0.0;
    case Type::Bytes:
        break;
    }
    throwCannotConvert(type(), Type::Float);
}

qint64 Value::toInteger() const
{
    switch (type()) {
    case Type::Null:
        break;
    case Type::Integer:
        return integer();
    case Type::Float:
        return roundToInteger(floating(), floatToText(floating()));
    case Type::Text: {
        // Whole numbers directly, so large ones keep every digit.
        bool ok = false;
        // Through a double, 9223372036854775807 would turn into 2^63 and be refused. Text that
        // does not parse as a whole number in range falls to textToFloat and is rounded.
        const qint64 n = text().trimmed().toLongLong(&ok);
        if (ok)
            return n;
        return roundToInteger(textToFloat(text()), text());
    }
    case Type::DateTime:
        // Drops the time by cutting toward zero, unlike the rounding of floats: day 10.75 gives
        // 10, not 11.
        return qint64(std::trunc(dateTime().days()));
    case Type::Boolean:
        return boolean() ? 1 : 0;
    case Type::Bytes:
        break;
    }
    throwCannotConvert(type(), Type::Integer);
}

bool Value::toBool() const
{
    switch (type()) {
    case Type::Null:
        break;
    case Type::Integer:
        return integer() != 0;
    case Type::Float:
        return floating() != 0.0;
    case Type::Text: {
        const QString t = text().trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        // The parser's error is replaced by one that speaks of a logical value and shows the text
        // untrimmed.
        try {
            return textToFloat(t) != 0.0;
        } catch (const ConversionError&) {
            throw ConversionError(QStringLiteral("'%1' não é um valor lógico válido").arg(text()));
        }
    }
    case Type::DateTime:
        break;
    case Type::Boolean:
        return boolean();
    case Type::Bytes:
        break;
    }
    throwCannotConvert(type(), Type::Boolean);
}

DateTime Value::toDateTime() const
{
    switch (type()) {
    case Type::Null:
        break;
    case Type::Integer:
        return DateTime(double(integer()));
    case Type::Float:
        return DateTime(floating());
    case Type::Text:
        return DateTime::parse(text());
    case Type::DateTime:
        return dateTime();
    case Type::Boolean:
    case Type::Bytes:
        break;
    }
    throwCannotConvert(type(), Type::DateTime);
}

}   // namespace data
