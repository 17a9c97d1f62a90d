#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// The grid's column sort: numeric keys and their stable order.
namespace SortKeys {

// Row 0 and then rows 1 to keys.size() - 1 by key, equal keys in row order. A radix sort
// over the bits in which the keys differ: a full list is sorted on every load, and this
// takes a fraction of a comparison sort's time.
std::vector<int> stableOrder(const std::vector<std::int64_t> &keys, bool ascending);

// The whole number at the start of `text` after blanks, with an optional sign;
// 0 when there is none. Saturates instead of overflowing.
std::int64_t leadingWholeNumber(const QString &text);

} // namespace SortKeys
