#pragma once
// Paints a grid's cells with a screen's drawing hook, as a data grid lets a
// screen colour its rows:
//   1. the cell's usual background (the selection highlight of a selected
//      row, or the base colour) is painted;
//   2. the hook runs with the painter (its pen holds the usual text colour),
//      the cell's option (rect, and State_Selected when its row is selected)
//      and the cell's dataset row and column (the dataset row behind a
//      sorted or grouped grid's row, see GridRowModel.h): it may fill
//      option.rect with another background and set the pen to another text
//      colour;
//   3. the cell's content (text, check box) is painted over that, in the
//      pen's colour, with no background of its own.
// Without a hook, cells paint as usual. A hook that throws is reported
// through ui::guard and the cell's content is still painted. Group rows are
// left to the view, which paints each across its whole width.
//
//   view->onCustomDrawCell = [](QPainter& p, const QStyleOptionViewItem& o, int row, int) {
//       if (!(o.state & QStyle::State_Selected) && isVoided(row))
//           p.setPen(QColor(128, 0, 0));
//   };
//
// Ownership: a child of its view; it reads the hook that the view owns.

#include <QStyledItemDelegate>
#include <functional>

namespace ui {

class CellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using Hook = std::function<void(QPainter& painter, const QStyleOptionViewItem& option, int row, int column)>;

    // hook: the view's hook, read at every paint; it must outlive the delegate.
    CellDelegate(const Hook& hook, QObject* parent);
    ~CellDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const Hook& hook_;
};

}   // namespace ui
