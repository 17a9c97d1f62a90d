/*
 * Tests FileTools, the line-based reader and writer for logbook and export files, against
 * in-memory buffers, devices that fail, and real files and special paths in temporary folders. On
 * writing, the expected bytes show one byte per character, the chosen line end and separator, an
 * encrypted block header, and control characters turned into spaces unless that is switched off.
 * On reading, ReadLine returns the [eof] marker both at the real end and after an overlong line,
 * and readError tells the two apart. The save tests check that a failed or abandoned export leaves
 * the old file alone, that only regular files or new names are replaced, and that permissions and
 * symlinks survive.
 */
#include "storage/FileTools.h"

#include "DeviceFiles.h"
#include "FailingDevice.h"
#include "TestFiles.h"
#include "storage/modCrypt.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace Qt::StringLiterals;

namespace {

// Encrypts a line the same way the block header is expected to be written, so the expected bytes
// need no fixed cipher text.
QByteArray scrambled(const QString &line)
{
    QByteArray b = line.toLatin1();
    modCrypt::encryptBytes(b.data(), b.size());
    return b;
}

} // namespace

TEST(FileTools, BlockLinesAndRecords)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    FileTools ft;
    ASSERT_TRUE(ft.OpenExport(buffer));
    // The third argument turns encryption on, here only for the block header; it is switched off
    // again before the records.
    ft.InitExport(u"\r\n"_s, u"|"_s, true);
    ft.writeBlockStart(u"templates"_s);
    ft.InitExport(u"\r\n"_s, u"|"_s, false);
    // A '|' inside a value is written as ',' so it cannot be mistaken for the separator, and the
    // record name "x" does not appear in the output.
    ft.WriteRecord(u"x"_s, { u"A|B"_s, u"C"_s }, false);
    // Long enough for the fast path, and with a character that leaves it.
    ft.WriteRecord(u"x"_s, { u"Müller|Söhne GmbH | Co.|€|Zeche|||"_s }, false);
    // A record without values becomes an empty line.
    ft.WriteRecord(u"x"_s, {}, false);
    // A tab or line break inside a value must not split the stored line.
    ft.WriteRecord(u"x"_s, { u"a\tb"_s, u"c\r\nd"_s }, false);
    ft.writeLine(u"Straße 5 €"_s);
    ASSERT_TRUE(ft.CloseExport());

    // The header gets two line ends before it and three after it. Each control character turns
    // into one space, so the CRLF inside "c\r\nd" gives two.
    EXPECT_EQ(buffer.data(),
        "\r\n\r\n" + scrambled(u"[templates]"_s)
            + "\r\n\r\n\r\n"
              "A,B|C\r\n"
              "M\xFCller,S\xF6hne GmbH , Co.,\x80,Zeche,,,\r\n"
              "\r\n"
              "a b|c  d\r\n"
              "Stra\xDF"
              "e 5 \x80\r\n");
}

TEST(FileTools, ControlCharactersCanBeKeptForTheExport)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    FileTools ft;
    ft.OpenExport(buffer);
    ft.InitExport(u"\r\n"_s, u";"_s, false);
    // With replacing off, the newline inside the quoted value is written unchanged.
    ft.setReplaceControlCharacters(false);
    ft.writeLine(u"\"a\nb\""_s);
    ASSERT_TRUE(ft.CloseExport());
    EXPECT_EQ(buffer.data(), "\"a\nb\"\r\n");
}

TEST(FileTools, ReadLineEndsWithTheSentinel)
{
    QByteArray bytes = "eins\r\nzwei\n\r\nK\xF6ln";
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    FileTools ft;
    ASSERT_TRUE(ft.OpenImport(buffer));
    QStringList lines;
    // A CRLF and a bare LF both end a line, the blank line between them comes back as an empty
    // string, and the last line needs no line end.
    for (QString l = ft.ReadLine(); l != FileTools::eofMarker(); l = ft.ReadLine())
        lines << l;
    EXPECT_EQ(lines, QStringList({ u"eins"_s, u"zwei"_s, QString(), u"Köln"_s }));
    EXPECT_EQ(ft.ReadLine(), u"[eof]"_s);
    // Every call after the end keeps returning the marker.
    EXPECT_EQ(ft.ReadLine(), u"[eof]"_s);
    EXPECT_TRUE(ft.readError().isEmpty());

    FileTools none;
    EXPECT_FALSE(none.OpenImport(u"/nonexistent/datei.rtq"_s));
    // A failed open still yields the marker, so a read loop ends without a separate check.
    EXPECT_EQ(none.ReadLine(), u"[eof]"_s);
}

TEST(FileTools, OverlongLineEndsReadingWithAnError)
{
    // The middle line is maxLineLength + 10 bytes long; reading stops there and "noch" is never
    // returned.
    QByteArray bytes = "kurz\r\n" + QByteArray(FileTools::maxLineLength + 10, 'x') + "\r\nnoch\r\n";
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    FileTools ft;
    ft.OpenImport(buffer);
    EXPECT_EQ(ft.ReadLine(), u"kurz"_s);
    EXPECT_EQ(ft.ReadLine(), u"[eof]"_s);
    // Only readError tells this stop apart from an ordinary end of file.
    EXPECT_FALSE(ft.readError().isEmpty());
}

TEST(FileTools, FullDeviceIsReportedAndLaterWritesDoNothing)
{
    FailingDevice device(100);
    device.open(QIODevice::WriteOnly);
    FileTools ft;
    ft.OpenExport(device);
    ft.InitExport(u"\r\n"_s, u"|"_s, false);
    // Far more text than the device accepts, so the write fails partway and CloseExport must still
    // report it.
    for (int i = 0; i < 20000; ++i) // more than one internal buffer's worth
        ft.writeLine(u"Zeile mit etwas Text"_s);
    const Result r = ft.CloseExport();
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.message().contains(u"nicht vollständig geschrieben"_s))
        << r.message().toStdString();
}

TEST(FileTools, FailedSaveKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(u"buch.rtq"_s);
    writeFile(target, "alter Inhalt\r\n");
    // Unusual permissions are set so the final replacement can show that they are kept.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    QDir(dir.path()).mkdir(u"ordner.rtq"_s);

    struct Case
    {
        const char *name;
        QString path;
        QString reason;
    };
    // Each case fails to open for a different reason, and the message must say which one.
    const Case cases[] = {
        { "folder missing", dir.filePath(u"fehlt/buch.rtq"_s), u"existiert nicht"_s },
        { "target is a folder", dir.filePath(u"ordner.rtq"_s), u"Ordner"_s },
        { "empty path", QString(), u"konnte nicht angelegt werden"_s },
    };
    for (const Case &c : cases) {
        FileTools ft;
        EXPECT_FALSE(ft.OpenExport(c.path)) << c.name;
        ft.InitExport(u"\r\n"_s, u"|"_s, true);
        ft.writeLine(u"neu"_s); // ignored
        const Result r = ft.CloseExport();
        EXPECT_FALSE(r) << c.name;
        EXPECT_TRUE(r.message().contains(c.reason)) << c.name << ": " << r.message().toStdString();
    }
    // The folder that blocked the save must still be there afterwards.
    EXPECT_TRUE(QFileInfo(dir.filePath(u"ordner.rtq"_s)).isDir());

    // An export given up halfway (object destroyed without CloseExport) changes nothing.
    {
        FileTools ft;
        ASSERT_TRUE(ft.OpenExport(target));
        ft.InitExport(u"\r\n"_s, u"|"_s, false);
        ft.writeLine(u"halb"_s);
    }
    EXPECT_EQ(readAll(target), "alter Inhalt\r\n");
    // No temporary file may be left behind beside the target.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList { u"buch.rtq"_s });

    // A completed write replaces the file and keeps its permissions.
    FileTools ft;
    ASSERT_TRUE(ft.OpenExport(target));
    ft.InitExport(u"\r\n"_s, u"|"_s, false);
    ft.writeLine(u"neu"_s);
    ASSERT_TRUE(ft.CloseExport());
    EXPECT_EQ(readAll(target), "neu\r\n");
    // The mask keeps the owner, group and other bits and drops Qt's user bits, which repeat the
    // owner's on Unix.
    EXPECT_EQ(QFile::permissions(target) & QFileDevice::Permissions(0x7077),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
}

TEST(FileTools, OnlyARegularFileOrANewNameIsReplaced)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(u"fifo.rtq"_s);
    const QString device = dir.filePath(u"null.csv"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    // A null device of our own, never the system's.
    const std::optional<std::string> noDevice = makeDevice(device, 1, 3);
    const QString link = dir.filePath(u"verweis.rtq"_s);
    // A link to the FIFO is refused as well, so the check looks at what a link points to.
    ASSERT_TRUE(QFile::link(fifo, link));

    QStringList paths { fifo, link };
    if (!noDevice)
        paths << device;
    for (const QString &path : paths) {
        FileTools ft;
        EXPECT_FALSE(ft.OpenExport(path));
        const Result r = ft.CloseExport();
        EXPECT_FALSE(r);
        EXPECT_TRUE(r.message().contains(u"keine gewöhnliche Datei"_s))
            << r.message().toStdString();
    }
    struct stat st
    {
    };
    // After the refused saves the FIFO and the device must still be the same kind of node, not
    // replaced by a regular file.
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    if (!noDevice) {
        ASSERT_EQ(::stat(QFile::encodeName(device).constData(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
    }
    EXPECT_TRUE(QFileInfo(link).isSymLink());

    // Reading names what the path is instead of saying it does not exist.
    FileTools in;
    EXPECT_FALSE(in.OpenImport(fifo));
    EXPECT_TRUE(in.readError().contains(u"keine gewöhnliche Datei"_s));
    // A folder gets its own message rather than the one for other special files.
    EXPECT_FALSE(in.OpenImport(dir.path()));
    EXPECT_TRUE(in.readError().contains(u"ist ein Ordner"_s));
    if (noDevice)
        GTEST_SKIP() << "FIFO and link were checked, the device case not: " << *noDevice;
}

TEST(FileTools, LongestFileNamesSaveAgainAndAgain)
{
    QTemporaryDir dir;
    // 255 bytes, the most a name may have: "ü" takes two.
    for (const QString &name :
        { QString(251, u'a') + u".rtq"_s, QString(125, u'ü') + u"x.rtq"_s }) {
        ASSERT_EQ(QFile::encodeName(name).size(), 255);
        const QString path = dir.filePath(name);
        // Three rounds check that repeated saves to a name already at the length limit keep
        // working.
        for (int round = 0; round < 3; ++round) {
            FileTools ft;
            ASSERT_TRUE(ft.OpenExport(path)) << round;
            ft.InitExport(u"\r\n"_s, u"|"_s, false);
            ft.writeLine(u"Runde %1"_s.arg(round));
            const Result r = ft.CloseExport();
            ASSERT_TRUE(r) << round << r.message().toStdString();
            EXPECT_EQ(readAll(path), u"Runde %1\r\n"_s.arg(round).toLatin1());
        }
        // Hidden is included so that a leftover file with a leading dot would also be noticed.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { name });
        QFile::remove(path);
    }
}

TEST(FileTools, ASavedFileKeepsItsPermissionsAndLinks)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(u"buch.rtq"_s);
    writeFile(target, "alt\r\n");
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    const QString link = dir.filePath(u"verweis.rtq"_s);
    ASSERT_TRUE(QFile::link(target, link));
    FileTools ft;
    // Saving through the link must write to the file it points to and leave the link itself in
    // place.
    ASSERT_TRUE(ft.OpenExport(link));
    ft.InitExport(u"\r\n"_s, u"|"_s, false);
    ft.writeLine(u"neu"_s);
    ASSERT_TRUE(ft.CloseExport());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readAll(target), "neu\r\n");
    struct stat st
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    // 0640 is the same as ReadOwner, WriteOwner and ReadGroup set above.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(FileTools, SystemErrorsHaveGermanTexts)
{
    // ENOSPC has its exact text checked; the other codes are checked by one word each.
    EXPECT_EQ(FileTools::systemError(ENOSPC), u"Auf dem Datenträger ist kein Platz mehr frei."_s);
    EXPECT_TRUE(FileTools::systemError(EPERM).contains(u"erlaubt"_s));
    EXPECT_TRUE(FileTools::systemError(EROFS).contains(u"schreibgeschützt"_s));
    // EOVERFLOW is expected to fall back to a general text that starts with "Systemfehler".
    EXPECT_TRUE(FileTools::systemError(EOVERFLOW).startsWith(u"Systemfehler"_s));
}
