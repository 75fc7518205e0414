#pragma once
// Binds one control to one field of a DataSource's dataset. The link finds the
// field by name each time it is asked (fields are rebuilt on every open),
// tells whether the field can be written, puts the dataset into edit state,
// and calls its callback whenever what the control shows may have changed:
// the dataset opened or closed, the cursor moved, rows came or went, the
// state changed, the current row was stored or cancelled, or this field's
// value changed in the editing buffer. Changes of other rows and of other
// fields are not passed on.
//
// Ownership: the control owns its link; the link only observes the
// DataSource. The DataSource must outlive the binding: unbind the control
// (setDataSource(nullptr)) or destroy it before destroying the source.
//
//   FieldDataLink link([this] { load(); });
//   link.setDataSource(&DS_MainTable);
//   link.setFieldName("CODIGO_PRODUTO");

#include "data/DataSource.h"

#include <QString>
#include <functional>

namespace data {
class Field;
class Query;
}   // namespace data

namespace ui {

class FieldDataLink final : public data::DataLink {
public:
    using Changed = std::function<void()>;

    explicit FieldDataLink(Changed changed);
    ~FieldDataLink() override;
    FieldDataLink(const FieldDataLink&) = delete;
    FieldDataLink& operator=(const FieldDataLink&) = delete;

    data::DataSource* dataSource() const { return source_; }
    void setDataSource(data::DataSource* source);   // null unbinds
    const QString& fieldName() const { return fieldName_; }
    void setFieldName(const QString& name);

    // The bound dataset; null when unbound.
    data::Query* dataSet() const;
    // The bound field; null when unbound, when the dataset is closed or when
    // it has no field of that name.
    data::Field* field() const;
    // The field exists, is not read-only, and its dataset is open with cached
    // updates (the only datasets the engine lets anyone edit).
    bool canModify() const;
    bool isEditing() const;
    // Puts the dataset into Edit state (Insert on an empty dataset) unless it
    // is editing already. Throws what the dataset throws.
    void edit();

    void sourceDestroyed(data::DataSource& source) override;
    void dataEvent(data::DataEvent event, int info) override;

private:
    Changed changed_;
    data::DataSource* source_ = nullptr;
    QString fieldName_;
};

}   // namespace ui
