#include "RowOrder.h"

#include "data/Query.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <memory>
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

}   // namespace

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

// --- ranking numbers -------------------------------------------------------------

namespace {

// A number and its row; key orders as the number does (see orderBits).
struct NumberEntry {
    std::uint64_t key;
    int row;
};

// The bits of a double as an unsigned integer of the same order: negative
// numbers flipped whole, positive ones with the sign bit set. 0 and -0 are
// one number (the caller passes 0 for both); NaN never comes here.
inline std::uint64_t orderBits(double d)
{
    const auto bits = std::bit_cast<std::uint64_t>(d);
    constexpr std::uint64_t sign = std::uint64_t(1) << 63;
    return (bits & sign) ? ~bits : (bits | sign);
}

// Orders the entries by key, entries of equal keys in the order given (the
// rows'). Values read in a list's order are often in order already, or in
// the opposite order: both take one pass. Otherwise a radix sort over
// 11-bit digits, skipping digits that every key shares.
void sortNumberEntries(std::vector<NumberEntry>& entries)
{
    const size_t n = entries.size();
    bool ascending = true;
    bool descending = true;
    for (size_t i = 1; i < n && (ascending || descending); ++i) {
        ascending = ascending && entries[i - 1].key <= entries[i].key;
        descending = descending && entries[i - 1].key >= entries[i].key;
    }
    if (ascending)
        return;
    if (descending) {
        // Runs of equal keys come in reverse, each keeping its own order.
        std::vector<NumberEntry> out;
        out.reserve(n);
        size_t end = n;
        while (end > 0) {
            size_t begin = end - 1;
            while (begin > 0 && entries[begin - 1].key == entries[end - 1].key)
                --begin;
            out.insert(out.end(), entries.begin() + std::ptrdiff_t(begin), entries.begin() + std::ptrdiff_t(end));
            end = begin;
        }
        entries.swap(out);
        return;
    }
    constexpr int bitsPerDigit = 11;
    constexpr int digits = (64 + bitsPerDigit - 1) / bitsPerDigit;
    constexpr size_t buckets = size_t(1) << bitsPerDigit;
    constexpr std::uint64_t mask = buckets - 1;
    std::vector<std::uint32_t> counts(digits * buckets, 0);
    for (const NumberEntry& e : entries)
        for (int d = 0; d < digits; ++d)
            ++counts[size_t(d) * buckets + ((e.key >> (d * bitsPerDigit)) & mask)];
    std::vector<NumberEntry> scratch(n);
    for (int d = 0; d < digits; ++d) {
        std::uint32_t* count = counts.data() + size_t(d) * buckets;
        const int shift = d * bitsPerDigit;
        if (count[(entries.front().key >> shift) & mask] == n)
            continue;   // every key has this digit
        std::uint32_t sum = 0;
        for (size_t b = 0; b < buckets; ++b) {
            const std::uint32_t c = count[b];
            count[b] = sum;
            sum += c;
        }
        for (const NumberEntry& e : entries)
            scratch[count[(e.key >> shift) & mask]++] = e;
        entries.swap(scratch);
    }
}

// --- ranking texts ----------------------------------------------------------------

// The distinct texts of a field: an open addressing table over the texts
// as they are (only exactly equal texts are one), keeping a copy of each.
class DistinctTexts {
public:
    explicit DistinctTexts(size_t texts)
    {
        size_t capacity = 16;
        while (capacity < 2 * texts)
            capacity *= 2;
        slots_.assign(capacity, 0);
        mask_ = capacity - 1;
    }

    // The index of the text among the distinct ones, adding it if new.
    std::uint32_t add(const QString& text)
    {
        const QStringView view(text);
        const size_t hash = qHash(view, 0);
        for (size_t slot = hash & mask_;; slot = (slot + 1) & mask_) {
            const std::uint32_t entry = slots_[slot];
            if (entry == 0) {
                texts_.push_back(text);
                hashes_.push_back(hash);
                slots_[slot] = std::uint32_t(texts_.size());
                return std::uint32_t(texts_.size() - 1);
            }
            const std::uint32_t index = entry - 1;
            if (hashes_[index] == hash && QStringView(texts_[index]) == view)
                return index;
        }
    }

    size_t size() const { return texts_.size(); }
    const QString& text(size_t index) const { return texts_[index]; }

private:
    std::vector<std::uint32_t> slots_;   // index + 1, or 0 for a free slot
    size_t mask_ = 0;
    std::vector<QString> texts_;
    std::vector<size_t> hashes_;
};

// The distinct texts in the order compareText gives them: each folded once
// (see compareText), its first four folded code units packed into one
// integer that settles most comparisons. Returns the texts' indexes in order.
std::vector<std::uint32_t> orderTexts(const DistinctTexts& distinct)
{
    const auto& table = foldTable();
    const size_t count = distinct.size();
    std::vector<std::uint64_t> prefixes(count);
    std::vector<char16_t> folded;
    std::vector<size_t> starts(count + 1, 0);
    for (size_t i = 0; i < count; ++i) {
        const QString& text = distinct.text(i);
        const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
        std::uint64_t prefix = 0;
        for (qsizetype c = 0; c < text.size(); ++c) {
            const char16_t f = fold(p[c], table);
            folded.push_back(f);
            if (c < 4)
                prefix |= std::uint64_t(f) << (48 - 16 * c);
        }
        prefixes[i] = prefix;
        starts[i + 1] = folded.size();
    }
    // A missing code unit counts as 0, below any other: a text that is the
    // start of another comes first, as compareText has it.
    const auto foldedText = [&](std::uint32_t i) {
        return QStringView(folded.data() + starts[i], qsizetype(starts[i + 1] - starts[i]));
    };
    std::vector<std::uint32_t> order(count);
    for (size_t i = 0; i < count; ++i)
        order[i] = std::uint32_t(i);
    // Distinct texts never compare equal: no need for a stable sort.
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        if (prefixes[a] != prefixes[b])
            return prefixes[a] < prefixes[b];
        const int byLetters = foldedText(a).compare(foldedText(b), Qt::CaseSensitive);
        if (byLetters != 0)
            return byLetters < 0;
        return QString::compare(distinct.text(a), distinct.text(b), Qt::CaseSensitive) < 0;
    });
    return order;
}

}   // namespace

// --- keys -----------------------------------------------------------------------

SortKeys::SortKeys(const data::Query& query, int field)
{
    // Where every row's value is first: the rows' records are read one
    // after the other without waiting on each (no record depends on the
    // last), then the values themselves a few rows ahead of need.
    const size_t rows = query.isActive() ? size_t(query.recordCount()) : 0;
    std::vector<const data::Value*> values(rows);
    for (size_t r = 0; r < rows; ++r)
        values[r] = &query.valueAt(int(r), field);
    ranks_.assign(rows, 0);
    numbers_.assign(rows, -std::numeric_limits<double>::infinity());

    // Each row's value by kind: empty, number or text (counted among the
    // distinct texts as it comes, while its value is at hand).
    std::vector<int> empties;
    std::vector<NumberEntry> numbers;
    numbers.reserve(rows);
    std::vector<int> textRows;
    std::vector<std::uint32_t> textIndex;
    std::unique_ptr<DistinctTexts> distinct;
    // The values, and a text's characters, are fetched a few rows ahead.
    constexpr size_t valuesAhead = 16;
    constexpr size_t textsAhead = 8;
    for (size_t r = 0; r < rows; ++r) {
        if (r + valuesAhead < rows)
            __builtin_prefetch(values[r + valuesAhead]);
        if (r + textsAhead < rows && values[r + textsAhead]->type() == data::Value::Type::Text)
            __builtin_prefetch(values[r + textsAhead]->text().constData());
        const data::Value& v = *values[r];
        double number = 0;
        switch (v.type()) {
        case data::Value::Type::Null:
            empties.push_back(int(r));
            continue;
        case data::Value::Type::Integer:
            number = double(v.integer());
            break;
        case data::Value::Type::Float:
            number = v.floating();
            break;
        case data::Value::Type::DateTime:
            number = v.dateTime().days();
            break;
        case data::Value::Type::Boolean:
            number = v.boolean() ? 1.0 : 0.0;
            break;
        case data::Value::Type::Text:
        case data::Value::Type::Bytes:
            if (!distinct)
                distinct = std::make_unique<DistinctTexts>(rows - r);
            textRows.push_back(int(r));
            textIndex.push_back(v.type() == data::Value::Type::Text ? distinct->add(v.text())
                                                                    : distinct->add(v.toText()));
            continue;
        }
        // NaN has no place in an order: it counts as empty.
        if (std::isnan(number)) {
            empties.push_back(int(r));
            continue;
        }
        if (number == 0)
            number = 0;   // -0 is 0
        numbers_[r] = number;
        numbers.push_back({orderBits(number), int(r)});
    }

    ascending_.reserve(rows);
    std::uint32_t rank = 0;
    if (!empties.empty()) {
        hasEmpty_ = true;
        ascending_.insert(ascending_.end(), empties.begin(), empties.end());
        rank = 1;
    }
    sortNumberEntries(numbers);
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0 && numbers[i].key != numbers[i - 1].key)
            ++rank;
        ranks_[size_t(numbers[i].row)] = rank;
        ascending_.push_back(numbers[i].row);
    }
    if (!numbers.empty())
        ++rank;
    firstTextRank_ = rank;

    if (!textRows.empty()) {
        // Ranked through the distinct texts; the rows then fall into place
        // by a counting sort over the ranks, which keeps their order.
        const std::vector<std::uint32_t> sorted = orderTexts(*distinct);
        std::vector<std::uint32_t> rankOf(sorted.size());
        texts_.reserve(sorted.size());
        for (size_t k = 0; k < sorted.size(); ++k) {
            rankOf[sorted[k]] = std::uint32_t(k);
            texts_.push_back(distinct->text(sorted[k]));
        }
        std::vector<std::uint32_t> starts(sorted.size() + 1, 0);
        for (size_t i = 0; i < textRows.size(); ++i)
            ++starts[rankOf[textIndex[i]] + 1];
        for (size_t k = 1; k < starts.size(); ++k)
            starts[k] += starts[k - 1];
        const size_t base = ascending_.size();
        ascending_.resize(rows);
        for (size_t i = 0; i < textRows.size(); ++i) {
            const std::uint32_t k = rankOf[textIndex[i]];
            ranks_[size_t(textRows[i])] = firstTextRank_ + k;
            ascending_[base + starts[k]++] = textRows[i];
        }
        rank = firstTextRank_ + std::uint32_t(sorted.size());
    }
    rankCount_ = rank;
}

std::vector<int> SortKeys::order(bool descending) const
{
    if (!descending)
        return ascending_;
    // The ranks from the last, each rank's rows in dataset order.
    std::vector<int> out;
    out.reserve(ascending_.size());
    size_t end = ascending_.size();
    while (end > 0) {
        const std::uint32_t last = ranks_[size_t(ascending_[end - 1])];
        size_t begin = end - 1;
        while (begin > 0 && ranks_[size_t(ascending_[begin - 1])] == last)
            --begin;
        out.insert(out.end(), ascending_.begin() + std::ptrdiff_t(begin), ascending_.begin() + std::ptrdiff_t(end));
        end = begin;
    }
    return out;
}

QString SortKeys::signature(int row) const
{
    const std::uint32_t r = ranks_[size_t(row)];
    if (hasEmpty_ && r == 0)
        return QStringLiteral("e");
    if (r >= firstTextRank_)
        return QLatin1Char('t') + texts_[size_t(r - firstTextRank_)];
    return QLatin1Char('n') + QString::number(numbers_[size_t(row)], 'g', 17);
}

// --- ordering ---------------------------------------------------------------------

namespace {

// The rows of order, ordered again by one field's ranks; rows of one rank
// keep their order in order (a counting sort).
std::vector<int> orderByRanks(const std::vector<int>& order, const SortKeys& keys, bool descending)
{
    const std::uint32_t ranks = keys.rankCount();
    std::vector<std::uint32_t> starts(size_t(ranks) + 1, 0);
    const auto key = [&](int row) { return descending ? ranks - 1 - keys.rank(row) : keys.rank(row); };
    for (int row : order)
        ++starts[key(row) + 1];
    for (size_t k = 1; k < starts.size(); ++k)
        starts[k] += starts[k - 1];
    std::vector<int> out(order.size());
    for (int row : order)
        out[starts[key(row)]++] = row;
    return out;
}

}   // namespace

std::vector<int> sortRows(const std::vector<const SortKeys*>& keys, const std::vector<SortField>& fields)
{
    if (keys.empty())
        return {};
    // The last field first, then each field before it: every pass keeps
    // the order of rows it finds equal, so the first field decides and the
    // next break its ties.
    std::vector<int> order = keys.back()->order(fields[keys.size() - 1].descending);
    for (size_t k = keys.size() - 1; k-- > 0;)
        order = orderByRanks(order, *keys[k], fields[k].descending);
    return order;
}

std::vector<int> sortRows(const data::Query& query, const std::vector<SortField>& fields)
{
    if (fields.empty()) {
        const int rows = query.isActive() ? query.recordCount() : 0;
        std::vector<int> order(static_cast<size_t>(rows));
        for (int r = 0; r < rows; ++r)
            order[size_t(r)] = r;
        return order;
    }
    std::vector<SortKeys> keys;
    keys.reserve(fields.size());
    for (const SortField& f : fields)
        keys.emplace_back(query, f.field);
    std::vector<const SortKeys*> pointers;
    for (const SortKeys& k : keys)
        pointers.push_back(&k);
    return sortRows(pointers, fields);
}

// --- keys kept --------------------------------------------------------------------

std::shared_ptr<const SortKeys> SortKeyCache::keys(const data::Query& query, int field)
{
    if (&query != query_) {
        clear();
        query_ = &query;
    }
    for (const auto& [f, keys] : keys_)
        if (f == field)
            return keys;
    std::shared_ptr<const SortKeys> keys = std::make_shared<SortKeys>(query, field);
    keys_.emplace_back(field, keys);
    return keys;
}

void SortKeyCache::clear()
{
    query_ = nullptr;
    keys_.clear();
}

}   // namespace ui
