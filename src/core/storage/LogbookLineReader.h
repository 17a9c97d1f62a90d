#pragma once

#include "common/Result.h"

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>
#include <array>
#include <memory>

class QIODevice;

// The lines of a logbook file, unscrambled, read a chunk at a time, so that reading never
// holds the whole file in memory. While reading it checks what makes a file a logbook file
// at all: not empty, at most maxFileSize bytes, no line longer than maxLineLength, and each
// block name twice in the unscrambled text.
class LogbookLineReader
{
public:
    static constexpr qint64 maxFileSize = qint64(64) * 1024 * 1024;
    // Above the longest record the program writes with every text at its input limit
    // (a trip: 32,767 characters in each of its texts, under 400,000 bytes); the save
    // refuses longer lines, so every file it writes opens again.
    static constexpr qsizetype maxLineLength = 512 * 1024;

    // `device` must be open for reading.
    explicit LogbookLineReader(QIODevice &device);
    ~LogbookLineReader();
    LogbookLineReader(const LogbookLineReader &) = delete;
    LogbookLineReader &operator=(const LogbookLineReader &) = delete;

    // The next line, unscrambled and without its line end; valid until the next call.
    // false at the end of the file, or as soon as the file shows it is no logbook file.
    bool next(QByteArrayView &line);
    // Of the line last returned, from 1.
    int lineNumber() const { return m_lineNo; }
    // The size of what is left to read when the device knows it, else -1.
    qint64 expectedSize() const { return m_expectedSize; }

    // After next() returned false: success for a logbook file, else why it is none.
    Result result() const;
    // next() stopped before the end: a read error or a limit, not the file's content.
    bool stoppedEarly() const { return m_failed; }

private:
    // Moves the unread rest of the buffer to its start and reads a chunk behind it.
    bool fill();
    bool take(qsizetype end, qsizetype next, QByteArrayView &line);
    bool fail(const QString &reason, int line = 0);
    bool failTooLong(int line);
    // Reads on to the end of a device of unknown size, only to tell whether it is too large.
    void drain();
    void countBlockNames(QByteArrayView line);
    QString missingBlockNames() const;

    QIODevice &m_device;
    std::unique_ptr<char[]> m_buffer;
    qsizetype m_pos = 0; // first unread byte
    qsizetype m_end = 0; // end of the bytes read
    qint64 m_total = 0;
    qint64 m_expectedSize = -1;
    int m_lineNo = 0;
    bool m_atEnd = false;
    bool m_failed = false;
    QString m_reason;
    int m_reasonLine = 0;

    // Block names may run across a line end in the joined text; the last bytes of it
    // are kept for names that start there and end in the next line.
    static constexpr qsizetype kLongestName = 11; // "[templates]"
    std::array<char, kLongestName - 1> m_tail {};
    qsizetype m_tailSize = 0;
    std::array<int, 5> m_seen {};
    int m_complete = 0; // names seen twice
};
