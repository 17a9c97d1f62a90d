#pragma once

#include "common/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <memory>

class QIODevice;
class QSaveFile;

// Writer and reader of the line-oriented text files: logbook files (scrambled lines),
// the settings file and the export file. Windows-1252, CR LF line ends.
// Writing to a path goes through a temporary file in the same folder that replaces the
// target only when CloseExport commits it; every write is checked and the first failure
// is kept as a German reason. Destroying the object closes what is still open; an export
// that was not closed is discarded, so the old file stays as it was.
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
    struct Field
    {
        QLatin1StringView name;
        QStringView value;
    };
    void WriteFields(std::initializer_list<Field> fields);
    void writeBlockStart(const QString &name);
    void writeBlockEnd(const QString &name);
    // Flushes and, for a path, commits. Success only when every byte reached the file.
    Result CloseExport();
    bool exportOpen() const { return m_out != nullptr; }

    static QString blockStart(const QString &s) { return QLatin1Char('[') + s + QLatin1Char(']'); }
    static QString blockEnd(const QString &s) { return blockStart(s); }
    // "|" is the field separator of record lines; inside a value it becomes ",".
    static QString replaceSeparator(const QString &value);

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

    // writing
    std::unique_ptr<QSaveFile> m_saveFile;
    QIODevice *m_out = nullptr;
    QString m_outName;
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
