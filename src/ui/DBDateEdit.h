#pragma once
// A date box typed as dd/mm/yyyy (digits only, through an input mask) with a
// calendar popup (the button at its right, Alt+Down or F4). An empty box is
// the null date. Under the calendar, "Hoje" picks the workstation's today
// and "Limpar" empties the box (the pack's texts, see PackTexts.h); the
// calendar names months and days in the module's language.
//
// Unbound, it is a plain date box: date() reads it, setDate() fills it.
// Bound to a DateTime field, it shows the date of the current record and
// follows the cursor and code's changes; typing or picking a date puts the
// dataset into edit state, a picked date is written at once, and each time
// the focus leaves the box (see FocusLeave.h) the date is written into the
// field: an emptied box gives Null. The time of day is not shown; a date left
// as it was is not written again, so a value's time of day survives a visit.
//
// A day alone ("15") or a day and month ("15/11", typed "1511") is completed
// with the month and year of today, as today() gives it (the screens give
// the server's date; the workstation's clock, ui::clock(), until then), and
// shows in full once the box is left. A date that is incomplete otherwise
// ("  /03/2024") or does not exist (31/02/2024, or "31" in a month of 30
// days, "00") cannot be left: the error goes to ui::guard, the focus comes
// back and the text stays for correction. A two-digit year is read as the
// nearest such year ("24" is 2024).
//
// Ownership: a Qt widget (parent-owned) that owns its popup; it observes its
// DataSource, which must outlive the binding (see FieldDataLink.h).

#include "FieldDataLink.h"
#include "FocusLeave.h"
#include "data/DateTime.h"

#include <QLineEdit>
#include <functional>

class QCalendarWidget;
class QDate;
class QFrame;
class QPushButton;

namespace ui {

class DBDateEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit DBDateEdit(const QString& objectName, QWidget* parent = nullptr);
    ~DBDateEdit() override;

    data::DataSource* dataSource() const { return link_.dataSource(); }
    void setDataSource(data::DataSource* source) { link_.setDataSource(source); }
    const QString& fieldName() const { return link_.fieldName(); }
    void setFieldName(const QString& name) { link_.setFieldName(name); }
    data::Field* field() const { return link_.field(); }

    // The date in the box at midnight (a day, or a day and month, completed
    // from today()), or DateTime::null() when the box is empty. Throws
    // ConversionError for an incomplete or impossible date.
    data::DateTime date() const;

    // Where today comes from when a date typed in part is completed; may
    // throw (the error then goes where the date's would).
    using Today = std::function<data::DateTime()>;
    void setToday(Today today) { todaySource_ = std::move(today); }
    data::DateTime today() const;
    // Shows the date (its time dropped); the null date empties the box.
    // Bound, this changes the box only: the field is written on leaving.
    void setDate(data::DateTime date);
    bool isEmpty() const;

    // Writes the box's date into the field (putting the dataset into edit
    // state first) unless it is the field's own date. Throws ConversionError.
    void commit();

    void showCalendar();
    // The popup's calendar; null until the popup first opens.
    QCalendarWidget* calendar() const { return calendar_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool isBound() const { return link_.dataSource() != nullptr; }
    data::DateTime fieldDate() const;
    void load();
    bool startEditing();
    void pick(const QDate& picked);
    void pickNone();

    FieldDataLink link_;
    FocusLeave focus_;
    Today todaySource_;
    QAction* calendarAction_ = nullptr;
    QFrame* popup_ = nullptr;
    QCalendarWidget* calendar_ = nullptr;
    QPushButton* today_ = nullptr;
    QPushButton* clear_ = nullptr;
};

}   // namespace ui
