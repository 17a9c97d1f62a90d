/*
 * Fills the cover page texts from the open logbook: person and vehicle data, print date and
 * period, the kilometre sums from PrintSums and the explanatory note. The check-value line is
 * separate. populate leaves `fingerprint` empty, and fingerprintText builds that line from the
 * trip chain and the time stand it is given.
 */
#include "print/CoverPageContent.h"

#include "common/ProgramInfo.h"
#include "common/WholeKm.h"
#include "model/Fahrten.h"
#include "model/OpenLogbook.h"
#include "print/PrintDataCheck.h"
#include "print/PrintSelection.h"
#include "print/PrintSums.h"
#include "proof/PlausibilityCheck.h"
#include "proof/TripChain.h"

#include <algorithm>

const QString CoverPageContent::makerAddress = QString::fromUtf16(ProgramInfo::makerWebAddress);

QString CoverPageContent::printDateText(QDate today)
{
    // Day and month without leading zeros, unlike the "dd.MM.yyyy" form of the period line.
    return QStringLiteral("%1.%2.%3").arg(today.day()).arg(today.month()).arg(today.year());
}

bool CoverPageContent::marksUnsaved(const OpenLogbook &logbook)
{
    return logbook.clock() != nullptr;
}

bool CoverPageContent::isUnsaved(const fahrt &trip)
{
    return !TripChain::isSealed(trip);
}

QString CoverPageContent::fingerprintText(const OpenLogbook &logbook, const QDateTime &stand)
{
    const Fahrten &fahrten = logbook.alleFahrten;
    // No trips or no clock gives an empty string, and the layout then hides the line.
    if (fahrten.Count() == 0 || !marksUnsaved(logbook))
        return {};
    // A fingerprint on paper that the file does not confirm would be taken for proof.
    const TripChain::State chain = TripChain::verify(fahrten, logbook.dieEinstellungen);
    // Only the first break is named, even when verify reports several.
    if (!chain.intact())
        return QStringLiteral("Prüfkette gebrochen bei Fahrt %1 – siehe Prüfbericht")
            .arg(chain.breaks.first().fahrtID);
    // Only what the file holds can be checked against it later: the head of the saved history.
    if (chain.head == 0)
        return QStringLiteral("Keine Prüfsumme: beim Druck war noch keine Fahrt gespeichert "
                              "(mit * markiert).");
    // The global fingerprintText builds the line from the saved head's position and value and the
    // print time.
    QString text = ::fingerprintText(chain.headPosition, chain.head, stand);
    // Anything unsaved adds the note, because the printed value covers only the saved history.
    if (chain.unsavedTrips > 0 || chain.unsavedDeletions > 0 || chain.tripsWithoutValue > 0)
        text += QStringLiteral("; mit * markierte Fahrten waren beim Druck nicht gespeichert "
                               "und sind darin nicht erfasst");
    return text;
}

CoverPageContent CoverPageContent::populate(
    const OpenLogbook &logbook, const PrintSelection &selection, QDate today)
{
    CoverPageContent c;
    // Trailing blanks keep the right-aligned line off the label's edge.
    c.createdWith = QStringLiteral("Erstellt mit Rutavo V.%1.%2 von %3   ")
                        .arg(ProgramInfo::versionMajor)
                        .arg(ProgramInfo::versionMinor)
                        .arg(makerAddress);

    const Person &p = logbook.diePerson;
    // A missing company prints as "-"; name and city are joined with a blank even when one part is
    // empty.
    c.company = p.firma().isEmpty() ? QStringLiteral("-") : p.firma();
    c.derName = p.vorname() + QLatin1Char(' ') + p.nachname();
    c.city = p.plz() + QLatin1Char(' ') + p.ort();
    c.country = p.land();
    c.telefon = p.telefon();

    const KFZ &k = logbook.dasKFZ;
    c.kennzeichen = k.kennzeichen();
    c.zuldatum = k.zulassungsdatum();
    c.behoerde = k.ausstellungsbehoerde();
    c.ausstelldat = k.ausgestelltAm();
    c.kmBeginn = k.anfangsKM();
    // Plain digits print as typed; any other notation (an exponent, decimals) as the whole
    // number the sums count with.
    const QString typed = k.anfangsKM().trimmed();
    // The test runs on the trimmed text, but kmBeginn keeps the untrimmed text when every
    // character is a digit. An empty value passes all_of and stays empty, and a value that fails
    // to round also stays as typed.
    if (!std::all_of(typed.begin(), typed.end(), [](QChar ch) { return ch.isDigit(); }))
        if (const auto whole = WholeKm::rounded(typed))
            c.kmBeginn = whole->toString();

    c.printDate = printDateText(today);
    c.dateNow = QStringLiteral("Druckdatum: ") + c.printDate;
    const QString dateForm = QStringLiteral("dd.MM.yyyy");
    // The whole-logbook period prints a single blank instead of a date range.
    c.printFromDateToDate = selection.showFromToDate
        ? QStringLiteral("Zeitraum: ") + selection.fromD.toString(dateForm)
            + QStringLiteral(" bis ") + selection.toD.toString(dateForm)
        : QStringLiteral(" ");

    const PrintSums sums = PrintSums::compute(logbook, selection);
    c.kmP = sums.kmP;
    c.kmG = sums.kmG;
    // Without a final reading, both the label and the value are a single blank.
    if (sums.hasFinalReading) {
        c.kmEndLabel = QStringLiteral("Kilometerstand Ende:");
        c.kmEndValue = sums.finalReading;
    } else {
        c.kmEndLabel = QStringLiteral(" ");
        c.kmEndValue = QStringLiteral(" ");
    }

    c.erklaerung = QStringLiteral("Dieser Ausdruck ist mit dem Rutavo von ") + makerAddress
        + QStringLiteral(" erstellt worden.");
    if (logbook.dieEinstellungen.profModus()) {
        c.erklaerung
            += QStringLiteral(
                   " F\u00FCr die Eingabe der Fahrten wurde vom Benutzer der Professionelle "
                   "Modus der Software genutzt. Im Professionellen Modus bestehen "
                   "Einschr\u00E4nkungen bei der Eingabe und beim Bearbeiten der Fahrten, "
                   "durch die die Vorgaben des Bundesministeriums der Finanzen im Schreiben "
                   "vom 21.01.2002 ber\u00FCcksichtigt werden. Weitere Details unter ")
            + makerAddress;
    }
    // The deleted-trips note follows the same setting that lets PrintSelection::make print deleted
    // trips.
    c.showDeletedNote = logbook.dieEinstellungen.profModus();
    return c;
}
