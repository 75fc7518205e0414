#pragma once
// The small flat button with a magnifier picture that sits beside a code box
// and opens its lookup. It never takes the focus, so the code box keeps it
// while the button is clicked.

#include <QString>

class QToolButton;
class QWidget;

namespace ui {

QToolButton* makeLookupButton(const QString& objectName, QWidget* parent);

}   // namespace ui
