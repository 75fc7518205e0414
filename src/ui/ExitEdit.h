#pragma once
// A plain one-line edit (not bound to data) that runs an exit handler each
// time the focus leaves it, as the data edits do (see FocusLeave.h for what
// counts as leaving): filter boxes that complete themselves ("" becomes "0")
// or fetch a description when the user moves on.
//
// A handler that throws is reported through ui::guard (the silent
// data::Abort is not) and the focus comes back to the edit, its text kept.
//
// Ownership: a Qt widget (parent-owned).

#include "FocusLeave.h"

#include <QLineEdit>
#include <functional>

namespace ui {

class ExitEdit : public QLineEdit {
    Q_OBJECT

public:
    using ExitHandler = std::function<void(ExitEdit& sender)>;

    explicit ExitEdit(const QString& objectName, QWidget* parent = nullptr);
    ~ExitEdit() override;

    void setExitHandler(ExitHandler handler) { exitHandler_ = std::move(handler); }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    FocusLeave focus_;
    ExitHandler exitHandler_;
};

}   // namespace ui
