/*
 * Draws a row of header-like buttons, one per item, and turns mouse input on them into signals,
 * leaving the list itself unchanged. Nothing about the layout is stored: itemRect derives it from
 * the captions and the font, and painting, hit testing and the drop marker share it, so they
 * agree. A press remembers the button, a move far enough makes it a drag, and the release clears
 * that state before it reports at most one click, move or removal.
 */
#include "GroupPanel.h"

#include "PackTexts.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <algorithm>

namespace ui {

namespace {

constexpr int kLeft = 8;     // the first button's left edge
constexpr int kGap = 14;     // between buttons, where the line joining them runs
constexpr int kMargin = 6;   // above and below the buttons

}   // namespace

GroupPanel::GroupPanel(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(false);
    // Moves then arrive only while a mouse button is held, which is all a drag needs.
    setMouseTracking(false);
}

GroupPanel::~GroupPanel() = default;

QString GroupPanel::hintText()
{
    return packText(packtext::GroupByBoxCaption);
}

void GroupPanel::setItems(const QList<Item>& items)
{
    items_ = items;
    // A place counted in the old list may not exist in the new one.
    dropIndex_ = -1;
    update();
}

int GroupPanel::itemHeight() const
{
    return fontMetrics().height() + 8;
}

int GroupPanel::itemWidth(int index) const
{
    // The caption and room for the order's arrow.
    return fontMetrics().horizontalAdvance(items_[index].caption) + 34;
}

QRect GroupPanel::itemRect(int index) const
{
    // A bad index gives an empty rectangle, which contains no point.
    if (index < 0 || index >= items_.size())
        return {};
    // Adds up the buttons before this one: with widths 80 and 60 the lefts are 8 and 8 + 80 + 14 =
    // 102.
    int left = kLeft;
    for (int i = 0; i < index; ++i)
        left += itemWidth(i) + kGap;
    return {left, kMargin, itemWidth(index), itemHeight()};
}

int GroupPanel::itemAt(const QPoint& pos) const
{
    for (int i = 0; i < items_.size(); ++i)
        if (itemRect(i).contains(pos))
            return i;
    return -1;
}

int GroupPanel::dropIndexAt(const QPoint& pos) const
{
    // Each button's middle divides "before it" from "after it"; the height of pos plays no part.
    // With buttons at 8..87 and 102..161 the middles are 47 and 131, so x = 46 gives 0, x = 100
    // gives 1 and x = 131 gives 2.
    for (int i = 0; i < items_.size(); ++i)
        if (pos.x() < itemRect(i).center().x())
            return i;
    return int(items_.size());
}

void GroupPanel::setDropIndex(int index)
{
    if (index == dropIndex_)
        return;
    dropIndex_ = index;
    update();
}

QSize GroupPanel::sizeHint() const
{
    return {200, itemHeight() + 2 * kMargin};
}

void GroupPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Mid));
    if (items_.isEmpty()) {
        painter.setPen(palette().color(QPalette::Light));
        painter.drawText(rect().adjusted(kLeft, 0, -kLeft, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(hintText(), Qt::ElideRight, width() - 2 * kLeft));
    }
    for (int i = 0; i < items_.size(); ++i) {
        const QRect r = itemRect(i);
        if (i > 0) {
            const QRect previous = itemRect(i - 1);
            painter.setPen(palette().color(QPalette::Dark));
            // QRect::right() is the last pixel inside, so the line fills just the gap: 88 to 101
            // between buttons at 8..87 and 102.
            painter.drawLine(previous.right() + 1, r.center().y(), r.left() - 1, r.center().y());
        }
        QStyleOptionHeader opt;
        // initFrom sets the whole widget's rectangle and state, so the button's own values must
        // follow it.
        opt.initFrom(this);
        opt.rect = r;
        opt.text = items_[i].caption;
        opt.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        opt.position = QStyleOptionHeader::OnlyOneSection;
        opt.orientation = Qt::Horizontal;
        opt.state |= QStyle::State_Horizontal | QStyle::State_Raised;
        // QHeaderView pairs order and arrow the same way: ascending is SortDown.
        opt.sortIndicator =
            items_[i].order == GridSortOrder::Descending ? QStyleOptionHeader::SortUp : QStyleOptionHeader::SortDown;
        if (dragging_ && i == pressed_)
            opt.state |= QStyle::State_Sunken;
        style()->drawControl(QStyle::CE_Header, &opt, &painter, this);
    }
    if (dropIndex_ >= 0) {
        int x = kLeft - kGap / 2;
        if (dropIndex_ < items_.size())
            x = itemRect(dropIndex_).left() - kGap / 2;
        else if (!items_.isEmpty())
            x = itemRect(int(items_.size()) - 1).right() + kGap / 2;
        // Before the first button x would be 8 - 7 = 1; at 2 the three-pixel bar covers 1 to 3,
        // clear of the panel's edge.
        x = std::max(x, 2);
        painter.fillRect(QRect(x - 1, kMargin - 2, 3, itemHeight() + 4), palette().color(QPalette::Highlight));
    }
}

void GroupPanel::mousePressEvent(QMouseEvent* event)
{
    const int index = itemAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || index < 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    pressed_ = index;
    pressPos_ = event->position().toPoint();
    dragging_ = false;
    event->accept();
}

void GroupPanel::mouseMoveEvent(QMouseEvent* event)
{
    if (pressed_ < 0 || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    // Once set, this holds until the release, even if the mouse returns to where it was pressed.
    if (!dragging_ && (pos - pressPos_).manhattanLength() >= QApplication::startDragDistance())
        dragging_ = true;
    if (dragging_)
        setDropIndex(rect().contains(pos) ? dropIndexAt(pos) : -1);
    event->accept();
}

void GroupPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (pressed_ < 0 || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const int from = pressed_;
    const bool dragged = dragging_;
    const QPoint pos = event->position().toPoint();
    // State is reset before any signal, so a slot that calls setItems finds no drag under way.
    pressed_ = -1;
    dragging_ = false;
    setDropIndex(-1);
    // setDropIndex repaints only when the marker changes; after a drag off the panel it is already
    // -1, and the button would stay drawn sunken.
    update();
    event->accept();
    if (!dragged) {
        if (itemAt(pos) == from)
            Q_EMIT itemClicked(from);
        return;
    }
    if (!rect().contains(pos)) {
        Q_EMIT itemDraggedOff(from);
        return;
    }
    // The place is counted with the dragged button still in the row, so places beyond it shift
    // down by one. Button 0 dropped between 1 and 2 gives 2, reported as 1; dropped on either side
    // of itself it gives 0 and nothing is reported.
    int to = dropIndexAt(pos);
    if (to > from)
        --to;
    if (to != from)
        Q_EMIT itemMoved(from, to);
}

void GroupPanel::contextMenuEvent(QContextMenuEvent* event)
{
    Q_EMIT menuRequested(itemAt(event->pos()), event->globalPos());
    event->accept();
}

}   // namespace ui
