/*
 * Builds the scrambling table from kKey once, in a function-local static, and passes it to the
 * Simd routines that change bytes in place. The line functions encode to Windows-1252, scramble or
 * unscramble the bytes, and decode again. This depends on every byte surviving that round trip.
 */
#include "storage/modCrypt.h"

#include "common/Simd.h"
#include "storage/Windows1252.h"

#include <QByteArray>

namespace modCrypt {

int keyXor(QByteArrayView text)
{
    int x = 0;
    for (char c : text)
        x ^= static_cast<unsigned char>(c);
    return x;
}

int keySum(QByteArrayView text)
{
    int s = 0;
    for (char c : text)
        s += static_cast<unsigned char>(c);
    return s;
}

int keyXor(const QString &text)
{
    const QByteArray bytes = Windows1252::encode(text);
    return keyXor(QByteArrayView(bytes));
}

int keySum(const QString &text)
{
    const QByteArray bytes = Windows1252::encode(text);
    return keySum(QByteArrayView(bytes));
}

CryptTable buildCryptTable(QByteArrayView key)
{
    CryptTable table {};
    if (key.isEmpty())
        return table;
    bool used[256] = {};
    // The start value mixes both folds of the key's bytes. It stays in 0..255 because the sum is
    // never negative.
    int b = (keyXor(key) ^ keySum(key)) % 256;
    qsizetype p = 0;
    // Entries are filled from 255 down to 0, each one stepping by the next key byte, with the key
    // used again from its start as often as needed. A value already taken moves on to the next
    // free one, so the 256 entries hold 256 different values.
    for (int n = 255; n >= 0; --n) {
        const int c = static_cast<unsigned char>(key[p]);
        if (++p >= key.size())
            p = 0;
        b = (b + c) % 256;
        while (used[b])
            b = (b + 1) % 256;
        table[n] = static_cast<std::uint8_t>(b);
        used[b] = true;
    }
    return table;
}

const CryptTable &cryptTable()
{
    static const CryptTable table = buildCryptTable(QByteArrayView(kKey));
    return table;
}

void initCrypt()
{
    cryptTable();
}

void encryptBytes(char *data, qsizetype size)
{
    Simd::scramble(reinterpret_cast<unsigned char *>(data), size, cryptTable().data());
}

void decryptBytes(char *data, qsizetype size)
{
    Simd::unscramble(reinterpret_cast<unsigned char *>(data), size, cryptTable().data());
}

QString encryptLine(const QString &line, bool encrypt)
{
    if (!encrypt)
        return line;
    QByteArray bytes = Windows1252::encode(line);
    // Scrambling keeps the byte count, and decode gives one unit per byte, so the result has as
    // many characters as the encoded line.
    encryptBytes(bytes.data(), bytes.size());
    return Windows1252::decode(bytes);
}

QString decryptLine(const QString &line)
{
    QByteArray bytes = Windows1252::encode(line);
    decryptBytes(bytes.data(), bytes.size());
    return Windows1252::decode(bytes);
}

} // namespace modCrypt
