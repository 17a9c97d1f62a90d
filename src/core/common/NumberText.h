#pragma once

#include <QString>
#include <optional>

// Numbers as the user types them: German notation, "." groups thousands and ","
// is the decimal mark. Leading and trailing blanks are allowed.
namespace NumberText {

// The value of `text`, or nothing when it does not read as a number.
// Accepts an optional sign, digits with optional "." thousands groups,
// an optional "," decimal part and an optional exponent ("1,5E3").
std::optional<double> toNumber(const QString &text);

inline bool readsAsNumber(const QString &text)
{
    return toNumber(text).has_value();
}

// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double roundHalfEven(double value);

} // namespace NumberText
