#include "GridFooter.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

namespace ui {

GridFooter::GridFooter(QTableView& view) : QWidget(&view), view_(view)
{
    setObjectName(view.objectName() + QStringLiteral("Footer"));
    QHeaderView* header = view.horizontalHeader();
    const auto repaint = [this] { update(); };
    connect(header, &QHeaderView::sectionResized, this, repaint);
    connect(header, &QHeaderView::sectionMoved, this, repaint);
    connect(header, &QHeaderView::sectionCountChanged, this, repaint);
    connect(header, &QHeaderView::geometriesChanged, this, repaint);
    connect(view.horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
}

GridFooter::~GridFooter() = default;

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

void GridFooter::clear()
{
    texts_.clear();
    update();
}

QSize GridFooter::sizeHint() const
{
    return {view_.width(), fontMetrics().height() + 8};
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
        if (cell.isEmpty() || cell.right() < 0 || cell.left() > width())
            continue;
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(cell.right(), 2, cell.right(), height() - 2);
        const QString text = texts_.value(column);
        if (text.isEmpty())
            continue;
        painter.setPen(palette().color(QPalette::WindowText));
        const QRect inner = cell.adjusted(4, 1, -4, 0);
        painter.drawText(inner, int(alignment(column)),
                         fontMetrics().elidedText(text, Qt::ElideRight, inner.width()));
    }
}

}  // namespace ui
