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
// Reads every row once (the current record from its editing buffer) and
// keeps nothing of the query afterwards.
//
// How it stays fast on a month of entries: a field's values are read once
// into flat arrays and ranked (equal values share a rank, the ranks follow
// the order above), so that ordering rows, comparing two of them and
// ordering by several fields are work on integers. Numbers are ranked by a
// radix sort of their bits; texts by sorting each distinct text once.

#include <QString>
#include <cstdint>
#include <memory>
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

// The keys of one field for every row of a dataset, read once and ranked.
class SortKeys {
public:
    SortKeys(const data::Query& query, int field);

    int rowCount() const { return int(ranks_.size()); }
    // Orders two rows by this field, ascending: < 0, 0 or > 0.
    int compare(int a, int b) const
    {
        const std::uint32_t x = ranks_[size_t(a)];
        const std::uint32_t y = ranks_[size_t(b)];
        return (x > y) - (x < y);
    }
    // The row's place among the distinct values, ascending from 0: rows
    // compare as their ranks do.
    std::uint32_t rank(int row) const { return ranks_[size_t(row)]; }
    std::uint32_t rankCount() const { return rankCount_; }
    // The rows in this field's order; rows of one rank in dataset order.
    std::vector<int> order(bool descending) const;

    bool isNumeric() const { return texts_.empty(); }
    // The numeric key of a row (-infinity for an empty value); valid when
    // the field holds no text.
    double number(int row) const { return numbers_[size_t(row)]; }
    // A text that two rows share exactly when they compare equal.
    QString signature(int row) const;

private:
    std::vector<std::uint32_t> ranks_;
    std::uint32_t rankCount_ = 0;
    std::vector<int> ascending_;    // the rows in ascending order
    std::vector<double> numbers_;   // per row; -infinity unless a number
    // The distinct texts, by rank; texts rank from firstTextRank_ on.
    std::vector<QString> texts_;
    std::uint32_t firstTextRank_ = 0;
    bool hasEmpty_ = false;   // rank 0 is the empty values'
};

// The keys of a dataset's fields as last read, kept so that ordering or
// grouping again by a field already read reads no row. The owner clears it
// whenever the dataset's rows or values change (keys of another dataset are
// never handed out: asking with another one clears it too). Keys handed out
// stay valid after a clear; they describe the rows as they were read.
class SortKeyCache {
public:
    std::shared_ptr<const SortKeys> keys(const data::Query& query, int field);
    void clear();

private:
    const data::Query* query_ = nullptr;
    std::vector<std::pair<int, std::shared_ptr<const SortKeys>>> keys_;   // by field; a few at most
};

// The dataset's rows in the order of the fields (the first decides, the next
// break ties); rows equal in every field keep their dataset order. Without
// fields: the dataset's own order.
std::vector<int> sortRows(const data::Query& query, const std::vector<SortField>& fields);
// The same over keys already read (one per field, in the fields' order).
std::vector<int> sortRows(const std::vector<const SortKeys*>& keys, const std::vector<SortField>& fields);

}   // namespace ui
