/*
 * Keeps a line edit and one data field in step, in both directions. The link's callback runs
 * load(), which works out the read-only state, the length limit and the text to show; write()
 * carries typed text back and is reached through commit() or tryCommit(). Both directions go
 * through fieldText() and share editText_, so write() compares with the form load() showed last. A
 * focus loss ends in leave(), which chains commit, exit handler and the return to display text.
 */
#include "DBEdit.h"

#include "EditKeys.h"
#include "Guard.h"
#include "Messages.h"
#include "data/Errors.h"
#include "data/Field.h"
#include "data/Query.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QValidator>
#include <algorithm>

namespace ui {

namespace {

// QLineEdit's own default: no practical limit.
constexpr int NoLimit = 32767;

// Puts every character that reaches the edit, typed, pasted or set, in capitals.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Rewrites but never rejects: returning Acceptable for every input lets the changed text
    // through.
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

}   // namespace

DBEdit::DBEdit(const QString& objectName, QWidget* parent) : QLineEdit(parent), link_([this] { load(); })
{
    setObjectName(objectName);
    load();
}

DBEdit::~DBEdit() = default;

void DBEdit::setUpperCase(bool on)
{
    if (on == upperCase_)
        return;
    upperCase_ = on;
    if (on)
        setValidator(new UpperCaseValidator(this));
    else if (QValidator* v = const_cast<QValidator*>(validator())) {
        setValidator(nullptr);
        // setValidator() does not delete the previous validator, so it is deleted here once
        // detached; otherwise each switch would leave one behind until the edit dies.
        delete v;
    }
    load();
}

void DBEdit::setCharLimit(int chars)
{
    charLimit_ = std::max(0, chars);
    load();
}

void DBEdit::setLocked(bool on)
{
    if (on == locked_)
        return;
    locked_ = on;
    load();
}

DBEdit::ExitHandler DBEdit::takeExitHandler()
{
    ExitHandler handler = std::move(exitHandler_);
    // A moved-from std::function holds an unspecified value; clearing it makes hasExitHandler()
    // reliably false.
    exitHandler_ = nullptr;
    return handler;
}

QString DBEdit::fieldText(bool editText) const
{
    const data::Field* f = link_.field();
    if (!f)
        return {};
    try {
        const QString text = editText ? f->asString() : f->displayText();
        return upperCase_ ? text.toUpper() : text;
    } catch (const std::exception&) {
        // A value the format cannot show (a date out of range) shows as nothing.
        return {};
    }
}

void DBEdit::load()
{
    const data::Field* f = link_.field();
    const bool writable = link_.canModify();
    setReadOnly(!writable || locked_);
    // Setting the length again would drop the selection.
    int length = f && f->type() == data::FieldType::String && f->size() > 0 ? f->size() : NoLimit;
    // A field of size 40 with a limit of 10 takes 10 characters, with a limit of 60 still 40; with
    // neither size nor limit, NoLimit stays.
    if (charLimit_ > 0)
        length = std::min(length, charLimit_);
    if (length != maxLength())
        setMaxLength(length);
    // Remembered for write(): comparing plain text with the formatted text would see a change
    // where the format only added decoration.
    editText_ = focus_.isFocused() && writable;
    const QString text = fieldText(editText_);
    if (text != this->text())
        setText(text);
}

void DBEdit::write()
{
    data::Field* f = link_.field();
    if (!f || !link_.canModify())
        return;
    // Copied before link_.edit(), so a load() run by the state change cannot alter what is stored.
    const QString typed = text();
    if (typed == fieldText(editText_))
        return;
    link_.edit();
    f->setAsString(typed);
}

void DBEdit::commit()
{
    // Only a ConversionError is reworded; other errors from write() reach the caller unchanged.
    try {
        write();
    } catch (const data::ConversionError&) {
        if (invalidTextWarning_.isEmpty())
            throw;
        messages().warning(invalidTextWarning_);
        throw data::Abort();
    }
}

bool DBEdit::tryCommit()
{
    try {
        write();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool DBEdit::startEditing()
{
    // True means the key may go on: a read-only QLineEdit refuses changes itself but still handles
    // copying and cursor keys.
    if (isReadOnly() || link_.isEditing())
        return true;
    return guard([this] { link_.edit(); });
}

void DBEdit::keyPressEvent(QKeyEvent* event)
{
    if (changesText(*event) && !startEditing()) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DBEdit::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

void DBEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        Q_EMIT doubleClicked();
}

void DBEdit::focusInEvent(QFocusEvent* event)
{
    // Switch to the edit text before QLineEdit selects it on a Tab arrival.
    const bool arrived = focus_.arrive();
    if (arrived)
        load();
    QLineEdit::focusInEvent(event);
    if (arrived)
        Q_EMIT entered();
}

void DBEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (focus_.leave(*event))
        leave();
    else if (!focus_.isFocused())
        load();
}

void DBEdit::leave()
{
    // The warning or the handler may destroy this edit, so members are touched after a guard only
    // while self is set.
    QPointer<DBEdit> self(this);
    bool ok = guard([this] { commit(); });
    if (ok && self && exitHandler_) {
        const ExitHandler handler = exitHandler_;   // the handler may replace itself
        ok = guard([&] { handler(*this); });
    }
    if (!self)
        return;
    if (!ok) {
        // No load() on this path: the refused text stays, selected, ready to be corrected or
        // overtyped.
        FocusLeave::giveBack(*this);
        selectAll();
    } else if (!focus_.isFocused())
        load();   // back to the display text
}

}   // namespace ui
