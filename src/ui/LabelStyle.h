#pragma once
// The screens' emphasised texts: descriptions in navy, balances in blue, bold.

#include <QColor>

class QLabel;

namespace ui {

void emphasise(QLabel* label, const QColor& colour);

}   // namespace ui
