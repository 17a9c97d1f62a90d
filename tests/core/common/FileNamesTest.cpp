/*
 * Tests the two helpers that settle a file name's extension. correctFileName appends the extension
 * unless the name already ends with it exactly, case included. fileNameToOpen keeps any name that
 * exists on disk and adds the extension only to names that do not. The second test first creates
 * its files in a temporary directory, so the existence check has something to find.
 */
#include "common/FileNames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Case
{
    const char *name;
    const char *postFix;
    const char *expected;
};

TEST(CorrectFileName, AppendsUnlessTheNameEndsWithTheExactExtension)
{
    // The comparison is case-sensitive, so "Fahrten.RTQ" still gains ".rtq"; a dot earlier in the
    // path, as in "a.b", is not taken for the extension.
    const Case cases[] = {
        { "Fahrten", ".rtq", "Fahrten.rtq" }, { "Fahrten.rtq", ".rtq", "Fahrten.rtq" },
        { "Fahrten.RTQ", ".rtq", "Fahrten.RTQ.rtq" }, { "Fahrten.txt", ".rtq", "Fahrten.txt.rtq" },
        { "/home/a.b/Fahrten", ".csv", "/home/a.b/Fahrten.csv" },
        { "export.CSV", ".csv", "export.CSV.csv" }, { "export.csv", ".csv", "export.csv" },
        { "", ".rtq", ".rtq" }, // a cancelled save dialog
    };
    for (const Case &c : cases) {
        EXPECT_EQ(correctFileName(QString::fromUtf8(c.name), QString::fromUtf8(c.postFix)),
            QString::fromUtf8(c.expected))
            << c.name;
    }
}

// A name that exists opens as given; only a name that does not gets the extension.
TEST(FileNameToOpen, KeepsAnExistingNameWhateverItsExtension)
{
    QTemporaryDir dir;
    // Opening for writing is enough to create each empty file; the assertion stops the test if one
    // cannot be made, since every case below depends on them.
    for (const char *name : { "FAHRTEN.RTQ", "sicher.bak", "Fahrten.rtq", "ohne" }) {
        QFile f(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // "fehlt.RTQ" does not exist, so unlike "FAHRTEN.RTQ" it gets ".rtq" appended even though its
    // extension differs only in case.
    const struct
    {
        const char *given;
        const char *expected;
    } cases[] = {
        { "FAHRTEN.RTQ", "FAHRTEN.RTQ" },
        { "sicher.bak", "sicher.bak" },
        { "ohne", "ohne" },
        { "Fahrten", "Fahrten.rtq" },
        { "fehlt.RTQ", "fehlt.RTQ.rtq" },
        { "fehlt", "fehlt.rtq" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(fileNameToOpen(dir.filePath(QString::fromUtf8(c.given)), u".rtq"_s),
            dir.filePath(QString::fromUtf8(c.expected)))
            << c.given;
    }
    // A link that leads nowhere is taken as it is: the reader says what it is.
    const QString dangling = dir.filePath(u"weg.rtq"_s);
    // The target "nirgends" is never created, so the link dangles, yet the expected result counts
    // the link itself as an existing name.
    ASSERT_TRUE(QFile::link(dir.filePath(u"nirgends"_s), dangling));
    EXPECT_EQ(fileNameToOpen(dangling, u".rtq"_s), dangling);
}

} // namespace
