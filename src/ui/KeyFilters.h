#pragma once
// Small keyboard rules that screens put on their edit boxes.
//
//   ui::onKey(edtCodProduto, Qt::Key_F3, [this] { ... });
//   ui::digitsOnly(edtCodAlmoxarifado);
//
// onKey: the key (without modifiers) pressed in the widget runs work through
// ui::guard and is swallowed; other keys pass.
// digitsOnly: a typed character other than "0".."9" is discarded; Backspace,
// Delete, arrows, Tab, Enter and shortcuts pass. Pasted text is not filtered.
// Both install an event filter owned by the widget.
//
// lookupKey: F3 clicks the box's lookup button, but only while that button
// is enabled and not hidden; otherwise F3 does nothing.

#include <Qt>
#include <functional>

class QAbstractButton;
class QWidget;

namespace ui {

void onKey(QWidget* widget, Qt::Key key, std::function<void()> work);
void digitsOnly(QWidget* widget);
void lookupKey(QWidget* box, QAbstractButton* button);

}  // namespace ui
