/*
 * Builds a deterministic sample logbook for the reliability tests. The same trip count and tag
 * always give the same content, so a file saved from it can be compared byte for byte with bytes
 * written in memory.
 */
#pragma once

#include "model/OpenLogbook.h"

#include <QString>

// Fills `lb` with keeper, vehicle, two templates and `trips` trips; `tag` goes into every
// purpose so that two logbooks of the same size differ in every trip.
inline void fillSampleLogbook(OpenLogbook &lb, int trips, const QString &tag)
{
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
    for (int i = 1; i <= trips; ++i) {
        fahrt f;
        f.setFahrtID(QString::number(i));
        // Day i%28+1 and month i%12+1, both padded to two digits, keep every generated date valid.
        const QString date = QStringLiteral("%1.%2.2007")
                                 .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                                 .arg(i % 12 + 1, 2, 10, QLatin1Char('0'));
        f.setAbfahrtsdatum(date);
        f.setAnkunftsdatum(date);
        f.setAbfahrtszeit(QStringLiteral("08:15"));
        f.setAnkunftszeit(QStringLiteral("09:40"));
        f.setAbfahrtsort(QStringLiteral("München Hauptbahnhof"));
        f.setAnkunftsort(QStringLiteral("Augsburg, Kundenzentrum Süd"));
        // Distances run from 40 to 99.
        f.setEntfernung(QString::number(40 + i % 60));
        f.setZweck(QStringLiteral("%1 Kundentermin Nr. %2").arg(tag).arg(i));
        // Every fifth trip is private and every seventeenth deleted; with 3000 trips that makes
        // 600 and 176.
        f.setBolPrivat(i % 5 == 0);
        f.setBolIsDeleted(i % 17 == 0);
        f.setSortString(getSortableStringForDate(date, f.abfahrtszeit()));
        lb.alleFahrten.addNewFahrt(f, f.fahrtID());
    }
}
