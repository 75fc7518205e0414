/*
 * Draws each section with a sort arrow of its own and tells clicks from drags on the left button.
 * A press away from a resize handle is kept from QHeaderView and remembered; moves then leave it
 * alone or turn it into a drag, and the release reports one or the other. Other mouse events go on
 * to QHeaderView, so resizing works as usual. The pressed section and the drag flag carry this
 * state between the handlers, and endDrag clears both before any result is signalled.
 */
#include "GridHeader.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

namespace ui {

GridHeader::GridHeader(Order order, QWidget* parent) : QHeaderView(Qt::Horizontal, parent), order_(std::move(order))
{
    setSectionsClickable(true);
    setHighlightSections(false);
}

GridHeader::~GridHeader()
{
    // The caption's parent is the top-level window, not this header, so it would outlive the
    // header if it were not deleted here. The QPointer is null if the window has already destroyed
    // it.
    delete dragLabel_;
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    QStyleOptionHeaderV2 opt;
    initStyleOption(&opt);
    // QHeaderView fills in the option for this section first; the rectangle, arrow and sunken
    // state set below must come after it to replace its values.
    initStyleOptionForIndex(&opt, logicalIndex);
    opt.rect = rect;
    // Qt draws an ascending order with the "down" indicator.
    switch (order_(logicalIndex)) {
    case GridSortOrder::None:
        opt.sortIndicator = QStyleOptionHeader::None;
        break;
    case GridSortOrder::Ascending:
        opt.sortIndicator = QStyleOptionHeader::SortDown;
        break;
    case GridSortOrder::Descending:
        opt.sortIndicator = QStyleOptionHeader::SortUp;
        break;
    }
    if (dragging_ && logicalIndex == pressed_)
        opt.state |= QStyle::State_Sunken;
    painter->save();
    style()->drawControl(QStyle::CE_Header, &opt, painter, this);
    painter->restore();
}

// Example with a margin of 4 and a section from x = 100 to 180: x below 104 is the handle of the
// section before it, x from 176 on is this section's own. "Before" is taken in visual order, as
// columns can be moved; the first section has none, so its left edge counts as an ordinary press.
bool GridHeader::onSectionEdge(const QPoint& pos) const
{
    const int section = logicalIndexAt(pos);
    if (section < 0)
        return false;
    // Only the edge of a section the user may resize is a handle: the right
    // one of this section, the left one of the section before it.
    const int margin = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
    const int left = sectionViewportPosition(section);
    const int right = left + sectionSize(section);
    const int before = visualIndex(section) > 0 ? logicalIndex(visualIndex(section) - 1) : -1;
    const auto resizable = [this](int s) { return s >= 0 && sectionResizeMode(s) == QHeaderView::Interactive; };
    return (pos.x() < left + margin && resizable(before)) || (pos.x() >= right - margin && resizable(section));
}

void GridHeader::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const int section = logicalIndexAt(pos);
    if (event->button() != Qt::LeftButton || section < 0 || onSectionEdge(pos)) {
        QHeaderView::mousePressEvent(event);
        return;
    }
    // A click or the start of a drag: known when the mouse moves or is let go.
    pressed_ = section;
    pressPos_ = pos;
    dragging_ = false;
    event->accept();
}

void GridHeader::mouseMoveEvent(QMouseEvent* event)
{
    if (pressed_ < 0 || !(event->buttons() & Qt::LeftButton)) {
        QHeaderView::mouseMoveEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    const QPoint global = event->globalPosition().toPoint();
    // Until the distance is reached the press can still end as a click, so nothing is signalled.
    // The caption is made once, when the drag begins.
    if (!dragging_ && (pos - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
        dragging_ = true;
        QWidget* top = window();
        dragLabel_ = new QLabel(model() ? model()->headerData(pressed_, Qt::Horizontal).toString() : QString(), top);
        dragLabel_->setObjectName(QStringLiteral("GridColumnDrag"));
        dragLabel_->setFrameShape(QFrame::Panel);
        dragLabel_->setFrameShadow(QFrame::Raised);
        dragLabel_->setAutoFillBackground(true);
        dragLabel_->setBackgroundRole(QPalette::Button);
        dragLabel_->setContentsMargins(6, 2, 6, 2);
        dragLabel_->adjustSize();
        // Lets the mouse through to the widgets below, as the caption stays close to the pointer.
        dragLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
        dragLabel_->show();
        dragLabel_->raise();
        viewport()->update();
    }
    if (dragging_) {
        if (dragLabel_)
            dragLabel_->move(dragLabel_->parentWidget()->mapFromGlobal(global) + QPoint(8, 4));
        Q_EMIT dragMoved(pressed_, global);
    }
    event->accept();
}

void GridHeader::mouseReleaseEvent(QMouseEvent* event)
{
    if (pressed_ < 0 || event->button() != Qt::LeftButton) {
        QHeaderView::mouseReleaseEvent(event);
        return;
    }
    // Copied first because endDrag resets both members. The state is thus clean when a slot runs,
    // whatever it does with the header. A release over another section without a drag reports
    // nothing.
    const int section = pressed_;
    const bool dragged = dragging_;
    endDrag();
    if (dragged)
        Q_EMIT dropped(section, event->globalPosition().toPoint());
    else if (logicalIndexAt(event->position().toPoint()) == section)
        Q_EMIT clicked(section, event->modifiers());
    event->accept();
}

void GridHeader::endDrag()
{
    pressed_ = -1;
    dragging_ = false;
    delete dragLabel_;
    viewport()->update();
}

}   // namespace ui
