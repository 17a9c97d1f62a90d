#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringView>

// The text forms of a trip's entry and deletion times and check values. Trips keep them as
// numbers, so a logbook of 32,767 trips loads them without a string per value.
namespace ProofText {

// A moment as the number yyyymmddhhmmss; 0 stands for "unknown".
qint64 stamp(const QDateTime &moment);
QDateTime moment(qint64 stamp);
// "dd.mm.yyyy hh:mm:ss"; 0 when the text is not exactly that form.
qint64 parseStamp(QByteArrayView text);
qint64 parseStamp(QStringView text);
// The stored form, empty for 0.
QString stampText(qint64 stamp);
// Writes the 19 characters of a known stamp.
void appendStamp(QByteArray &out, qint64 stamp);
char *writeStamp(char *out, qint64 stamp);

// A check value: 16 hex digits, upper case; 0 stands for "none".
quint64 parseCheck(QByteArrayView text);
quint64 parseCheck(QStringView text);
QString checkText(quint64 value);
void appendCheck(QByteArray &out, quint64 value);
char *writeCheck(char *out, quint64 value);

// A trip number as stored in a deletion (the newest trip then); 0 for none.
int parseNumber(QByteArrayView text);
QStringView numberChars(char16_t (&out)[12], int number);

} // namespace ProofText
