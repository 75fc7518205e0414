#include "RowOrder.h"

#include "data/Query.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace ui {

namespace {

constexpr int kFoldTableSize = 0x250;   // Basic Latin to Latin Extended-B

// Each Latin letter without its accent, in lower case: built once from the
// characters' canonical decompositions.
const std::array<char16_t, kFoldTableSize>& foldTable()
{
    static const std::array<char16_t, kFoldTableSize> table = [] {
        std::array<char16_t, kFoldTableSize> t{};
        for (int c = 0; c < kFoldTableSize; ++c) {
            const QString decomposed = QString(QChar(c)).normalized(QString::NormalizationForm_D);
            const QChar base = decomposed.isEmpty() ? QChar(c) : decomposed.front();
            t[size_t(c)] = base.toCaseFolded().unicode();
        }
        return t;
    }();
    return table;
}

inline char16_t fold(char16_t c, const std::array<char16_t, kFoldTableSize>& table)
{
    return c < kFoldTableSize ? table[c] : char16_t(QChar::toCaseFolded(char32_t(c)));
}

inline int sign(int v)
{
    return (v > 0) - (v < 0);
}

}  // namespace

// Folding maps every code unit to one code unit: a folded text is as long as
// the text, and comparing the folded texts code unit by code unit finds the
// first difference compareText finds.
int compareText(const QString& a, const QString& b)
{
    const auto& table = foldTable();
    const char16_t* pa = reinterpret_cast<const char16_t*>(a.constData());
    const char16_t* pb = reinterpret_cast<const char16_t*>(b.constData());
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (pa[i] == pb[i])
            continue;
        const char16_t fa = fold(pa[i], table);
        const char16_t fb = fold(pb[i], table);
        if (fa != fb)
            return fa < fb ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return sign(QString::compare(a, b, Qt::CaseSensitive));
}

// --- keys -----------------------------------------------------------------------

SortKeys::SortKeys(const data::Query& query, int field)
{
    const int rows = query.isActive() ? query.recordCount() : 0;
    kinds_.resize(size_t(rows), Empty);
    numbers_.resize(size_t(rows), -std::numeric_limits<double>::infinity());
    for (int r = 0; r < rows; ++r) {
        if (hasText_)
            foldedStart_.push_back(qsizetype(foldedChars_.size()));
        const data::Value& v = query.valueAt(r, field);
        switch (v.type()) {
        case data::Value::Type::Null:
            break;
        case data::Value::Type::Integer:
            kinds_[size_t(r)] = Number;
            numbers_[size_t(r)] = double(v.integer());
            break;
        case data::Value::Type::Float:
            kinds_[size_t(r)] = Number;
            numbers_[size_t(r)] = v.floating();
            break;
        case data::Value::Type::DateTime:
            kinds_[size_t(r)] = Number;
            numbers_[size_t(r)] = v.dateTime().days();
            break;
        case data::Value::Type::Boolean:
            kinds_[size_t(r)] = Number;
            numbers_[size_t(r)] = v.boolean() ? 1.0 : 0.0;
            break;
        case data::Value::Type::Text:
        case data::Value::Type::Bytes:
            if (!hasText_) {
                hasText_ = true;
                texts_.resize(size_t(rows));
                foldedStart_.reserve(size_t(rows) + 1);
                foldedStart_.assign(size_t(r) + 1, 0);
            }
            kinds_[size_t(r)] = Text;
            texts_[size_t(r)] = v.type() == data::Value::Type::Text ? v.text() : v.toText();
            addFolded(r);
            break;
        }
        // NaN has no place in an order: it counts as empty.
        if (kinds_[size_t(r)] == Number && std::isnan(numbers_[size_t(r)])) {
            kinds_[size_t(r)] = Empty;
            numbers_[size_t(r)] = -std::numeric_limits<double>::infinity();
        }
    }
    if (hasText_)
        foldedStart_.push_back(qsizetype(foldedChars_.size()));
}

void SortKeys::addFolded(int row)
{
    const auto& table = foldTable();
    const QString& text = texts_[size_t(row)];
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    for (qsizetype i = 0; i < text.size(); ++i)
        foldedChars_.push_back(fold(p[i], table));
}

QStringView SortKeys::folded(int row) const
{
    const qsizetype begin = foldedStart_[size_t(row)];
    return QStringView(foldedChars_.data() + begin, foldedStart_[size_t(row) + 1] - begin);
}

int SortKeys::compare(int a, int b) const
{
    const std::uint8_t ka = kinds_[size_t(a)];
    const std::uint8_t kb = kinds_[size_t(b)];
    if (ka != kb)
        return ka < kb ? -1 : 1;
    switch (ka) {
    case Number: {
        const double x = numbers_[size_t(a)];
        const double y = numbers_[size_t(b)];
        return (x > y) - (x < y);
    }
    case Text: {
        // The same answer as compareText, without folding on every comparison.
        const int byLetters = folded(a).compare(folded(b), Qt::CaseSensitive);
        if (byLetters != 0)
            return sign(byLetters);
        return sign(QString::compare(texts_[size_t(a)], texts_[size_t(b)], Qt::CaseSensitive));
    }
    default:
        return 0;
    }
}

QString SortKeys::signature(int row) const
{
    switch (kinds_[size_t(row)]) {
    case Number: return QLatin1Char('n') + QString::number(numbers_[size_t(row)], 'g', 17);
    case Text: return QLatin1Char('t') + texts_[size_t(row)];
    default: return QStringLiteral("e");
    }
}

// --- ordering ---------------------------------------------------------------------

namespace {

// One numeric field: sorts (key, row) pairs in place, the row breaking ties,
// which keeps equal rows in dataset order without a stable sort's buffer.
std::vector<int> sortNumbers(const SortKeys& keys, bool descending)
{
    struct Entry {
        double key;
        int row;
    };
    const int rows = keys.rowCount();
    std::vector<Entry> entries(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r)
        entries[size_t(r)] = {descending ? -keys.number(r) : keys.number(r), r};
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.key < b.key || (a.key == b.key && a.row < b.row);
    });
    std::vector<int> order(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i)
        order[size_t(i)] = entries[size_t(i)].row;
    return order;
}

}  // namespace

std::vector<int> sortRows(const std::vector<SortKeys>& keys, const std::vector<SortField>& fields)
{
    const int rows = keys.empty() ? 0 : keys.front().rowCount();
    if (keys.size() == 1 && keys.front().isNumeric())
        return sortNumbers(keys.front(), fields.front().descending);
    std::vector<int> order(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r)
        order[size_t(r)] = r;
    if (keys.empty())
        return order;
    // A merge sort: fewer comparisons than a quick sort, and rows with equal
    // keys stay in dataset order by themselves.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (size_t k = 0; k < keys.size(); ++k) {
            const int c = keys[k].compare(a, b);
            if (c != 0)
                return fields[k].descending ? c > 0 : c < 0;
        }
        return false;
    });
    return order;
}

std::vector<int> sortRows(const data::Query& query, const std::vector<SortField>& fields)
{
    std::vector<SortKeys> keys;
    keys.reserve(fields.size());
    for (const SortField& f : fields)
        keys.emplace_back(query, f.field);
    if (keys.empty()) {
        const int rows = query.isActive() ? query.recordCount() : 0;
        std::vector<int> order(static_cast<size_t>(rows));
        for (int r = 0; r < rows; ++r)
            order[size_t(r)] = r;
        return order;
    }
    return sortRows(keys, fields);
}

}  // namespace ui
