/*
 * Paints a cell in three passes when a hook is set: the style's item panel, the hook, then the
 * content without its own background. The pen carries the text colour from the first pass through
 * the hook to the last.
 */
#include "CellDelegate.h"

#include "GridRowModel.h"
#include "Guard.h"

#include <QApplication>
#include <QPainter>

namespace ui {

CellDelegate::CellDelegate(const Hook& hook, QObject* parent) : QStyledItemDelegate(parent), hook_(hook) {}

CellDelegate::~CellDelegate() = default;

void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.data(GridRowModel::GroupRole).toBool())
        return;   // the view paints its group rows across the whole row
    if (!hook_) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // Picks the palette group by hand, disabled before inactive, so the pen the hook receives
    // matches the widget's state.
    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (opt.state & QStyle::State_Active) ? QPalette::Normal
                                                                            : QPalette::Inactive;
    const bool selected = opt.state & QStyle::State_Selected;

    painter->save();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
    painter->setPen(opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    const QVariant record = index.data(GridRowModel::RecordRole);
    // A sorted or grouped view's row differs from the dataset row; the view row serves only when
    // the model supplies no record.
    const int row = record.isValid() ? record.toInt() : index.row();
    guard([&] { hook_(*painter, opt, row, index.column()); });
    // Must be read before restore(), which discards the hook's pen along with any other painter
    // change. If the hook threw, this is whatever pen it had set by then.
    const QColor text = painter->pen().color();
    painter->restore();

    // The content alone, in the chosen colour: no selection, alternate or
    // background brush, which would paint over the hook's background.
    opt.state &= ~QStyle::State_Selected;
    opt.features &= ~QStyleOptionViewItem::Alternate;
    opt.backgroundBrush = Qt::NoBrush;
    opt.palette.setColor(QPalette::Text, text);
    opt.palette.setColor(QPalette::HighlightedText, text);
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
}

}   // namespace ui
