/*
 * Checks FileCharacters, which reports the characters a file cannot hold and gives the text the
 * file would store in their place. The first test joins each reported character with its
 * replacement and expects every character once, in the order it first appears. The second compares
 * asStored with the text read back and checks that text needing no change comes back sharing its
 * data.
 */
#include "common/FileCharacters.h"

#include <gtest/gtest.h>

namespace {

// Joins the pairs as character→replacement, separated by spaces, so an empty result means nothing
// was reported.
QString listed(const char *utf8)
{
    QStringList parts;
    for (const auto &u : FileCharacters::unstorable(QString::fromUtf8(utf8)))
        parts << u.character + QStringLiteral("→") + u.replacement;
    return parts.join(u' ');
}

TEST(FileCharacters, NamesWhatAFileCannotHoldOnceEach)
{
    EXPECT_EQ(listed("Köln, Straße 5 € ? é"), QString());
    EXPECT_EQ(listed("Łódź"), QString::fromUtf8("Ł→? ź→?"));
    // The replacement for ý is a space, so its pair followed by the separating space shows two
    // spaces before þ.
    EXPECT_EQ(listed("ý þ ÿ ÿ"), QString::fromUtf8("ý→  þ→! ÿ→\""));
    EXPECT_EQ(listed("Fahrt 🚗🚗"), QString::fromUtf8("🚗→?"));
    EXPECT_EQ(listed("a\tb"), QString::fromUtf8("\t→ "));
    EXPECT_EQ(listed("X|Y"), QString::fromUtf8("|→,"));
}

TEST(FileCharacters, AsStoredIsWhatTheFileGivesBack)
{
    // The typed column is repeated in each failure message, so a failing case names its input.
    const struct
    {
        const char *typed, *stored;
    } cases[] = {
        { "Köln, Straße 5 € ? é", "Köln, Straße 5 € ? é" },
        { "Łódź Tour", "?ód? Tour" },
        { "Żódź Tour", "?ód? Tour" },
        { "🚗 Büro", "? Büro" },
        { "🏠 Büro", "? Büro" },
        { "X|Y", "X,Y" },
        { "Käse ÿ", "Käse \"" },
        { "ý þ", "  !" },
        { "a\r\nb", "a  b" },
        { "", "" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(FileCharacters::asStored(QString::fromUtf8(c.typed)), QString::fromUtf8(c.stored))
            << c.typed;
    }
    // Nothing to replace: the same string, not a copy.
    const QString plain = QString::fromUtf8("Köln");
    EXPECT_TRUE(FileCharacters::asStored(plain).isSharedWith(plain));
}

} // namespace
