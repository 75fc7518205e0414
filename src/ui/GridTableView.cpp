/*
 * Turns clicks, drags, keys and calls from code into sorting and grouping of the listed rows, and
 * draws the group rows. Every change edits three shared lists (sortOrders_, sortColumns_,
 * groupColumns_) and ends in rearrange(), which hands them to the row model, the header and the
 * group panel; the model's rowsArranged signal then brings the view back to the dataset's row. A
 * column stands in at most one of sortColumns_ and groupColumns_, and while it stands in either
 * its order is not None. updateGeometries() makes room for the group panel and the footer around
 * the rows that Qt lays out.
 */
#include "GridTableView.h"

#include "GridRowModel.h"
#include "GroupPanel.h"
#include "Guard.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <stdexcept>

namespace ui {

namespace {

constexpr int kGroupIndent = 16;   // per level of grouping
constexpr int kGroupBox = 9;       // the open / close box of a group row

// Called before an index is cast to size_t: a negative one would turn into a huge number and ask
// sortOrders_ to grow to it.
void requireColumn(const GridTableView& view, int column, const char* what)
{
    if (column < 0 || column >= view.columnCount())
        throw std::out_of_range(std::string("GridTableView::") + what + ": no such column");
}

}   // namespace

GridTableView::GridTableView(const QString& objectName, QWidget* parent) : DataTableView(objectName, parent)
{
    // The header asks for each column's order through this callback and is handed no copy, so a
    // repaint of its viewport is enough to bring the arrows up to date.
    header_ = new GridHeader([this](int column) { return sortOrder(column); }, this);
    replaceHorizontalHeader(header_);   // deletes the one QTableView made
    groupPanel_ = new GroupPanel(this);
    groupPanel_->setObjectName(objectName + QStringLiteral("GroupPanel"));
    footer_ = new GridFooter(*this);   // follows the header it finds now
    rows_ = new GridRowModel(dataModel(), this);
    // From here on the view's row numbers are the row model's, group rows included; dataset rows
    // have to be translated with recordAt() and rowOfRecord().
    setViewModel(rows_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setItemDelegate(new CellDelegate(onCustomDrawCell, this));

    // Handlers that can throw, through requireColumn() or at(), go through guard; headerDragged()
    // only moves the drop mark and is connected directly.
    connect(header_, &GridHeader::clicked, this,
            [this](int column, Qt::KeyboardModifiers modifiers) { guard([&] { headerClicked(column, modifiers); }); });
    connect(header_, &GridHeader::dragMoved, this, &GridTableView::headerDragged);
    connect(header_, &GridHeader::dropped, this,
            [this](int column, const QPoint& at) { guard([&] { headerDropped(column, at); }); });
    header_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const int column = header_->logicalIndexAt(pos);
        // Past the last section logicalIndexAt() gives -1, and no menu opens there.
        if (column >= 0)
            popUp(headerMenu(column), header_->viewport()->mapToGlobal(pos));
    });

    connect(groupPanel_, &GroupPanel::itemClicked, this, [this](int item) {
        guard([&] {
            // The panel's item number is an index into groupColumns_, because showGroups() fills
            // the panel in that order. at() throws for a number outside the list, a negative one
            // included.
            const int column = groupColumns_.at(size_t(item));
            setSortOrder(column,
                         sortOrder(column) == SortOrder::Descending ? SortOrder::Ascending : SortOrder::Descending);
        });
    });
    connect(groupPanel_, &GroupPanel::itemDraggedOff, this,
            [this](int item) { guard([&] { ungroupColumn(groupColumns_.at(size_t(item))); }); });
    // The target is a level counted without the moved column, since groupByColumn() takes it out
    // first: with groups 4, 7, 9, moving item 0 to 2 gives 7, 9, 4.
    connect(groupPanel_, &GroupPanel::itemMoved, this,
            [this](int from, int to) { guard([&] { groupByColumn(groupColumns_.at(size_t(from)), to); }); });
    connect(groupPanel_, &GroupPanel::menuRequested, this,
            [this](int item, const QPoint& at) { popUp(groupPanelMenu(item), at); });

    footer_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(footer_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const int column = footer_->columnAt(pos);
        if (column >= 0)
            popUp(footerMenu(column), footer_->mapToGlobal(pos));
    });

    // Rows ordered or grouped anew: the dataset's row is current again.
    connect(rows_, &GridRowModel::rowsArranged, this, [this] { followCursor(dataSetRow()); });
    // Matches footerVisible_, which starts false; the geometry goes by that flag.
    footer_->hide();
    showGroups();
}

GridTableView::~GridTableView() = default;

// --- columns ------------------------------------------------------------------

int GridTableView::addColumn(const QString& name, const DataTableModel::Column& column, int width)
{
    // While the model shows all fields, names_ is not consulted and may hold leftovers; they must
    // not end up on the columns added from now on.
    if (dataModel().usesAllFields())
        names_.clear();
    const int index = dataModel().addColumn(column);
    // Names are found by column index, so the list is brought to exactly index + 1 entries.
    // Columns that reached the model by another way get an empty name in between.
    names_.resize(size_t(index) + 1);
    names_[size_t(index)] = name;
    if (width > 0)
        setColumnWidth(index, width);
    return index;
}

int GridTableView::columnIndex(const QString& name) const
{
    // With duplicate names the leftmost index wins.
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

QString GridTableView::columnCaption(int column) const
{
    return dataModel().headerData(column, Qt::Horizontal).toString();
}

void GridTableView::setColumnReadOnly(int column, bool readOnly)
{
    // Changes a copy and hands it back whole through setColumn(), so that the model itself carries
    // out the change.
    DataTableModel::Column def = dataModel().column(column);
    def.readOnly = readOnly;
    dataModel().setColumn(column, def);
}

// --- sorting ------------------------------------------------------------------

GridTableView::SortOrder GridTableView::sortOrder(int column) const
{
    // sortOrders_ grows only when an order is first set, so a column beyond its end simply has
    // none.
    return column >= 0 && size_t(column) < sortOrders_.size() ? sortOrders_[size_t(column)] : SortOrder::None;
}

void GridTableView::setSortOrder(int column, SortOrder order)
{
    requireColumn(*this, column, "setSortOrder");
    if (size_t(column) >= sortOrders_.size())
        sortOrders_.resize(size_t(column) + 1, SortOrder::None);
    const bool grouped = groupIndex(column) >= 0;
    if (grouped && order == SortOrder::None)
        order = SortOrder::Ascending;
    // A grouped column counts as listed although it is not in sortColumns_; its place in
    // groupColumns_ is what orders the rows.
    const bool listed = grouped || std::find(sortColumns_.begin(), sortColumns_.end(), column) != sortColumns_.end();
    // Nothing would change, so the rows are not arranged again; only the arrows are repainted.
    if (order == sortOrders_[size_t(column)] && listed == (order != SortOrder::None)) {
        header_->viewport()->update();
        return;
    }
    // With sortColumns_ 2, 5: turning 2 to Descending leaves 2, 5; None leaves 5; giving 2 an
    // order again makes it 5, 2.
    sortOrders_[size_t(column)] = order;
    if (!grouped) {
        // A column turned round keeps its place in the order; a new one comes last.
        if (order == SortOrder::None)
            std::erase(sortColumns_, column);
        else if (!listed)
            sortColumns_.push_back(column);
    }
    rearrange();
}

void GridTableView::sortByColumn(int column, SortOrder order)
{
    requireColumn(*this, column, "sortByColumn");
    // The old orders have to be reset while sortColumns_ still names them. The column itself may
    // be among them; it gets its new order below.
    for (int c : sortColumns_)
        sortOrders_[size_t(c)] = SortOrder::None;
    sortColumns_.clear();
    if (size_t(column) >= sortOrders_.size())
        sortOrders_.resize(size_t(column) + 1, SortOrder::None);
    // A grouped column is only turned round: it stays out of sortColumns_, which is now empty, so
    // no column orders the rows inside the groups any more.
    if (groupIndex(column) >= 0) {
        sortOrders_[size_t(column)] = order == SortOrder::None ? SortOrder::Ascending : order;
    } else {
        sortOrders_[size_t(column)] = order;
        if (order != SortOrder::None)
            sortColumns_.push_back(column);
    }
    rearrange();
}

void GridTableView::clearSorting()
{
    // Only the columns in sortColumns_ lose their order; grouped ones keep theirs, as a group
    // level needs a direction.
    for (int c : sortColumns_)
        sortOrders_[size_t(c)] = SortOrder::None;
    sortColumns_.clear();
    rearrange();
}

void GridTableView::headerClicked(int column, Qt::KeyboardModifiers modifiers)
{
    // With a hook set the click changes no list here, whatever modifier keys are held.
    if (onHeaderClick) {
        onHeaderClick(*this, column);
        return;
    }
    if (modifiers & Qt::ControlModifier) {
        // On a grouped column setSortOrder() reads None as Ascending, so Ctrl+click resets its
        // direction and leaves it grouped.
        setSortOrder(column, SortOrder::None);
        return;
    }
    // None and Descending both lead to Ascending, so the first click on an unsorted column sorts
    // upwards.
    const SortOrder next = sortOrder(column) == SortOrder::Ascending ? SortOrder::Descending : SortOrder::Ascending;
    // A plain click on a grouped column takes this way too, because sortByColumn() would drop the
    // sorting inside the groups.
    if ((modifiers & Qt::ShiftModifier) || groupIndex(column) >= 0)
        setSortOrder(column, next);
    else
        sortByColumn(column, next);
}

// --- grouping -----------------------------------------------------------------

int GridTableView::groupIndex(int column) const
{
    const auto it = std::find(groupColumns_.begin(), groupColumns_.end(), column);
    return it == groupColumns_.end() ? -1 : int(it - groupColumns_.begin());
}

void GridTableView::groupByColumn(int column, int level)
{
    requireColumn(*this, column, "groupByColumn");
    // Taken out of both lists first: the column then stands once in groupColumns_ and no longer in
    // sortColumns_, and the level below counts the remaining groups only.
    std::erase(groupColumns_, column);
    std::erase(sortColumns_, column);
    if (size_t(column) >= sortOrders_.size())
        sortOrders_.resize(size_t(column) + 1, SortOrder::None);
    // A column that was already sorted keeps its direction as a group.
    if (sortOrders_[size_t(column)] == SortOrder::None)
        sortOrders_[size_t(column)] = SortOrder::Ascending;
    // A negative level, or one beyond the end, means innermost: with two other groups, -1 and 7
    // both insert at 2.
    const int at = level < 0 ? int(groupColumns_.size()) : std::min(level, int(groupColumns_.size()));
    groupColumns_.insert(groupColumns_.begin() + at, column);
    rearrange();
}

void GridTableView::ungroupColumn(int column)
{
    requireColumn(*this, column, "ungroupColumn");
    if (groupIndex(column) < 0)
        return;
    std::erase(groupColumns_, column);
    // The order goes with the grouping: the column does not move over to sortColumns_, so an order
    // left here would show an arrow for a column that sorts nothing. The entry exists, since
    // groupByColumn() made room for it.
    sortOrders_[size_t(column)] = SortOrder::None;
    rearrange();
}

void GridTableView::clearGrouping()
{
    for (int c : groupColumns_)
        sortOrders_[size_t(c)] = SortOrder::None;
    groupColumns_.clear();
    rearrange();
}

void GridTableView::setGroupPanelVisible(bool visible)
{
    // The flag is what the geometry and the drag code ask. The widget's own isVisible() would not
    // do, being false as long as the window is not shown.
    groupPanelVisible_ = visible;
    groupPanel_->setVisible(visible);
    updateGeometries();
}

void GridTableView::rearrange()
{
    std::vector<GridRowModel::Level> groups;
    for (int c : groupColumns_)
        groups.push_back({c, sortOrder(c) == SortOrder::Descending});
    std::vector<GridRowModel::Level> sorts;
    for (int c : sortColumns_)
        sorts.push_back({c, sortOrder(c) == SortOrder::Descending});
    // Groups come first and sorts after them, each as a column and whether it descends; the order
    // within each list is its priority.
    rows_->arrange(groups, sorts);
    header_->viewport()->update();
    showGroups();
}

void GridTableView::showGroups()
{
    QList<GroupPanel::Item> items;
    // The items must follow groupColumns_ one for one, because the panel's signals name a group by
    // its item number alone.
    for (int c : groupColumns_)
        items.append({columnCaption(c), sortOrder(c)});
    groupPanel_->setItems(items);
}

void GridTableView::headerDragged(int, const QPoint& globalPos)
{
    const QPoint at = groupPanel_->mapFromGlobal(globalPos);
    const bool over = groupPanelVisible_ && groupPanel_->rect().contains(at);
    // -1 takes the mark away again once the header is dragged off the panel.
    groupPanel_->setDropIndex(over ? groupPanel_->dropIndexAt(at) : -1);
}

void GridTableView::headerDropped(int column, const QPoint& globalPos)
{
    // Cleared before the early return, so that a drop outside the panel leaves no mark behind.
    groupPanel_->setDropIndex(-1);
    const QPoint at = groupPanel_->mapFromGlobal(globalPos);
    if (!groupPanelVisible_ || !groupPanel_->rect().contains(at))
        return;
    int level = groupPanel_->dropIndexAt(at);
    const int was = groupIndex(column);
    // The drop index counts gaps with the column still in place, while groupByColumn() counts
    // without it. With groups 4, 7, 9 and column 4 dropped at gap 2, the level becomes 1 and the
    // result is 7, 4, 9.
    if (was >= 0 && was < level)
        --level;
    groupByColumn(column, level);
}

// --- rows -------------------------------------------------------------------------

int GridTableView::rowCount() const
{
    return rows_->rowCount();
}

bool GridTableView::isGroupRow(int row) const
{
    return rows_->isGroupRow(row);
}

int GridTableView::recordAt(int row) const
{
    return rows_->recordAt(row);
}

int GridTableView::rowOfRecord(int record) const
{
    return rows_->rowOf(record);
}

int GridTableView::recordOfRow(int row) const
{
    // A group row leads to its first record, unless it holds the current one.
    const int current = dataSetRow();
    if (rows_->isGroupRow(row) && rows_->holds(row, current))
        return current;
    return rows_->recordAt(row);
}

bool GridTableView::rowHolds(int row, int record) const
{
    return rows_->holds(row, record);
}

QString GridTableView::groupRowText(int row) const
{
    return rows_->groupText(row);
}

int GridTableView::groupLevel(int row) const
{
    return rows_->groupLevel(row);
}

bool GridTableView::isGroupExpanded(int row) const
{
    return rows_->isExpanded(row);
}

void GridTableView::setGroupExpanded(int row, bool expanded)
{
    if (!isGroupRow(row) || isGroupExpanded(row) == expanded)
        return;
    const QModelIndex current = currentIndex();
    // Has to happen before the rows close, while the current index still names a listed row. The
    // dataset stays where it is, because recordOfRow() answers the current record for a group row
    // that holds it.
    if (!expanded && current.isValid() && current.row() != row && rows_->holds(row, dataSetRow())) {
        // The current record goes into the group: the group row takes its place.
        setCurrentIndex(model()->index(row, current.column()));
    }
    rows_->setExpanded(row, expanded);
    viewport()->update();
}

void GridTableView::expandAllGroups()
{
    rows_->setAllExpanded(true);
}

void GridTableView::collapseAllGroups()
{
    rows_->setAllExpanded(false);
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

GridFooter::Summary GridTableView::footerSummary(int column) const
{
    return footer_->summary(column);
}

void GridTableView::setFooterSummary(int column, GridFooter::Summary summary, const QString& format)
{
    requireColumn(*this, column, "setFooterSummary");
    footer_->setSummary(column, summary, format);
}

void GridTableView::popUp(QMenu* menu, const QPoint& globalPos)
{
    // popup() returns at once, so the menu cannot be deleted by the caller here; it deletes itself
    // when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

// --- geometry and painting ----------------------------------------------------------

int GridTableView::panelHeight() const
{
    return groupPanelVisible_ ? groupPanel_->sizeHint().height() : 0;
}

void GridTableView::updateGeometries()
{
    // QTableView gives the viewport its margins for the headers alone; the
    // group panel takes a strip above the headers, the footer one between
    // the rows and the horizontal scroll bar.
    const int scrolled = verticalScrollBar()->value();
    DataTableView::updateGeometries();
    if (!groupPanel_ || !footer_ || !rows_)
        return;   // still being built
    const QMargins margins = viewportMargins();
    const int headerHeight = header_->isHidden() ? 0 : header_->height();
    // A header of 24 pixels under a panel of 30 gives a top margin of 54; a hidden header or panel
    // counts as 0.
    const int top = headerHeight + panelHeight();
    const int bottom = footerVisible_ ? footer_->sizeHint().height() : 0;
    // Set only when they differ, since new margins lay out the viewport again. The viewport's
    // geometry is read after this, to get the final place of the rows.
    if (margins.top() != top || margins.bottom() != bottom)
        setViewportMargins(margins.left(), top, margins.right(), bottom);
    const QRect rows = viewport()->geometry();
    // The panel and the footer begin at the left margin, so they also span the row header; the
    // column header covers the width of the rows only.
    const int left = rows.left() - margins.left();
    const int width = margins.left() + rows.width();
    if (groupPanelVisible_)
        groupPanel_->setGeometry(left, rows.top() - top, width, panelHeight());
    if (headerHeight > 0)
        header_->setGeometry(rows.left(), rows.top() - headerHeight, rows.width(), headerHeight);
    if (!footerVisible_)
        return;
    // QRect's bottom() is the last pixel line inside the rectangle, so the footer starts one below
    // it.
    footer_->setGeometry(left, rows.bottom() + 1, width, bottom);

    // QTableView measured the rows against the viewport without the strip,
    // and may have cut the scroll position to that: measure again (rows are
    // all of one height, see DataTableView) and scroll back.
    QHeaderView* rowHeader = verticalHeader();
    const int rowCount = model()->rowCount();
    // At least 1, as it divides below.
    const int rowHeight = std::max(1, rowHeader->defaultSectionSize());
    QScrollBar* bar = verticalScrollBar();
    if (verticalScrollMode() == ScrollPerItem) {
        // Whole rows only: 210 pixels at 20 a row fit 10, so 50 rows give a range of 0 to 40.
        const int fitting = std::max(1, rows.height() / rowHeight);
        bar->setRange(0, std::max(0, rowCount - fitting));
        bar->setPageStep(fitting);
        // The bar cuts the value to the new range. At the end, 40 in that example, the offset
        // becomes 1000 - 210 = 790 and not the 800 where row 40 starts, so the last row is shown
        // in full at the bottom edge.
        bar->setValue(scrolled);
        // At the end the last row sits at the bottom (the header's own
        // setOffsetToLastSection measures its viewport, which a hidden
        // header does not keep up to date).
        if (bar->maximum() > 0 && bar->value() == bar->maximum())
            rowHeader->setOffset(std::max(0, rowHeader->length() - rows.height()));
        else
            rowHeader->setOffsetToSectionPosition(bar->value());
    } else {
        // Here the bar counts pixels: 50 rows of 20 in 210 pixels give 0 to 790, and its value is
        // the offset itself.
        bar->setRange(0, std::max(0, rowCount * rowHeight - rows.height()));
        bar->setPageStep(rows.height());
        bar->setValue(scrolled);
        rowHeader->setOffset(bar->value());
    }
    viewport()->update();
}

QRect GridTableView::groupBoxRect(int row) const
{
    // A level below 0 is taken as the outermost. For level 2 in a row at 40 with height 20, the
    // box is at x = 4 + 32 = 36 and y = 40 + 11 / 2 = 45.
    const int level = std::max(0, groupLevel(row));
    return {4 + level * kGroupIndent, rowViewportPosition(row) + (rowHeight(row) - kGroupBox) / 2, kGroupBox,
            kGroupBox};
}

void GridTableView::paintGroupRow(QPainter& painter, int row) const
{
    // Starts at 0 and spans the viewport whatever the horizontal scroll position, so the group's
    // text stays in sight.
    const QRect rect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row));
    const bool current = currentIndex().isValid() && currentIndex().row() == row;
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    painter.fillRect(rect, current ? palette().color(group, QPalette::Highlight) : palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());

    const QColor ink =
        current ? palette().color(group, QPalette::HighlightedText) : palette().color(QPalette::WindowText);
    const QRect box = groupBoxRect(row);
    painter.setPen(ink);
    // An outline drawn with a one pixel pen reaches one pixel beyond the rectangle to the right
    // and below; the -1 keeps it within the box.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    const int middle = box.top() + box.height() / 2;
    painter.drawLine(box.left() + 2, middle, box.right() - 2, middle);
    // The horizontal stroke alone is a minus, for an open group; a closed one gets the vertical
    // stroke that makes it a plus.
    if (!isGroupExpanded(row)) {
        const int centre = box.left() + box.width() / 2;
        painter.drawLine(centre, box.top() + 2, centre, box.bottom() - 2);
    }
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    // The row starts at 0, so the box's right edge serves as the indent: at level 2 the text
    // begins at 44 + 7 = 51. It is shortened with the bold font's metrics, as that is the font it
    // is drawn in.
    const QRect text = rect.adjusted(box.right() + 7, 0, -4, 0);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(bold).elidedText(groupRowText(row), Qt::ElideRight, text.width()));
}

void GridTableView::paintEvent(QPaintEvent* event)
{
    // The cells are painted first; the group rows are then drawn over whatever the base class put
    // in their place.
    DataTableView::paintEvent(event);
    if (groupColumns_.empty() || rowCount() == 0)
        return;
    QPainter painter(viewport());
    const int first = std::max(0, rowAt(0));
    int last = rowAt(viewport()->height() - 1);
    // rowAt() gives -1 where the rows end above the bottom edge; the last row is then the one to
    // stop at.
    if (last < 0)
        last = rowCount() - 1;
    for (int row = first; row <= last; ++row)
        if (isGroupRow(row))
            paintGroupRow(painter, row);
}

// --- mouse and keys -------------------------------------------------------------------

void GridTableView::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    // The box answers to clicks up to 3 pixels around it. A press elsewhere on a group row goes on
    // to the base class.
    if (event->button() == Qt::LeftButton && index.isValid() && isGroupRow(index.row())
        && groupBoxRect(index.row()).adjusted(-3, -3, 3, 3).contains(pos)) {
        // The box opens or closes the group, which becomes the current row.
        setCurrentIndex(index);
        // Making the row current can move the dataset, which may fail or change the listed rows;
        // the group is toggled only if this row did become current and is still a group row.
        if (currentIndex().row() == index.row() && isGroupRow(index.row()))
            setGroupExpanded(index.row(), !isGroupExpanded(index.row()));
        event->accept();
        return;
    }
    DataTableView::mousePressEvent(event);
}

void GridTableView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid() && isGroupRow(index.row())) {
        // On the box the first press has toggled the group already, so a double click there
        // toggles twice, like two single clicks. The base class is not reached, so its
        // DoubleClicked edit trigger does not apply to group rows.
        setGroupExpanded(index.row(), !isGroupExpanded(index.row()));
        event->accept();
        return;
    }
    DataTableView::mouseDoubleClickEvent(event);
}

void GridTableView::keyPressEvent(QKeyEvent* event)
{
    const int row = currentIndex().isValid() ? currentIndex().row() : -1;
    const int key = event->key();
    const bool opens = key == Qt::Key_Plus || key == Qt::Key_Right;
    const bool closes = key == Qt::Key_Minus || key == Qt::Key_Left;
    // Shift is let through, as many keyboards need it to type a plus. On a record's row these keys
    // keep their usual meaning in the base class.
    if (isGroupRow(row) && (opens || closes) && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // On a group that is already open this does nothing, as setGroupExpanded() returns early.
        // Left or minus closes an open group first, and pressed again moves to the group around
        // it; on a closed outermost group the key is taken without effect.
        if (opens) {
            setGroupExpanded(row, true);
        } else if (isGroupExpanded(row)) {
            setGroupExpanded(row, false);
        } else if (const int parent = rows_->parentRow(row); parent >= 0) {
            setCurrentIndex(model()->index(parent, currentColumn()));
        }
        event->accept();
        return;
    }
    DataTableView::keyPressEvent(event);
}

}   // namespace ui
