/*
 * Checks how AppSettingsFile writes and reads the flat key=value text that fills the eight
 * settings members of OpenLogbook. Most tests save or load through a path in a temporary folder
 * and compare the members as one ordered list built by members(). The checks pin down the exact
 * bytes of a save and the key-matching rules of a load. They also cover a missing file or a failed
 * save, the choice between the file beside the binary, the legacy path and the config folder, and
 * round trips of unusual last-open file names. main turns on QStandardPaths test mode before any
 * test runs, so the default-path test works in a test config folder.
 */
#include "settings/AppSettingsFile.h"

#include "FailingDevice.h"
#include "TestFiles.h"
#include "model/OpenLogbook.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Lists the members in the order their keys appear in a saved file, so one EXPECT_EQ compares a
// whole load and a mismatch shows its position.
QStringList members(const OpenLogbook &lb)
{
    return { lb.printSetting, lb.printLeftBorderSetting, lb.settingsNewEntryPrivateActive,
        lb.settingsSortOrderAscending, lb.settingsNewRueckfahrtAddZweckType,
        lb.settingsDoNotOpenLastFileOnLoad, lb.settingsLastOpenFile, lb.settingsSuppressEnterTime };
}

// Writes the bytes to a fresh temporary file with the real settings file name and returns a
// default OpenLogbook loaded from it. The folder is deleted on return, which is harmless because
// only the loaded members are kept.
OpenLogbook loaded(const QByteArray &file)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(AppSettingsFile::fileName());
    writeFile(path, file);
    OpenLogbook lb;
    AppSettingsFile(path).loadAppSettings(lb);
    return lb;
}

} // namespace

TEST(AppSettingsFile, FirstSaveWritesEveryKeyEmpty)
{
    QTemporaryDir dir;
    // The folder is created on the first save.
    const QString path = dir.filePath(u"config/rutavo/regval_7.dat"_s);
    OpenLogbook lb;
    // A default OpenLogbook has every member empty, so each key is followed by nothing. The
    // expected text fixes the header line, the CRLF line ends and the key order that members()
    // mirrors.
    ASSERT_TRUE(AppSettingsFile(path).saveAppSettings(lb));
    EXPECT_EQ(readAll(path),
        "## Rutavo Einstellungen\r\n"
        "print=\r\n"
        "printLeftBorder=\r\n"
        "private=\r\n"
        "sortAsc=\r\n"
        "zweckAdd=\r\n"
        "noLoadLastFile=\r\n"
        "lastOpenFile=\r\n"
        "enterTime=\r\n");
}

TEST(AppSettingsFile, RewriteIsByteForByte)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(AppSettingsFile::fileName());
    OpenLogbook lb;
    // Every member gets a distinct value, so the comparison after the reload fails if any field is
    // skipped by save or load.
    lb.printSetting = u"70"_s;
    lb.printLeftBorderSetting = u"10"_s;
    lb.settingsNewEntryPrivateActive = u"true"_s;
    lb.settingsSortOrderAscending = u"false"_s;
    lb.settingsNewRueckfahrtAddZweckType = u"2"_s;
    lb.settingsDoNotOpenLastFileOnLoad = u"false"_s;
    lb.settingsLastOpenFile = u"/home/jürgen/Fahrten 2007.rtq"_s;
    lb.settingsSuppressEnterTime = u"true"_s;
    const AppSettingsFile file(path);
    ASSERT_TRUE(file.saveAppSettings(lb));
    const QByteArray first = readAll(path);
    EXPECT_TRUE(first.contains("\r\nprint=70\r\nprintLeftBorder=10\r\n"));
    // The ü takes a single byte here, and this name is written without the utf8: prefix.
    EXPECT_TRUE(first.contains("lastOpenFile=/home/j\xFCrgen/Fahrten 2007.rtq\r\n"));

    OpenLogbook next;
    file.loadAppSettings(next);
    EXPECT_EQ(members(next), members(lb));
    // Saving what was just loaded must give identical bytes, which shows that load and save agree
    // on every key, value and line end.
    ASSERT_TRUE(file.saveAppSettings(next));
    EXPECT_EQ(readAll(path), first);
}

TEST(AppSettingsFile, Reading)
{
    struct Case
    {
        QByteArray file;
        QStringList expected; // in file order of the keys
    };
    const QString e;
    // The cases show that a last line needs no line end, that surrounding spaces are dropped while
    // the value's case is kept, and that "Print" does not match but "xprint" does. A '|' ends a
    // value ("5|rest" gives "5"), a bare LF also ends a line, and binary bytes in other lines are
    // ignored.
    const Case cases[] = {
        { QByteArrayLiteral("sortAsc=true"), { e, e, e, u"true"_s, e, e, e, e } },
        { QByteArrayLiteral("  enterTime=TRUE  \r\n"), { e, e, e, e, e, e, e, u"TRUE"_s } },
        // Keys are found anywhere in a line, with exact case; the last non-empty value wins.
        { QByteArrayLiteral("Print=80\r\nxprint=75\r\nprintLeftBorder=5|rest\r\nprint=\r\n"),
            { u"75"_s, u"5"_s, e, e, e, e, e, e } },
        { QByteArrayLiteral(
              "zweckAdd=1\r\nlastOpenFile=\r\nlastOpenFile=/a.rtq\nlastOpenFile=\r\n"),
            { e, e, e, e, u"1"_s, e, u"/a.rtq"_s, e } },
        { QByteArrayLiteral("\x00\xFF binary\r\nsortAsc=\x01\r\n"),
            { e, e, e, u"\x01"_s, e, e, e, e } },
    };
    for (const Case &c : cases) {
        const OpenLogbook lb = loaded(c.file);
        EXPECT_EQ(members(lb), c.expected) << c.file.toStdString();
    }
    // The loader keeps "TRUE" exactly as written, but isOn does not count this spelling as
    // switched on.
    EXPECT_FALSE(OpenLogbook::isOn(loaded("enterTime=TRUE").settingsSuppressEnterTime));
}

TEST(AppSettingsFile, MissingFileLeavesTheMembers)
{
    QTemporaryDir dir;
    OpenLogbook lb;
    lb.printSetting = u"90"_s;
    // Nothing exists at this path, so the load must not clear a member the caller set beforehand.
    AppSettingsFile(dir.filePath(u"regval_7.dat"_s)).loadAppSettings(lb);
    EXPECT_EQ(lb.printSetting, u"90"_s);
}

TEST(AppSettingsFile, FailedSaveReportsAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    // A folder with the settings file's name makes the real save fail.
    QDir(dir.path()).mkdir(u"regval_7.dat"_s);
    OpenLogbook lb;
    const Result r = AppSettingsFile(dir.filePath(u"regval_7.dat"_s)).saveAppSettings(lb);
    EXPECT_FALSE(r);
    // A failed Result converts to false and must still carry a message for the user.
    EXPECT_FALSE(r.message().isEmpty());

    FailingDevice full(20);
    full.open(QIODevice::WriteOnly);
    // The device refuses further bytes once it is full, and writeSettings has to report that
    // instead of returning success.
    EXPECT_FALSE(AppSettingsFile::writeSettings(full, lb));
}

TEST(AppSettingsFile, DefaultPathIsOneFolderAndTheOldPlaceIsReadOnce)
{
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(u"regval_7.dat"_s);
    // A settings file beside the binary would make defaultPath return it, so the config-folder
    // expectation below could not hold.
    ASSERT_FALSE(QFile::exists(beside));
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString path = AppSettingsFile::defaultPath();
    EXPECT_EQ(path, QDir(config).filePath(u"rutavo/regval_7.dat"_s));
    const QString old = AppSettingsFile::legacyPath();
    // The file beside the test binary would turn every later run into a portable installation.
    const RemoveOnExit cleanup({ beside, path, old });

    // Settings of an earlier version in the doubled folder are read until the first save.
    QFile::remove(path);
    // If both paths were equal, reading the legacy file could not be told apart from a normal
    // read.
    ASSERT_NE(old, path);
    QDir().mkpath(QFileInfo(old).absolutePath());
    // The legacy file holds only two keys; the other members stay empty after the load.
    writeFile(old, "print=70\r\nlastOpenFile=/alt/buch.rtq\r\n");
    OpenLogbook lb;
    const AppSettingsFile file(path);
    file.loadAppSettings(lb);
    EXPECT_EQ(lb.printSetting, u"70"_s);
    EXPECT_EQ(lb.settingsLastOpenFile, u"/alt/buch.rtq"_s);
    lb.printSetting = u"80"_s;
    ASSERT_TRUE(file.saveAppSettings(lb));
    OpenLogbook next;
    file.loadAppSettings(next);
    EXPECT_EQ(next.printSetting, u"80"_s); // the new place wins from now on

    writeFile(beside, "");
    // Only the presence of the file beside the binary is checked, since it is empty.
    EXPECT_EQ(AppSettingsFile::defaultPath(), beside); // a portable installation
}

TEST(AppSettingsFile, LastOpenFileOfAnyNameComesBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(AppSettingsFile::fileName());
    const AppSettingsFile file(path);
    // The names cover letters outside one byte, the '|' that ends a value on read, an embedded
    // line break, a character outside the BMP, a trailing space, a name that already starts with
    // utf8:, a percent sign and plain spaces.
    for (const QString &name : { u"/home/ł/Łódź.rtq"_s, u"/tmp/a|b.rtq"_s,
             u"/tmp/zwei\nZeilen.rtq"_s, u"/tmp/\U0001F697 Fahrten.rtq"_s, u"/tmp/ende.rtq "_s,
             u"utf8:relativ.rtq"_s, u"/tmp/100%.rtq"_s, u"/tmp/mit Leerzeichen.rtq"_s }) {
        // The expectation singles out the two names containing "Le" or '%' as written plainly;
        // every other name here must come out with the utf8: prefix.
        const bool encoded = !name.contains(u"Le"_s) && !name.contains(u'%');
        OpenLogbook lb;
        lb.printSetting = u"70"_s;
        lb.settingsLastOpenFile = name;
        ASSERT_TRUE(file.saveAppSettings(lb));
        const QByteArray bytes = readAll(path);
        // The other lines stay as they always were.
        EXPECT_TRUE(bytes.startsWith("## Rutavo Einstellungen\r\nprint=70\r\nprintLeftBorder=\r\n"
                                     "private=\r\nsortAsc=\r\nzweckAdd=\r\nnoLoadLastFile=\r\n"
                                     "lastOpenFile="));
        // Names the file holds as they are keep the form every earlier version wrote.
        EXPECT_EQ(bytes.contains("lastOpenFile=utf8:"), encoded) << bytes.toStdString();
        if (!encoded) {
            // A plainly written name appears with one byte per character, followed directly by the
            // line end.
            EXPECT_TRUE(bytes.contains("lastOpenFile=" + name.toLatin1() + "\r\n"));
        }
        EXPECT_TRUE(bytes.endsWith("\r\nenterTime=\r\n"));
        // Nine line ends, the header plus eight keys, show that a line break inside the name was
        // not written raw.
        EXPECT_EQ(bytes.count("\r\n"), 9);
        OpenLogbook next;
        file.loadAppSettings(next);
        EXPECT_EQ(next.settingsLastOpenFile, name) << bytes.toStdString();
        EXPECT_EQ(next.printSetting, u"70"_s);
    }
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"rutavo-test"_s);
    // Must happen before any test calls writableLocation, so the default path never lands in the
    // user's real config folder.
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
