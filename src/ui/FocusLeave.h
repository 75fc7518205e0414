#pragma once
// Decides when a data control has been left. A data control writes what was
// typed into its field, and runs its exit handler, each time the focus leaves
// it for another control or is cleared (Tab, a click elsewhere, code moving
// the focus) — whether or not its text changed. These are not leaving, as the
// focus comes back to the same control:
//   - the window losing activation (another window, or a message box that a
//     handler opened),
//   - a popup menu or a calendar popup opening, or the menu bar taking keys,
//   - the focus being given back to a control whose write or exit handler
//     failed: the controls it passes on the way are not left either, and
//   - a focus-out that reaches a control which never received the focus, as
//     Qt sends when a handler moves the focus again during a focus change.
//
// One FocusLeave per control, fed from its focusInEvent / focusOutEvent:
//
//   void focusInEvent(QFocusEvent* e) override
//   {
//       if (focus_.arrive()) load();        // shows the edit text
//       QLineEdit::focusInEvent(e);
//   }
//   void focusOutEvent(QFocusEvent* e) override
//   {
//       QLineEdit::focusOutEvent(e);
//       if (focus_.leave(*e)) write_and_run_exit_handler();
//   }

class QFocusEvent;
class QWidget;

namespace ui {

class FocusLeave {
public:
    // A focus-in; true when the control did not hold the focus before. The
    // window regaining activation, a popup closing, or the focus given back
    // after a failure (what was typed stays for correction) is no arrival.
    bool arrive();
    // A focus-out; true when the control is being left (see above).
    bool leave(const QFocusEvent& event);
    // The control holds the focus, as far as the window is concerned; stays
    // true while another window is active.
    bool isFocused() const { return focused_; }

    // Gives the focus back to control after its write or exit handler failed.
    static void giveBack(QWidget& control);

private:
    bool focused_ = false;
};

}   // namespace ui
