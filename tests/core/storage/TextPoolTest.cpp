/*
 * Tests TextPool::Access, which turns bytes into text. Each text must equal Windows1252::decode of
 * its bytes. A repeated key no longer than kMaxKey must come back sharing the first string's
 * character buffer. Strings handed out must stay correct after their pool is destroyed and after a
 * pool is filled past kMaxEntries.
 */
#include "storage/TextPool.h"

#include "storage/Windows1252.h"

#include <QList>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(TextPool, TextsAreTheDecodedBytesAndRepeatsShareTheirCharacters)
{
    TextPool::Access pool;
    const QList<QByteArray> values { "Hamburg", "K\xF6ln", "\x80\x81\x9F", "a|b=c", " ",
        QByteArray(int(TextPool::kMaxKey), 'x'), QByteArray(int(TextPool::kMaxKey) + 1, 'y') };
    for (const QByteArray &bytes : values) {
        const QString first = pool.text(bytes);
        EXPECT_EQ(first, Windows1252::decode(bytes)) << bytes.toStdString();
        const QString again = pool.text(bytes);
        EXPECT_EQ(again, first);
        // Only keys up to kMaxKey are expected to share a buffer; the kMaxKey + 1 run of 'y' is
        // checked for equal text only.
        if (bytes.size() <= qsizetype(TextPool::kMaxKey)) {
            EXPECT_EQ(again.constData(), first.constData()) << bytes.toStdString();
        }
    }
    EXPECT_TRUE(pool.text("").isEmpty());
}

// Copies stay valid while the pool grows and after it is full; a full pool still gives
// the right texts.
TEST(TextPool, CopiesOutliveGrowthAndAFullPoolStillDecodes)
{
    QList<QString> kept;
    {
        TextPool::Access pool;
        for (int i = 0; i < 1000; ++i)
            kept << pool.text(QByteArray("Ort ") + QByteArray::number(i));
    }
    TextPool::Access pool;
    for (std::size_t i = 0; i <= TextPool::kMaxEntries; ++i) {
        const QByteArray bytes = "Zweck " + QByteArray::number(qulonglong(i));
        const QString &text = pool.text(bytes);
        // The check covers every 4093rd text and the last few before kMaxEntries. Together with
        // the loop running one past kMaxEntries, this covers the filling point without comparing
        // every text.
        if (i % 4093 == 0 || i + 2 >= TextPool::kMaxEntries) {
            ASSERT_EQ(text, QString::fromLatin1(bytes));
        }
    }
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(kept[i], u"Ort %1"_s.arg(i));
    EXPECT_EQ(pool.text("nach dem Ende"), u"nach dem Ende"_s);
}
