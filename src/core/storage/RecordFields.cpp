#include "storage/RecordFields.h"

#include "storage/modFiles.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Where "name=" starts a field of the line; failing that, its first occurrence anywhere.
template <typename View, typename Char>
qsizetype fieldNameAt(View text, View name, Char eq, Char sep)
{
    const qsizetype n = text.size();
    const qsizetype len = name.size();
    qsizetype first = -1;
    for (qsizetype at = text.indexOf(name); at >= 0; at = text.indexOf(name, at + 1)) {
        if (at + len >= n || text.at(at + len) != eq)
            continue;
        if (at == 0 || text.at(at - 1) == sep)
            return at;
        if (first < 0)
            first = at;
    }
    return first;
}

} // namespace

FieldHit findField(QByteArrayView text, QLatin1StringView name)
{
    const QByteArrayView nameBytes(name.data(), name.size());
    const qsizetype at = fieldNameAt(text, nameBytes, '=', '|');
    if (at < 0)
        return {};
    const qsizetype start = at + name.size() + 1;
    qsizetype end = text.indexOf('|', start);
    if (end < 0)
        end = text.size();
    QByteArrayView value = text.sliced(start, end - start);
    if (RecordFieldScan::isCutDateName(name))
        value = RecordFieldScan::cutDateValue(value);
    return { value, true };
}

// Record lines are mostly plain text: sixteen bytes at a time where SSE2 is there.
namespace RecordFieldScan {

void separators(QByteArrayView line, std::vector<qsizetype> &out)
{
    out.clear();
    const char *p = line.data();
    const qsizetype n = line.size();
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i bar = _mm_set1_epi8('|');
    const __m128i eq = _mm_set1_epi8('=');
    for (; i + 16 <= n; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        unsigned mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, bar), _mm_cmpeq_epi8(chunk, eq))));
        while (mask) {
            out.push_back(i + __builtin_ctz(mask));
            mask &= mask - 1;
        }
    }
#endif
    for (; i < n; ++i) {
        if (p[i] == '|' || p[i] == '=')
            out.push_back(i);
    }
    out.push_back(n);
}

bool barsExactly(QByteArrayView line, qsizetype *bars, std::size_t count)
{
    if (count == 0)
        return !line.contains('|');
    // The first `count` bars, and none after the last of them.
    return barsUpTo(line, bars, count) == count && !line.sliced(bars[count - 1] + 1).contains('|');
}

std::size_t barsUpTo(QByteArrayView line, qsizetype *bars, std::size_t max)
{
    const char *p = line.data();
    const qsizetype n = line.size();
    std::size_t found = 0;
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i bar = _mm_set1_epi8('|');
    for (; i + 16 <= n; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, bar)));
        while (mask) {
            bars[found++] = i + __builtin_ctz(mask);
            if (found == max)
                return found;
            mask &= mask - 1;
        }
    }
#endif
    for (; i < n; ++i) {
        if (p[i] == '|') {
            bars[found++] = i;
            if (found == max)
                return found;
        }
    }
    return found;
}

} // namespace RecordFieldScan

namespace modFiles {

QString getFieldValue(QStringView text, QStringView name)
{
    if (text.isEmpty())
        return {};
    const qsizetype at = fieldNameAt(text, name, QChar(u'='), QChar(u'|'));
    if (at < 0)
        return {};
    const qsizetype start = at + name.size() + 1;
    qsizetype end = text.indexOf(u'|', start);
    if (end < 0)
        end = text.size();
    QStringView value = text.sliced(start, end - start);
    if ((name == u"abdat" || name == u"andat") && value.size() > 8 && value.at(8) == u' ')
        value = value.first(8);
    return value.toString();
}

} // namespace modFiles
