#pragma once
// What a user has typed into a data control is written into its field when
// the focus leaves the control. A command that changes or moves the record
// while the focus stays where it is (a navigator button, a key of a control
// grid, a dialog's OK that takes no focus) writes it first, so that nothing
// typed is lost:
//
//   ui::commitPendingInput(panel);   // throws when the text does not fit the field
//   dataSet.append();

class QWidget;

namespace ui {

// Writes the text of the focused data edit, memo or date box inside within
// (the widget itself or any of its descendants) into its field; nothing when
// the focus is elsewhere. Runs no exit handler. Throws what the write throws.
void commitPendingInput(const QWidget* within);

}   // namespace ui
