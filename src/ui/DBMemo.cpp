/*
 * Binds a multi-line text box to one data field and enforces a character limit that QPlainTextEdit
 * does not have. The link's callback and an arriving focus run load(); a departing focus runs
 * commit(). Typed keys and pasted text take separate paths, but both ask room() for the space left
 * and startEditing() for permission before the text changes.
 */
#include "DBMemo.h"

#include "EditKeys.h"
#include "Guard.h"
#include "data/Field.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QTextBlock>
#include <climits>

namespace ui {

DBMemo::DBMemo(const QString& objectName, QWidget* parent) : QPlainTextEdit(parent), link_([this] { load(); })
{
    setObjectName(objectName);
    setTabChangesFocus(true);
    load();
}

DBMemo::~DBMemo() = default;

int DBMemo::length() const
{
    // characterCount() counts one separator per block, the last one included.
    return document()->characterCount() - 1;
}

int DBMemo::room() const
{
    if (maxLength_ == 0)
        return INT_MAX;
    const QTextCursor cursor = textCursor();
    const int selected = cursor.selectionEnd() - cursor.selectionStart();
    // The selection counts as free because an insertion replaces it: limit 10, length 10 and 3
    // selected give 10 - (10 - 3) = 3. A field value of 15 characters would give -5, hence the
    // floor of 0.
    return std::max(0, maxLength_ - (length() - selected));
}

QString DBMemo::fieldText() const
{
    const data::Field* f = link_.field();
    return f ? f->asString() : QString();
}

void DBMemo::load()
{
    // Equal flags mean the box is out of step, since read-only must be the opposite of
    // canModify().
    if (isReadOnly() == link_.canModify())
        setReadOnly(!link_.canModify());
    const QString text = fieldText();
    if (text != toPlainText())
        setPlainText(text);
}

void DBMemo::commit()
{
    data::Field* f = link_.field();
    if (!f || !link_.canModify())
        return;
    const QString typed = toPlainText();
    if (typed == fieldText())
        return;
    link_.edit();
    f->setAsString(typed);
}

bool DBMemo::startEditing()
{
    if (isReadOnly() || link_.isEditing())
        return true;
    return guard([this] { link_.edit(); });
}

void DBMemo::keyPressEvent(QKeyEvent* event)
{
    // Paste is let through here because insertFromMimeData() shortens the text to fit instead of
    // refusing it.
    if (!isReadOnly() && !event->matches(QKeySequence::Paste)) {
        int inserted = 0;
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            inserted = 1;
        else if (changesText(*event) && !event->text().isEmpty() && event->text().at(0).isPrint())
            inserted = int(event->text().size());
        // Keys such as Backspace carry no printable text and keep inserted at 0, so deleting still
        // works in a full box.
        if (inserted > room()) {
            event->accept();   // past the limit: refused
            return;
        }
    }
    if (changesText(*event, true) && !startEditing()) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void DBMemo::insertFromMimeData(const QMimeData* source)
{
    if (isReadOnly() || !source->hasText())
        return;
    QString text = source->text();
    // Pairs are replaced first; taking lone returns first would turn each "\r\n" into two line
    // breaks. Doing this before the cut makes a break count as one character.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.truncate(std::min<qsizetype>(text.size(), room()));
    if (text.isEmpty() || !startEditing())
        return;
    QTextCursor cursor = textCursor();
    cursor.insertText(text);
    setTextCursor(cursor);
    ensureCursorVisible();
}

void DBMemo::focusInEvent(QFocusEvent* event)
{
    if (focus_.arrive())
        load();
    QPlainTextEdit::focusInEvent(event);
}

void DBMemo::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    if (!focus_.leave(*event))
        return;
    QPointer<DBMemo> self(this);
    // load() is not called after a failed write, so the typed text is still there when the focus
    // returns.
    if (!guard([this] { commit(); }) && self)
        FocusLeave::giveBack(*this);
}

}   // namespace ui
