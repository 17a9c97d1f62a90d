#include "storage/LogbookLineReader.h"

#include "storage/modCrypt.h"

#include <QIODevice>
#include <QStringList>
#include <algorithm>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// Large enough that a read costs little next to unscrambling it, small enough to stay in
// the cache and to be reused by the allocator from one load to the next.
constexpr qsizetype kChunk = 64 * 1024;
// A line that has not ended yet plus one chunk behind it.
constexpr qsizetype kCapacity = LogbookLineReader::maxLineLength + 1 + kChunk;

constexpr std::array<QByteArrayView, 5> kBlockNames { "[settings]", "[person]", "[car]",
    "[templates]", "[voyages]" };

QString readError(const QIODevice &device)
{
    return u"Die Datei konnte nicht vollständig gelesen werden.\r\nSystemmeldung: %1"_s.arg(
        device.errorString());
}

QString tooLarge()
{
    return u"Die Datei ist zu groß für ein Fahrtenbuch."_s;
}

} // namespace

LogbookLineReader::LogbookLineReader(QIODevice &device)
    : m_device(device)
    , m_buffer(new char[kCapacity])
{
    if (!device.isOpen() || !device.isReadable()) {
        fail(u"Die Datei konnte nicht gelesen werden."_s);
        return;
    }
    if (!device.isSequential()) {
        m_expectedSize = device.size() - device.pos();
        if (m_expectedSize > maxFileSize)
            fail(tooLarge());
    }
}

LogbookLineReader::~LogbookLineReader() = default;

bool LogbookLineReader::next(QByteArrayView &line)
{
    if (m_failed)
        return false;
    for (;;) {
        char *data = m_buffer.get();
        if (const void *nl = memchr(data + m_pos, '\n', static_cast<size_t>(m_end - m_pos))) {
            const qsizetype end = static_cast<const char *>(nl) - data;
            return take(end, end + 1, line);
        }
        if (m_atEnd)
            return m_pos < m_end && take(m_end, m_end, line);
        if (!fill())
            return false;
    }
}

bool LogbookLineReader::take(qsizetype end, qsizetype next, QByteArrayView &line)
{
    char *start = m_buffer.get() + m_pos;
    qsizetype length = end - m_pos;
    if (length > 0 && start[length - 1] == '\r')
        --length;
    ++m_lineNo;
    if (length > maxLineLength)
        return failTooLong(m_lineNo);
    modCrypt::decryptBytes(start, length);
    line = QByteArrayView(start, length);
    m_pos = next;
    countBlockNames(line);
    return true;
}

bool LogbookLineReader::fill()
{
    const qsizetype rest = m_end - m_pos;
    if (rest > maxLineLength + 1) // too long even if a CR ends it
        return failTooLong(m_lineNo + 1);
    char *data = m_buffer.get();
    if (rest > 0 && m_pos > 0)
        memmove(data, data + m_pos, static_cast<size_t>(rest));
    m_pos = 0;
    m_end = rest;
    const qint64 got = m_device.read(data + m_end, kChunk);
    if (got < 0)
        return fail(readError(m_device));
    m_end += static_cast<qsizetype>(got);
    m_total += got;
    if (m_total > maxFileSize)
        return fail(tooLarge());
    if (got == 0
        && (m_device.atEnd() || !m_device.isSequential() || !m_device.waitForReadyRead(30000)))
        m_atEnd = true;
    return true;
}

bool LogbookLineReader::fail(const QString &reason, int line)
{
    m_failed = true;
    m_reason = reason;
    m_reasonLine = line;
    return false;
}

bool LogbookLineReader::failTooLong(int line)
{
    fail(u"Zeile %1 ist zu lang für ein Fahrtenbuch."_s.arg(line), line);
    // A device of unknown size that turns out too large is refused for that first.
    if (m_device.isSequential())
        drain();
    return false;
}

void LogbookLineReader::drain()
{
    std::unique_ptr<char[]> scratch(new char[kChunk]);
    for (;;) {
        const qint64 got = m_device.read(scratch.get(), kChunk);
        if (got < 0) {
            fail(readError(m_device));
            return;
        }
        m_total += got;
        if (m_total > maxFileSize) {
            fail(tooLarge());
            return;
        }
        if (got == 0 && (m_device.atEnd() || !m_device.waitForReadyRead(30000)))
            return;
    }
}

// Counts each block name once, where it ends; names may start in the tail of the text
// before this line. A name cannot overlap itself, so counting its occurrences one after
// the other gives the same as counting all of them.
void LogbookLineReader::countBlockNames(QByteArrayView line)
{
    if (m_complete == static_cast<int>(kBlockNames.size()))
        return;
    const auto count = [this](std::size_t i) {
        if (++m_seen[i] == 2)
            ++m_complete;
    };
    if (m_tailSize > 0 && memchr(m_tail.data(), '[', static_cast<size_t>(m_tailSize))) {
        std::array<char, 2 * kLongestName> joined {};
        const qsizetype head = std::min<qsizetype>(line.size(), kLongestName - 1);
        std::copy_n(m_tail.data(), m_tailSize, joined.data());
        std::copy_n(line.data(), head, joined.data() + m_tailSize);
        const QByteArrayView text(joined.data(), m_tailSize + head);
        for (qsizetype at = 0; at < m_tailSize; ++at) {
            if (text.at(at) != '[')
                continue;
            for (std::size_t i = 0; i < kBlockNames.size(); ++i) {
                // Names ending in the tail were counted with the line they ended in.
                if (at + kBlockNames[i].size() > m_tailSize
                    && text.sliced(at).startsWith(kBlockNames[i]))
                    count(i);
            }
        }
    }
    const char *data = line.data();
    const qsizetype n = line.size();
    for (qsizetype at = 0; at < n;) {
        const void *hit = memchr(data + at, '[', static_cast<size_t>(n - at));
        if (!hit)
            break;
        at = static_cast<const char *>(hit) - data;
        const QByteArrayView rest(data + at, n - at);
        for (std::size_t i = 0; i < kBlockNames.size(); ++i) {
            if (rest.startsWith(kBlockNames[i]))
                count(i);
        }
        ++at;
    }

    // The new tail: the last bytes of the old tail and this line.
    constexpr qsizetype keep = kLongestName - 1;
    if (n >= keep) {
        std::copy_n(data + n - keep, keep, m_tail.data());
        m_tailSize = keep;
    } else {
        const qsizetype fromTail = std::min<qsizetype>(m_tailSize, keep - n);
        std::copy_n(m_tail.data() + m_tailSize - fromTail, fromTail, m_tail.data());
        std::copy_n(data, n, m_tail.data() + fromTail);
        m_tailSize = fromTail + n;
    }
}

QString LogbookLineReader::missingBlockNames() const
{
    QStringList missing;
    for (std::size_t i = 0; i < kBlockNames.size(); ++i) {
        if (m_seen[i] < 2)
            missing << QString::fromLatin1(kBlockNames[i]);
    }
    return missing.join(u", "_s);
}

Result LogbookLineReader::result() const
{
    if (m_failed)
        return Result::failure(m_reason, m_reasonLine);
    if (m_total == 0)
        return Result::failure(u"Die Datei ist leer."_s);
    if (const QString missing = missingBlockNames(); !missing.isEmpty()) {
        return Result::failure(
            u"Die Datei ist kein Fahrtenbuch: es fehlen die Abschnitte %1."_s.arg(missing));
    }
    return Result::success();
}
