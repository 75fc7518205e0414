#pragma once
// One column of an open Query. A Field reads and writes the query's current
// record: in Edit or Insert state the editing buffer, otherwise the record as
// cached. Fields are owned by their Query and live until it closes.
//
// Typed access follows the plant's engine: asString of a Null is "", asFloat
// and asInteger of a Null are 0. Setting a value converts it to the field's
// type (text "12,5" into a Float field gives 12.5) and throws ConversionError
// when it cannot.

#include "DataEngineExport.h"
#include "FieldType.h"
#include "Value.h"

#include <QString>

namespace data {

class Query;

class DATAENGINE_EXPORT Field {
public:
    Field(Query& query, int index, QString name, FieldType type, int size);
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    Query& dataSet() const { return query_; }
    int index() const { return index_; }
    const QString& name() const { return name_; }
    FieldType type() const { return type_; }
    int size() const { return size_; }

    // Presentation, used by grids and reports.
    const QString& displayFormat() const { return displayFormat_; }
    void setDisplayFormat(const QString& pattern) { displayFormat_ = pattern; }
    const QString& displayLabel() const { return displayLabel_.isEmpty() ? name_ : displayLabel_; }
    void setDisplayLabel(const QString& label) { displayLabel_ = label; }
    int displayWidth() const { return displayWidth_; }
    void setDisplayWidth(int chars) { displayWidth_ = chars; }
    bool isVisible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }

    Value value() const;
    void setValue(const Value& value);   // needs Edit or Insert state
    void clear() { setValue(Value()); }
    // The value as read from the database (before any cached change).
    Value oldValue() const;
    bool isNull() const { return value().isNull(); }

    QString asString() const;
    void setAsString(const QString& text);   // "" into a non-text field gives Null
    double asFloat() const;
    void setAsFloat(double v) { setValue(Value(v)); }
    qint64 asInteger() const;
    void setAsInteger(qint64 v) { setValue(Value(v)); }
    DateTime asDateTime() const;
    void setAsDateTime(DateTime v) { setValue(Value(v)); }
    bool asBoolean() const;

    // The text a grid shows: the display format applied to numbers and dates.
    QString displayText() const;
    static QString displayTextOf(const Value& value, FieldType type, const QString& displayFormat);

    // For blob fields: changed during the current edit.
    bool isModified() const;

    // Converts a value to what a field of this type holds.
    Value coerce(const Value& value) const;

private:
    Query& query_;
    int index_;
    QString name_;
    FieldType type_;
    int size_;
    QString displayFormat_;
    QString displayLabel_;
    int displayWidth_ = 0;
    bool visible_ = true;
    bool readOnly_ = false;
};

}   // namespace data
