/*
 * Looks up fields on record lines in two forms: findField works on the file's Windows-1252 bytes
 * and getFieldValue on Qt text. Both use the same template search, which prefers a "name=" at a
 * field start over one that sits inside a longer name or inside a value. The separator scans that
 * feed findFields' fast paths are also here, and they leave the byte search to common/Simd.
 */
#include "storage/RecordFields.h"

#include "common/Simd.h"
#include "storage/modFiles.h"

namespace {

// Where "name=" starts a field of the line; failing that, its first occurrence anywhere.
template <typename View, typename Char>
qsizetype fieldNameAt(View text, View name, Char eq, Char sep)
{
    const qsizetype n = text.size();
    const qsizetype len = name.size();
    qsizetype first = -1;
    for (qsizetype at = text.indexOf(name); at >= 0; at = text.indexOf(name, at + 1)) {
        // An occurrence that is not followed by "=" is skipped, and so is one with no room left
        // for it. For example, name "ort" at 0 in text "ort" gives at + len = 3 = n.
        if (at + len >= n || text.at(at + len) != eq)
            continue;
        // For "abort=Köln|ort=Bonn" and name "ort", the match at 2 follows "b" and is only
        // remembered. The match at 11 follows "|" and is returned.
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
    // The value begins past the name and its "=".
    const qsizetype start = at + name.size() + 1;
    qsizetype end = text.indexOf('|', start);
    // The last field of a line has no closing "|" and runs to the end of the text.
    if (end < 0)
        end = text.size();
    QByteArrayView value = text.sliced(start, end - start);
    if (RecordFieldScan::isCutDateName(name))
        value = RecordFieldScan::cutDateValue(value);
    return { value, true };
}

// Record lines are mostly plain text: common/Simd looks at sixteen bytes at a time.
namespace RecordFieldScan {

void separators(QByteArrayView line, std::vector<qsizetype> &out)
{
    out.clear();
    Simd::findSeparators(line.data(), line.size(), out);
    // The line length is added as a final entry, so the last field is closed like any other.
    // fieldsByName tells this entry apart from an "=" by its position not being less than the
    // size.
    out.push_back(line.size());
}

bool barsExactly(QByteArrayView line, qsizetype *bars, std::size_t count)
{
    // With a count of zero nothing is written to bars.
    if (count == 0)
        return !line.contains('|');
    // The first `count` bars, and none after the last of them.
    return barsUpTo(line, bars, count) == count && !line.sliced(bars[count - 1] + 1).contains('|');
}

std::size_t barsUpTo(QByteArrayView line, qsizetype *bars, std::size_t max)
{
    return Simd::findBars(line.data(), line.size(), bars, max);
}

} // namespace RecordFieldScan

namespace modFiles {

QString getFieldValue(QStringView text, QStringView name)
{
    // An empty line, a missing field and an empty value all give an empty string.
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
    // This is the same cut as cutDateValue, for text. "01.02.07 12:00" becomes "01.02.07", while
    // "01.02.2007" has '0' at index 8 and stays whole.
    if ((name == u"abdat" || name == u"andat") && value.size() > 8 && value.at(8) == u' ')
        value = value.first(8);
    return value.toString();
}

} // namespace modFiles
