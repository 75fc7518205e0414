#pragma once
// A multi-line text box bound to a field of a DataSource's dataset.
//
// Shows the field's text and follows the cursor and code's changes as a
// DBEdit does. Typing (Enter inserts a line break) or pasting puts the
// dataset into edit state; each time the focus leaves the memo (see
// FocusLeave.h) it writes its text into the field, unless the text is the
// field's own; a write that fails is reported through ui::guard and the focus
// comes back. Tab moves to the next control.
//
// Character limit (maxLength, 0 = none; a line break counts as one
// character): a key that would pass the limit is refused, and of a pasted or
// dropped text only what fits is inserted. A value longer than the limit that
// comes from the field is shown whole.
//
// Read-only while the field cannot be written (see FieldDataLink::canModify).
// Ownership: a Qt widget (parent-owned); it observes its DataSource, which
// must outlive the binding (see FieldDataLink.h).

#include "FieldDataLink.h"
#include "FocusLeave.h"

#include <QPlainTextEdit>

namespace ui {

class DBMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit DBMemo(const QString& objectName, QWidget* parent = nullptr);
    ~DBMemo() override;

    data::DataSource* dataSource() const { return link_.dataSource(); }
    void setDataSource(data::DataSource* source) { link_.setDataSource(source); }
    const QString& fieldName() const { return link_.fieldName(); }
    void setFieldName(const QString& name) { link_.setFieldName(name); }
    data::Field* field() const { return link_.field(); }

    int maxLength() const { return maxLength_; }
    void setMaxLength(int chars) { maxLength_ = chars < 0 ? 0 : chars; }
    // Characters in the box, line breaks counted once.
    int length() const;

    // Writes the text into the field (putting the dataset into edit state
    // first) unless it is the field's own. Throws what the field throws.
    void commit();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString fieldText() const;
    void load();
    bool startEditing();
    // Characters that may still be inserted in place of the selection.
    int room() const;

    FieldDataLink link_;
    FocusLeave focus_;
    int maxLength_ = 0;
};

}   // namespace ui
