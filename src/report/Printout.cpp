/*
 * Turns a report and the rows of its dataset into drawn pages. The constructor runs the report's
 * handler and fixes the time and row count; paginator supplies row heights and cuts to a
 * Paginator, and drawPage draws the bands placed on each page. Measuring and drawing both take a
 * row's wrapped memo lines from layoutRow, so they agree on where lines fall. Positions stay in
 * report units until drawBand multiplies them by the device's scale.
 */
#include "Printout.h"

#include "data/Field.h"
#include "data/Query.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>

namespace report {

namespace {

// Slack, in report units, for comparing sums of heights that floating point may leave slightly
// off.
constexpr double kTolerance = 1e-6;
constexpr double kPointsPerInch = 72.0;

double unitsPerInch(Unit unit)
{
    return unit == Unit::Millimetre ? 25.4 : 96.0;
}

// Such a band is not filled at all, so whatever lies beneath it stays visible.
bool isPaper(const QColor& colour)
{
    return colour.alpha() == 0 || colour == QColor(Qt::white);
}

}   // namespace

// Font and pen as last set on the painter, so that a page of rows in one
// font does not set it again for every cell.
class Printout::PainterState {
public:
    explicit PainterState(QPainter& painter) : painter_(painter) {}

    void use(const QFont& font, const QColor& colour)
    {
        // The flags cover the first call, when the painter's own font and pen are unknown and a
        // default-made font_ or colour_ could happen to equal the one asked for.
        if (!fontSet_ || !(font == font_)) {
            painter_.setFont(font);
            font_ = font;
            fontSet_ = true;
        }
        if (!penSet_ || colour != colour_) {
            painter_.setPen(colour);
            colour_ = colour;
            penSet_ = true;
        }
    }
    // Needed after a painter.restore() that undoes settings made through use; otherwise the next
    // use could skip a font or pen the painter no longer has.
    void forget() { fontSet_ = penSet_ = false; }

private:
    QPainter& painter_;
    QFont font_;
    QColor colour_;
    bool fontSet_ = false;
    bool penSet_ = false;
};

// An element made ready for one device: its field, its font's metrics there
// and its line measures at the reference resolution.
struct Printout::Prepared {
    // Points into the band's own element list, so a Prepared is good only while that list stays as
    // it was.
    const Element* element = nullptr;
    const data::Field* field = nullptr;
    QFontMetricsF metrics;
    double ascent = 0.0;       // report units
    double lineHeight = 0.0;   // report units
};

Printout::Printout(Report& report) : report_(report), text_(unitsPerInch(report.unit))
{
    // The handler runs before the rows are counted, so a dataset it assigns or opens is the one
    // printed.
    if (report_.beforePrint)
        report_.beforePrint(report_);
    printedAt_ = report_.clock ? report_.clock() : data::DateTime::fromQDateTime(QDateTime::currentDateTime());
    const data::Query* q = report_.dataSet;
    // Without an active dataset the run has no rows, which still makes one page of headers and
    // footer.
    rowCount_ = q && q->isActive() ? q->recordCount() : 0;
}

Printout::~Printout() = default;

PageFrame Printout::frame() const
{
    // A band that is not printed gets height 0, which makes the Paginator leave it out and give
    // its space to the rows.
    const auto height = [](const Band& b) { return b.isPrinted() ? b.height : 0.0; };
    return PageFrame{report_.bodyHeight(), height(report_.pageHeader()), height(report_.columnHeader()),
                     height(report_.pageFooter())};
}

// A hidden detail band is paged as zero rows. A fixed height is copied into the callback, so no
// row is read while paging, and with no cut function an oversized row is cut wherever the page
// ends. Only a growing band measures its rows, through callbacks that hold this object, so the
// Printout must outlive that paginator.
Paginator Printout::paginator()
{
    const Band& detail = report_.detail();
    if (!detail.isPrinted())
        return Paginator(frame(), 0, [](int) { return 0.0; });
    if (!detail.growsWithContent) {
        const double height = detail.height;
        return Paginator(frame(), rowCount_, [height](int) { return height; });
    }
    return Paginator(
        frame(), rowCount_, [this](int row) { return rowHeight(row); },
        [this](int row, double from, double room) { return rowCut(row, from, room); });
}

// --- values -------------------------------------------------------------------------

const data::Field* Printout::fieldOf(const Element& element) const
{
    const QString name = element.fieldName();
    const data::Query* q = report_.dataSet;
    if (name.isEmpty() || !q || !q->isActive())
        return nullptr;
    return q->findField(name);
}

QString Printout::valueText(const data::Field* field, int row) const
{
    // Header and footer placements carry row -1, so a data field put in one of those bands prints
    // as empty text.
    if (!field || row < 0 || row >= rowCount_)
        return {};
    try {
        return data::Field::displayTextOf(field->dataSet().valueAt(row, field->index()), field->type(),
                                          field->displayFormat());
    } catch (const std::exception&) {
        return {};   // a value the format cannot show prints as nothing, as in the grids
    }
}

QString Printout::textOf(const Element& element, int row, int pageNumber) const
{
    if (const auto* l = std::get_if<Label>(&element.content))
        return l->text;
    if (std::holds_alternative<DataText>(element.content))
        return valueText(fieldOf(element), row);
    // A memo with a field name shows that field's value in the row; its own text is used only when
    // the name is empty.
    if (const auto* m = std::get_if<Memo>(&element.content))
        return m->fieldName.isEmpty() ? m->text : valueText(fieldOf(element), row);
    if (const auto* s = std::get_if<SystemData>(&element.content)) {
        switch (s->kind) {
        case SystemData::Kind::Date:
            return printedAt_.toDateString();
        case SystemData::Kind::Time:
            return printedAt_.toString(QStringLiteral("hh:nn:ss"));
        case SystemData::Kind::DateTime:
            return printedAt_.toDateString() + QLatin1Char(' ') + printedAt_.toString(QStringLiteral("hh:nn:ss"));
        case SystemData::Kind::PageNumber:
            return QString::number(pageNumber);
        }
    }
    return {};
}

// --- rows ------------------------------------------------------------------------------

const Printout::RowLayout& Printout::layoutRow(int row)
{
    // Keeps just the last row, which serves the run of calls on one row from rowHeight, rowCut and
    // drawBand. The reference returned is overwritten as soon as another row is asked for. The
    // store starts out as row -1, so callers must ask for rows from 0 up to get a real layout.
    if (lastRow_.row == row)
        return lastRow_;
    const Band& detail = report_.detail();
    RowLayout layout;
    layout.row = row;
    layout.height = detail.height;
    // One entry for each element, memo or not, so that the element's index also finds its lines.
    layout.memoLines.resize(detail.elements().size());
    for (size_t i = 0; i < detail.elements().size(); ++i) {
        const Element& e = detail.elements()[i];
        if (!e.enabled || !e.is<Memo>())
            continue;
        QStringList& lines = layout.memoLines[i];
        // Page number 0 is harmless here, as a memo's text does not depend on the page.
        lines = text_.wrap(textOf(e, row, 0), e.font, e.box.width());
        if (detail.growsWithContent) {
            // The box never shrinks below its set height. With a box top of 2, a box height of 5
            // and three lines of 4, the text needs 12 and the row becomes at least 14 high; a
            // single line needs only 4, so the box counts as 5 and the row as at least 7.
            const double needed = double(lines.size()) * text_.lineHeight(e.font);
            layout.height = std::max(layout.height, e.box.top() + std::max(e.box.height(), needed));
        }
    }
    lastRow_ = std::move(layout);
    return lastRow_;
}

double Printout::rowHeight(int row)
{
    const Band& detail = report_.detail();
    if (!detail.growsWithContent)
        return detail.height;
    return layoutRow(row).height;
}

double Printout::rowCut(int row, double from, double room)
{
    // Lines of text in the row, as [top, bottom) in the band; a cut inside
    // one moves up to its top.
    std::vector<std::pair<double, double>> lines;
    const Band& detail = report_.detail();
    const RowLayout& layout = layoutRow(row);
    for (size_t i = 0; i < detail.elements().size(); ++i) {
        const Element& e = detail.elements()[i];
        if (!e.enabled)
            continue;
        if (e.is<Memo>()) {
            const double pitch = text_.lineHeight(e.font);
            for (qsizetype k = 0; k < layout.memoLines[i].size(); ++k)
                lines.emplace_back(e.box.top() + double(k) * pitch, e.box.top() + double(k + 1) * pitch);
        } else if (e.is<Label>() || e.is<DataText>() || e.is<SystemData>()) {
            // A one-line element is kept whole by its entire box. Images and shapes add nothing to
            // the list, so a cut may pass through them.
            lines.emplace_back(e.box.top(), e.box.top() + e.box.height());
        }
    }
    double cut = from + room;
    // Moving the cut out of one line can put it inside a line of a neighbouring element, hence the
    // repeat until nothing moves. With from 0 and room 10, lines of 4 starting at 0 and, beside
    // them, lines of 3 starting at 1, the cut goes from 10 to 8, 7 and then 4, where both columns
    // have a gap. It only ever moves up, so the loop ends.
    for (bool moved = true; moved;) {
        moved = false;
        for (const auto& [top, bottom] : lines) {
            if (top + kTolerance < cut && cut < bottom - kTolerance) {
                cut = top;
                moved = true;
            }
        }
    }
    // The result is a height measured from `from`, not a place in the band. When the cut has
    // climbed back to `from`, no gap fits in the room, so the full room is used and a line is
    // split; a zero slice would make no progress.
    return cut > from + kTolerance ? cut - from : room;
}

// --- drawing --------------------------------------------------------------------------------

std::vector<Printout::Prepared> Printout::prepare(const Band& band, QPaintDevice* device) const
{
    std::vector<Prepared> prepared;
    prepared.reserve(band.elements().size());
    for (const Element& e : band.elements()) {
        // These metrics measure widths in the target device's units, while ascent and line height
        // come from text_ in report units, so the spacing of lines does not follow the device.
        Prepared p{&e, fieldOf(e), QFontMetricsF(e.font, device)};
        if (e.is<Label>() || e.is<DataText>() || e.is<SystemData>() || e.is<Memo>()) {
            p.ascent = text_.ascent(e.font);
            p.lineHeight = text_.lineHeight(e.font);
        }
        prepared.push_back(std::move(p));
    }
    return prepared;
}

void Printout::drawPage(QPainter& painter, const Page& page)
{
    // Device units in one report unit: at 300 dpi a millimetre is 300 / 25.4, about 11.8.
    const double scale = painter.device()->logicalDpiX() / unitsPerInch(report_.unit);
    PainterState state(painter);
    Band& detail = report_.detail();
    std::vector<Prepared> detailElements;
    bool detailReady = false;
    for (const Placement& placement : page.bands) {
        Band& band = report_.band(placement.band);
        // Runs before prepare and drawing, so what the handler changes shows in this placement. A
        // row cut between pages has it run again on each of those pages.
        if (band.beforePrint)
            band.beforePrint(band);
        if (&band != &detail) {
            drawBand(painter, state, band, prepare(band, painter.device()), placement, page.number, scale);
            continue;
        }
        // The rows of a page share the detail band's preparation, unless its
        // handler may have changed it for this row.
        if (!detailReady || detail.beforePrint) {
            detailElements = prepare(detail, painter.device());
            detailReady = true;
        }
        drawBand(painter, state, detail, detailElements, placement, page.number, scale);
    }
}

// Draws the band as if it were whole, at an origin that may lie above the page, and lets a clip
// show only the slice placed here. The fill comes first, then the elements in their order, so
// later ones cover earlier ones, and the frame goes on top.
void Printout::drawBand(QPainter& painter, PainterState& state, const Band& band, const std::vector<Prepared>& prepared,
                        const Placement& placement, int pageNumber, double scale)
{
    const double width = report_.bandWidth();
    const bool isDetail = band.kind() == BandKind::Detail;
    // A row's own layout is needed for its memos and its grown height only.
    const bool laidOut =
        isDetail && placement.row >= 0
        && (band.growsWithContent
            || std::any_of(prepared.begin(), prepared.end(), [](const Prepared& p) { return p.element->is<Memo>(); }));
    const RowLayout* row = laidOut ? &layoutRow(placement.row) : nullptr;
    const double fullHeight = row ? row->height : band.height;
    // For a row continued after 100 units with its slice placed at 30, the origin is -70, so the
    // point 100 below the band's top lands at 30.
    const double origin = placement.top - placement.from;   // where the band's top would be
    const bool partial = placement.from > kTolerance || placement.to < fullHeight - kTolerance;
    const auto device = [scale](double units) { return units * scale; };

    if (partial) {
        painter.save();
        painter.setClipRect(QRectF(0, device(placement.top), device(width), device(placement.to - placement.from)));
    }
    if (!isPaper(band.colour))
        painter.fillRect(QRectF(0, device(origin), device(width), device(fullHeight)), band.colour);

    for (size_t i = 0; i < prepared.size(); ++i) {
        const Prepared& p = prepared[i];
        const Element& e = *p.element;
        if (!e.enabled)
            continue;
        const bool isText = e.is<Label>() || e.is<DataText>() || e.is<SystemData>() || e.is<Memo>();
        const QFontMetricsF& metrics = p.metrics;
        QString text;
        // Uses the field found by prepare, which spares a search by name for each row. A memo's
        // text is left empty here because its lines are fetched further down.
        if (e.is<DataText>())
            text = valueText(p.field, placement.row);
        else if (isText && !e.is<Memo>())
            text = textOf(e, placement.row, pageNumber);

        // The box, placed against the band when anchored.
        double left = e.box.left();
        double boxWidth = e.box.width();
        // The box takes the width of the text while its aligned edge or centre stays put. For a
        // box at 10, 40 wide, and a text of 25, right alignment moves left to 35 and keeps the
        // right edge at 50; centring gives 17.5.
        if (e.autoSize && isText && !e.is<Memo>()) {
            const double textWidth = metrics.horizontalAdvance(text) / scale;
            if (e.alignment & Qt::AlignRight)
                left += boxWidth - textWidth;
            else if (e.alignment & Qt::AlignHCenter)
                left += (boxWidth - textWidth) / 2;
            boxWidth = textWidth;
        }
        // Anchoring comes after auto-sizing, so the box is placed by its final width. Any anchor
        // but None replaces the left worked out above.
        switch (e.anchor) {
        case Anchor::None:
            break;
        case Anchor::Left:
            left = 0;
            break;
        case Anchor::Right:
            left = width - boxWidth;
            break;
        case Anchor::Centre:
            left = (width - boxWidth) / 2;
            break;
        case Anchor::Stretch:
            left = 0;
            boxWidth = width;
            break;
        }
        const QRectF box(device(left), device(origin + e.box.top()), device(boxWidth), device(e.box.height()));
        if (e.background.alpha() > 0)
            painter.fillRect(box, e.background);

        if (const auto* image = std::get_if<Image>(&e.content)) {
            // The picture is stretched to fill the box whatever its proportions; a null one leaves
            // just the background.
            if (!image->picture.isNull())
                painter.drawImage(box, image->picture);
            continue;
        }
        if (const auto* s = std::get_if<Shape>(&e.content)) {
            painter.save();
            QPen pen(e.colour);
            // Pen widths are in points: 1.5 points on a 96 dpi device is 2 device units.
            pen.setWidthF(s->penWidth * painter.device()->logicalDpiX() / kPointsPerInch);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            switch (s->kind) {
            case Shape::Kind::HorizontalLine: {
                const double y = box.top() + box.height() / 2;
                painter.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
                break;
            }
            case Shape::Kind::VerticalLine: {
                const double x = box.left() + box.width() / 2;
                painter.drawLine(QPointF(x, box.top()), QPointF(x, box.bottom()));
                break;
            }
            case Shape::Kind::Rectangle:
                painter.drawRect(box);
                break;
            }
            painter.restore();   // back to the font and pen the state knows
            continue;
        }

        // Text: one line, or the memo's lines, from the box's top.
        const double ascent = device(p.ascent);
        const auto drawLine = [&](QString line, double top) {
            if (line.isEmpty())
                return;
            double advance = metrics.horizontalAdvance(line);
            // Half a device unit of slack keeps rounding from eliding a text that exactly fills
            // its box, as an auto-sized one does.
            if (advance > box.width() + 0.5) {
                line = metrics.elidedText(line, Qt::ElideRight, box.width());
                advance = metrics.horizontalAdvance(line);
            }
            double x = box.left();
            if (e.alignment & Qt::AlignRight)
                x = box.right() - advance;
            else if (e.alignment & Qt::AlignHCenter)
                x = box.left() + (box.width() - advance) / 2;
            state.use(e.font, e.colour);
            // drawText takes the baseline, so the ascent is added to the line's top.
            painter.drawText(QPointF(x, top + ascent), line);
        };
        if (!e.is<Memo>()) {
            drawLine(text, box.top());
            continue;
        }
        // Memos outside the detail band are wrapped here on the spot. With row -1 one bound to a
        // field prints nothing, while one with its own text prints it.
        const QStringList lines =
            row ? row->memoLines[i] : text_.wrap(textOf(e, -1, pageNumber), e.font, e.box.width());
        const double pitch = p.lineHeight;
        const bool grows = isDetail && band.growsWithContent;
        for (qsizetype k = 0; k < lines.size(); ++k) {
            const double top = e.box.top() + double(k) * pitch;
            // Line tops are measured from the band's top, as placement.from and placement.to are.
            // In a box 10 high with a pitch of 4, lines end at 4, 8 and 12, so the third is
            // dropped.
            if (!grows && top + pitch > e.box.top() + e.box.height() + kTolerance)
                break;   // a memo that cannot grow shows the lines its box holds
            // A line that merely touches the slice's edge belongs to the neighbouring page, so a
            // cut between lines prints none twice. A line split by the cut is drawn on both pages,
            // each showing its part through the clip.
            if (top + pitch <= placement.from + kTolerance || top >= placement.to - kTolerance)
                continue;   // on another page
            drawLine(lines[k], device(origin + top));
        }
    }

    const Frame& f = band.frame;
    if (f.top || f.bottom || f.left || f.right) {
        painter.save();
        QPen pen(f.colour);
        pen.setWidthF(f.penWidth * painter.device()->logicalDpiX() / kPointsPerInch);
        painter.setPen(pen);
        // The frame surrounds the full height, so on a cut row the clip hides a top or bottom edge
        // that falls on another page.
        const QRectF r(0, device(origin), device(width), device(fullHeight));
        if (f.top)
            painter.drawLine(r.topLeft(), r.topRight());
        if (f.bottom)
            painter.drawLine(r.bottomLeft(), r.bottomRight());
        if (f.left)
            painter.drawLine(r.topLeft(), r.bottomLeft());
        if (f.right)
            painter.drawLine(r.topRight(), r.bottomRight());
        painter.restore();
    }
    if (partial) {
        painter.restore();
        state.forget();   // the font and pen set inside are gone
    }
}

}   // namespace report
