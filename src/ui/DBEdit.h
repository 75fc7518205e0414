#pragma once
// A one-line edit bound to a field of a DataSource's dataset.
//
// Shows the current record's value: the field's display text (its display
// format applied) while the edit does not hold the focus, its plain text
// (Field::asString) while it does and the field can be written. It follows
// the cursor, opening and closing, cancel and post, and values that code
// writes into the field.
//
// Typing puts the dataset into Edit state (Insert on an empty dataset); when
// that fails the key is dropped and the error reported. Each time the focus
// leaves the edit (see FocusLeave.h), changed or not, the edit writes its text
// into the field (Field::setAsString: an empty text gives Null in a non-text
// field) and then runs its exit handler. When the write or the handler throws
// (a conversion error, a warning ending in data::Abort), the error goes to
// ui::guard and the focus comes back to the edit. A text equal to the one the
// edit would show for the field is not written again, so merely passing
// through never changes a value or marks the record modified.
//
// A record editor's save runs the focused edit's exit handler itself, once:
//
//   DBEdit::ExitHandler handler = edit->takeExitHandler();
//   edit->commit();        // throws when the text does not fit the field
//   edit->clearFocus();    // leaves: writes nothing new, runs no handler
//   try { if (handler) handler(*edit); } catch (...) { restore; throw; }
//   edit->setExitHandler(std::move(handler));
//
// A code box whose field takes numbers can say in the screen's own words that
// what it holds is no code: with an invalid-text warning set, a text the field
// refuses shows that warning (caption ".:: Advertência ::.", warning icon)
// and ends the action silently (data::Abort) instead of the conversion error,
// once for each attempt to leave the box or save.
//
// Read-only while the field cannot be written (see FieldDataLink::canModify)
// or while the screen locks it (setLocked). The maximum length is the size of
// a text field, or the edit's own character limit when that is smaller or the
// field has no size (no limit otherwise). With upper case on, every character
// typed or pasted is shown and written in capitals.
//
// clicked, doubleClicked and entered (the focus arriving, see FocusLeave.h)
// let a screen react to the user reaching the edit.
//
// Ownership: a Qt widget (parent-owned); it observes its DataSource, which
// must outlive the binding (see FieldDataLink.h).

#include "FieldDataLink.h"
#include "FocusLeave.h"

#include <QLineEdit>
#include <functional>

namespace ui {

class DBEdit : public QLineEdit {
    Q_OBJECT

public:
    using ExitHandler = std::function<void(DBEdit& sender)>;

    explicit DBEdit(const QString& objectName, QWidget* parent = nullptr);
    ~DBEdit() override;

    data::DataSource* dataSource() const { return link_.dataSource(); }
    void setDataSource(data::DataSource* source) { link_.setDataSource(source); }
    const QString& fieldName() const { return link_.fieldName(); }
    void setFieldName(const QString& name) { link_.setFieldName(name); }
    data::Field* field() const { return link_.field(); }

    bool isUpperCase() const { return upperCase_; }
    void setUpperCase(bool on);

    // The longest text the edit takes, whatever the field's size; 0: the
    // field's size alone decides.
    int charLimit() const { return charLimit_; }
    void setCharLimit(int chars);

    // A screen's own read-only switch: a locked edit takes no typing even
    // when its field could be written.
    bool isLocked() const { return locked_; }
    void setLocked(bool on);

    bool hasExitHandler() const { return bool(exitHandler_); }
    void setExitHandler(ExitHandler handler) { exitHandler_ = std::move(handler); }
    // Removes the exit handler and returns it (empty when there was none).
    ExitHandler takeExitHandler();

    // Shown when the field refuses the text (see above); empty: none.
    const QString& invalidTextWarning() const { return invalidTextWarning_; }
    void setInvalidTextWarning(const QString& text) { invalidTextWarning_ = text; }

    // Writes the text into the field (putting the dataset into edit state
    // first) unless it equals what the edit shows for the field. Runs no
    // exit handler. Throws ConversionError for a text the field cannot take,
    // or shows the invalid-text warning and throws data::Abort.
    void commit();
    // As commit(), but showing nothing: false when the field refuses the text
    // (which stays in the edit).
    bool tryCommit();

Q_SIGNALS:
    void clicked();
    void doubleClicked();
    void entered();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The field's text as the edit shows it: plain while editing, else formatted.
    QString fieldText(bool editText) const;
    void load();
    void write();   // commit() without the invalid-text warning
    bool startEditing();
    void leave();

    FieldDataLink link_;
    FocusLeave focus_;
    ExitHandler exitHandler_;
    QString invalidTextWarning_;
    bool upperCase_ = false;
    int charLimit_ = 0;
    bool locked_ = false;
    bool editText_ = false;   // the text loaded last was the plain one
};

}   // namespace ui
