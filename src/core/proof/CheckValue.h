#pragma once

#include <QByteArrayView>
#include <QString>

// The first 64 bits of SHA-256, written as 16 upper-case hex digits: short enough to print
// and to type back from a printout, long enough that a change cannot keep its value by chance.
class CheckValue
{
public:
    static constexpr int length = 16;

    // Never 0, which stands for "no value".
    static quint64 of(QByteArrayView bytes);

    // "3F2A 9C01 77BE 4D10": the value in groups of four, as printed.
    static QString grouped(QStringView value);
    // A value typed back from a printout: blanks and case do not matter. Empty when the
    // text is not 16 hex digits.
    static QString normalized(QStringView text);
};
