/*
 * Moves record files between disk and text. The export side builds Windows-1252 lines in a byte
 * buffer, scrambling them with modCrypt when asked, hands the buffer out every 256 KiB, and on
 * CloseExport replaces the target file as a whole; the import side reads lines back and decodes
 * them. A file export writes to an unnamed O_TMPFILE file, or to a randomly named one beside the
 * target, and commitFile syncs it, names it and renames it over the target, so the old file stays
 * until the new one is complete. The first error met is kept as a German message in m_writeError
 * and returned by CloseExport. Calls go OpenExport, InitExport, then writeLine, WriteRecord or
 * WriteFields, then CloseExport.
 */
#include "storage/FileTools.h"

#include "model/ProofText.h"
#include "storage/Windows1252.h"
#include "storage/modCrypt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <span>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The buffer is handed to the file or device once it holds this much. OpenExport reserves 4 KiB
// more so the line that crosses the mark usually fits without growing the buffer.
constexpr qsizetype kFlushThreshold = 256 * 1024;
// "\r\n" after each record line.
constexpr qsizetype lineEndRoom = 2;
// The most a field given as a number takes: a time "dd.mm.yyyy hh:mm:ss".
constexpr qsizetype numberRoom = 19;

QString displayName(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// A German reason for a file that cannot be created, from what the file system shows.
// `target` is the file really written: the one a symbolic link `path` leads to.
QString openFailureReason(const QString &path, int errnum, const QString &target = QString())
{
    // The checks run from the most to the least specific: no name, a folder at that place, a
    // missing folder, a parent that is no folder, then a refused permission in the folder. Only
    // after all of these does the bare system message apply.
    const QFileInfo info(target.isEmpty() ? path : target);
    const QFileInfo folder(info.absolutePath());
    QString why;
    if (path.isEmpty())
        why = u"Es wurde kein Dateiname angegeben."_s;
    else if (info.isDir())
        why = u"An dieser Stelle befindet sich ein Ordner."_s;
    else if (!folder.exists())
        why = u"Der Ordner \"%1\" existiert nicht."_s.arg(displayName(folder.absoluteFilePath()));
    else if (!folder.isDir())
        why = u"\"%1\" ist kein Ordner."_s.arg(displayName(folder.absoluteFilePath()));
    else if (errnum == EACCES || errnum == EPERM || errnum == EROFS)
        // The new file is made beside the old one: it is the folder that refuses.
        why = u"Im Ordner \"%1\" können keine Dateien angelegt werden. %2"_s.arg(
            displayName(folder.absoluteFilePath()), FileTools::systemError(errnum));
    else
        why = FileTools::systemError(errnum);
    return u"Die Datei \"%1\" konnte nicht angelegt werden.\r\n%2"_s.arg(displayName(path), why);
}

QString notRegularReason(const QString &path)
{
    return u"Die Datei \"%1\" konnte nicht angelegt werden.\r\n\"%1\" ist keine gewöhnliche "
           u"Datei, sondern ein Gerät, eine Pipe oder ein Socket, und wird nicht ersetzt."_s.arg(
               displayName(path));
}

constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr qsizetype kSuffixLength = 6;

// A free name beside `target` for the temporary file, never longer than a file name may be.
QByteArray temporaryName(const QByteArray &target)
{
    // With no slash, lastIndexOf gives -1, so the folder is empty and the whole target is the
    // base. "/home/u/log.fb" yields names such as "/home/u/log.fb.k3x9qa".
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = target.left(slash + 1);
    const QByteArray base = target.mid(slash + 1);
    QByteArray suffix(kSuffixLength, 'x');
    for (char &c : suffix)
        c = kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
    if (base.size() + 1 + suffix.size() <= NAME_MAX)
        return folder + base + '.' + suffix;
    // When base, dot and suffix together would pass NAME_MAX, a short fixed stem in the same
    // folder is used instead.
    return folder + ".rutavo-" + suffix;
}

// After the rename the new name lives in the folder's entry; syncing the folder makes the
// replacement itself survive a power cut. Best effort: some file systems refuse it.
void syncFolderOf(const QByteArray &target)
{
    // For a file in the root, lastIndexOf gives 0, and the maximum keeps "/" as the folder to
    // open.
    const QByteArray folder = target.left(qMax<qsizetype>(target.lastIndexOf('/'), 1));
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

bool isRegularOrMissing(const QByteArray &path)
{
    struct stat st
    {
    };
    // Any failing stat counts as missing, so the rename may go ahead when the name is gone or
    // cannot be examined.
    return ::stat(path.constData(), &st) != 0 || S_ISREG(st.st_mode);
}

} // namespace

QString FileTools::systemError(int errnum)
{
    switch (errnum) {
    case ENOSPC:
        return u"Auf dem Datenträger ist kein Platz mehr frei."_s;
    case EDQUOT:
        return u"Der zugeteilte Speicherplatz (Quota) ist erschöpft."_s;
    case EFBIG:
        return u"Die Datei ist zu groß für dieses Dateisystem."_s;
    case EACCES:
        return u"Es fehlt die Berechtigung für diesen Zugriff."_s;
    case EPERM:
        return u"Das Betriebssystem erlaubt diesen Vorgang nicht (Berechtigung oder Dateiattribut)."_s;
    case EROFS:
        return u"Der Datenträger ist schreibgeschützt."_s;
    case EIO:
        return u"Beim Zugriff auf den Datenträger ist ein Ein-/Ausgabefehler aufgetreten."_s;
    case ENOENT:
        return u"Die Datei oder der Ordner existiert nicht."_s;
    case ENOTDIR:
        return u"Ein Teil des Pfades ist kein Ordner."_s;
    case EISDIR:
        return u"An dieser Stelle befindet sich ein Ordner."_s;
    case ENAMETOOLONG:
        return u"Der Dateiname oder Pfad ist zu lang."_s;
    case ELOOP:
        return u"Der Pfad enthält zu viele symbolische Verknüpfungen."_s;
    case EBUSY:
    case ETXTBSY:
        return u"Die Datei wird gerade verwendet."_s;
    case EXDEV:
        return u"Die Datei liegt auf einem anderen Datenträger."_s;
    case EMFILE:
    case ENFILE:
        return u"Es sind zu viele Dateien geöffnet."_s;
    case ENOMEM:
        return u"Es ist nicht genug Arbeitsspeicher frei."_s;
    case EPIPE:
        return u"Der Empfänger der Ausgabe hat sie geschlossen."_s;
    case EEXIST:
        return u"Die Datei existiert bereits."_s;
    case EBADF:
        return u"Die Ausgabe ist geschlossen oder nicht zum Schreiben geöffnet."_s;
    case ENXIO:
    case ENODEV:
        return u"Das Gerät ist nicht verfügbar."_s;
    // Zero is passed when no error number was set.
    case 0:
        return u"Die Ursache ist unbekannt."_s;
    default:
        // Codes without a German text keep their number and the system's own wording.
        return u"Systemfehler %1 (%2)."_s.arg(errnum).arg(QString::fromLocal8Bit(strerror(errnum)));
    }
}

QString FileTools::resolvedTarget(const QString &path)
{
    const QFileInfo info(path);
    // canonicalFilePath is empty when the file does not exist, including a link that leads to
    // nothing yet. The walk below then follows such links by hand.
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    QString current = info.absoluteFilePath();
    // The walk takes at most 40 hops; a longer or circular chain gives the empty string, which
    // OpenExport reports as ELOOP.
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo link(current);
        if (!link.isSymLink())
            return current;
        current = link.symLinkTarget();
    }
    return {};
}

bool FileTools::isTemporaryNameOf(const QString &name, const QString &base)
{
    // Matches only the first form that temporaryName makes: base, dot and six characters from
    // kLetters. For the base "log.fb", "log.fb.k3x9qa" qualifies and "log.fb.K3X9QA" does not.
    if (name.size() != base.size() + 1 + kSuffixLength || !name.startsWith(base)
        || name.at(base.size()) != u'.')
        return false;
    for (const QChar c : QStringView(name).last(kSuffixLength)) {
        // Zero is refused by hand because strchr also finds the terminating NUL.
        if (c.unicode() == 0 || c.unicode() > 127
            || !std::strchr(kLetters, static_cast<char>(c.unicode())))
            return false;
    }
    return true;
}

QString FileTools::outputFailure(const QString &reason)
{
    return u"Die Ausgabe konnte nicht vollständig geschrieben werden.\r\n%1"_s.arg(reason);
}

int FileTools::printTo(std::FILE *stream, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // errno is cleared first so that a failure which sets no errno reports EIO instead of a stale
    // code. A return of 0 means everything was written and flushed.
    errno = 0;
    if (std::fwrite(utf8.constData(), 1, static_cast<size_t>(utf8.size()), stream)
        != static_cast<size_t>(utf8.size()))
        return errno != 0 ? errno : EIO;
    if (std::fflush(stream) != 0)
        return errno != 0 ? errno : EIO;
    return 0;
}

void FileTools::holdClosedStandardStreams()
{
    for (const int fd : { STDOUT_FILENO, STDERR_FILENO }) {
        // Only a descriptor whose F_GETFD fails with EBADF is treated as closed. open hands out
        // the lowest free number, so without this a file opened later could become descriptor 1 or
        // 2 and receive program output.
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int held = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        // When open itself returned fd, /dev/null is already in place and nothing needs to be
        // moved.
        if (held >= 0 && held != fd) {
            ::dup2(held, fd);
            ::close(held);
        }
    }
}

QString FileTools::notAFileReason(const QString &path)
{
    struct stat st
    {
    };
    // Any stat failure, not only a missing file, is reported as not existing; the empty text means
    // a regular file.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return u"Die Datei \"%1\" existiert nicht."_s.arg(displayName(path));
    if (S_ISREG(st.st_mode))
        return {};
    if (S_ISDIR(st.st_mode))
        return u"\"%1\" ist ein Ordner, keine Datei."_s.arg(displayName(path));
    return u"\"%1\" ist keine gewöhnliche Datei, sondern ein Gerät, eine Pipe oder ein Socket."_s
        .arg(displayName(path));
}

FileTools::FileTools() = default;

FileTools::~FileTools()
{
    discardFile(); // never replace the target with a half-written file
    CloseImport();
}

bool FileTools::OpenExport(const QString &filename)
{
    // An export that is still open is closed first, which commits it when it had no error.
    if (exportOpen())
        CloseExport();
    m_writeError.clear();
    m_buffer.clear();
    m_written = 0;
    m_outName = filename;
    if (filename.isEmpty()) {
        m_writeError = openFailureReason(filename, 0);
        return false;
    }
    // A symbolic link stays; the file it leads to is replaced, or made when it leads to
    // nothing yet.
    const QString target = FileTools::resolvedTarget(filename);
    if (target.isEmpty()) {
        m_writeError = openFailureReason(filename, ELOOP);
        return false;
    }
    m_target = QFile::encodeName(target);
    struct stat st
    {
    };
    const bool exists = ::stat(m_target.constData(), &st) == 0;
    // A folder or a device at the target is refused before anything is created.
    if (exists && S_ISDIR(st.st_mode)) {
        m_writeError = openFailureReason(filename, EISDIR);
        return false;
    }
    if (exists && !S_ISREG(st.st_mode)) {
        m_writeError = notRegularReason(filename);
        return false;
    }
    // Uses the same slash rule as syncFolderOf: the folder of the resolved target, or "/" for a
    // file in the root.
    const QByteArray folder = m_target.left(qMax<qsizetype>(m_target.lastIndexOf('/'), 1));
    // An unnamed file first: nothing is left behind if the program dies while writing.
    m_tempName.clear();
    int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    // These errors come from a kernel or file system without O_TMPFILE. In that case up to 100
    // random names are tried with O_EXCL, moving on only while a name is already taken.
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            m_tempName = temporaryName(m_target);
            fd = ::open(m_tempName.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
            if (fd < 0 && errno != EEXIST)
                break;
        }
    }
    if (fd < 0) {
        // errno is that of the last open tried. The reason is judged on the resolved target but
        // names the path the caller gave.
        m_writeError = openFailureReason(filename, errno, target);
        m_tempName.clear();
        return false;
    }
    // Only an existing target passes on its mode. The mask 07777 keeps the permission, setuid,
    // setgid and sticky bits and drops the file type bits.
    if (exists) {
        // The new file takes over the old one's permissions and, where allowed, its owner.
        ::fchmod(fd, st.st_mode & 07777);
        if ((st.st_uid != ::geteuid() || st.st_gid != ::getegid())
            && ::fchown(fd, st.st_uid, st.st_gid) != 0) {
            // Not allowed for an ordinary user; the file then belongs to whoever saves it.
        }
    }
    m_fd = fd;
    m_buffer.reserve(kFlushThreshold + 4096);
    return true;
}

bool FileTools::writeToFile(const char *data, qint64 size)
{
    // write may take only part of the data, so it loops. EINTR retries, and a write of zero bytes
    // counts as a full disk.
    while (size > 0) {
        const ssize_t n = ::write(m_fd, data, static_cast<size_t>(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            failWrite(systemError(n == 0 ? ENOSPC : errno));
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

bool FileTools::commitFile()
{
    const int fd = m_fd;
    // m_fd is cleared at once: from here on only this function closes fd, and a later discardFile
    // cannot close it a second time.
    m_fd = -1;
    const auto fail = [&](const QString &what, int errnum) {
        m_writeError
            = u"Die Datei \"%1\" %2\r\n%3"_s.arg(displayName(m_outName), what, systemError(errnum));
        if (fd >= 0)
            ::close(fd);
        if (!m_tempName.isEmpty())
            ::unlink(m_tempName.constData());
        m_tempName.clear();
        return false;
    };
    // The data reaches the disk before the name changes, so a power cut leaves either the old file
    // or the complete new one.
    if (::fsync(fd) != 0)
        return fail(u"konnte nicht vollständig geschrieben werden."_s, errno);
    if (m_tempName.isEmpty()) {
        // An O_TMPFILE file has no name yet. Linking its /proc entry with AT_SYMLINK_FOLLOW gives
        // it a random name beside the target, retried up to 100 times while names are taken.
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray name = temporaryName(m_target);
            if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW)
                == 0) {
                m_tempName = name;
                break;
            }
            if (errno != EEXIST)
                return fail(u"konnte nicht angelegt werden."_s, errno);
        }
        if (m_tempName.isEmpty())
            return fail(u"konnte nicht angelegt werden."_s, EEXIST);
    }
    // close can still report a write error, so its result is checked before the file replaces
    // anything.
    if (::close(fd) != 0) {
        const int errnum = errno;
        return fail(u"konnte nicht vollständig geschrieben werden."_s, errnum);
    }
    // Something other than a file may have taken the name while writing.
    if (!isRegularOrMissing(m_target)) {
        m_writeError = notRegularReason(m_outName);
        ::unlink(m_tempName.constData());
        m_tempName.clear();
        return false;
    }
    // rename replaces the target in one step within the same folder. On failure the temporary file
    // is removed and the target is left untouched.
    if (::rename(m_tempName.constData(), m_target.constData()) != 0) {
        const int errnum = errno;
        ::unlink(m_tempName.constData());
        m_tempName.clear();
        m_writeError = u"Die Datei \"%1\" konnte nicht durch die neue ersetzt werden; sie ist "
                       u"unverändert.\r\n%2"_s.arg(displayName(m_outName), systemError(errnum));
        return false;
    }
    m_tempName.clear();
    syncFolderOf(m_target);
    return true;
}

void FileTools::discardFile()
{
    // Can run any number of times: a second call finds no descriptor and no name.
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_tempName.isEmpty())
        ::unlink(m_tempName.constData());
    m_tempName.clear();
}

// No temporary file is used here: bytes go straight to the device, so an error can leave part of
// the output written. m_outName stays empty, which makes failWrite use the outputFailure wording.
bool FileTools::OpenExport(QIODevice &device)
{
    if (exportOpen())
        CloseExport();
    m_writeError.clear();
    m_buffer.clear();
    m_written = 0;
    m_outName.clear();
    if (!device.isOpen() || !device.isWritable()) {
        m_writeError = u"Die Datei konnte nicht zum Schreiben geöffnet werden."_s;
        return false;
    }
    m_out = &device;
    m_buffer.reserve(kFlushThreshold + 4096);
    return true;
}

void FileTools::setLimits(qsizetype maxLine, qint64 maxFile)
{
    // A negative value switches a limit off, because flushBuffer and finishRecordLine only check
    // values of 0 and above.
    m_maxLine = maxLine;
    m_maxFile = maxFile;
}

void FileTools::setSection(const QString &label)
{
    // The label and the count restarted here appear in the message for a line that is too long.
    m_section = label;
    m_sectionRecord = 0;
}

void FileTools::InitExport(const QString &linesep, const QString &fieldsep, bool encrypt)
{
    // The line separator is encoded once and later copied raw. The field separator goes through
    // encodeFieldSeparator because its bytes depend on m_controlToSpace.
    m_linesep = Windows1252::encode(linesep);
    m_fieldsep = fieldsep;
    m_encrypt = encrypt;
    encodeFieldSeparator();
}

void FileTools::setReplaceControlCharacters(bool on)
{
    m_controlToSpace = on;
    // Re-encodes the field separator so it follows the new setting.
    encodeFieldSeparator();
}

void FileTools::encodeFieldSeparator()
{
    m_fieldsepBytes = Windows1252::encode(m_fieldsep, m_controlToSpace);
}

inline char *FileTools::appendSeparator(char *p) const
{
    // Writes into room the caller already reserved; nothing here grows the buffer.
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
    // Only the text is scrambled. CR LF is appended afterwards and stays plain, which is what
    // ReadLine splits lines on.
    if (scramble)
        modCrypt::encryptBytes(m_buffer.data() + start, m_buffer.size() - start);
    m_buffer.append("\r\n", 2);
    if (m_buffer.size() >= kFlushThreshold)
        flushBuffer();
}

void FileTools::flushBuffer()
{
    if (!exportOpen() || m_buffer.isEmpty())
        return;
    const qint64 size = m_buffer.size();
    // The limit counts everything handed out so far. With m_maxFile at 64 MiB the message says 64,
    // because the integer division drops any remainder.
    if (m_maxFile >= 0 && m_written + size > m_maxFile) {
        failLimit(u"Die Datei wäre größer als %1 MiB und könnte dann nicht mehr geöffnet "
                  u"werden. Bitte legen Sie für weitere Fahrten ein neues Fahrtenbuch an."_s.arg(
                      m_maxFile / (1024 * 1024)));
        return;
    }
    m_written += size;
    if (m_fd >= 0) {
        writeToFile(m_buffer.constData(), size);
        m_buffer.resize(0);
        return;
    }
    const qint64 written = m_out->write(m_buffer.constData(), size);
    m_buffer.resize(0);
    // A short write to the device counts as a failure and uses the device's own error text.
    if (written != size)
        failWrite(m_out->errorString());
}

void FileTools::failWrite(const QString &reason)
{
    // Only the first message is kept. With no file name the general output wording is used;
    // otherwise the message names the file.
    if (m_writeError.isEmpty() && m_outName.isEmpty())
        m_writeError = outputFailure(reason);
    else if (m_writeError.isEmpty())
        m_writeError = u"Die Datei \"%1\" konnte nicht vollständig geschrieben werden.\r\n%2"_s.arg(
            displayName(m_outName), reason);
    discardFile();
    m_out = nullptr; // every later write does nothing
}

void FileTools::failLimit(const QString &reason)
{
    if (m_writeError.isEmpty()) {
        m_writeError = u"Die Datei \"%1\" wurde nicht gespeichert; die bisherige Datei bleibt "
                       u"unverändert.\r\n%2"_s.arg(displayName(m_outName), reason);
    }
    // The limit message is set first, so failWrite's call with an empty reason does not replace
    // it.
    failWrite(QString());
}

void FileTools::writeLine(const QString &line)
{
    if (!exportOpen())
        return;
    appendLineBytes(line, m_encrypt);
}

QString FileTools::replaceSeparator(const QString &value)
{
    // Without a '|' the value is returned as given; otherwise each '|' becomes ',', so "A|B" gives
    // "A,B".
    if (!value.contains(QLatin1Char('|')))
        return value;
    QString v = value;
    v.replace(QLatin1Char('|'), QLatin1Char(','));
    return v;
}

char *FileTools::encodeValue(char *dst, QStringView value, bool controlToSpace)
{
    return Windows1252::encodeTo(dst, value, controlToSpace, '|', ',');
}

char *FileTools::storedForm(char *dst, QStringView value)
{
    // After encoding, bytes 253 to 255 are moved down by 221, to 32 to 34.
    char *end = encodeValue(dst, value, true);
    for (char *q = dst; q != end; ++q)
        if (static_cast<unsigned char>(*q) >= 253)
            *q = static_cast<char>(static_cast<unsigned char>(*q) - 221);
    return end;
}

void FileTools::WriteRecord(const QString &blockName, const QStringList &f, bool writeBlockHeaders)
{
    if (!exportOpen())
        return;
    if (writeBlockHeaders)
        writeBlockStart(blockName);
    // writeBlockStart may have flushed and failed, so the export is checked again.
    if (!exportOpen())
        return;
    // The room estimate is one byte per character, plus one separator per field and the line end.
    // finishRecordLine trims the buffer to what was really written.
    qsizetype room = 0;
    for (const QString &v : f)
        room += v.size() + m_fieldsepBytes.size();
    room += lineEndRoom;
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
    WriteFields(fields.begin(), fields.size());
}

void FileTools::WriteFields(const Field *fields, std::size_t count)
{
    if (!exportOpen())
        return;
    qsizetype room = 0;
    // Each field gets room for its name, '=', its text, numberRoom for a stamp or check, and a
    // separator, whatever its kind.
    for (const Field &f : std::span(fields, count))
        room += f.name.size() + 1 + f.value.size() + numberRoom + m_fieldsepBytes.size();
    room += lineEndRoom;
    const qsizetype start = m_buffer.size();
    m_buffer.resize(start + room);
    char *p = m_buffer.data() + start;
    bool first = true;
    for (const Field &f : std::span(fields, count)) {
        if (!first)
            p = appendSeparator(p);
        first = false;
        memcpy(p, f.name.data(), static_cast<size_t>(f.name.size()));
        p += f.name.size();
        *p++ = '=';
        switch (f.kind) {
        case Field::Kind::Text:
            p = encodeValue(p, f.value, m_controlToSpace);
            break;
        case Field::Kind::Stamp:
            p = ProofText::writeStamp(p, static_cast<qint64>(f.number));
            break;
        case Field::Kind::Check:
            p = ProofText::writeCheck(p, f.number);
            break;
        }
    }
    finishRecordLine(start, p);
}

void FileTools::finishRecordLine(qsizetype start, char *end)
{
    // The caller made room for the line end too: appending it would go through QByteArray's
    // general insert for every record.
    const qsizetype length = end - (m_buffer.constData() + start);
    // The count goes up before the check, so the first record of a section is number 1 in the
    // message.
    ++m_sectionRecord;
    // With m_maxLine at 1000, a record of 1200 characters stops the whole export and leaves the
    // old file as it was.
    if (m_maxLine >= 0 && length > m_maxLine) {
        m_buffer.resize(start + length);
        failLimit(u"Ein Eintrag (%1, Nr. %2) wäre mit %3 Zeichen länger als die %4 Zeichen, "
                  u"die eine Zeile haben kann. Bitte kürzen Sie seine Texte."_s
                      .arg(m_section.isEmpty() ? u"Datensatz"_s : m_section)
                      .arg(m_sectionRecord)
                      .arg(length)
                      .arg(m_maxLine));
        return;
    }
    if (m_encrypt)
        modCrypt::encryptBytes(m_buffer.data() + start, length);
    end[0] = '\r';
    end[1] = '\n';
    // Shrinks the buffer from the estimated room to the real length plus CR LF.
    m_buffer.resize(start + length + 2);
    if (m_buffer.size() >= kFlushThreshold)
        flushBuffer();
}

void FileTools::writeBlockStart(const QString &name)
{
    if (!exportOpen())
        return;
    // m_linesep is copied unscrambled; only the block name line between the two separators is
    // scrambled when encrypting.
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
    if (exportOpen())
        flushBuffer();
    if (m_fd >= 0) {
        // A file with an earlier error is never renamed over the target; discardFile then removes
        // the temporary file.
        if (m_writeError.isEmpty())
            commitFile();
        discardFile();
    } else if (auto *file = qobject_cast<QFileDevice *>(m_out)) {
        // A file device keeps a buffer of its own; only its flush shows a full disk.
        if (!file->flush())
            failWrite(u"Systemmeldung: %1"_s.arg(file->errorString()));
    }
    discardFile();
    m_out = nullptr;
    m_buffer.clear();
    // The first message wins, whether it came from opening, writing, the limits or committing.
    if (!m_writeError.isEmpty())
        return Result::failure(m_writeError);
    return Result::success();
}

bool FileTools::OpenImport(const QString &filename)
{
    CloseImport();
    // Folders, devices and missing files are told apart before QFile tries to open them.
    if (const QString why = notAFileReason(filename); !why.isEmpty()) {
        m_readError = why;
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
    // readLine stores at most size - 1 bytes, so a line of maxLineLength characters with its CR LF
    // just fits.
    const qint64 read = m_in->readLine(m_lineBuffer.data(), m_lineBuffer.size());
    QByteArrayView line(m_lineBuffer.constData(), read > 0 ? read : 0);
    // Nothing read while not at the end counts as a read error. m_in is dropped so that later
    // calls return the marker at once.
    if (line.isEmpty()) {
        m_readError = QStringLiteral("Die Datei konnte nicht gelesen werden.\r\nSystemmeldung: %1")
                          .arg(m_in->errorString());
        m_in = nullptr;
        return eofMarker();
    }
    if (line.endsWith('\n')) {
        line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
    } else if (!m_in->atEnd()) {
        // A last line without a line end is kept. A full buffer with no LF and more data behind it
        // means the line was too long.
        m_readError = QStringLiteral("Die Datei enthält eine Zeile mit mehr als %1 Zeichen.")
                          .arg(maxLineLength);
        m_in = nullptr;
        return eofMarker();
    }
    return Windows1252::decode(line);
}

void FileTools::CloseImport()
{
    // m_in is cleared before the owned file is destroyed, so it never points at a freed QFile.
    m_in = nullptr;
    m_ownedIn.reset();
}
