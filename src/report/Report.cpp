/*
 * Keeps a report's page settings and bands and converts between its unit and millimetres. The page
 * layout is held in millimetres, and bandWidth and bodyHeight derive the printable size from it at
 * each call, so a change of paper, margins or unit shows at once.
 */
#include "Report.h"

namespace report {

namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr double kPixelsPerInch = 96.0;

}   // namespace

Report::Report(const QString& name)
    : title(name),
      name_(name),
      pageLayout_(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter),
      pageHeader_(QStringLiteral("PageHeader"), BandKind::PageHeader),
      columnHeader_(QStringLiteral("ColumnHeader"), BandKind::ColumnHeader),
      detail_(QStringLiteral("Detail"), BandKind::Detail),
      pageFooter_(QStringLiteral("PageFooter"), BandKind::PageFooter)
{
}

Report::~Report() = default;

void Report::setPageLayout(const QPageLayout& layout)
{
    pageLayout_ = layout;
    // Changing the units converts the margins and keeps their real size: 1 inch becomes 25.4.
    pageLayout_.setUnits(QPageLayout::Millimeter);
}

void Report::setPageSize(const QPageSize& size)
{
    pageLayout_.setPageSize(size);
}

void Report::setOrientation(QPageLayout::Orientation orientation)
{
    pageLayout_.setOrientation(orientation);
}

void Report::setMargins(const QMarginsF& millimetres)
{
    // The units are set first because setMargins reads its numbers in the layout's current units.
    pageLayout_.setUnits(QPageLayout::Millimeter);
    pageLayout_.setMargins(millimetres);
}

double Report::bandWidth() const
{
    // A4 portrait with margins of 10 leaves 190 mm, or about 718 when the unit is pixels.
    return fromMillimetres(pageLayout_.paintRect(QPageLayout::Millimeter).width());
}

double Report::bodyHeight() const
{
    return fromMillimetres(pageLayout_.paintRect(QPageLayout::Millimeter).height());
}

double Report::toMillimetres(double value) const
{
    return unit == Unit::Millimetre ? value : value * kMillimetresPerInch / kPixelsPerInch;
}

double Report::fromMillimetres(double millimetres) const
{
    return unit == Unit::Millimetre ? millimetres : millimetres * kPixelsPerInch / kMillimetresPerInch;
}

Band& Report::band(BandKind kind)
{
    switch (kind) {
    case BandKind::PageHeader:
        return pageHeader_;
    case BandKind::ColumnHeader:
        return columnHeader_;
    case BandKind::Detail:
        return detail_;
    case BandKind::PageFooter:
        return pageFooter_;
    }
    // Reached only by a value outside the enumerators; the function must still return a band.
    return detail_;
}

}   // namespace report
