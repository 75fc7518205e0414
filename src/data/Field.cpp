/*
 * Gives typed access to one column of a query's current row. The values stay in the Query and are
 * reached by the column's index: reads fetch the value and convert it on the way out, while writes
 * pass through coerce, so that the query receives a value of the field's type. Display text is a
 * separate path that also applies the display format.
 */
#include "Field.h"

#include "Errors.h"
#include "NumberFormat.h"
#include "Query.h"

#include <cmath>

namespace data {

const char* fieldTypeName(FieldType type)
{
    switch (type) {
    case FieldType::Unknown:
        return "Unknown";
    case FieldType::String:
        return "String";
    case FieldType::Float:
        return "Float";
    case FieldType::Integer:
        return "Integer";
    case FieldType::DateTime:
        return "DateTime";
    case FieldType::Boolean:
        return "Boolean";
    case FieldType::Blob:
        return "Blob";
    }
    return "Unknown";
}

Field::Field(Query& query, int index, QString name, FieldType type, int size)
    : query_(query), index_(index), name_(std::move(name)), type_(type), size_(size)
{
}

Value Field::value() const
{
    return query_.currentValue(index_);
}

void Field::setValue(const Value& value)
{
    query_.setCurrentValue(index_, coerce(value));
}

Value Field::oldValue() const
{
    return query_.originalValue(index_);
}

// Null passes through for every type. An Unknown field takes the value unchanged; the others
// convert it unless it already has the right form.
Value Field::coerce(const Value& v) const
{
    if (v.isNull())
        return v;
    switch (type_) {
    case FieldType::String:
        return v.type() == Value::Type::Text ? v : Value(v.toText());
    case FieldType::Float:
        // Blank text means no value for numbers and dates, so clearing an edit box stores null
        // instead of attempting a conversion. A String field keeps its blanks.
        if (v.type() == Value::Type::Text && v.text().trimmed().isEmpty())
            return Value();
        return Value(v.toFloat());
    case FieldType::Integer:
        if (v.type() == Value::Type::Text && v.text().trimmed().isEmpty())
            return Value();
        return Value(v.toInteger());
    case FieldType::DateTime:
        if (v.type() == Value::Type::Text && v.text().trimmed().isEmpty())
            return Value();
        return Value(v.toDateTime());
    case FieldType::Boolean:
        return Value(v.toBool());
    case FieldType::Blob:
        // Text given to a Blob field is stored as its UTF-8 bytes.
        return v.type() == Value::Type::Bytes ? v : Value(v.toText().toUtf8());
    case FieldType::Unknown:
        return v;
    }
    return v;
}

QString Field::asString() const
{
    return value().toText();
}

void Field::setAsString(const QString& text)
{
    // As in the plant's engine, an empty text is no value.
    setValue(text.isEmpty() ? Value() : Value(text));
}

double Field::asFloat() const
{
    const Value v = value();
    return v.isNull() ? 0.0 : v.toFloat();
}

qint64 Field::asInteger() const
{
    const Value v = value();
    return v.isNull() ? 0 : v.toInteger();
}

DateTime Field::asDateTime() const
{
    const Value v = value();
    // Null reads as day 0, 30/12/1899, and not as DateTime::null(), so isNull() on the result is
    // false.
    return v.isNull() ? DateTime() : v.toDateTime();
}

bool Field::asBoolean() const
{
    const Value v = value();
    return v.isNull() ? false : v.toBool();
}

QString Field::displayText() const
{
    return displayTextOf(value(), type_, displayFormat_);
}

QString Field::displayTextOf(const Value& v, FieldType type, const QString& displayFormat)
{
    if (v.isNull())
        return {};
    switch (v.type()) {
    case Value::Type::Float:
    case Value::Type::Integer:
        // A date field may hold its value as a plain day number; the field's type, not the
        // value's, makes it show as a date.
        if (type == FieldType::DateTime)
            return displayFormat.isEmpty() ? v.toDateTime().toDateTimeString() : v.toDateTime().toString(displayFormat);
        return displayFormat.isEmpty() ? v.toText() : formatFloat(displayFormat, v.toFloat());
    case Value::Type::DateTime:
        return displayFormat.isEmpty() ? v.dateTime().toDateTimeString() : v.dateTime().toString(displayFormat);
    default:
        return v.toText();
    }
}

bool Field::isModified() const
{
    // The answer is the query's own record for this column, not a comparison of value() with
    // oldValue().
    return query_.blobModified(index_);
}

}   // namespace data
