#pragma once
// The panel above a GridTableView's column headers that groups its rows.
// It shows one button per grouped column, outermost first, each with the
// column's caption and the group's order; with none, the pack's hint
// ("Arraste o cabeçalho de uma coluna aqui para agrupar por essa coluna").
//
// What the user does to it is reported, the view decides:
//   - a button clicked: itemClicked (the view turns that group's order);
//   - a button dragged and let go outside the panel: itemDraggedOff (the
//     view ungroups it); let go on the panel: itemMoved to the place the
//     drop marker showed;
//   - a right click: menuRequested, with the button under the mouse or -1.
// While a column header is dragged over it, the view shows where it would
// go (setDropIndex).
//
// Ownership: a child of its view, which places it.

#include "GridHeader.h"

#include <QList>
#include <QWidget>

namespace ui {

class GroupPanel : public QWidget {
    Q_OBJECT

public:
    struct Item {
        QString caption;
        GridSortOrder order = GridSortOrder::Ascending;
    };

    explicit GroupPanel(QWidget* parent);
    ~GroupPanel() override;

    void setItems(const QList<Item>& items);
    const QList<Item>& items() const { return items_; }
    // Where a button lies, in the panel's coordinates.
    QRect itemRect(int index) const;
    int itemAt(const QPoint& pos) const;
    // The place (0 .. number of buttons) a column dropped at pos goes to.
    int dropIndexAt(const QPoint& pos) const;
    // Shows the drop marker at a place, or none (-1).
    void setDropIndex(int index);
    int dropIndex() const { return dropIndex_; }
    // The hint shown while nothing is grouped (the pack's text).
    static QString hintText();

    QSize sizeHint() const override;

Q_SIGNALS:
    void itemClicked(int index);
    void itemDraggedOff(int index);
    void itemMoved(int from, int to);
    void menuRequested(int index, const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int itemHeight() const;
    int itemWidth(int index) const;

    QList<Item> items_;
    int dropIndex_ = -1;
    int pressed_ = -1;
    QPoint pressPos_;
    bool dragging_ = false;
};

}   // namespace ui
