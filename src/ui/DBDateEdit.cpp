/*
 * A masked line edit for dates, tied to a dataset field or used alone. Typing and picking first
 * pass startEditing(), which puts a bound dataset into edit state. Typed text stays in the box
 * until the focus leaves, when commit() reads it through date() and writes the field, and load()
 * then shows the field's value in full. A calendar choice takes the same path through commit() at
 * once. date() and commit() throw on bad input; the event handlers run them inside guard() or
 * through ui::connect.
 */
#include "DBDateEdit.h"

#include "EditKeys.h"
#include "Guard.h"
#include "Messages.h"
#include "PackTexts.h"
#include "QtTranslations.h"
#include "Translation.h"
#include "data/Errors.h"
#include "data/Field.h"
#include "data/FormatSettings.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace ui {

namespace {

const QString& dateFormat()
{
    static const QString format = QStringLiteral("dd/mm/yyyy");
    return format;
}

}   // namespace

DBDateEdit::DBDateEdit(const QString& objectName, QWidget* parent) : QLineEdit(parent), link_([this] { load(); })
{
    setObjectName(objectName);
    // The character after the semicolon, a space, stands for a place not yet filled.
    setInputMask(QStringLiteral("99/99/9999; "));
    calendarAction_ = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    calendarAction_->setObjectName(objectName + QStringLiteral("Calendar"));
    ui::connect(calendarAction_, &QAction::triggered, this, [this] { showCalendar(); });
}

DBDateEdit::~DBDateEdit() = default;

bool DBDateEdit::isEmpty() const
{
    // text() leaves out the mask's blanks: an empty box reads "//".
    for (QChar c : text())
        if (c.isDigit())
            return false;
    return true;
}

data::DateTime DBDateEdit::today() const
{
    return todaySource_ ? todaySource_() : ui::clock().now();
}

data::DateTime DBDateEdit::date() const
{
    if (isEmpty())
        return data::DateTime::null();
    const auto refused = [](const QString& shown) {
        return data::ConversionError(QStringLiteral("'%1' não é uma data válida.").arg(shown));
    };
    // The mask's two slashes stay in the text, so three parts come out even when some of them are
    // blank.
    const QStringList parts = text().split(QLatin1Char('/'));
    if (parts.size() != 3)
        throw refused(displayText());
    const QString day = parts[0].trimmed();
    const QString month = parts[1].trimmed();
    const QString year = parts[2].trimmed();
    // Parts may be missing only from the right: "15" and "15/11" pass, while a missing day, or a
    // month left out before a given year, is refused.
    if (day.isEmpty() || (month.isEmpty() && !year.isEmpty()))
        throw refused(displayText());
    if (month.isEmpty() || year.isEmpty()) {
        // A day, or a day and month: the rest from today.
        int y = 0, m = 0, d = 0;
        // With today 08/03/2024, "15" becomes 15/03/2024 and "15/11" becomes 15/11/2024. The year
        // is taken from today even if the result lies in the past or the future.
        today().decodeDate(y, m, d);
        if (!month.isEmpty())
            m = month.toInt();
        try {
            return data::DateTime::fromDate(y, m, day.toInt());
        } catch (const data::ConversionError&) {
            // The message names the completed date, so "31" typed in April 2024 is reported as
            // 31/04/2024.
            throw refused(QStringLiteral("%1/%2/%3")
                              .arg(day, 2, QLatin1Char('0'))
                              .arg(m, 2, 10, QLatin1Char('0'))
                              .arg(y, 4, 10, QLatin1Char('0')));
        }
    }
    // The box always reads day, month, year, whatever the module's settings say.
    const data::FormatSettings settings;
    return data::DateTime::parse(parts.join(QLatin1Char('/')), settings).datePart();
}

void DBDateEdit::setDate(data::DateTime date)
{
    if (date.isNull())
        clear();
    else
        setText(date.toString(dateFormat(), data::FormatSettings()));
}

data::DateTime DBDateEdit::fieldDate() const
{
    const data::Field* f = link_.field();
    if (!f || f->isNull())
        return data::DateTime::null();
    return f->asDateTime().datePart();
}

void DBDateEdit::load()
{
    // Without a source there is no field to forbid changes, so the box is opened for typing and
    // its text is left alone.
    if (!isBound()) {
        setReadOnly(false);
        calendarAction_->setEnabled(true);
        return;
    }
    const bool writable = link_.canModify();
    setReadOnly(!writable);
    calendarAction_->setEnabled(writable);
    try {
        // Anything but the field's date written in full (a date typed in
        // part, or not a date) gives way to the field's date.
        const data::DateTime shown = fieldDate();
        // Text that already matches is not set again, since setText() would move the text cursor.
        const bool same = shown.isNull() ? isEmpty() : text() == shown.toString(dateFormat(), data::FormatSettings());
        if (!same)
            setDate(shown);
    } catch (const std::exception&) {
        // A value that is no date shows as an empty box.
        clear();
    }
}

void DBDateEdit::commit()
{
    data::Field* f = link_.field();
    if (!f || !link_.canModify())
        return;
    // Read before edit(), so that a bad date throws without this call having touched the dataset.
    const data::DateTime typed = date();
    // Both sides are dates without time. A field at 15/11/2024 14:30 equals a box showing
    // 15/11/2024, and its 14:30 is kept.
    if (typed == fieldDate())
        return;
    link_.edit();
    f->setValue(typed.isNull() ? data::Value() : data::Value(typed));
}

// True means the change may go on. That includes an unbound box, and a read-only one, where the
// line edit itself ignores typing. False means edit() failed and guard() has dealt with the error.
bool DBDateEdit::startEditing()
{
    if (!isBound() || isReadOnly() || link_.isEditing())
        return true;
    return guard([this] { link_.edit(); });
}

void DBDateEdit::showCalendar()
{
    if (isReadOnly())
        return;
    // Built at the first opening and kept; the texts and the language are set again at each
    // opening.
    if (!popup_) {
        popup_ = new QFrame(this, Qt::Popup);
        popup_->setObjectName(objectName() + QStringLiteral("Popup"));
        popup_->setFrameShape(QFrame::StyledPanel);
        calendar_ = new QCalendarWidget(popup_);
        calendar_->setObjectName(QStringLiteral("calendar"));
        today_ = new QPushButton(popup_);
        today_->setObjectName(objectName() + QStringLiteral("Today"));
        clear_ = new QPushButton(popup_);
        clear_->setObjectName(objectName() + QStringLiteral("Clear"));
        auto* layout = new QVBoxLayout(popup_);
        layout->setContentsMargins(0, 0, 0, 4);
        layout->addWidget(calendar_);
        auto* buttons = new QHBoxLayout();
        buttons->setContentsMargins(4, 0, 4, 0);
        buttons->addStretch(1);
        buttons->addWidget(today_);
        buttons->addWidget(clear_);
        layout->addLayout(buttons);
        // One choice can raise both clicked and activated. In a bound box the second pick then
        // finds the date already in the field, and commit() writes nothing.
        ui::connect(calendar_, &QCalendarWidget::clicked, this, [this] { pick(calendar_->selectedDate()); });
        ui::connect(calendar_, &QCalendarWidget::activated, this, [this] { pick(calendar_->selectedDate()); });
        ui::connect(today_, &QPushButton::clicked, this, [this] {
            const data::DateTime now = ui::clock().now();
            pick(now.toQDateTime().date());
        });
        ui::connect(clear_, &QPushButton::clicked, this, [this] { pickNone(); });
    }
    // The pack's texts and the module's language, as they are now.
    today_->setText(packText(packtext::DatePopupToday));
    clear_->setText(packText(packtext::DatePopupClear));
    const LangDispatcher* dispatcher = LangDispatcher::main();
    calendar_->setLocale(QtTranslations::localeOf(dispatcher ? dispatcher->activeLanguage() : 1));
    QDate shown = QDate::currentDate();
    try {
        const data::DateTime d = date();
        if (!d.isNull())
            shown = d.toQDateTime().date();
    } catch (const data::ConversionError&) {
        // An incomplete date opens the calendar on today.
    }
    calendar_->setSelectedDate(shown);
    popup_->adjustSize();
    popup_->move(mapToGlobal(QPoint(0, height())));
    popup_->show();
    calendar_->setFocus(Qt::PopupFocusReason);
}

void DBDateEdit::pick(const QDate& picked)
{
    // The popup closes first, whether or not the dataset then accepts the change.
    popup_->hide();
    if (!picked.isValid() || !startEditing())
        return;
    setDate(data::DateTime::fromDate(picked.year(), picked.month(), picked.day()));
    // Does nothing in an unbound box, where setDate() has done all the work.
    commit();
}

void DBDateEdit::pickNone()
{
    popup_->hide();
    if (!startEditing())
        return;
    clear();
    if (isBound())
        commit();
}

void DBDateEdit::keyPressEvent(QKeyEvent* event)
{
    const bool altDown = event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier);
    if (altDown || (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier)) {
        showCalendar();
        event->accept();
        return;
    }
    // If the dataset refuses to be edited, the key is swallowed, so the box does not show text
    // that could not be stored.
    if (changesText(*event) && !startEditing()) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DBDateEdit::focusInEvent(QFocusEvent* event)
{
    if (focus_.arrive() && isBound())
        load();
    QLineEdit::focusInEvent(event);
}

void DBDateEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (!focus_.leave(*event))
        return;
    // Handlers run during the commit may delete this box, so it is touched after guard() only if
    // the pointer still holds.
    QPointer<DBDateEdit> self(this);
    const bool ok = guard([this] {
        if (isBound()) {
            commit();
            // Replaces a date typed in part by the full one just stored.
            load();
        } else {
            setDate(date());   // checks the date and writes its year in full
        }
    });
    // Calling load() here would lose the typed text; it stays selected instead, ready to be
    // corrected or typed over.
    if (!ok && self) {
        FocusLeave::giveBack(*this);
        selectAll();
    }
}

}   // namespace ui
