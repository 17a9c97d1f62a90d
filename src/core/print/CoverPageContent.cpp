#include "print/CoverPageContent.h"

#include "common/ProgramInfo.h"
#include "model/OpenLogbook.h"
#include "print/PrintDataCheck.h"
#include "print/PrintSelection.h"
#include "print/PrintSums.h"
#include "proof/PlausibilityCheck.h"
#include "proof/TripChain.h"

const QString CoverPageContent::makerAddress = QString::fromUtf16(ProgramInfo::makerWebAddress);

QString CoverPageContent::printDateText(QDate today)
{
    return QStringLiteral("%1.%2.%3").arg(today.day()).arg(today.month()).arg(today.year());
}

QString CoverPageContent::fingerprintText(const OpenLogbook &logbook, const QDateTime &stand)
{
    const int count = logbook.alleFahrten.Count();
    if (count == 0 || !logbook.clock())
        return {};
    return ::fingerprintText(count, TripChain::headValue(logbook.alleFahrten), stand);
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

    c.printDate = printDateText(today);
    c.dateNow = QStringLiteral("Druckdatum: ") + c.printDate;
    const QString dateForm = QStringLiteral("dd.MM.yyyy");
    c.printFromDateToDate = selection.showFromToDate
        ? QStringLiteral("Zeitraum: ") + selection.fromD.toString(dateForm)
            + QStringLiteral(" bis ") + selection.toD.toString(dateForm)
        : QStringLiteral(" ");

    const PrintSums sums = PrintSums::compute(logbook, selection);
    c.kmP = sums.kmP;
    c.kmG = sums.kmG;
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
    c.showDeletedNote = logbook.dieEinstellungen.profModus();
    return c;
}
