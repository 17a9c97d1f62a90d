#include "common/FileNames.h"

#include <gtest/gtest.h>

namespace {

struct Case
{
    const char *name;
    const char *postFix;
    const char *expected;
};

TEST(CorrectFileName, AppendsUnlessTheNameEndsWithTheExactExtension)
{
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

} // namespace
