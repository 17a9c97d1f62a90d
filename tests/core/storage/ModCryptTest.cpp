/*
 * Tests modCrypt's byte scrambling: the key-built table is a permutation, and keyXor and keySum
 * work as shown. Each byte at position j turns into ((c + t[j % 256] - 32) % 221) + 32 on
 * encryption and back on decryption, so output stays in the 221 codes from 32 to 252. The tests
 * also pin which codes cannot survive a round trip, and check that encryptLine and decryptLine
 * carry QStrings through Windows-1252 bytes with the same table.
 */
#include "storage/modCrypt.h"

#include "storage/Windows1252.h"

#include <gtest/gtest.h>
#include <set>

using namespace Qt::StringLiterals;

namespace {

// char(c) stores each int code as one byte, so codes up to 255 can be written out as plain
// numbers.
QByteArray bytesOf(std::initializer_list<int> codes)
{
    QByteArray b;
    for (int c : codes)
        b.append(char(c));
    return b;
}

// Takes the line by value and scrambles it in place both ways, so the caller's bytes stay
// untouched.
QByteArray roundTrip(QByteArray line)
{
    modCrypt::encryptBytes(line.data(), line.size());
    modCrypt::decryptBytes(line.data(), line.size());
    return line;
}

} // namespace

TEST(ModCrypt, TableIsAPermutationBuiltFromTheKey)
{
    EXPECT_EQ(QByteArray(modCrypt::kKey).size(), 11);
    const auto &table = modCrypt::cryptTable();
    // 256 distinct values across 256 entries means every byte value occurs exactly once.
    EXPECT_EQ(std::set<int>(table.begin(), table.end()).size(), 256u);
    // The cached table has to match a fresh build from the same key.
    EXPECT_EQ(modCrypt::buildCryptTable(QByteArrayView(modCrypt::kKey)), table);

    // "ab": b starts at (97 xor 98) xor (97 + 98) = 192, then adds a, b, a, ... to the
    // entries from 255 downwards, stepping past used slots.
    const auto ab = modCrypt::buildCryptTable("ab");
    // The worked numbers are 192 + 97 = 289, which wraps to 33. Then 192 + 97 + 98 = 387 gives
    // 131, and adding 97 again gives 484, which is 228.
    EXPECT_EQ(ab[255], (192 + 97) % 256);
    EXPECT_EQ(ab[254], (192 + 97 + 98) % 256);
    EXPECT_EQ(ab[253], (192 + 97 + 98 + 97) % 256);

    const auto none = modCrypt::buildCryptTable("");
    EXPECT_TRUE(std::all_of(none.begin(), none.end(), [](int v) { return v == 0; }));
}

TEST(ModCrypt, KeyXorAndSum)
{
    EXPECT_EQ(modCrypt::keyXor(u""_s), 0);
    EXPECT_EQ(modCrypt::keySum(u""_s), 0);
    EXPECT_EQ(modCrypt::keyXor(u"ab"_s), 97 ^ 98);
    EXPECT_EQ(modCrypt::keySum(u"ab"_s), 97 + 98);
    EXPECT_EQ(modCrypt::keySum(u"ä"_s), 0xE4); // codes are Windows-1252 bytes
}

TEST(ModCrypt, PrintableCodesComeBackAndScrambledLinesStayPrintable)
{
    for (int pos = 0; pos < 256; ++pos) { // every table entry meets every code
        // The padding of pos 'a' characters shifts the codes 32 to 252 so that code c sits at
        // position pos + c - 32. Over all 256 offsets, every table entry then meets every code.
        QByteArray line(pos, 'a');
        for (int c = 32; c <= 252; ++c)
            line.append(char(c));
        QByteArray scrambled = line;
        modCrypt::encryptBytes(scrambled.data(), scrambled.size());
        for (char s : scrambled) {
            // The scrambled bytes may never leave the range 32 to 252.
            ASSERT_GE(static_cast<unsigned char>(s), 32);
            ASSERT_LE(static_cast<unsigned char>(s), 252);
        }
        modCrypt::decryptBytes(scrambled.data(), scrambled.size());
        ASSERT_EQ(scrambled, line) << "offset " << pos;
    }
}

// Every code at every table position, both ways, in lines of lengths that leave every kind
// of tail, against the formula of the format written out once more.
TEST(ModCrypt, EveryCodeAtEveryPositionFollowsTheFormula)
{
    const auto &t = modCrypt::cryptTable();
    // Lengths sit just around 16 and 256, so that both the table wrap at 256 and every tail length
    // are exercised.
    for (int length : { 1, 15, 16, 17, 255, 256, 257, 300, 1000 }) {
        for (int code = 0; code < 256; ++code) {
            QByteArray line(length, char(code));
            if (length > 20)
                line[length / 2] = char(code ^ 0x1F); // chunks with and without low codes
            QByteArray scrambled = line;
            modCrypt::encryptBytes(scrambled.data(), scrambled.size());
            QByteArray unscrambled = line; // a file may hold any byte
            modCrypt::decryptBytes(unscrambled.data(), unscrambled.size());
            for (int j = 0; j < length; ++j) {
                const int c = static_cast<unsigned char>(line[j]);
                // Example: c = 252 with t[j] = 10 gives (252 + 10 - 32) % 221 + 32 = 9 + 32 = 41.
                // Decrypting 41 gives (41 - 10 + 410) % 221 + 32 = 220 + 32 = 252 again.
                ASSERT_EQ(
                    static_cast<unsigned char>(scrambled[j]), ((c + t[j % 256] - 32) % 221) + 32)
                    << length << " " << code << " " << j;
                ASSERT_EQ(
                    static_cast<unsigned char>(unscrambled[j]), ((c - t[j % 256] + 410) % 221) + 32)
                    << length << " " << code << " " << j;
            }
        }
    }
}

TEST(ModCrypt, CodesTheFormatCannotHold)
{
    // A round trip maps any code c to ((c - 32) mod 221) + 32, so codes outside 32 to 252 shift by
    // 221. For example 253, 254 and 255 come back as 32, 33 and 34, while 0, 9 and 31 come back as
    // 221, 230 and 252.
    EXPECT_EQ(roundTrip(bytesOf({ 253, 254, 255 })), " !\"");
    EXPECT_EQ(roundTrip(bytesOf({ 0, 9, 31 })), bytesOf({ 221, 230, 252 }));
}

TEST(ModCrypt, LinesAndPositions)
{
    EXPECT_EQ(modCrypt::encryptLine(QString(), true), QString());
    // With the second argument false the text is not scrambled at all.
    EXPECT_EQ(modCrypt::encryptLine(u"klartext"_s, false), u"klartext"_s);
    // The same text always scrambles to the same result, because the table depends only on the
    // position.
    EXPECT_EQ(
        modCrypt::encryptLine(u"[voyages]"_s, true), modCrypt::encryptLine(u"[voyages]"_s, true));
    // "ö" and "€" survive because each maps to a single Windows-1252 byte inside the range that is
    // kept.
    EXPECT_EQ(modCrypt::decryptLine(modCrypt::encryptLine(u"Fahrt nach Köln: 5 €"_s, true)),
        u"Fahrt nach Köln: 5 €"_s);

    // Characters 257 to 300 use the entries 0 to 43 again.
    const QString line(300, u'x');
    const QString s = modCrypt::encryptLine(line, true);
    // Positions 256 to 299 hold the same character as positions 0 to 43 and use the same entries,
    // since j % 256 repeats, so the output repeats too.
    EXPECT_EQ(s.mid(256, 44), s.left(44));
    const auto &t = modCrypt::cryptTable();
    for (int j = 0; j < 256; ++j) {
        const int expected = ((u'x' + t[j] - 32) % 221) + 32;
        // Turns each output character back into its Windows-1252 byte, so it can be compared with
        // the byte formula.
        ASSERT_EQ(Windows1252::fromUnicode(s.at(j).unicode()), expected) << j;
    }
}
