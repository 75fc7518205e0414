/*
 * Draws a magnifier in code and puts it on a flat, fixed-size tool button owned by the given
 * parent; the caller connects the click.
 */
#include "LookupButton.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace ui {

namespace {

QIcon magnifier()
{
    QPixmap picture(16, 16);
    // A new pixmap's contents are undefined until filled.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 128), 2));
    p.setBrush(QColor(200, 225, 255));
    p.drawEllipse(QRectF(2, 2, 8.5, 8.5));
    p.setPen(QPen(QColor(0, 0, 128), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 10), QPointF(14, 14));
    return QIcon(picture);
}

}   // namespace

QToolButton* makeLookupButton(const QString& objectName, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(magnifier());
    button->setFixedSize(23, 22);
    // The tip only names F3; nothing here binds the key.
    button->setToolTip(QStringLiteral("Pesquisar (F3)"));
    return button;
}

}   // namespace ui
