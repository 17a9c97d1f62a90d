#pragma once

class OpenLogbook;
class PrintSelection;

// The kilometre sums of the cover page over the selected trips that are not deleted.
// Every addition is brought to a whole number, halves to the even neighbour.
class PrintSums
{
public:
    double kmP = 0;
    double kmG = 0;
    double startReading = 0;
    bool hasFinalReading = false; // only for the whole logbook with both kinds
    double finalReading = 0;

    // Values that do not read count as 0; PrintDataCheck refuses them beforehand.
    static PrintSums compute(const OpenLogbook &logbook, const PrintSelection &selection);
};
