#pragma once

#include "common/Result.h"

#include <QString>
#include <optional>

class KFZ;
class OpenLogbook;
class PrintSelection;

// Reads the values a printout computes with, and refuses a printout whose values do
// not read before anything goes to the printer, naming the value and the trip.
class PrintDataCheck
{
public:
    static Result check(const OpenLogbook &logbook, const PrintSelection &selection);

    // The vehicle's starting reading as a whole number; 0 when it is empty.
    static std::optional<double> startReading(const KFZ &kfz);
    // A distance as entered, read in German notation.
    static std::optional<double> distance(const QString &entfernung);
    // Whole numbers without decimals, others with a decimal comma.
    static QString numberText(double value);
};
