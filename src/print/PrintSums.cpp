/*
 * Adds up private and business kilometres over the selected trips that are not deleted. For the
 * whole logbook it also derives the final odometer reading from the start reading.
 */
#include "print/PrintSums.h"

#include "common/NumberText.h"
#include "model/OpenLogbook.h"
#include "print/PrintDataCheck.h"
#include "print/PrintSelection.h"

PrintSums PrintSums::compute(const OpenLogbook &logbook, const PrintSelection &selection)
{
    PrintSums s;
    s.startReading = PrintDataCheck::startReading(logbook.dasKFZ).value_or(0);
    for (const fahrt &trip : logbook.alleFahrten) {
        if (trip.bolIsDeleted())
            continue;
        const auto departure = PrintSelection::readDate(trip.abfahrtsdatum());
        // Trips whose departure date cannot be read are skipped.
        if (!departure || !selection.isSelected(trip, *departure))
            continue;
        const double km = PrintDataCheck::distance(trip.entfernung()).value_or(0);
        double &sum = trip.bolPrivat() ? s.kmP : s.kmG;
        // Rounding follows each addition: 12 plus 0.5 stays 12, while 13 plus 0.5 gives 14.
        sum = NumberText::roundHalfEven(sum + km);
    }
    if (selection.isWholeLogbook()) {
        s.hasFinalReading = true;
        s.finalReading = s.startReading + s.kmP + s.kmG;
    }
    return s;
}
