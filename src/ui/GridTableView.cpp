#include "GridTableView.h"

#include "GridFooter.h"
#include "Guard.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <stdexcept>

namespace ui {

namespace {

// A header that shows each column's own sort order; QHeaderView alone shows
// one column's at most, and flips it on clicks.
class SortHeader : public QHeaderView {
public:
    using Order = std::function<GridTableView::SortOrder(int column)>;

    SortHeader(Order order, QWidget* parent) : QHeaderView(Qt::Horizontal, parent), order_(std::move(order)) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        if (!rect.isValid())
            return;
        QStyleOptionHeaderV2 opt;
        initStyleOption(&opt);
        initStyleOptionForIndex(&opt, logicalIndex);
        opt.rect = rect;
        // Qt draws an ascending order with the "down" indicator.
        switch (order_(logicalIndex)) {
        case GridTableView::SortOrder::None: opt.sortIndicator = QStyleOptionHeader::None; break;
        case GridTableView::SortOrder::Ascending: opt.sortIndicator = QStyleOptionHeader::SortDown; break;
        case GridTableView::SortOrder::Descending: opt.sortIndicator = QStyleOptionHeader::SortUp; break;
        }
        painter->save();
        style()->drawControl(QStyle::CE_Header, &opt, painter, this);
        painter->restore();
    }

private:
    Order order_;
};

}  // namespace

GridTableView::GridTableView(const QString& objectName, QWidget* parent) : DataTableView(objectName, parent)
{
    auto* header = new SortHeader([this](int column) { return sortOrder(column); }, this);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    setHorizontalHeader(header);   // deletes the one QTableView made
    footer_ = new GridFooter(*this);   // follows the header it finds now
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setItemDelegate(new CellDelegate(onCustomDrawCell, this));
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
        guard([&] {
            if (onHeaderClick)
                onHeaderClick(*this, column);
        });
    });
    footer_->hide();
}

GridTableView::~GridTableView() = default;

// --- columns ------------------------------------------------------------------

int GridTableView::addColumn(const QString& name, const DataTableModel::Column& column, int width)
{
    if (dataModel().usesAllFields())
        names_.clear();
    const int index = dataModel().addColumn(column);
    names_.resize(size_t(index) + 1);
    names_[size_t(index)] = name;
    if (width > 0)
        setColumnWidth(index, width);
    return index;
}

int GridTableView::columnIndex(const QString& name) const
{
    for (int i = 0; i < columnCount(); ++i)
        if (columnName(i) == name)
            return i;
    return -1;
}

QString GridTableView::columnName(int column) const
{
    if (column < 0 || column >= columnCount())
        return {};
    if (dataModel().usesAllFields() || size_t(column) >= names_.size())
        return dataModel().fieldName(column);
    return names_[size_t(column)];
}

void GridTableView::setColumnReadOnly(int column, bool readOnly)
{
    DataTableModel::Column def = dataModel().column(column);
    def.readOnly = readOnly;
    dataModel().setColumn(column, def);
}

GridTableView::SortOrder GridTableView::sortOrder(int column) const
{
    return column >= 0 && size_t(column) < sortOrders_.size() ? sortOrders_[size_t(column)] : SortOrder::None;
}

void GridTableView::setSortOrder(int column, SortOrder order)
{
    if (column < 0 || column >= columnCount())
        throw std::out_of_range("GridTableView::setSortOrder: no such column");
    if (size_t(column) >= sortOrders_.size())
        sortOrders_.resize(size_t(column) + 1, SortOrder::None);
    sortOrders_[size_t(column)] = order;
    horizontalHeader()->viewport()->update();
}

// --- footer -----------------------------------------------------------------------

void GridTableView::setFooterVisible(bool visible)
{
    footerVisible_ = visible;
    footer_->setVisible(visible);
    updateGeometries();
}

QString GridTableView::footerText(int column) const
{
    return footer_->text(column);
}

void GridTableView::setFooterText(int column, const QString& text)
{
    footer_->setText(column, text);
}

void GridTableView::setFooterAlignment(int column, Qt::Alignment alignment)
{
    footer_->setAlignment(column, alignment);
}

void GridTableView::updateGeometries()
{
    // QTableView gives the viewport its margins for the headers, none at the
    // bottom; the footer takes a strip there, between the rows and the
    // horizontal scroll bar.
    const int scrolled = verticalScrollBar()->value();
    DataTableView::updateGeometries();
    const QMargins margins = viewportMargins();
    const int height = footerVisible_ ? footer_->sizeHint().height() : 0;
    if (margins.bottom() != height)
        setViewportMargins(margins.left(), margins.top(), margins.right(), height);
    if (!footerVisible_)
        return;
    const QRect rows = viewport()->geometry();
    footer_->setGeometry(rows.left() - margins.left(), rows.bottom() + 1, margins.left() + rows.width(), height);

    // QTableView measured the rows against the viewport without the strip,
    // and may have cut the scroll position to that: measure again (rows are
    // all of one height, see DataTableView) and scroll back.
    QHeaderView* rowHeader = verticalHeader();
    const int rowCount = model()->rowCount();
    const int rowHeight = std::max(1, rowHeader->defaultSectionSize());
    QScrollBar* bar = verticalScrollBar();
    if (verticalScrollMode() == ScrollPerItem) {
        const int fitting = std::max(1, rows.height() / rowHeight);
        bar->setRange(0, std::max(0, rowCount - fitting));
        bar->setPageStep(fitting);
        bar->setValue(scrolled);
        // At the end the last row sits at the bottom (the header's own
        // setOffsetToLastSection measures its viewport, which a hidden
        // header does not keep up to date).
        if (bar->maximum() > 0 && bar->value() == bar->maximum())
            rowHeader->setOffset(std::max(0, rowHeader->length() - rows.height()));
        else
            rowHeader->setOffsetToSectionPosition(bar->value());
    } else {
        bar->setRange(0, std::max(0, rowCount * rowHeight - rows.height()));
        bar->setPageStep(rows.height());
        bar->setValue(scrolled);
        rowHeader->setOffset(bar->value());
    }
    viewport()->update();
}

}  // namespace ui
