/*
 * Shows many dataset rows with a single set of live controls. The panel holding them is moved over
 * the current row, and paintRows() draws the other visible rows as pictures of the same controls.
 * Mouse, wheel, scroll bar and navigation keys end in moveTo(), which writes pending input, moves
 * the dataset and calls follow(). follow() derives the first visible row, the panel's place and
 * the scroll bar from the dataset, so it has to run after whatever may change the row count or the
 * current row.
 */
#include "DBCtrlGrid.h"

#include "DBComboBox.h"
#include "DBEdit.h"
#include "DBLabel.h"
#include "Guard.h"
#include "PendingInput.h"
#include "data/Field.h"
#include "data/Query.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QWheelEvent>
#include <algorithm>

namespace ui {

// The area the rows are painted in; the live panel is its child.
class DBCtrlGrid::Rows : public QWidget {
public:
    explicit Rows(DBCtrlGrid& grid) : QWidget(&grid), grid_(grid) { setAutoFillBackground(true); }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        grid_.paintRows(painter, event->rect());
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            grid_.clickRow(event->position().toPoint());
    }
    void wheelEvent(QWheelEvent* event) override
    {
        // A wheel notch is 120 units and turning away from the user is positive, hence the minus:
        // a delta of 240 on row 5 gives 2 steps and moves to row 3.
        const int steps = event->angleDelta().y() / 120;
        if (steps != 0 && grid_.dataSet() && grid_.dataSet()->isActive())
            grid_.moveTo(grid_.dataSet()->recNo() - steps);
        // Accepted even when nothing moved, so that the wheel does not also scroll a parent of the
        // grid.
        event->accept();
    }

private:
    DBCtrlGrid& grid_;
};

namespace {

// The text a control shows for a value of its field.
QString shownText(const QWidget* control, const data::Field& field, const data::Value& value)
{
    // A value that is not among the items is painted blank, because the live box would show no
    // selection for it.
    if (const auto* box = qobject_cast<const DBComboBox*>(control)) {
        const QString text = value.isNull() ? QString() : value.toText();
        return box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0 ? text : QString();
    }
    try {
        return data::Field::displayTextOf(value, field.type(), field.displayFormat());
    } catch (const std::exception&) {
        return {};   // a value the format cannot show stays blank
    }
}

// The field a control of the panel shows; null for other widgets.
const data::Field* boundField(const QWidget* control)
{
    if (const auto* edit = qobject_cast<const DBEdit*>(control))
        return edit->field();
    if (const auto* box = qobject_cast<const DBComboBox*>(control))
        return box->field();
    if (const auto* label = qobject_cast<const DBLabel*>(control))
        return label->field();
    return nullptr;
}

// Draws a control's likeness at r through its own style, with the given text in place of the live
// control's. The widget is only read, so one control can be drawn for many rows.
void paintControl(QPainter& p, const QWidget* control, const QRect& r, const QString& text)
{
    QStyle* style = control->style();
    if (const auto* box = qobject_cast<const QComboBox*>(control)) {
        QStyleOptionComboBox opt;
        opt.initFrom(box);
        opt.rect = r;
        // initFrom() copies the live control's state; without this, every painted row would look
        // focused while that control has the focus.
        opt.state &= ~QStyle::State_HasFocus;
        opt.editable = false;
        opt.frame = true;
        opt.currentText = text;
        p.save();
        p.setFont(box->font());
        style->drawComplexControl(QStyle::CC_ComboBox, &opt, &p, box);
        style->drawControl(QStyle::CE_ComboBoxLabel, &opt, &p, box);
        p.restore();
        return;
    }
    p.save();
    p.setFont(control->font());
    QRect textRect = r;
    // Labels get no frame and use the window text colour; other controls are drawn as a line edit.
    if (qobject_cast<const QLabel*>(control) == nullptr) {
        QStyleOptionFrame opt;
        opt.initFrom(control);
        opt.rect = r;
        opt.state &= ~QStyle::State_HasFocus;
        opt.state |= QStyle::State_Sunken;
        opt.lineWidth = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, control);
        opt.midLineWidth = 0;
        style->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, control);
        textRect = style->subElementRect(QStyle::SE_LineEditContents, &opt, control).adjusted(2, 0, -2, 0);
        p.setPen(control->palette().color(QPalette::Text));
    } else {
        p.setPen(control->palette().color(QPalette::WindowText));
    }
    const QString elided = p.fontMetrics().elidedText(text, Qt::ElideRight, textRect.width());
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, elided);
    p.restore();
}

// Tells handleKey() which controls need Up and Down for themselves.
bool isListControl(const QWidget* control)
{
    return qobject_cast<const QComboBox*>(control) != nullptr;
}

}   // namespace

DBCtrlGrid::DBCtrlGrid(const QString& objectName, QWidget* parent) : QFrame(parent)
{
    setObjectName(objectName);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    rows_ = new Rows(*this);
    panel_ = new QWidget(rows_);
    panel_->setObjectName(objectName + QStringLiteral("_Panel"));
    panel_->setAutoFillBackground(true);
    panel_->setBackgroundRole(QPalette::Base);
    // Installed before the panel is handed out, so that eventFilter() hears of each control the
    // screen adds to it.
    panel_->installEventFilter(this);
    scrollBar_ = new QScrollBar(Qt::Vertical, this);
    scrollBar_->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);   // the frame keeps its own margin
    layout->setSpacing(0);
    layout->addWidget(rows_, 1);
    layout->addWidget(scrollBar_);
    // follow() also sets the bar's value; following_ keeps that from coming back here as a request
    // to move.
    connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int row) {
        if (!following_)
            moveTo(row);
    });
    setPanelSize(panelSize_);
    follow();
}

DBCtrlGrid::~DBCtrlGrid()
{
    if (source_)
        source_->removeLink(this);
}

data::Query* DBCtrlGrid::dataSet() const
{
    return source_ ? source_->dataSet() : nullptr;
}

void DBCtrlGrid::setDataSource(data::DataSource* source)
{
    if (source == source_)
        return;
    if (source_)
        source_->removeLink(this);
    source_ = source;
    if (source_)
        source_->addLink(this);
    follow();
}

void DBCtrlGrid::sourceDestroyed(data::DataSource& source)
{
    if (&source != source_)
        return;
    // The source is going away by itself, so the pointer is just dropped, without removeLink().
    source_ = nullptr;
    follow();
}

void DBCtrlGrid::setPanelSize(const QSize& size)
{
    // A size of at least 1 by 1 keeps the division by the row height in clickRow() defined.
    panelSize_ = size.expandedTo(QSize(1, 1));
    panel_->setFixedSize(panelSize_);
    rows_->setMinimumSize(panelSize_.width(), panelSize_.height() * rowCount_);
    updateGeometry();
    follow();
}

void DBCtrlGrid::setRowCount(int rows)
{
    rowCount_ = std::max(1, rows);
    // The same panel size is set again because setPanelSize() also recomputes the minimum height
    // from the row count.
    setPanelSize(panelSize_);
}

QSize DBCtrlGrid::sizeHint() const
{
    const int frame = 2 * frameWidth();
    return {panelSize_.width() + scrollBar_->sizeHint().width() + frame, panelSize_.height() * rowCount_ + frame};
}

int DBCtrlGrid::currentPosition() const
{
    const data::Query* q = dataSet();
    if (!q || !q->isActive())
        return -1;
    // A recNo() below zero counts as row 0, as in follow(), so an active dataset without a current
    // row still has a position.
    return std::max(0, q->recNo()) - top_;
}

QRect DBCtrlGrid::rowRect(int position) const
{
    return QRect(rows_->mapTo(this, QPoint(0, position * panelSize_.height())), panelSize_);
}

void DBCtrlGrid::dataEvent(data::DataEvent event, int)
{
    // These three events only repaint; any other event may have changed the rows or the cursor and
    // has the whole layout worked out again.
    switch (event) {
    case data::DataEvent::RowChanged:
    case data::DataEvent::FieldChanged:
    case data::DataEvent::StateChanged:
        rows_->update();
        break;
    default:
        follow();
        break;
    }
}

void DBCtrlGrid::follow()
{
    const data::Query* q = dataSet();
    const bool active = q && q->isActive();
    const int count = active ? q->recordCount() : 0;
    const int current = active ? std::max(0, q->recNo()) : 0;
    // Scrolls no further than needed. With 8 visible rows and top_ 0, going to row 10 gives top_
    // 3, which shows rows 3 to 10.
    if (current < top_)
        top_ = current;
    else if (current >= top_ + rowCount_)
        top_ = current - rowCount_ + 1;
    // Leaves no blank rows at the end while earlier ones could fill them: with 9 records and 8
    // visible rows, a top_ of 3 becomes 1. With fewer records than visible rows it is 0.
    top_ = std::clamp(top_, 0, std::max(0, count - rowCount_));
    panel_->move(0, (current - top_) * panelSize_.height());
    panel_->setEnabled(active);
    // Both setRange() and setValue() can emit valueChanged, so the flag covers the two of them.
    following_ = true;
    scrollBar_->setRange(0, std::max(0, count - 1));
    scrollBar_->setPageStep(rowCount_);
    scrollBar_->setValue(current);
    following_ = false;
    rows_->update();
}

bool DBCtrlGrid::moveTo(int row)
{
    data::Query* q = dataSet();
    if (!q || !q->isActive())
        return false;
    // The input is written before the cursor moves, since it belongs to the row being left. If
    // writing it throws, setRecNo() is not reached and the dataset stays where it was.
    const bool moved = guard([&] {
        commitPendingInput(panel_);
        // The record count is read after the commit, which may have changed it. Callers may pass
        // rows out of range: -5 becomes 0, and an empty dataset also gives 0.
        q->setRecNo(std::clamp(row, 0, std::max(0, q->recordCount() - 1)));
    });
    follow();   // also when refused: back to the dataset's row
    return moved;
}

void DBCtrlGrid::clickRow(const QPoint& at)
{
    data::Query* q = dataSet();
    if (!q || !q->isActive())
        return;
    // With rows 29 high, a click at y 65 falls on position 2, and lies at 65 - 58 = 7 inside that
    // row.
    const int position = at.y() / panelSize_.height();
    const int row = top_ + position;
    if (position >= rowCount_ || row >= q->recordCount() || row == q->recNo())
        return;
    // The focus is handed on only if the dataset really stands on the clicked row; a refused move
    // leaves it where it was.
    if (!moveTo(row) || q->recNo() != row)
        return;
    const QPoint inPanel(at.x(), at.y() - position * panelSize_.height());
    // The panel now lies under the mouse. The search climbs from the innermost widget, which may
    // be a part of a control, to the first one that takes the focus by click.
    for (QWidget* w = panel_->childAt(inPanel); w && w != panel_; w = w->parentWidget()) {
        if (w->focusPolicy() & Qt::ClickFocus) {
            w->setFocus(Qt::MouseFocusReason);
            break;
        }
    }
}

bool DBCtrlGrid::eventFilter(QObject* watched, QEvent* event)
{
    // A child may still be under construction when this event arrives, so it only gets the filter
    // here; its kind is looked at when a key comes.
    if (watched == panel_ && event->type() == QEvent::ChildAdded) {
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
            child->installEventFilter(this);
    } else if (event->type() == QEvent::KeyPress && watched != panel_ && watched->isWidgetType()
               && static_cast<QWidget*>(watched)->parentWidget() == panel_) {
        return handleKey(static_cast<QWidget*>(watched), *static_cast<QKeyEvent*>(event));
    }
    return QFrame::eventFilter(watched, event);
}

// Returns true when the key is used up here, and false to let the control have it.
bool DBCtrlGrid::handleKey(QWidget* control, const QKeyEvent& key)
{
    data::Query* q = dataSet();
    if (!q || !q->isActive())
        return false;
    // Keypad arrows carry a modifier of their own, which must not make them differ from the plain
    // ones.
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    const int row = std::max(0, q->recNo());
    switch (key.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (mods != Qt::NoModifier || isListControl(control))
            return false;
        moveTo(row + (key.key() == Qt::Key_Up ? -1 : 1));
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (mods != Qt::NoModifier)
            return false;
        moveTo(row + (key.key() == Qt::Key_PageUp ? -rowCount_ : rowCount_));
        return true;
    case Qt::Key_Home:
    case Qt::Key_End:
        if (mods != Qt::ControlModifier)
            return false;
        moveTo(key.key() == Qt::Key_Home ? 0 : q->recordCount() - 1);
        return true;
    case Qt::Key_Insert:
        // Insert works only on a dataset with cached updates; otherwise the key goes on to the
        // control.
        if (mods != Qt::NoModifier || !allowInsert_ || !q->cachedUpdates())
            return false;
        guard([&] {
            commitPendingInput(panel_);
            q->insert();
        });
        // Runs after a failure too, so that the panel matches whatever row the dataset is on.
        follow();
        return true;
    default:
        return false;
    }
}

void DBCtrlGrid::paintRows(QPainter& painter, const QRect& area)
{
    const data::Query* q = dataSet();
    const int h = panelSize_.height();
    painter.setPen(palette().color(QPalette::Mid));
    for (int position = 0; position < rowCount_; ++position)
        painter.drawLine(0, (position + 1) * h - 1, rows_->width(), (position + 1) * h - 1);
    if (!q || !q->isActive())
        return;
    const int current = q->recNo();
    // Only direct children are painted; the inner widgets of a control come with its own drawing.
    const QList<QWidget*> controls = panel_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (int position = 0; position < rowCount_; ++position) {
        const int row = top_ + position;
        if (row >= q->recordCount())
            break;
        const QRect rowArea(0, position * h, panelSize_.width(), h);
        // The live panel covers the current row, and rows outside the area to repaint are left
        // out.
        if (row == current || !rowArea.intersects(area))
            continue;
        for (const QWidget* control : controls) {
            const data::Field* field = boundField(control);
            if (!field || control->isHidden())
                continue;
            const QString text = shownText(control, *field, q->valueAt(row, field->index()));
            // Geometry is relative to the panel, so moving it down by position rows gives the
            // place in this row.
            paintControl(painter, control, control->geometry().translated(0, position * h), text);
        }
    }
}

}   // namespace ui
