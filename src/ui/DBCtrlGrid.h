#pragma once
// A control grid: one row panel of bound controls repeated for each row of a
// DataSource's dataset, a fixed number of rows visible, a scroll bar at the
// right.
//
// The screen puts its data controls (DBEdit, DBComboBox, DBLabel, bound to
// the same DataSource) straight onto panel(), with their geometry inside one
// row, in their tab order. Those controls are live on the current row only:
// the panel stands where the current row is shown, and every other row is
// painted as the same controls showing that row's values. The current row
// follows the focus:
//
//   - a click on another row makes it current and gives the focus to the
//     control under the mouse;
//   - in the panel's edits, Up / Down go to the previous / next row; in any
//     of its controls PageUp / PageDown go a page of rows, Ctrl+Home /
//     Ctrl+End to the first / last row (a drop-down list keeps its own
//     Up / Down, which change its item);
//   - Insert adds a row before the current one (setAllowInsert);
//   - the scroll bar and the mouse wheel move the current row.
// The focused control stays focused and moves with the panel. Before any of
// these moves, what the focused control has typed is written into its field
// (see PendingInput.h); a move the dataset refuses is reported through
// ui::guard and the grid stays on the row the dataset is on.
//
// On an empty dataset the panel stands on the first row, so typing into a
// control inserts the first row, as in any data control; while the dataset
// is closed the panel is disabled.
//
// Ownership: a Qt widget (parent-owned) that owns its panel; it observes its
// DataSource, which must outlive the binding or be unbound first.
//
//   auto* grid = new ui::DBCtrlGrid("DBCtrlGrid1", parent);
//   grid->setPanelSize({583, 29});
//   grid->setRowCount(8);
//   auto* edit = new ui::DBEdit("DBEdit1", grid->panel());
//   edit->setGeometry(350, 4, 114, 21);
//   grid->setDataSource(&DS_Criterio);     // the controls bind to it too

#include "data/DataSource.h"

#include <QFrame>

class QScrollBar;

namespace data {
class Query;
}

namespace ui {

class DBCtrlGrid : public QFrame, private data::DataLink {
    Q_OBJECT

public:
    explicit DBCtrlGrid(const QString& objectName, QWidget* parent = nullptr);
    ~DBCtrlGrid() override;

    data::DataSource* dataSource() const { return source_; }
    void setDataSource(data::DataSource* source);
    data::Query* dataSet() const;

    // Where the screen puts the controls of one row.
    QWidget* panel() const { return panel_; }
    QSize panelSize() const { return panelSize_; }
    void setPanelSize(const QSize& size);
    int rowCount() const { return rowCount_; }
    void setRowCount(int rows);

    bool allowInsert() const { return allowInsert_; }
    void setAllowInsert(bool on) { allowInsert_ = on; }

    // The dataset row shown first; the visible position of the current row
    // (-1 when the dataset is closed); where a visible position lies, in the
    // grid's own coordinates.
    int topRow() const { return top_; }
    int currentPosition() const;
    QRect rowRect(int position) const;
    QScrollBar* scrollBar() const { return scrollBar_; }

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Rows;

    void dataEvent(data::DataEvent event, int info) override;
    void sourceDestroyed(data::DataSource& source) override;
    // Keeps the current row in view, puts the panel on it and the scroll
    // bar at it.
    void follow();
    // Moves the dataset: the typed text written first; errors to ui::guard.
    bool moveTo(int row);
    bool handleKey(QWidget* control, const QKeyEvent& key);
    void clickRow(const QPoint& at);
    void paintRows(QPainter& painter, const QRect& area);

    data::DataSource* source_ = nullptr;
    Rows* rows_ = nullptr;   // the painted area, parent of the panel
    QWidget* panel_ = nullptr;
    QScrollBar* scrollBar_ = nullptr;
    QSize panelSize_{200, 29};
    int rowCount_ = 8;
    int top_ = 0;
    bool allowInsert_ = true;
    bool following_ = false;
};

}   // namespace ui
