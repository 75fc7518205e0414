#pragma once
// Small keyboard rules that screens put on their edit boxes.
//
//   ui::onKey(edtCodProduto, Qt::Key_F3, [this] { ... });
//   ui::digitsOnly(edtCodAlmoxarifado);
//
// onKey: the key (without modifiers) pressed in the widget runs work through
// ui::guard and is swallowed; other keys pass.
// digitsOnly: the box keeps only the characters "0".."9", whatever arrives:
// a typed key holding anything else is discarded whole (a character outside
// the Basic Multilingual Plane, such as an emoji, comes as one key with two
// UTF-16 halves); of pasted or dropped text, an input method's commit and
// text set by code only the digits are kept. Backspace, Delete, arrows, Tab,
// Enter and shortcuts pass. It gives the box a validator of its own (in
// place of any other).
// onKey and digitsOnly install an event filter owned by the widget.
//
// lookupKey: F3 clicks the box's lookup button, but only while that button
// is enabled and not hidden; otherwise F3 does nothing.

#include <Qt>
#include <functional>

class QAbstractButton;
class QLineEdit;
class QWidget;

namespace ui {

void onKey(QWidget* widget, Qt::Key key, std::function<void()> work);
void digitsOnly(QLineEdit* box);
void lookupKey(QWidget* box, QAbstractButton* button);

}   // namespace ui
