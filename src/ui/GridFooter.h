#pragma once
// The footer line of a GridTableView: one cell per column, drawn under the
// column it belongs to and following the columns' widths, order, hiding and
// horizontal scrolling. A cell shows
//   - a summary of the column over every listed row, when one is chosen
//     (setSummary; the user chooses one from the cell's menu): the sum,
//     smallest, largest, average (numbers; smallest and largest also dates)
//     or count of the values (empty values left out), in the column's
//     display format and worded by the pack's texts ("Soma: 1.234,50");
//     A screen may give a summary a display format of its own ("Total:,0"):
//     the cell then shows the value in that format alone, the format's
//     literal text standing in for the pack's wording ("Total:1.234");
//   - otherwise a text that the screen sets (such as "Total:7"), or nothing.
// Summaries are worked out again when the rows change, once, when next shown.
//
// Ownership: a child widget of its view, which places it (see GridTableView).

#include <QHash>
#include <QWidget>

namespace ui {

class DataTableView;

class GridFooter : public QWidget {
    Q_OBJECT

public:
    enum class Summary { None, Sum, Min, Max, Count, Average };

    explicit GridFooter(DataTableView& view);
    ~GridFooter() override;

    // What a cell shows: its summary, or the screen's text.
    QString text(int column) const;
    void setText(int column, const QString& text);
    Qt::Alignment alignment(int column) const;
    void setAlignment(int column, Qt::Alignment alignment);
    void clear();

    Summary summary(int column) const { return summaries_.value(column, Summary::None); }
    // format: the summary's own display format; empty for the pack's
    // wording and the column's format.
    void setSummary(int column, Summary summary, const QString& format = {});
    QString summaryFormat(int column) const { return formats_.value(column); }
    // Whether a summary suits the column's field (Count suits every field).
    bool canSummarize(int column, Summary summary) const;

    QSize sizeHint() const override;
    // Where a column's cell lies in the footer's coordinates, and the column
    // of a point (-1: none).
    QRect cellRect(int column) const;
    int columnAt(const QPoint& pos) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString summaryText(int column, Summary summary) const;
    void rowsChanged();

    DataTableView& view_;
    QHash<int, QString> texts_;
    QHash<int, Qt::Alignment> alignments_;
    QHash<int, Summary> summaries_;
    QHash<int, QString> formats_;            // summaries' own display formats
    mutable QHash<int, QString> computed_;   // summary texts until the rows change
};

}   // namespace ui
