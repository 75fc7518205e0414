#pragma once
// A button's accelerator (Alt and the underlined letter of its caption)
// clicks it at once. Qt's own accelerator presses the button and clicks it
// about 100 ms later, so keys typed right after the accelerator act before
// its click: Alt+L then Ins at once would open a new entry's editor first
// and search the list under it afterwards. Here the click runs while the
// accelerator key is being handled, so the next key acts after it, as typed.
//
//   ui::clickAtOnce(B_Localiza);
//
// A disabled button does nothing, as with a mouse click; an accelerator that
// several buttons share only moves the focus, as Qt does. The tool bars of
// ui::ToolbarFrame put every button they make under this rule. Installs an
// event filter owned by the button.

class QAbstractButton;

namespace ui {

void clickAtOnce(QAbstractButton* button);

}   // namespace ui
