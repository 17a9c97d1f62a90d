#pragma once

#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstdint>

// Line scrambling of the logbook file: every character is shifted by an entry of a
// 256-entry table built from a fixed key, starting again at entry 0 on every line.
// It only keeps the file from showing its contents as plain text.
namespace modCrypt {

using CryptTable = std::array<std::uint8_t, 256>;

// Part of the file format: a file reads back only with the key that wrote it.
inline constexpr char kKey[] = "wegstrecken";

int keyXor(QByteArrayView text);
int keySum(QByteArrayView text);
int keyXor(const QString &text);
int keySum(const QString &text);

// The table a key gives; an empty key leaves every entry 0.
CryptTable buildCryptTable(QByteArrayView key);

// Builds the table of kKey; cheap after the first call. The scrambling functions
// call it themselves, so forgetting it can no longer produce a broken file.
void initCrypt();
const CryptTable &cryptTable();

// Lines as Windows-1252 bytes, changed in place.
void encryptBytes(char *data, qsizetype size);
void decryptBytes(char *data, qsizetype size);

// Lines as text; characters outside Windows-1252 count as "?".
QString encryptLine(const QString &line, bool encrypt);
QString decryptLine(const QString &line);

} // namespace modCrypt
