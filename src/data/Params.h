#pragma once
// The named parameters of a statement. Setting a statement's text rebuilds the
// list from the ":NAME" markers it holds (see SqlParams.h) and keeps the value
// of every name that is still there.

#include "DataEngineExport.h"
#include "Driver.h"
#include "Value.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace data {

class DATAENGINE_EXPORT Param {
public:
    explicit Param(QString name) : name_(std::move(name)) {}

    const QString& name() const { return name_; }
    const Value& value() const { return value_; }
    void setValue(const Value& v) { value_ = v; }
    void clear() { value_ = Value(); }
    bool isNull() const { return value_.isNull(); }

    void setAsString(const QString& v) { value_ = Value(v); }
    void setAsFloat(double v) { value_ = Value(v); }
    void setAsInteger(qint64 v) { value_ = Value(v); }
    void setAsDateTime(DateTime v) { value_ = Value(v); }
    QString asString() const { return value_.toText(); }

private:
    QString name_;
    Value value_;
};

class DATAENGINE_EXPORT Params {
public:
    void rebuild(const QStringList& upperNames);

    int count() const { return int(params_.size()); }
    Param& at(int i) { return params_[size_t(i)]; }
    const Param& at(int i) const { return params_[size_t(i)]; }
    Param* find(const QString& name);
    const Param* find(const QString& name) const;
    // Throws DatabaseError "Parâmetro 'X' não encontrado." for an unknown name.
    Param& byName(const QString& name);

    // For the driver: the value of a parameter by its upper-case name.
    ParamLookup lookup() const;

private:
    std::vector<Param> params_;
};

}   // namespace data
