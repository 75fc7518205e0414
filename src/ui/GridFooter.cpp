/*
 * Draws a strip of cells aligned with the grid's columns, each holding a set text or a summary
 * worked out from the rows. Header and scroll bar signals only repaint it, while model signals
 * also drop the cached summaries. Painting asks text() for each cell in sight, which works out
 * what the cache lacks. Columns are the header's logical sections, and the same number finds the
 * model's field and format.
 */
#include "GridFooter.h"

#include "DataTableView.h"
#include "PackTexts.h"
#include "data/Field.h"
#include "data/NumberFormat.h"
#include "data/Query.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <cmath>
#include <limits>

namespace ui {

GridFooter::GridFooter(DataTableView& view) : QWidget(&view), view_(view)
{
    setObjectName(view.objectName() + QStringLiteral("Footer"));
    QHeaderView* header = view.horizontalHeader();
    // Cell positions are read from the header at each paint, so a repaint is enough to follow
    // resizing, moving and scrolling.
    const auto repaint = [this] { update(); };
    connect(header, &QHeaderView::sectionResized, this, repaint);
    connect(header, &QHeaderView::sectionMoved, this, repaint);
    connect(header, &QHeaderView::sectionCountChanged, this, repaint);
    connect(header, &QHeaderView::geometriesChanged, this, repaint);
    connect(view.horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    // Summaries follow the rows (and a column that shows another field).
    const DataTableModel* rows = &view.dataModel();
    connect(rows, &QAbstractItemModel::modelReset, this, &GridFooter::rowsChanged);
    connect(rows, &QAbstractItemModel::rowsInserted, this, &GridFooter::rowsChanged);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, &GridFooter::rowsChanged);
    connect(rows, &QAbstractItemModel::dataChanged, this, &GridFooter::rowsChanged);
    connect(rows, &QAbstractItemModel::headerDataChanged, this, &GridFooter::rowsChanged);
}

GridFooter::~GridFooter() = default;

// A summary hides the column's set text without discarding it; the text shows again once the
// summary is None. Summary results are cached on first request, even though the method is const.
QString GridFooter::text(int column) const
{
    const Summary kind = summary(column);
    if (kind == Summary::None)
        return texts_.value(column);
    auto it = computed_.constFind(column);
    if (it == computed_.constEnd())
        it = computed_.insert(column, summaryText(column, kind));
    return *it;
}

void GridFooter::setText(int column, const QString& text)
{
    texts_.insert(column, text);
    update();
}

Qt::Alignment GridFooter::alignment(int column) const
{
    return alignments_.value(column, Qt::AlignLeft | Qt::AlignVCenter);
}

void GridFooter::setAlignment(int column, Qt::Alignment alignment)
{
    alignments_.insert(column, alignment);
    update();
}

// Drops the set texts only; summaries, formats and alignments stay.
void GridFooter::clear()
{
    texts_.clear();
    update();
}

void GridFooter::rowsChanged()
{
    // An empty cache means no summary was asked for since the last clearing, so a burst of model
    // signals costs one clearing and one repaint.
    if (computed_.isEmpty())
        return;
    computed_.clear();
    update();
}

// Tells whether a kind suits the column's present field: counting suits any field, adding and
// averaging need numbers, and the extremes also accept dates. A column without a field accepts
// only None.
bool GridFooter::canSummarize(int column, Summary kind) const
{
    if (kind == Summary::None)
        return true;
    const data::Field* f = view_.dataModel().field(column);
    if (!f)
        return false;
    const data::FieldType type = f->type();
    const bool number = type == data::FieldType::Float || type == data::FieldType::Integer;
    switch (kind) {
    case Summary::Count:
        return true;
    case Summary::Sum:
    case Summary::Average:
        return number;
    case Summary::Min:
    case Summary::Max:
        return number || type == data::FieldType::DateTime;
    case Summary::None:
        break;
    }
    return true;
}

// The kind is stored without checking it against the field. summaryText() checks at display time
// and gives an empty text while the two do not fit.
void GridFooter::setSummary(int column, Summary kind, const QString& format)
{
    if (kind == Summary::None)
        summaries_.remove(column);
    else
        summaries_.insert(column, kind);
    if (kind == Summary::None || format.isEmpty())
        formats_.remove(column);
    else
        formats_.insert(column, format);
    // A new format changes the text as much as a new kind does, so the cached one goes in either
    // case.
    computed_.remove(column);
    update();
}

// One pass over the dataset's rows gathers count, sum, lowest and highest together, and the kind
// then picks its result. Values 3, -2 and 5 give count 3, sum 6, lowest -2, highest 5 and average
// 2.
QString GridFooter::summaryText(int column, Summary kind) const
{
    const data::Field* f = view_.dataModel().field(column);
    if (!f || !canSummarize(column, kind))
        return {};
    const data::Query& q = f->dataSet();
    int count = 0;
    double sum = 0;
    // Starting from the infinities lets the first value replace both bounds.
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (int r = 0; r < q.recordCount(); ++r) {
        const data::Value& v = q.valueAt(r, f->index());
        double x = 0;
        switch (v.type()) {
        case data::Value::Type::Null:
            // Skips to the next row, so nulls are neither counted nor averaged: 4, null and 8
            // average 12 / 2 = 6.
            continue;
        case data::Value::Type::Integer:
            x = double(v.integer());
            break;
        case data::Value::Type::Float:
            x = v.floating();
            break;
        case data::Value::Type::DateTime:
            // Dates take part as day numbers, which compare like any number; shown() turns the
            // result back into a date.
            x = v.dateTime().days();
            break;
        case data::Value::Type::Boolean:
            x = v.boolean() ? 1 : 0;
            break;
        default:
            if (kind != Summary::Count)
                continue;   // a text is counted, and nothing more
        }
        ++count;
        sum += x;
        low = std::min(low, x);
        high = std::max(high, x);
    }

    const PackText* wording = &packtext::SummaryCount;
    QString value;
    const QString ownFormat = formats_.value(column);
    const QString columnFormat = view_.dataModel().column(column).displayFormat;
    // The summary's own format wins, then the column's, then the field's.
    const QString format = !ownFormat.isEmpty()     ? ownFormat
                           : columnFormat.isEmpty() ? f->displayFormat()
                                                    : columnFormat;
    const auto shown = [&](double x) {
        const bool date = f->type() == data::FieldType::DateTime;
        try {
            return date ? data::Field::displayTextOf(data::Value(data::DateTime(x)), data::FieldType::DateTime, format)
                        : data::Field::displayTextOf(data::Value(x), data::FieldType::Float, format);
        } catch (const std::exception&) {
            // A format that cannot be applied leaves the value empty instead of letting the
            // exception escape through painting.
            return QString();
        }
    };
    switch (kind) {
    case Summary::Count:
        // The column's and field's formats are passed over, as a count of 12 dates is a plain 12
        // and not a date.
        value = data::formatFloat(ownFormat.isEmpty() ? QStringLiteral(",0") : ownFormat, count);
        break;
    case Summary::Sum:
        wording = &packtext::SummarySum;
        value = shown(sum);
        break;
    case Summary::Min:
        wording = &packtext::SummaryMin;
        // With no values counted, low is still infinite, so nothing is shown. Average likewise
        // avoids dividing by zero, while Sum shows its 0.
        value = count ? shown(low) : QString();
        break;
    case Summary::Max:
        wording = &packtext::SummaryMax;
        value = count ? shown(high) : QString();
        break;
    case Summary::Average:
        wording = &packtext::SummaryAvg;
        value = count ? shown(sum / count) : QString();
        break;
    case Summary::None:
        return {};
    }
    if (!ownFormat.isEmpty())
        return value;   // the format holds the wording
    const QString text = packText(*wording);
    // A translation without the value's place shows the value after it.
    return text.contains(QLatin1String("%1")) ? text.arg(value) : text + QLatin1Char(' ') + value;
}

QSize GridFooter::sizeHint() const
{
    return {view_.width(), fontMetrics().height() + 8};
}

int GridFooter::columnAt(const QPoint& pos) const
{
    for (int column = 0; column < view_.horizontalHeader()->count(); ++column)
        if (cellRect(column).contains(pos))
            return column;
    return -1;
}

QRect GridFooter::cellRect(int column) const
{
    const QHeaderView* header = view_.horizontalHeader();
    if (column < 0 || column >= header->count() || header->isSectionHidden(column))
        return {};
    // Section positions count from the viewport's left edge.
    const int left = view_.viewport()->mapTo(&view_, QPoint(0, 0)).x() - x() + header->sectionViewportPosition(column);
    return {left, 0, header->sectionSize(column), height()};
}

void GridFooter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, 0, width(), 0);
    const QHeaderView* header = view_.horizontalHeader();
    for (int column = 0; column < header->count(); ++column) {
        const QRect cell = cellRect(column);
        // Skipping hidden and out-of-sight cells before text() is called also spares working out
        // their summaries.
        if (cell.isEmpty() || cell.right() < 0 || cell.left() > width())
            continue;
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(cell.right(), 2, cell.right(), height() - 2);
        const QString text = this->text(column);
        if (text.isEmpty())
            continue;
        painter.setPen(palette().color(QPalette::WindowText));
        // Takes 4 pixels off each side, so a 100-pixel column leaves 92 for the text before it is
        // elided.
        const QRect inner = cell.adjusted(4, 1, -4, 0);
        painter.drawText(inner, int(alignment(column)), fontMetrics().elidedText(text, Qt::ElideRight, inner.width()));
    }
}

}   // namespace ui
