#pragma once
// How a grid orders a dataset's rows by the values of its fields, without
// moving the dataset or asking the database again.
//
//   - Values compare by kind first: empty (Null) before numbers (integers,
//     floats, dates as day numbers, Booleans as 0 and 1) before texts.
//   - Numbers compare by value; texts as a clerk reads them (compareText):
//     letters without regard to case or accents ("Água" beside "agua"), so
//     that only exactly equal texts are equal.
//   - Descending reverses the order of the values, empty ones included (they
//     come last).
//   - Rows with equal keys keep their dataset order, whatever the direction.
//
//   std::vector<int> order = ui::sortRows(query, {{nameField}, {dateField, true}});
//   // order[0] is the dataset row shown first
//
// Reads every row once through Query::valueAt (the current record from its
// editing buffer) and keeps nothing of the query afterwards.

#include <QString>
#include <cstdint>
#include <vector>

namespace data {
class Query;
}

namespace ui {

// < 0, 0 or > 0. Letters compare folded to lower case without accents (for
// the Latin letters; others by case only), then shorter first, and texts
// equal that way compare exactly.
int compareText(const QString& a, const QString& b);

// One field of an ordering: the dataset's field index and its direction.
struct SortField {
    int field = -1;
    bool descending = false;
};

// The keys of one field for every row of a dataset, read once.
class SortKeys {
public:
    SortKeys(const data::Query& query, int field);

    int rowCount() const { return int(kinds_.size()); }
    // Orders two rows by this field, ascending: < 0, 0 or > 0.
    int compare(int a, int b) const;
    bool isNumeric() const { return !hasText_; }
    // The numeric key of a row (-infinity for an empty value); valid when
    // the field holds no text.
    double number(int row) const { return numbers_[size_t(row)]; }
    // A text that two rows share exactly when they compare equal.
    QString signature(int row) const;

private:
    enum Kind : std::uint8_t { Empty, Number, Text };
    void addFolded(int row);
    QStringView folded(int row) const;

    std::vector<std::uint8_t> kinds_;
    std::vector<double> numbers_;
    // Only when some row holds text: each row's text, and the same text
    // folded as compareText folds it, kept end to end in one buffer (a
    // row's folded text runs from foldedStart_[row] to foldedStart_[row + 1]),
    // so that comparing two rows is a plain comparison of code units.
    std::vector<QString> texts_;
    std::vector<char16_t> foldedChars_;
    std::vector<qsizetype> foldedStart_;
    bool hasText_ = false;
};

// The dataset's rows in the order of the fields (the first decides, the next
// break ties); rows equal in every field keep their dataset order. Without
// fields: the dataset's own order.
std::vector<int> sortRows(const data::Query& query, const std::vector<SortField>& fields);
// The same over keys already read (one per field, in the fields' order).
std::vector<int> sortRows(const std::vector<SortKeys>& keys, const std::vector<SortField>& fields);

}  // namespace ui
