#pragma once
// The footer line of a GridTableView: one text per column (a summary such as
// "Total:7" that the screen formats and sets), drawn under the column it
// belongs to and following the columns' widths, order, hiding and horizontal
// scrolling. Columns without a text show an empty cell.
//
// Ownership: a child widget of its view, which places it (see GridTableView).

#include <QHash>
#include <QWidget>

class QTableView;

namespace ui {

class GridFooter : public QWidget {
    Q_OBJECT

public:
    explicit GridFooter(QTableView& view);
    ~GridFooter() override;

    QString text(int column) const { return texts_.value(column); }
    void setText(int column, const QString& text);
    Qt::Alignment alignment(int column) const;
    void setAlignment(int column, Qt::Alignment alignment);
    void clear();

    QSize sizeHint() const override;
    // Where a column's cell lies in the footer's coordinates.
    QRect cellRect(int column) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTableView& view_;
    QHash<int, QString> texts_;
    QHash<int, Qt::Alignment> alignments_;
};

}  // namespace ui
