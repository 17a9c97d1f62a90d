#pragma once

#include "model/OpenLogbook.h"
#include "model/fahrt.h"

#include <QString>
#include <optional>

// One trip for a test, entered as the entry dialog enters it. Tests name only the fields that
// matter to them: TripBuilder{ .date = "01.01.2008", .km = "10" }.add(lb).
struct TripBuilder
{
    QString date = QStringLiteral("05.11.2007");
    QString departure = QStringLiteral("08:00");
    QString arrivalDate = {}; // empty: the departure date
    QString arrival = QStringLiteral("09:00");
    QString from = QStringLiteral("Berlin");
    QString to = QStringLiteral("Hamburg");
    QString purpose = QStringLiteral("Kunde");
    QString km = QStringLiteral("120");
    bool privat = false;
    QString oldID = {}; // the trip this one replaces

    Result add(Fahrten &trips) const
    {
        return trips.Add(date, departure, arrivalDate.isEmpty() ? date : arrivalDate, arrival, from,
            to, purpose, km, privat, oldID);
    }
    Result add(OpenLogbook &lb) const { return add(lb.alleFahrten); }
};

inline void addVorlage(OpenLogbook &lb, const QString &name, const QString &zweck)
{
    lb.alleVorlagen.Add(name, QStringLiteral("Berlin"), QStringLiteral("Hamburg"), zweck,
        QStringLiteral("289"), false);
}

// Keeper, vehicle, two templates and trips.
// Without a count: two trips of which the first was edited once (so its old version is
// deleted). With a count: that many numbered trips spread over 2007, every fifth private and
// every seventeenth deleted; `tag` goes into the description, the templates and every purpose
// so that two logbooks of the same size differ in every trip.
inline void fillSampleLogbook(
    OpenLogbook &lb, std::optional<int> trips = {}, const QString &tag = {})
{
    if (!trips) {
        lb.diePerson.setNachname(QStringLiteral("Muster"));
        lb.dasKFZ.setKennzeichen(QStringLiteral("B-RT 123"));
        const TripBuilder visit { .departure = QStringLiteral("08:15"),
            .arrival = QStringLiteral("10:00"),
            .purpose = QStringLiteral("Kundenbesuch") };
        visit.add(lb);
        TripBuilder { .date = QStringLiteral("06.11.2007"),
            .departure = {},
            .arrival = {},
            .from = QStringLiteral("Hamburg"),
            .to = QStringLiteral("Berlin"),
            .purpose = QStringLiteral("Besuch; Angebot"),
            .km = QStringLiteral("290"),
            .privat = true }
            .add(lb);
        TripBuilder edit = visit;
        edit.purpose = QStringLiteral("Kundenbesuch A|B");
        edit.km = QStringLiteral("125");
        edit.oldID = QStringLiteral("1");
        edit.add(lb);
        addVorlage(lb, QStringLiteral("Kunde Hamburg"), QStringLiteral("Kundenbesuch"));
        addVorlage(lb, QStringLiteral("Messe"), QStringLiteral("Messebesuch"));
        return;
    }
    lb.diePerson.setNachname(QStringLiteral("Weiß"));
    lb.diePerson.setOrt(QStringLiteral("München"));
    lb.dasKFZ.setKennzeichen(QStringLiteral("M-AB 123"));
    lb.dieEinstellungen.setBeschreibung(tag);
    for (const QString &name : { QStringLiteral("Lager"), QStringLiteral("Kunde") }) {
        FahrtVorlage v;
        v.setVorlagenID(name);
        v.setAbfahrtsort(QStringLiteral("Büro"));
        v.setZweck(tag);
        lb.alleVorlagen.addNewVorlage(v);
    }
    // Stored directly rather than entered, so that deleted trips and fixed IDs come out as given.
    for (int i = 1; i <= *trips; ++i) {
        fahrt f;
        f.setFahrtID(QString::number(i));
        const QString date = QStringLiteral("%1.%2.2007")
                                 .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                                 .arg(i % 12 + 1, 2, 10, QLatin1Char('0'));
        f.setAbfahrtsdatum(date);
        f.setAnkunftsdatum(date);
        f.setAbfahrtszeit(QStringLiteral("08:15"));
        f.setAnkunftszeit(QStringLiteral("09:40"));
        f.setAbfahrtsort(QStringLiteral("München Hauptbahnhof"));
        f.setAnkunftsort(QStringLiteral("Augsburg, Kundenzentrum Süd"));
        f.setEntfernung(QString::number(40 + i % 60));
        f.setZweck(QStringLiteral("%1 Kundentermin Nr. %2").arg(tag).arg(i));
        f.setBolPrivat(i % 5 == 0);
        f.setBolIsDeleted(i % 17 == 0);
        f.setSortString(getSortableStringForDate(date, f.abfahrtszeit()));
        lb.alleFahrten.addNewFahrt(f, f.fahrtID());
    }
}
