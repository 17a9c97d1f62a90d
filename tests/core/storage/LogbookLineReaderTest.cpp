/*
 * Tests the logbook line reader by feeding it scrambled lines through sequential devices that hand
 * out bytes in small steps, fail once drained, or invent their content while being read. readAll
 * drives the reader's next loop and records each line, its line number and the final Result. The
 * tests compare these against the lines that went in and against the exact messages for empty,
 * oversized, unreadable and block-less input. Fixed random seeds make every generated file the
 * same on every run.
 */
#include "storage/LogbookLineReader.h"

#include "storage/modCrypt.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <algorithm>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A pipe-like device: hands out its bytes a few at a time, then fails or ends.
class TrickleDevice : public QIODevice
{
public:
    // Opens itself read-only so the reader gets a readable device with no further setup. step caps
    // how many bytes one readData call may return, and failAtEnd turns the first read past the
    // last byte into an error instead of an end.
    TrickleDevice(QByteArray bytes, qint64 step, bool failAtEnd = false)
        : m_bytes(std::move(bytes))
        , m_step(step)
        , m_failAtEnd(failAtEnd)
    {
        open(QIODevice::ReadOnly);
    }
    // Being sequential means the reader cannot seek and has to take the bytes in the order and
    // chunk sizes readData gives them.
    bool isSequential() const override { return true; }
    bool atEnd() const override { return m_pos >= m_bytes.size(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // The failure comes only after every byte has gone out. The error string set here is what
        // the reader's message quotes after "Systemmeldung:" in SizeAndReadFailures.
        if (m_pos >= m_bytes.size() && m_failAtEnd) {
            setErrorString(u"Eingabe-/Ausgabefehler"_s);
            return -1;
        }
        // Takes the smallest of the request, the step and what is left. With step 7, 20 bytes left
        // and a request of 16384 it returns 7; once nothing is left it returns 0, which marks the
        // end when failAtEnd is off.
        const qint64 n = std::min({ maxSize, m_step, qint64(m_bytes.size()) - m_pos });
        memcpy(data, m_bytes.constData() + m_pos, static_cast<size_t>(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_step;
    bool m_failAtEnd;
    qint64 m_pos = 0;
};

// A sequential device of `size` bytes of one character, made up while it is read.
class EndlessLineDevice : public QIODevice
{
public:
    // Every byte is 'x' and none is a line end, so the whole device reads as a single line of size
    // bytes.
    explicit EndlessLineDevice(qint64 size)
        : m_size(size)
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    bool atEnd() const override { return m_pos >= m_size; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // Stops at m_size, returning 0 once the invented bytes run out.
        const qint64 n = qMin(maxSize, m_size - m_pos);
        memset(data, 'x', static_cast<size_t>(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    qint64 m_size;
    qint64 m_pos = 0;
};

// Encrypts a copy, so the test files hold lines in the scrambled form the reader expects on disk.
QByteArray scrambled(const QByteArray &line)
{
    QByteArray out = line;
    modCrypt::encryptBytes(out.data(), out.size());
    return out;
}

// lines and numbers run in parallel: numbers[i] is the line number the reader reported right after
// handing out lines[i].
struct ReadBack
{
    QList<QByteArray> lines;
    QList<int> numbers;
    Result result;
};

ReadBack readAll(QIODevice &device)
{
    ReadBack back;
    LogbookLineReader reader(device);
    QByteArrayView line;
    // The view is copied at once with toByteArray because a view owns none of its bytes.
    // lineNumber is read before the next call advances the reader.
    while (reader.next(line)) {
        back.lines << line.toByteArray();
        back.numbers << reader.lineNumber();
    }
    // Read only after next has returned false, when the reader has finished or stopped on an
    // error.
    back.result = reader.result();
    return back;
}

// Holds each of the five block names twice, the least that lets a file pass the reader's block
// check.
const QByteArray kBlocks = "[settings][settings][person][person][car][car][templates][templates]"
                           "[voyages][voyages]";

} // namespace

// Lines of every length, with CR LF, LF alone and no final line end, come back whole
// whether they arrive at once, in 64 KiB chunks or a few bytes at a time.
TEST(LogbookLineReader, LinesSurviveEveryWayOfArriving)
{
    // A fixed seed gives the same lines on every run, so a failing line number can be found again.
    QRandomGenerator rng(11);
    // The block line lets the file pass the block check. The empty line and the multi-byte UTF-8
    // text test edge cases of content.
    QList<QByteArray> lines { kBlocks, QByteArray(), "ä|ö=ü" };
    for (int i = 0; i < 300; ++i) {
        // i % 50 == 0 picks every fiftieth line, starting with the first, for lengths up to
        // 69,999. All other lines stay under 400 bytes.
        QByteArray line(rng.bounded(i % 50 == 0 ? 70000 : 400), Qt::Uninitialized);
        for (char &c : line)
            c = static_cast<char>(32 + rng.bounded(220));
        lines << line;
    }
    // A line of exactly maxLineLength bytes checks that the limit itself is still accepted.
    lines << QByteArray(LogbookLineReader::maxLineLength, 'x');
    QByteArray file;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Cuts any generated line that is over the limit, so that every expected line is one the
        // reader must accept.
        if (lines[i].size() > LogbookLineReader::maxLineLength)
            lines[i].truncate(LogbookLineReader::maxLineLength);
        file += scrambled(lines[i]);
        // Lines with i % 3 == 0 end in LF alone and the others in CR LF, so both endings occur
        // next to each other in the same file.
        if (i + 1 < lines.size()) // the last line without its end
            file += i % 3 == 0 ? "\n" : "\r\n";
    }

    // A step of 1 << 40 hands over everything that is asked for. Steps of 7 and 4099 split lines,
    // and sometimes a CR LF pair, across reads.
    for (const qint64 step : { qint64(1) << 40, qint64(7), qint64(4099) }) {
        SCOPED_TRACE(step);
        TrickleDevice device(file, step);
        const ReadBack back = readAll(device);
        EXPECT_TRUE(back.result) << back.result.message().toStdString();
        ASSERT_EQ(back.lines.size(), lines.size());
        for (qsizetype i = 0; i < lines.size(); ++i)
            EXPECT_TRUE(back.lines[i] == lines[i]) << "line " << i + 1;
        EXPECT_EQ(back.numbers.size(), lines.size());
        // A last number equal to the count shows that numbering starts at 1 and counts every line,
        // empty ones included.
        EXPECT_EQ(back.numbers.last(), lines.size());
    }
}

// A block name counts where it stands in the lines joined without their ends, also when
// it runs across one or more line ends, and never twice.
TEST(LogbookLineReader, BlockNamesCountInTheJoinedText)
{
    // Fragments of block names, stray brackets and an empty piece, so that random sequences can
    // build names across line ends, build them partly, or build them with extra brackets.
    const QList<QByteArray> pieces { "[", "s", "settings]", "[settings]", "[per", "son]", "[car]",
        "[ca", "r]", "x", "[templates]", "[tem", "p", "lates]", "[voyages]", "[voy", "ages]", "",
        "]", "[[", "ca" };
    const QList<QByteArray> names { "[settings]", "[person]", "[car]", "[templates]", "[voyages]" };
    QRandomGenerator rng(5);
    for (int round = 0; round < 400; ++round) {
        QList<QByteArray> lines;
        for (int i = 0, n = rng.bounded(1, 30); i < n; ++i)
            lines << pieces[rng.bounded(pieces.size())];
        // join with no separator glues the pieces straight together. This is the text in which the
        // reader must count names.
        const QByteArray joined = lines.join();
        QByteArray file;
        for (const QByteArray &line : lines)
            file += scrambled(line) + "\r\n";
        QStringList missing;
        for (const QByteArray &name : names) {
            // A name found fewer than twice in the joined text is one the reader must report.
            // missing keeps the order of names, which the expected message relies on.
            if (joined.count(name) < 2)
                missing << QString::fromLatin1(name);
        }

        QBuffer buffer(&file);
        buffer.open(QIODevice::ReadOnly);
        const ReadBack back = readAll(buffer);
        SCOPED_TRACE(joined.toStdString());
        if (missing.isEmpty()) {
            EXPECT_TRUE(back.result) << back.result.message().toStdString();
        } else {
            // The missing names appear comma-separated in one message, in the order the names list
            // gives them.
            EXPECT_EQ(back.result.message(),
                u"Die Datei ist kein Fahrtenbuch: es fehlen die Abschnitte %1."_s.arg(
                    missing.join(u", "_s)));
        }
    }
}

TEST(LogbookLineReader, FilesThatAreNoLogbook)
{
    // One byte over the limit, the shortest line the reader must refuse.
    const QByteArray longLine(LogbookLineReader::maxLineLength + 1, 'x');
    const QByteArray blocks = scrambled(kBlocks);
    struct Case
    {
        const char *name;
        QByteArray file;
        QString reason;
        int line;
    };
    const Case cases[] = {
        { "empty", QByteArray(), u"Die Datei ist leer."_s, 0 },
        { "longest line with CR",
            QByteArray(LogbookLineReader::maxLineLength, 'x') + "\r\n" + blocks, QString(), 0 },
        { "too long, ended", "a\r\n" + longLine + "\r\n" + blocks,
            u"Zeile 2 ist zu lang für ein Fahrtenbuch."_s, 2 },
        { "too long, not ended", blocks + "\r\na\r\n" + longLine,
            u"Zeile 3 ist zu lang für ein Fahrtenbuch."_s, 3 },
        { "too long without end in sight", "a\n" + longLine + longLine,
            u"Zeile 2 ist zu lang für ein Fahrtenbuch."_s, 2 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is read both whole and in 999-byte chunks, so the result must not depend on
        // where a read ends.
        for (const qint64 step : { qint64(1) << 40, qint64(999) }) {
            TrickleDevice device(c.file, step);
            const ReadBack back = readAll(device);
            EXPECT_EQ(back.result.ok(), c.reason.isEmpty());
            EXPECT_EQ(back.result.message(), c.reason);
            EXPECT_EQ(back.result.line(), c.line);
        }
    }
}

TEST(LogbookLineReader, SizeAndReadFailures)
{
    // A device of unknown size: too large wins over a long line found on the way.
    EndlessLineDevice endless(LogbookLineReader::maxFileSize + 1);
    // maxFileSize + 1 bytes that form one line: the size message wins, although the line limit is
    // passed first.
    EXPECT_EQ(readAll(endless).result.message(), u"Die Datei ist zu groß für ein Fahrtenbuch."_s);

    // Exactly maxFileSize bytes is not too large, so the long-line message shows instead. This
    // puts the size limit at "more than maxFileSize".
    EndlessLineDevice largest(LogbookLineReader::maxFileSize);
    EXPECT_EQ(readAll(largest).result.message(), u"Zeile 1 ist zu lang für ein Fahrtenbuch."_s);

    // Fails only after the block line and its CR LF, read 5 bytes at a time. The message joins a
    // fixed text, CR LF and the device's error string.
    TrickleDevice failing(scrambled(kBlocks) + "\r\n", 5, true);
    const ReadBack back = readAll(failing);
    EXPECT_EQ(back.result.message(),
        u"Die Datei konnte nicht vollständig gelesen werden.\r\nSystemmeldung: "
        u"Eingabe-/Ausgabefehler"_s);

    // This QBuffer is never opened, so the reader gets a device it cannot read at all and gives
    // the plain could-not-read message.
    QBuffer closed;
    EXPECT_EQ(readAll(closed).result.message(), u"Die Datei konnte nicht gelesen werden."_s);
}
