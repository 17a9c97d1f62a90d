#pragma once

#include <QDate>
#include <QString>

class OpenLogbook;

// The texts of the three status bar panels.
namespace StatusTexts {

// Trip count, private and business sums and, when the vehicle's start reading
// reads as a number, the current reading. Deleted trips do not count. A distance
// that does not read as a number adds nothing, and then the reading is left out
// because it could not be right.
QString summary(const OpenLogbook &lb);
QString mode(bool profModus);
// d.M.yyyy without leading zeros.
QString date(QDate today);

} // namespace StatusTexts
