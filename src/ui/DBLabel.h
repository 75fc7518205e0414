#pragma once
// A label showing the display text of a field of the current record (the
// field's display format applied; nothing for Null, an unbound label or a
// closed dataset). It follows the cursor and every change of the value,
// including values that code writes while the record is being edited.
//
// Ownership: a Qt widget (parent-owned); it observes its DataSource, which
// must outlive the binding (see FieldDataLink.h).

#include "FieldDataLink.h"

#include <QLabel>

namespace ui {

class DBLabel : public QLabel {
    Q_OBJECT

public:
    explicit DBLabel(const QString& objectName, QWidget* parent = nullptr);
    ~DBLabel() override;

    data::DataSource* dataSource() const { return link_.dataSource(); }
    void setDataSource(data::DataSource* source) { link_.setDataSource(source); }
    const QString& fieldName() const { return link_.fieldName(); }
    void setFieldName(const QString& name) { link_.setFieldName(name); }
    data::Field* field() const { return link_.field(); }

private:
    void load();

    FieldDataLink link_;
};

}   // namespace ui
