#include "storage/modCrypt.h"

#include "storage/Windows1252.h"

#include <QByteArray>

namespace {

// One byte lookup per character: per table position, the result for every code.
struct ShiftTables
{
    std::uint8_t enc[256][256];
    std::uint8_t dec[256][256];
};

const ShiftTables &shiftTables()
{
    static const ShiftTables tables = [] {
        ShiftTables t {};
        const modCrypt::CryptTable &table = modCrypt::cryptTable();
        for (int pos = 0; pos < 256; ++pos) {
            const int shift = table[pos];
            for (int c = 0; c < 256; ++c) {
                // C++ % truncates towards zero, as the format requires for codes below 32.
                t.enc[pos][c] = static_cast<std::uint8_t>(((c + shift - 32) % 221) + 32);
                t.dec[pos][c] = static_cast<std::uint8_t>(((c - shift + 410) % 221) + 32);
            }
        }
        return t;
    }();
    return tables;
}

void applyTable(const std::uint8_t (&tbl)[256][256], char *data, qsizetype size)
{
    auto *p = reinterpret_cast<unsigned char *>(data);
    for (qsizetype i = 0; i < size; ++i)
        p[i] = tbl[i & 0xFF][p[i]];
}

} // namespace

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
    int b = (keyXor(key) ^ keySum(key)) % 256;
    qsizetype p = 0;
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
    shiftTables();
}

void encryptBytes(char *data, qsizetype size)
{
    applyTable(shiftTables().enc, data, size);
}

void decryptBytes(char *data, qsizetype size)
{
    applyTable(shiftTables().dec, data, size);
}

QString encryptLine(const QString &line, bool encrypt)
{
    if (!encrypt)
        return line;
    QByteArray bytes = Windows1252::encode(line);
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
