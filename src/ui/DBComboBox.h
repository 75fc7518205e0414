#pragma once
// A drop-down list bound to a field of a DataSource's dataset: the user picks
// one of its items and cannot type anything else.
//
// It shows the item equal to the current record's value (compared exactly);
// a value that is no item (Null among them) shows no selection. It follows
// the cursor, opening and closing, cancel and post, and values that code
// writes into the field.
//
// When the user picks another item (mouse, arrow keys, typed initials), the
// list puts the dataset into edit state (Insert on an empty dataset), writes
// the item's text into the field at once, and emits changed(); choosing the
// item already shown changes nothing. A pick the dataset refuses (edit
// state refused, a handler failing) is reported through ui::guard, and a pick
// while the field cannot be written (see FieldDataLink::canModify) is
// dropped; either way the list shows the field's value again. Code setting the current
// index, or the list following the record, never emits changed().
//
// Items are kept in the order given, or sorted (without regard to case) when
// setSorted(true).
//
// Ownership: a Qt widget (parent-owned); it observes its DataSource, which
// must outlive the binding (see FieldDataLink.h).
//
//   auto* box = new ui::DBComboBox("DBComboBox3", panel);
//   box->setItems({"E", "OU"});
//   box->setDataSource(&DS_Criterio);
//   box->setFieldName("CONECTOR");

#include "FieldDataLink.h"

#include <QComboBox>

namespace ui {

class DBComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit DBComboBox(const QString& objectName, QWidget* parent = nullptr);
    ~DBComboBox() override;

    data::DataSource* dataSource() const { return link_.dataSource(); }
    void setDataSource(data::DataSource* source) { link_.setDataSource(source); }
    const QString& fieldName() const { return link_.fieldName(); }
    void setFieldName(const QString& name) { link_.setFieldName(name); }
    data::Field* field() const { return link_.field(); }

    QStringList items() const;
    void setItems(const QStringList& items);
    bool isSorted() const { return sorted_; }
    void setSorted(bool on);

Q_SIGNALS:
    // The user picked another item and it was written into the field.
    void changed();

private:
    void load();
    void pick(int index);

    FieldDataLink link_;
    bool sorted_ = false;
    bool loading_ = false;
};

}   // namespace ui
