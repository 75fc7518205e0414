/*
 * Ties one control to one field by registering with a data source and filtering its events.
 * Rebinding, renaming and relevant events all end in the same callback, which reads the field
 * afresh through the link. No dataset or field pointer is stored here, only the source and a name.
 */
#include "FieldDataLink.h"

#include "data/Field.h"
#include "data/Query.h"

namespace ui {

FieldDataLink::FieldDataLink(Changed changed) : changed_(std::move(changed)) {}

FieldDataLink::~FieldDataLink()
{
    if (source_)
        source_->removeLink(this);
}

void FieldDataLink::setDataSource(data::DataSource* source)
{
    if (source == source_)
        return;
    // Leaving the old source first keeps the link registered with one source at a time, the one
    // the destructor leaves.
    if (source_)
        source_->removeLink(this);
    source_ = source;
    if (source_)
        source_->addLink(this);
    changed_();
}

void FieldDataLink::sourceDestroyed(data::DataSource& source)
{
    if (&source != source_)
        return;
    source_ = nullptr;   // gone: never tell it anything again
    changed_();
}

void FieldDataLink::setFieldName(const QString& name)
{
    if (name == fieldName_)
        return;
    fieldName_ = name;
    changed_();
}

data::Query* FieldDataLink::dataSet() const
{
    return source_ ? source_->dataSet() : nullptr;
}

data::Field* FieldDataLink::field() const
{
    data::Query* q = dataSet();
    if (!q || !q->isActive() || fieldName_.isEmpty())
        return nullptr;
    return q->findField(fieldName_);
}

bool FieldDataLink::canModify() const
{
    const data::Field* f = field();
    return f && !f->isReadOnly() && f->dataSet().cachedUpdates();
}

bool FieldDataLink::isEditing() const
{
    const data::Query* q = dataSet();
    return q && q->isEditing();
}

void FieldDataLink::edit()
{
    data::Query* q = dataSet();
    if (q && !q->isEditing())
        q->edit();
}

void FieldDataLink::dataEvent(data::DataEvent event, int info)
{
    switch (event) {
    case data::DataEvent::RowChanged: {
        const data::Query* q = dataSet();
        // The event carries a row number: with the cursor on row 4, a change of row 7 stops here.
        if (!q || info != q->recNo())
            return;
        break;
    }
    case data::DataEvent::FieldChanged: {
        const data::Field* f = field();
        // Here info is a field index, so the field must be resolved before it can be compared.
        if (!f || info != f->index())
            return;
        break;
    }
    default:
        break;
    }
    changed_();
}

}   // namespace ui
