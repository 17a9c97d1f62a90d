#pragma once

#include "common/Result.h"
#include "model/FileFields.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <initializer_list>
#include <memory>

class QIODevice;

// Writer and reader of the line-oriented text files: logbook files (scrambled lines),
// the settings file and the export file. Windows-1252, CR LF line ends.
// Writing to a path goes through a temporary file in the same folder that replaces the
// target only when CloseExport commits it; only a regular file (or a new name) is replaced,
// never a device, FIFO or folder. Every write is checked and the first failure is kept as a
// German reason. Destroying the object closes what is still open; an export that was not
// closed is discarded, so the old file stays as it was.
class FileTools
{
public:
    FileTools();
    ~FileTools();
    FileTools(const FileTools &) = delete;
    FileTools &operator=(const FileTools &) = delete;

    // --- Writing ---
    // Returns false when the file cannot be created; the writes that follow do nothing
    // and CloseExport reports why.
    bool OpenExport(const QString &filename);
    // Writes to a device that is open for writing; it is neither owned nor closed.
    bool OpenExport(QIODevice &device);
    void InitExport(const QString &linesep, const QString &fieldsep, bool encrypt);
    // Characters below code 32 inside written lines become spaces (on by default), so a
    // stored line never breaks apart. The export writer, which quotes such values, may turn it off.
    void setReplaceControlCharacters(bool on);

    void writeLine(const QString &line);
    void WriteRecord(const QString &blockName, const QStringList &f, bool writeBlockHeaders);
    // The record line WriteRecord writes for the texts "name=value", without building them.
    using Field = FileField;
    void WriteFields(std::initializer_list<Field> fields);
    void WriteFields(const Field *fields, std::size_t count);
    void writeBlockStart(const QString &name);
    void writeBlockEnd(const QString &name);
    // Lines longer than `maxLine` bytes or a file larger than `maxFile` bytes fail the
    // writing, so that nothing is written that the reader would refuse.
    void setLimits(qsizetype maxLine, qint64 maxFile);
    // What the records written from now on are, for the message about a line too long.
    void setSection(const QString &label);
    // Flushes and, for a path, commits. Success only when every byte reached the file.
    Result CloseExport();
    bool exportOpen() const { return m_out != nullptr || m_fd >= 0; }

    // The German text for a system error number.
    static QString systemError(int errnum);
    // The one wording for output that did not arrive (a full disk, a closed pipe), with
    // `reason` below it.
    static QString outputFailure(const QString &reason);
    // Writes `text` as UTF-8 and flushes; 0 when all of it arrived, else the error number.
    static int printTo(std::FILE *stream, const QString &text);
    // A standard output or error the program was started without (">&-") is taken by
    // /dev/null opened for reading: writes to it then fail as writes to a closed output
    // instead of landing in whatever file the program opens next under that number.
    static void holdClosedStandardStreams();
    // The file `path` leads to through any symbolic links, also when the last link leads to
    // nothing yet; empty when the links go round in a circle.
    static QString resolvedTarget(const QString &path);
    // Whether `name` is a temporary name a save of the file named `base` gives its new file
    // while writing it (both without folder).
    static bool isTemporaryNameOf(const QString &name, const QString &base);
    // Why `path` cannot be read as a file ("existiert nicht", a folder, a device ...), or
    // an empty text when it is a regular file.
    static QString notAFileReason(const QString &path);

    static QString blockStart(const QString &s) { return QLatin1Char('[') + s + QLatin1Char(']'); }
    static QString blockEnd(const QString &s) { return blockStart(s); }
    // "|" is the field separator of record lines; inside a value it becomes ",".
    static QString replaceSeparator(const QString &value);
    // The bytes a record line holds for `value` (at most one per character): Windows-1252,
    // "|" as ",", and with `controlToSpace` characters below 32 as blanks. Returns the end.
    static char *encodeValue(char *dst, QStringView value, bool controlToSpace);
    // What a logbook file gives back for `value` after a save and the next load: the bytes
    // above, of which the line scrambling returns 253..255 as 32..34.
    static char *storedForm(char *dst, QStringView value);

    // --- Reading ---
    static QString eofMarker() { return QStringLiteral("[eof]"); }
    // Longer lines end the reading as a read error.
    static constexpr qsizetype maxLineLength = 1 << 20;

    bool OpenImport(const QString &filename);
    // Reads from a device that is open for reading; it is neither owned nor closed.
    bool OpenImport(QIODevice &device);
    // The next line without its line end (CR LF or LF), as stored; "[eof]" at the end,
    // when nothing is open and after a read error.
    QString ReadLine();
    void CloseImport();
    // A reason when reading stopped because of an error rather than the end of the file.
    const QString &readError() const { return m_readError; }

private:
    void appendLineBytes(QStringView line, bool scramble);
    void appendRaw(QByteArrayView bytes);
    void flushBuffer();
    void encodeFieldSeparator();
    char *appendSeparator(char *p) const;
    void finishRecordLine(qsizetype start, char *end);
    void failWrite(const QString &reason);
    void failLimit(const QString &reason);
    bool writeToFile(const char *data, qint64 size);
    bool commitFile();
    void discardFile();

    // writing: either a device (m_out) or an unnamed or temporary file (m_fd) for m_target
    QIODevice *m_out = nullptr;
    int m_fd = -1;
    QByteArray m_target; // the file that is replaced, symbolic links resolved
    QByteArray m_tempName; // the temporary file's name when it has one from the start
    QString m_outName;
    qint64 m_written = 0;
    qsizetype m_maxLine = -1;
    qint64 m_maxFile = -1;
    QString m_section;
    int m_sectionRecord = 0;
    QByteArray m_buffer;
    QString m_writeError;
    QByteArray m_linesep;
    QString m_fieldsep;
    QByteArray m_fieldsepBytes; // as written, encoded once
    bool m_encrypt = false;
    bool m_controlToSpace = true;

    // reading
    std::unique_ptr<QIODevice> m_ownedIn;
    QIODevice *m_in = nullptr;
    QString m_readError;
    QByteArray m_lineBuffer; // reused by every ReadLine, sized once for the longest line
};
