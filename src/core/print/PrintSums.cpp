/*
 * Adds the distances of the selected trips that are not deleted into a private and a business
 * total, skipping any trip whose date or distance does not read. Only a whole-logbook selection
 * also gets a final reading.
 */
#include "print/PrintSums.h"

#include "common/WholeKm.h"
#include "model/OpenLogbook.h"
#include "print/PrintSelection.h"

PrintSums PrintSums::compute(const OpenLogbook &logbook, const PrintSelection &selection)
{
    WholeKm::Number privat;
    WholeKm::Number geschaeftlich;
    for (const fahrt &trip : logbook.alleFahrten) {
        if (trip.bolIsDeleted())
            continue;
        const auto departure = PrintSelection::readDate(trip.abfahrtsdatum());
        if (!departure || !selection.isSelected(trip, *departure))
            continue;
        const auto km = WholeKm::read(trip.entfernung());
        if (!km)
            continue;
        WholeKm::Number &sum = trip.bolPrivat() ? privat : geschaeftlich;
        sum = km->addedTo(sum);
    }
    PrintSums s;
    s.kmP = privat.toString();
    s.kmG = geschaeftlich.toString();
    // The final reading is the start reading plus both totals; a start reading that does not round
    // counts as 0.
    if (selection.isWholeLogbook()) {
        WholeKm::Number reading
            = WholeKm::rounded(logbook.dasKFZ.anfangsKM()).value_or(WholeKm::Number());
        reading += privat;
        reading += geschaeftlich;
        s.hasFinalReading = true;
        s.finalReading = reading.toString();
    }
    return s;
}
