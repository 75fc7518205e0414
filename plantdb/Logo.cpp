/*
 * Paints a fixed 240 by 96 picture in memory and returns it encoded as BMP bytes. The shapes are
 * layered: a coloured disc first, then white head and horns over it, then the stripes, so the
 * drawing order matters. Only the colour varies between calls.
 */
#include "Logo.h"

#include "data/Errors.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace plantdb {

QByteArray companyLogo(const QColor& colour)
{
    QImage image(240, 96, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is saved.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);

        // Emblem: a disc with the head and horns cut out in white.
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QRectF(8, 8, 80, 80));
        p.setBrush(Qt::white);
        QPainterPath head;
        head.moveTo(48, 74);
        head.cubicTo(36, 70, 32, 52, 36, 40);
        head.lineTo(60, 40);
        head.cubicTo(64, 52, 60, 70, 48, 74);
        p.drawPath(head);
        QPainterPath horns;
        // The horns' base runs from (36, 40) to (60, 40), exactly the head's top edge, so both
        // white shapes join without a gap.
        horns.moveTo(36, 40);
        horns.cubicTo(26, 40, 20, 32, 20, 22);
        horns.cubicTo(26, 30, 32, 32, 40, 32);
        horns.lineTo(56, 32);
        horns.cubicTo(64, 32, 70, 30, 76, 22);
        horns.cubicTo(76, 32, 70, 40, 60, 40);
        horns.closeSubpath();
        p.drawPath(horns);

        // Stripes where a printed name would stand.
        p.setBrush(colour);
        p.drawRoundedRect(QRectF(100, 22, 128, 14), 4, 4);
        p.setBrush(colour.lighter(150));
        p.drawRoundedRect(QRectF(100, 44, 104, 10), 3, 3);
        p.drawRoundedRect(QRectF(100, 62, 84, 10), 3, 3);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "BMP"))
        throw data::DatabaseError(QStringLiteral("Não foi possível gerar o logotipo da empresa."));
    return bytes;
}

}   // namespace plantdb
