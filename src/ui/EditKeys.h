#pragma once
// Which key presses change the text of an edit control: data controls put
// their dataset into edit state before letting such a key through.

class QKeyEvent;

namespace ui {

// Printable characters, Backspace and Delete (with or without modifiers),
// Enter when it inserts a line break (multiLine), paste, cut, undo and redo.
bool changesText(const QKeyEvent& event, bool multiLine = false);

}   // namespace ui
