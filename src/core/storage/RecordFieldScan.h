#pragma once

// The fast paths behind RecordFields.h. Two ways lead to the same values as findField:
// - fieldsInOrder: the line as the program writes it, exactly the record's fields in order,
//   each "name=value". Then each value runs from its "=" to the next "|", which is what the
//   general lookup gives too. The names are compile-time constants, so each check compiles to
//   a few compares.
// - one pass over the line's "|" and "=" characters: when every "=" ends a field name and
//   every field name is one of the record's, "name=" can only occur at the start of a field of
//   that name, because no name of a record ends with another name of the same record.
// Any other line looks up each name on its own with findField.

#include "storage/RecordFields.h"

#include <QByteArrayView>
#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace RecordFieldScan {

// Positions of the "|" and "=" characters of a line, in order, and the line's end.
void separators(QByteArrayView line, std::vector<qsizetype> &out);
// Where the "|" characters of a line stand, if there are exactly `count` of them.
bool barsExactly(QByteArrayView line, qsizetype *bars, std::size_t count);
// The first `max` "|" characters of a line; returns how many there are, at most `max`.
std::size_t barsUpTo(QByteArrayView line, qsizetype *bars, std::size_t max);

// Field names are a few letters; a plain loop beats a call to memcmp per field.
inline bool sameName(QByteArrayView a, QLatin1StringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.data()[i] != b.data()[i])
            return false;
    }
    return true;
}

constexpr bool isCutDateName(QLatin1StringView name)
{
    const std::string_view s(name.data(), static_cast<std::size_t>(name.size()));
    return s == "abdat" || s == "andat";
}

inline QByteArrayView cutDateValue(QByteArrayView value)
{
    if (value.size() > 8 && value.at(8) == ' ')
        return value.first(8);
    return value;
}

// With `tail`, more fields may follow the record's own: *tail is set to what follows them.
template <const auto &names, std::size_t... K>
bool fieldsInOrder(QByteArrayView line, std::array<FieldHit, sizeof...(K)> &hits,
    std::index_sequence<K...>, QByteArrayView *tail = nullptr)
{
    constexpr std::size_t N = sizeof...(K);
    qsizetype bars[N];
    bool more = false;
    if (tail) {
        const std::size_t found = barsUpTo(line, bars, N);
        if (found < N - 1)
            return false;
        more = found == N;
        *tail = more ? line.sliced(bars[N - 1] + 1) : QByteArrayView();
    } else if (!barsExactly(line, bars, N - 1)) {
        return false;
    }
    if (!more)
        bars[N - 1] = line.size();
    const char *p = line.data();
    qsizetype start = 0;
    const auto field = [&]<std::size_t k>(std::integral_constant<std::size_t, k>) {
        constexpr qsizetype len = names[k].size();
        const qsizetype stop = bars[k];
        if (stop - start <= len || p[start + len] != '=')
            return false;
        for (qsizetype i = 0; i < len; ++i) {
            if (p[start + i] != names[k].data()[i])
                return false;
        }
        QByteArrayView value(p + start + len + 1, stop - start - len - 1);
        if constexpr (isCutDateName(names[k]))
            value = cutDateValue(value);
        hits[k] = { value, true };
        start = stop + 1;
        return true;
    };
    return (field(std::integral_constant<std::size_t, K> {}) && ...);
}

// One pass over the separators, else each name on its own.
template <const auto &names, std::size_t N>
void fieldsByName(QByteArrayView line, std::array<FieldHit, N> &hits)
{
    hits = {};
    thread_local std::vector<qsizetype> seps;
    separators(line, seps);
    const char *p = line.data();
    const qsizetype n = line.size();
    qsizetype fieldStart = 0;
    qsizetype eq = -1;
    std::size_t expected = 0; // fields normally stand in the order of `names`
    bool fast = true;
    for (const qsizetype i : seps) {
        if (i < n && p[i] == '=') {
            if (eq >= 0) {
                fast = false;
                break;
            }
            eq = i;
            continue;
        }
        if (eq >= 0) {
            const QByteArrayView name(p + fieldStart, eq - fieldStart);
            std::size_t k = N;
            if (expected < N && sameName(name, names[expected])) {
                k = expected;
            } else {
                for (std::size_t j = 0; j < N; ++j) {
                    if (sameName(name, names[j])) {
                        k = j;
                        break;
                    }
                }
            }
            if (k == N) {
                fast = false;
                break;
            }
            if (!hits[k].found) {
                QByteArrayView value(p + eq + 1, i - eq - 1);
                if (isCutDateName(names[k]))
                    value = cutDateValue(value);
                hits[k] = { value, true };
            }
            expected = k + 1;
        }
        fieldStart = i + 1;
        eq = -1;
    }
    if (!fast) {
        for (std::size_t i = 0; i < N; ++i)
            hits[i] = findField(line, names[i]);
    }
}

} // namespace RecordFieldScan

template <const auto &names> auto findFields(QByteArrayView line)
{
    constexpr std::size_t N = std::tuple_size_v<std::remove_cvref_t<decltype(names)>>;
    std::array<FieldHit, N> hits {};
    if (!RecordFieldScan::fieldsInOrder<names>(line, hits, std::make_index_sequence<N> {}))
        RecordFieldScan::fieldsByName<names>(line, hits);
    return hits;
}

template <const auto &names> auto findFields(QByteArrayView line, QByteArrayView &rest)
{
    constexpr std::size_t N = std::tuple_size_v<std::remove_cvref_t<decltype(names)>>;
    std::array<FieldHit, N> hits {};
    if (!RecordFieldScan::fieldsInOrder<names>(line, hits, std::make_index_sequence<N> {}, &rest)) {
        RecordFieldScan::fieldsByName<names>(line, hits);
        rest = line;
    }
    return hits;
}
