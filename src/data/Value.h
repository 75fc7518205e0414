#pragma once
// A tagged value as the engine delivers a field or takes a parameter: Null,
// integer, float, text, date-time or Boolean. Null means "no value".
//
// Conversion rules (every failure throws ConversionError):
//   toText:     Null -> "", integral floats without decimals (12.0 -> "12"),
//               others with the module's decimal separator (12.5 -> "12,5"),
//               dates in the short date format (with the time when not midnight),
//               Booleans "True" / "False", bytes as Latin-1 text.
//   toFloat / toInteger / toDateTime: Null is an error; text is parsed with the
//               module's settings. A date as a number is its day number (toInteger:
//               the day, without the time); a number as a date is a day number;
//               Booleans are 1 and 0; a Boolean is never a date.
//   toBool:     Null and dates are errors; numbers are true when not zero; text
//               "True"/"False" in any case, or a number.

#include "DataEngineExport.h"
#include "DateTime.h"

#include <QByteArray>
#include <QString>
#include <variant>

namespace data {

class DATAENGINE_EXPORT Value {
public:
    enum class Type { Null, Integer, Float, Text, DateTime, Boolean, Bytes };

    Value() = default;
    Value(int v) : v_(qint64(v)) {}
    Value(qint64 v) : v_(v) {}
    Value(double v) : v_(v) {}
    Value(const QString& v) : v_(v) {}
    Value(QString&& v) : v_(std::move(v)) {}
    Value(const char* utf8) : v_(QString::fromUtf8(utf8)) {}
    Value(DateTime v) : v_(v) {}
    Value(bool v) : v_(v) {}
    // Large-object content (a blob field); converts to nothing but itself.
    Value(const QByteArray& bytes) : v_(bytes) {}

    static Value null() { return Value(); }

    Type type() const { return Type(v_.index()); }
    bool isNull() const { return v_.index() == 0; }

    QString toText() const;
    double toFloat() const;
    qint64 toInteger() const;   // floats are rounded half away from zero
    bool toBool() const;
    DateTime toDateTime() const;

    // Direct access without conversion; precondition: type() matches.
    qint64 integer() const { return std::get<qint64>(v_); }
    double floating() const { return std::get<double>(v_); }
    const QString& text() const { return std::get<QString>(v_); }
    DateTime dateTime() const { return std::get<DateTime>(v_); }
    bool boolean() const { return std::get<bool>(v_); }
    const QByteArray& bytes() const { return std::get<QByteArray>(v_); }

    // Same type and same content (Null equals Null).
    friend bool operator==(const Value& a, const Value& b) { return a.v_ == b.v_; }

    QString typeName() const;

private:
    std::variant<std::monostate, qint64, double, QString, DateTime, bool, QByteArray> v_;
};

}   // namespace data
