#pragma once

#include <QString>

class OpenLogbook;
class PrintSelection;

// The kilometre sums of the cover page over the selected trips that are not deleted,
// as plain digits. Every addition is brought to a whole number, halves to the even
// neighbour; the sums are exact whatever the size of the distances.
class PrintSums
{
public:
    QString kmP = QStringLiteral("0");
    QString kmG = QStringLiteral("0");
    bool hasFinalReading = false; // only for the whole logbook with both kinds
    QString finalReading;

    // Values that do not read count as 0; PrintDataCheck refuses them beforehand.
    static PrintSums compute(const OpenLogbook &logbook, const PrintSelection &selection);
};
