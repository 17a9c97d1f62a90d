#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Windows-1252 of our own: Qt 6.4 does not promise this codec on every system.
// Every byte maps to exactly one UTF-16 unit and back; the five bytes the code page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same
// value, so any byte sequence survives a decode/encode round trip.
namespace Windows1252 {

// The character of one byte.
char16_t toUnicode(unsigned char byte);

// The byte of one character, or '?' when the code page lacks it.
unsigned char fromUnicode(char16_t ch);

QString decode(QByteArrayView bytes);
// Writes bytes.size() characters at `dst`.
void decodeTo(char16_t *dst, QByteArrayView bytes);

// Characters outside the code page become "?"; a surrogate pair counts as one character.
// With `controlToSpace`, characters below code 32 are written as spaces.
QByteArray encode(QStringView text, bool controlToSpace = false);
// Writes at most text.size() bytes at `dst`; returns the end of what was written.
char *encodeTo(char *dst, QStringView text, bool controlToSpace = false);
// The same, writing the character `from` (below 0x80, not 0) as the byte `to`.
char *encodeTo(char *dst, QStringView text, bool controlToSpace, char from, char to);
void appendEncoded(QByteArray &out, QStringView text, bool controlToSpace = false);

} // namespace Windows1252
