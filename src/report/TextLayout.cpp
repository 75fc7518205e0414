/*
 * Measures and wraps text against an off-screen image of fixed resolution instead of the real
 * output device. Results come back in that image's pixels and leave through toUnits(), in the unit
 * chosen at construction; wrap() also converts its width the other way first. The image is built
 * on first use and shared by every TextLayout.
 */
#include "TextLayout.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>

namespace report {

namespace {

constexpr double kReferenceDpi = 1200.0;

// A paint device at the reference resolution, for font metrics only.
const QImage& referenceDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        // Qt keeps image resolution in dots per metre: 1200 / 0.0254 rounds to 47244.
        const int dotsPerMeter = qRound(kReferenceDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

QString chopTrailingBlanks(QString line)
{
    qsizetype end = line.size();
    while (end > 0 && (line.at(end - 1).isSpace() || line.at(end - 1) == QChar::LineSeparator))
        --end;
    line.truncate(end);
    return line;
}

}   // namespace

TextLayout::TextLayout(double unitsPerInch) : unitsPerInch_(unitsPerInch) {}

double TextLayout::toUnits(double devicePixels) const
{
    return devicePixels * unitsPerInch_ / kReferenceDpi;
}

QStringList TextLayout::wrap(const QString& text, const QFont& font, double width) const
{
    if (text.trimmed().isEmpty())
        return {};
    QString prepared = text;
    prepared.remove(QLatin1Char('\r'));
    // QTextLayout breaks at the line separator, not at a plain line feed. With the carriage
    // returns gone, CR LF gives one break.
    prepared.replace(QLatin1Char('\n'), QChar::LineSeparator);

    QTextLayout layout(prepared, font, const_cast<QImage*>(&referenceDevice()));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    // The inverse of toUnits(): 85.5 mm at 25.4 units per inch is 85.5 * 1200 / 25.4, about 4039
    // pixels.
    const double lineWidth = width * kReferenceDpi / unitsPerInch_;
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        // Line positions count in prepared, not in text, because removing carriage returns shifts
        // them.
        lines << chopTrailingBlanks(prepared.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    // A text ending with a line break ends with an empty line; keep it only
    // when the text has nothing else.
    while (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

double TextLayout::lineHeight(const QFont& font) const
{
    return toUnits(QFontMetricsF(font, &referenceDevice()).lineSpacing());
}

double TextLayout::ascent(const QFont& font) const
{
    return toUnits(QFontMetricsF(font, &referenceDevice()).ascent());
}

double TextLayout::width(const QString& text, const QFont& font) const
{
    return toUnits(QFontMetricsF(font, &referenceDevice()).horizontalAdvance(text));
}

}   // namespace report
