/*
 * Writes and reads the program's text files in Windows-1252 with CR LF line ends, optionally
 * scrambling each line through modCrypt. Export goes either to a QSaveFile, which replaces the
 * target only on a successful CloseExport, or to a device that is already open. Lines collect in a
 * byte buffer that is flushed at 256 KiB. The first write error clears the output so later writes
 * do nothing, and CloseExport reports it. Import returns eofMarker at the end or on any failure
 * and keeps the reason.
 */
#include "storage/FileTools.h"

#include "storage/Windows1252.h"
#include "storage/modCrypt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// OpenExport reserves 4 KiB beyond this mark so that the line which crosses it usually fits the
// buffer.
constexpr qsizetype kFlushThreshold = 256 * 1024;

QString displayName(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// A German reason for a file that cannot be created, from what the file system shows.
QString openFailureReason(const QString &path, const QSaveFile &file)
{
    const QFileInfo info(path);
    const QFileInfo folder(info.absolutePath());
    QString why;
    // The checks go from visible causes down to the system's own message, which is used only when
    // none of them applies.
    if (info.isDir())
        why = QStringLiteral("An dieser Stelle befindet sich ein Ordner.");
    else if (!folder.exists())
        why = QStringLiteral("Der Ordner \"%1\" existiert nicht.")
                  .arg(displayName(folder.absoluteFilePath()));
    else if (!folder.isDir())
        why = QStringLiteral("\"%1\" ist kein Ordner.").arg(displayName(folder.absoluteFilePath()));
    else if (!folder.isWritable() || (info.exists() && !info.isWritable()))
        why = QStringLiteral("Es fehlt die Berechtigung zum Schreiben.");
    else
        why = QStringLiteral("Systemmeldung: %1").arg(file.errorString());
    return QStringLiteral("Die Datei \"%1\" konnte nicht angelegt werden.\r\n%2")
        .arg(displayName(path), why);
}

// After the rename the new name lives in the folder's entry; syncing the folder makes the
// replacement itself survive a power cut. Best effort: some file systems refuse it.
void syncFolderOf(const QString &path)
{
    const QFileInfo info(path);
    // A symbolic link is followed so that the folder holding the real file is the one synced.
    const QString target = info.isSymLink() ? info.canonicalFilePath() : info.absoluteFilePath();
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

FileTools::FileTools() = default;

FileTools::~FileTools()
{
    if (m_saveFile)
        m_saveFile->cancelWriting(); // never replace the target with a half-written file
    m_saveFile.reset();
    CloseImport();
}

bool FileTools::OpenExport(const QString &filename)
{
    // Opening again first closes, and thereby commits, any export still open.
    if (m_out)
        CloseExport();
    m_writeError.clear();
    m_buffer.clear();
    m_outName = filename;
    auto file = std::make_unique<QSaveFile>(filename);
    // On failure the output stays null, so every write does nothing and CloseExport later returns
    // the kept reason.
    if (filename.isEmpty() || !file->open(QIODevice::WriteOnly)) {
        m_writeError = openFailureReason(filename, *file);
        return false;
    }
    m_saveFile = std::move(file);
    m_out = m_saveFile.get();
    m_buffer.reserve(kFlushThreshold + 4096);
    return true;
}

bool FileTools::OpenExport(QIODevice &device)
{
    if (m_out)
        CloseExport();
    m_writeError.clear();
    m_buffer.clear();
    m_outName.clear();
    // The device is used as it is: it must already be open for writing, and the shown code never
    // closes it.
    if (!device.isOpen() || !device.isWritable()) {
        m_writeError = QStringLiteral("Die Datei konnte nicht zum Schreiben geöffnet werden.");
        return false;
    }
    m_out = &device;
    m_buffer.reserve(kFlushThreshold + 4096);
    return true;
}

void FileTools::InitExport(const QString &linesep, const QString &fieldsep, bool encrypt)
{
    // The line separator is stored as encoded bytes because it is written raw around block
    // markers.
    m_linesep = Windows1252::encode(linesep);
    m_fieldsep = fieldsep;
    m_encrypt = encrypt;
    // The encoded field separator depends on the control-character setting, so it is encoded again
    // whenever either of them changes.
    encodeFieldSeparator();
}

void FileTools::setReplaceControlCharacters(bool on)
{
    m_controlToSpace = on;
    encodeFieldSeparator();
}

void FileTools::encodeFieldSeparator()
{
    m_fieldsepBytes = Windows1252::encode(m_fieldsep, m_controlToSpace);
}

inline char *FileTools::appendSeparator(char *p) const
{
    memcpy(p, m_fieldsepBytes.constData(), static_cast<size_t>(m_fieldsepBytes.size()));
    return p + m_fieldsepBytes.size();
}

void FileTools::appendRaw(QByteArrayView bytes)
{
    m_buffer.append(bytes.data(), bytes.size());
}

void FileTools::appendLineBytes(QStringView line, bool scramble)
{
    const qsizetype start = m_buffer.size();
    Windows1252::appendEncoded(m_buffer, line, m_controlToSpace);
    // Only this line's bytes are scrambled; the CR LF after it stays plain.
    if (scramble)
        modCrypt::encryptBytes(m_buffer.data() + start, m_buffer.size() - start);
    m_buffer.append("\r\n", 2);
    if (m_buffer.size() >= kFlushThreshold)
        flushBuffer();
}

void FileTools::flushBuffer()
{
    if (!m_out || m_buffer.isEmpty())
        return;
    const qint64 size = m_buffer.size();
    const qint64 written = m_out->write(m_buffer.constData(), size);
    // The buffer is emptied even after a short write, and the failure then stops all further
    // output.
    m_buffer.resize(0);
    if (written != size)
        failWrite(m_out->errorString());
}

void FileTools::failWrite(const QString &systemReason)
{
    // Only the first failure's message is kept.
    if (m_writeError.isEmpty()) {
        m_writeError = QStringLiteral("Die Datei \"%1\" konnte nicht vollständig geschrieben "
                                      "werden (ist der Datenträger voll?).\r\nSystemmeldung: %2")
                           .arg(displayName(m_outName), systemReason);
    }
    // Cancelling the save file leaves the old target untouched.
    if (m_saveFile)
        m_saveFile->cancelWriting();
    m_out = nullptr; // every later write does nothing
}

void FileTools::writeLine(const QString &line)
{
    if (!m_out)
        return;
    appendLineBytes(line, m_encrypt);
}

QString FileTools::replaceSeparator(const QString &value)
{
    // A value without "|" is returned as it is; otherwise every "|" becomes ",", so the value
    // cannot split into two fields.
    if (!value.contains(QLatin1Char('|')))
        return value;
    QString v = value;
    v.replace(QLatin1Char('|'), QLatin1Char(','));
    return v;
}

namespace {

// "|" has no other byte in Windows-1252, so the separator inside a value can be replaced
// after encoding.
char *encodeValue(char *dst, QStringView value, bool controlToSpace)
{
    char *end = Windows1252::encodeTo(dst, value, controlToSpace);
    // "A|B" is written as "A,B".
    for (char *c = dst; (c = static_cast<char *>(memchr(c, '|', static_cast<size_t>(end - c))));)
        *c++ = ',';
    return end;
}

} // namespace

void FileTools::WriteRecord(const QString &blockName, const QStringList &f, bool writeBlockHeaders)
{
    if (!m_out)
        return;
    if (writeBlockHeaders)
        writeBlockStart(blockName);
    // writeBlockStart can fail and clear the output, so the output is checked again.
    if (!m_out)
        return;
    qsizetype room = 0;
    // The room counts each value's length plus one separator per value; finishRecordLine cuts the
    // buffer back to where writing actually ended.
    for (const QString &v : f)
        room += v.size() + m_fieldsepBytes.size();
    const qsizetype start = m_buffer.size();
    m_buffer.resize(start + room);
    char *p = m_buffer.data() + start;
    for (qsizetype i = 0; i < f.size(); ++i) {
        if (i > 0)
            p = appendSeparator(p);
        p = encodeValue(p, f.at(i), m_controlToSpace);
    }
    finishRecordLine(start, p);
    if (writeBlockHeaders)
        writeBlockEnd(blockName);
}

void FileTools::WriteFields(std::initializer_list<Field> fields)
{
    if (!m_out)
        return;
    qsizetype room = 0;
    // Each field gets room for its name, "=", its value and a separator; the unused room is
    // trimmed afterwards.
    for (const Field &f : fields)
        room += f.name.size() + 1 + f.value.size() + m_fieldsepBytes.size();
    const qsizetype start = m_buffer.size();
    m_buffer.resize(start + room);
    char *p = m_buffer.data() + start;
    bool first = true;
    for (const Field &f : fields) {
        if (!first)
            p = appendSeparator(p);
        first = false;
        memcpy(p, f.name.data(), static_cast<size_t>(f.name.size()));
        p += f.name.size();
        *p++ = '=';
        p = encodeValue(p, f.value, m_controlToSpace);
    }
    finishRecordLine(start, p);
}

void FileTools::finishRecordLine(qsizetype start, char *end)
{
    // The buffer is cut to the bytes actually written before the line is scrambled, so the unused
    // room is neither scrambled nor written.
    m_buffer.resize(end - m_buffer.constData());
    if (m_encrypt)
        modCrypt::encryptBytes(m_buffer.data() + start, m_buffer.size() - start);
    m_buffer.append("\r\n", 2);
    if (m_buffer.size() >= kFlushThreshold)
        flushBuffer();
}

void FileTools::writeBlockStart(const QString &name)
{
    if (!m_out)
        return;
    // A block marker line is framed by the line separator and CR LF on both sides; only the marker
    // text is scrambled.
    appendRaw(m_linesep);
    appendRaw("\r\n");
    appendLineBytes(blockStart(name), m_encrypt);
    appendRaw(m_linesep);
    appendRaw("\r\n");
}

void FileTools::writeBlockEnd(const QString &name)
{
    // The end of a block is written exactly like its start.
    writeBlockStart(name);
}

Result FileTools::CloseExport()
{
    // Flushing this buffer first lets a short write be recorded before the save file is committed.
    if (m_out)
        flushBuffer();
    if (m_saveFile) {
        // commit() flushes the file's own buffer too, but loses a write error that happens
        // there and would put a short file in place; flushing first catches it.
        if (m_writeError.isEmpty() && !m_saveFile->flush())
            failWrite(m_saveFile->errorString());
        if (m_writeError.isEmpty()) {
            // The folder is synced only after a successful commit; a failed commit is recorded
            // like any other write error.
            if (m_saveFile->commit())
                syncFolderOf(m_outName);
            else
                failWrite(m_saveFile->errorString());
        } else {
            m_saveFile->cancelWriting();
        }
        m_saveFile.reset();
    } else if (auto *file = qobject_cast<QFileDevice *>(m_out)) {
        // A file device keeps a buffer of its own; only its flush shows a full disk.
        if (!file->flush())
            failWrite(file->errorString());
    }
    // After closing, writes do nothing until the next OpenExport, and the result carries the first
    // kept error.
    m_out = nullptr;
    m_buffer.clear();
    if (!m_writeError.isEmpty())
        return Result::failure(m_writeError);
    return Result::success();
}

bool FileTools::OpenImport(const QString &filename)
{
    CloseImport();
    const QFileInfo info(filename);
    // Anything that is not a regular file, a folder for instance, is reported as missing.
    if (filename.isEmpty() || !info.isFile()) {
        m_readError
            = QStringLiteral("Die Datei \"%1\" existiert nicht.").arg(displayName(filename));
        return false;
    }
    auto file = std::make_unique<QFile>(filename);
    if (!file->open(QIODevice::ReadOnly)) {
        m_readError
            = QStringLiteral("Die Datei \"%1\" konnte nicht geöffnet werden.\r\nSystemmeldung: %2")
                  .arg(displayName(filename), file->errorString());
        return false;
    }
    m_ownedIn = std::move(file);
    m_in = m_ownedIn.get();
    return true;
}

bool FileTools::OpenImport(QIODevice &device)
{
    CloseImport();
    // The device must already be open for reading, and CloseImport only lets it go without closing
    // it.
    if (!device.isOpen() || !device.isReadable()) {
        m_readError = QStringLiteral("Die Datei konnte nicht zum Lesen geöffnet werden.");
        return false;
    }
    m_in = &device;
    return true;
}

QString FileTools::ReadLine()
{
    if (!m_in || m_in->atEnd())
        return eofMarker();
    // The longest line, its CR LF and the terminating NUL that readLine writes.
    if (m_lineBuffer.isEmpty())
        m_lineBuffer.resize(maxLineLength + 3);
    // readLine stops after the newline or at the buffer size minus one byte, and it returns the
    // count read, or -1 on error.
    const qint64 read = m_in->readLine(m_lineBuffer.data(), m_lineBuffer.size());
    QByteArrayView line(m_lineBuffer.constData(), read > 0 ? read : 0);
    // Since atEnd was false, an empty read means the device failed, so input stops and the end
    // marker is returned.
    if (line.isEmpty()) {
        m_readError = QStringLiteral("Die Datei konnte nicht gelesen werden.\r\nSystemmeldung: %1")
                          .arg(m_in->errorString());
        m_in = nullptr;
        return eofMarker();
    }
    // Both LF and CR LF line ends are accepted; a lone CR stays part of the line.
    if (line.endsWith('\n')) {
        line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
    } else if (!m_in->atEnd()) {
        // A line that fills the buffer without a newline while more data follows is longer than
        // maxLineLength, so reading stops; a last line without a newline is still accepted.
        m_readError = QStringLiteral("Die Datei enthält eine Zeile mit mehr als %1 Zeichen.")
                          .arg(maxLineLength);
        m_in = nullptr;
        return eofMarker();
    }
    return Windows1252::decode(line);
}

void FileTools::CloseImport()
{
    m_in = nullptr;
    // A file opened here is closed by destroying it, while a borrowed device is only dropped.
    m_ownedIn.reset();
}
