#pragma once
// The column headers of a GridTableView.
//
//   - Each column shows its own sort order as an arrow (QHeaderView alone
//     shows one column's at most).
//   - A click on a section is reported with the keys held (clicked); it
//     neither sorts nor moves anything by itself.
//   - A section dragged (pressed and moved further than the platform's drag
//     distance) shows its caption under the mouse while it moves
//     (dragMoved) and is dropped where the button is let go (dropped), in
//     global coordinates: the view decides what the drop means. A drag
//     never counts as a click. Presses on a section's edge resize it as
//     usual.
//
// Ownership: a child of its view, which installs it (setHorizontalHeader).

#include <QHeaderView>
#include <QPointer>
#include <functional>

class QLabel;

namespace ui {

enum class GridSortOrder { None, Ascending, Descending };

class GridHeader : public QHeaderView {
    Q_OBJECT

public:
    using Order = std::function<GridSortOrder(int column)>;

    GridHeader(Order order, QWidget* parent);
    ~GridHeader() override;

    // The column being dragged, or -1.
    int draggedColumn() const { return dragging_ ? pressed_ : -1; }

Q_SIGNALS:
    void clicked(int column, Qt::KeyboardModifiers modifiers);
    void dragMoved(int column, const QPoint& globalPos);
    void dropped(int column, const QPoint& globalPos);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool onSectionEdge(const QPoint& pos) const;
    void endDrag();

    Order order_;
    int pressed_ = -1;   // the section pressed, until the button is let go
    QPoint pressPos_;
    bool dragging_ = false;
    QPointer<QLabel> dragLabel_;   // the caption following the mouse
};

}   // namespace ui
