#include "common/NumberText.h"

#include <cmath>

namespace NumberText {

std::optional<double> toNumber(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;

    QString plain; // the number in C notation for the conversion
    int i = 0;
    const int n = t.size();
    if (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))
        plain += t[i++];

    int digits = 0;
    bool groupSeen = false;
    int sinceGroup = 0;
    for (; i < n; ++i) {
        const QChar c = t[i];
        if (c.isDigit() && c.unicode() < 128) {
            plain += c;
            ++digits;
            ++sinceGroup;
        } else if (c == QLatin1Char('.') && digits > 0) {
            // A thousands group must be followed by exactly three digits.
            if (groupSeen && sinceGroup != 3)
                return std::nullopt;
            groupSeen = true;
            sinceGroup = 0;
        } else {
            break;
        }
    }
    // A last group of other than three digits fails as well: "1.23" and "1.2345" give nothing,
    // while "1.234,5" becomes "1234.5".
    if (groupSeen && sinceGroup != 3)
        return std::nullopt;

    // The comma becomes the C decimal point; `digits` counts both parts, so a sign or a comma
    // alone fails below.
    if (i < n && t[i] == QLatin1Char(',')) {
        plain += QLatin1Char('.');
        ++i;
        for (; i < n && t[i].isDigit() && t[i].unicode() < 128; ++i) {
            plain += t[i];
            ++digits;
        }
    }
    if (digits == 0)
        return std::nullopt;

    if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        plain += QLatin1Char('e');
        ++i;
        if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
            plain += t[i++];
        int expDigits = 0;
        for (; i < n && t[i].isDigit() && t[i].unicode() < 128; ++i) {
            plain += t[i];
            ++expDigits;
        }
        if (expDigits == 0)
            return std::nullopt;
    }
    // Anything after the number, such as a unit or a second comma, makes the whole text fail.
    if (i != n)
        return std::nullopt;

    bool ok = false;
    const double value = plain.toDouble(&ok);
    // An exponent too large for a double, such as "1E400", is refused here and never read as
    // infinity.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double roundHalfEven(double value)
{
    return std::nearbyint(value); // the default rounding mode is to nearest, ties to even
}

} // namespace NumberText
