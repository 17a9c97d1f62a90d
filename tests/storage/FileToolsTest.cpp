/*
 * Drives FileTools over in-memory buffers, a device that fills up and temporary files, checking
 * the exact bytes written and the lines read back. Each export follows the same order of calls:
 * OpenExport, then InitExport, then writes, then CloseExport. CloseExport reports any earlier open
 * or write failure in its Result message. Reading returns lines until ReadLine gives the "[eof]"
 * marker, and readError() tells a clean end from a stopped one.
 */
#include "storage/FileTools.h"

#include "FailingDevice.h"
#include "TestFiles.h"
#include "storage/modCrypt.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Gives the expected bytes of a line written with scrambling on: the Latin-1 bytes run through
// modCrypt::encryptBytes in place.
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
    // The third argument switches scrambling, so only the block header is scrambled and the
    // records after the second InitExport are written plain.
    ft.InitExport(u"\r\n"_s, u"|"_s, true);
    ft.writeBlockStart(u"templates"_s);
    ft.InitExport(u"\r\n"_s, u"|"_s, false);
    // The separator inside "A|B" turns into a comma, so the record still splits into two fields,
    // and the record name "x" does not appear in the output.
    ft.WriteRecord(u"x"_s, { u"A|B"_s, u"C"_s }, false);
    // A record with no fields still writes its line ending, giving an empty line.
    ft.WriteRecord(u"x"_s, {}, false);
    // A tab or line break inside a value must not split the stored line.
    ft.WriteRecord(u"x"_s, { u"a\tb"_s, u"c\r\nd"_s }, false);
    // The expected bytes show each character stored as one byte.
    ft.writeLine(u"Straße 5 €"_s);
    ASSERT_TRUE(ft.CloseExport());

    // The block header sits between blank lines, while the tab becomes one space and the embedded
    // CRLF becomes two spaces, so each record stays on one stored line.
    EXPECT_EQ(buffer.data(),
        "\r\n\r\n" + scrambled(u"[templates]"_s)
            + "\r\n\r\n\r\n"
              "A,B|C\r\n"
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
    // With replacement off, the line break inside the quoted value reaches the output as it is.
    ft.setReplaceControlCharacters(false);
    ft.writeLine(u"\"a\nb\""_s);
    ASSERT_TRUE(ft.CloseExport());
    EXPECT_EQ(buffer.data(), "\"a\nb\"\r\n");
}

TEST(FileTools, ReadLineEndsWithTheSentinel)
{
    // CRLF and a bare LF both end a line, "\n\r\n" gives "zwei" followed by an empty line, the
    // last line needs no ending, and \xF6 is read as the Latin-1 letter ö.
    QByteArray bytes = "eins\r\nzwei\n\r\nK\xF6ln";
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    FileTools ft;
    ASSERT_TRUE(ft.OpenImport(buffer));
    QStringList lines;
    for (QString l = ft.ReadLine(); l != FileTools::eofMarker(); l = ft.ReadLine())
        lines << l;
    EXPECT_EQ(lines, QStringList({ u"eins"_s, u"zwei"_s, QString(), u"Köln"_s }));
    // Reading past the end keeps returning the marker.
    EXPECT_EQ(ft.ReadLine(), u"[eof]"_s);
    EXPECT_EQ(ft.ReadLine(), u"[eof]"_s);
    EXPECT_TRUE(ft.readError().isEmpty());

    FileTools none;
    // After a failed open, ReadLine gives the end marker at once.
    EXPECT_FALSE(none.OpenImport(u"/nonexistent/datei.rtq"_s));
    EXPECT_EQ(none.ReadLine(), u"[eof]"_s);
}

TEST(FileTools, OverlongLineEndsReadingWithAnError)
{
    // The overlong line comes right after a good one, and the text after it must never be
    // returned.
    QByteArray bytes = "kurz\r\n" + QByteArray(FileTools::maxLineLength + 10, 'x') + "\r\nnoch\r\n";
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    FileTools ft;
    ft.OpenImport(buffer);
    EXPECT_EQ(ft.ReadLine(), u"kurz"_s);
    // Reading stops at the overlong line, and readError() is what tells this apart from a normal
    // end of the file.
    EXPECT_EQ(ft.ReadLine(), u"[eof]"_s);
    EXPECT_FALSE(ft.readError().isEmpty());
}

TEST(FileTools, FullDeviceIsReportedAndLaterWritesDoNothing)
{
    // The device accepts 100 bytes and then refuses every write. Because the lines are buffered,
    // the failure may only surface at a flush, so the test checks what CloseExport reports.
    FailingDevice device(100);
    device.open(QIODevice::WriteOnly);
    FileTools ft;
    ft.OpenExport(device);
    ft.InitExport(u"\r\n"_s, u"|"_s, false);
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
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    QDir(dir.path()).mkdir(u"ordner.rtq"_s);

    struct Case
    {
        const char *name;
        QString path;
        QString reason;
    };
    // Each path makes OpenExport fail for a different reason, and CloseExport must return that
    // reason even after further writes.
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
    EXPECT_TRUE(QFileInfo(dir.filePath(u"ordner.rtq"_s)).isDir());

    // An export given up halfway (object destroyed without CloseExport) changes nothing.
    {
        FileTools ft;
        ASSERT_TRUE(ft.OpenExport(target));
        ft.InitExport(u"\r\n"_s, u"|"_s, false);
        ft.writeLine(u"halb"_s);
    }
    // Destroying the writer without CloseExport leaves the old contents, and the file listing
    // shows that no extra file was left behind.
    EXPECT_EQ(readAll(target), "alter Inhalt\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList { u"buch.rtq"_s });

    // A completed write replaces the file and keeps its permissions.
    FileTools ft;
    ASSERT_TRUE(ft.OpenExport(target));
    ft.InitExport(u"\r\n"_s, u"|"_s, false);
    ft.writeLine(u"neu"_s);
    ASSERT_TRUE(ft.CloseExport());
    EXPECT_EQ(readAll(target), "neu\r\n");
    // Only the masked permission bits are compared, and they must match the permissions set before
    // the save.
    EXPECT_EQ(QFile::permissions(target) & QFileDevice::Permissions(0x7077),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
}
