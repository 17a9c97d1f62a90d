#include "common/FileCharacters.h"

#include <gtest/gtest.h>

namespace {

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
    EXPECT_EQ(listed("ý þ ÿ ÿ"), QString::fromUtf8("ý→  þ→! ÿ→\""));
    EXPECT_EQ(listed("Fahrt 🚗🚗"), QString::fromUtf8("🚗→?"));
    EXPECT_EQ(listed("a\tb"), QString::fromUtf8("\t→ "));
}

} // namespace
