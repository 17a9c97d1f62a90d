#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

class OpenLogbook;
class fahrt;
class PrintSelection;

// The computed texts of the cover page, one member per element that shows them.
class CoverPageContent
{
public:
    static const QString makerAddress;

    QString createdWith;
    QString printDate; // d.M.yyyy; the trip page headers show it too
    QString dateNow;
    QString printFromDateToDate;
    QString company;
    QString derName;
    QString city;
    QString country;
    QString telefon;
    QString kennzeichen;
    QString zuldatum;
    QString behoerde;
    QString ausstelldat;
    QString kmBeginn;
    QString kmEndLabel;
    QString kmEndValue;
    QString kmP;
    QString kmG;
    QString erklaerung;
    // "Prüfsumme der Fahrten 1–N: … (Stand …)", below the elements above; empty for none.
    QString fingerprint;
    bool showDeletedNote = false;

    static CoverPageContent populate(
        const OpenLogbook &logbook, const PrintSelection &selection, QDate today);
    static QString printDateText(QDate today);
    // The newest check value the logbook's file holds, for every printout, so the printed
    // value can always be checked against the saved file; trips and deletions not saved yet
    // are marked "*" on the trip pages and left out. A broken chain prints where the chain
    // breaks instead. Empty without trips or without a clock (then saves store no values).
    static QString fingerprintText(const OpenLogbook &logbook, const QDateTime &stand);
    // Whether the printout marks what is not saved: only where saves store check values.
    static bool marksUnsaved(const OpenLogbook &logbook);
    // A trip, or its deletion, that the file does not hold with its check value yet.
    static bool isUnsaved(const fahrt &trip);
};
