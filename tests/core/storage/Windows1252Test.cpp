#include "storage/Windows1252.h"

#include <QList>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(Windows1252, EveryByteSurvivesDecodeAndEncode)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = Windows1252::decode(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(Windows1252::encode(text), all);
}

TEST(Windows1252, Characters)
{
    struct Case
    {
        QString text;
        QByteArray bytes;
    };
    const Case cases[] = {
        { u"Köln äöüß ÄÖÜ"_s, "K\xF6ln \xE4\xF6\xFC\xDF \xC4\xD6\xDC" },
        { u"5 €, „Zitat“ – ‰ Ÿ"_s, "5 \x80, \x84Zitat\x93 \x96 \x89 \x9F" },
        // The code page's undefined bytes keep their own value.
        { QString(QChar(0x81)) + QChar(0x8D) + QChar(0x8F) + QChar(0x90) + QChar(0x9D),
            "\x81\x8D\x8F\x90\x9D" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Windows1252::encode(c.text), c.bytes) << c.text.toStdString();
        EXPECT_EQ(Windows1252::decode(c.bytes), c.text) << c.text.toStdString();
    }
}

TEST(Windows1252, OutsideTheCodePageBecomesOneQuestionMark)
{
    // U+0080 is no Windows-1252 character (0x80 is the euro sign); ł, Cyrillic and an
    // emoji (two UTF-16 units) are missing too.
    EXPECT_EQ(Windows1252::encode(u"a\u0080b\u0142c\u0416d\U0001F600e"_s), "a?b?c?d?e");
    // A lone surrogate is one unknown character as well.
    EXPECT_EQ(Windows1252::encode(QString(QChar(0xD800)) + u'x'), "?x");
}

TEST(Windows1252, ControlCharactersToSpaces)
{
    const QString text = u"a\tb\r\nc\x01"_s;
    EXPECT_EQ(Windows1252::encode(text, true), "a b  c ");
    EXPECT_EQ(Windows1252::encode(text, false), "a\tb\r\nc\x01");
}

// Long texts go eight characters at a time while they can: every kind of character at
// every place of an eight-character group must still come out as one character at a time.
TEST(Windows1252, LongTextsAgreeWithSingleCharacters)
{
    const QList<QString> specials { u"€"_s, u"\u0080"_s, u"\u009F"_s, u"\u00A0"_s, u"ÿ"_s,
        u"\u0100"_s, u"\t"_s, u"\x1F"_s, u" "_s, u"\U0001F600"_s, QString(QChar(0xDC00)),
        u"\uFFFF"_s };
    const QString plain = u"Fahrt nach München zum Kunden ÄÖÜ äöü ß 0123456789"_s;
    for (const bool controlToSpace : { false, true }) {
        for (const QString &special : specials) {
            for (qsizetype at = 0; at <= 24; ++at) {
                const QString text = plain.left(at) + special + plain.mid(at);
                QByteArray expected;
                for (qsizetype i = 0; i < text.size(); ++i) {
                    const char16_t ch = text.at(i).unicode();
                    if (QChar::isHighSurrogate(ch) && i + 1 < text.size()
                        && text.at(i + 1).isLowSurrogate()) {
                        expected += '?';
                        ++i;
                    } else if (controlToSpace && ch < 32) {
                        expected += ' ';
                    } else {
                        expected += char(Windows1252::fromUnicode(ch));
                    }
                }
                EXPECT_EQ(Windows1252::encode(text, controlToSpace), expected)
                    << at << " " << special.toStdString();
            }
        }
    }
}
