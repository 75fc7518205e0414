/*
 * Turns a label bold and recolours its text, keeping its other font and palette settings.
 */
#include "LabelStyle.h"

#include <QLabel>

namespace ui {

void emphasise(QLabel* label, const QColor& colour)
{
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

}   // namespace ui
