#pragma once

#include "proof/TripChain.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

class Einstellungen;
class Fahrten;

// What an auditor would find first in a logbook, as one German sentence per finding.
// Reads only; the logbook stays unchanged.
struct Finding
{
    enum Category {
        Plausibility, // an entry that cannot be right or lacks what a business trip needs
        History, // an edit or deletion and when it happened
        Chain, // the check values show a change made outside the program
        Note, // what the check values can and cannot show for this logbook
    };
    Category category = Plausibility;
    QStringList fahrtIDs; // the trips concerned; the first is the one to show
    QString text;
    // Where an auditor finds the first trip on paper: its departure ("05.02.2026 10:00") and
    // its running number in the printout of all trips ("4"; empty when the printout leaves
    // the trip out). Both empty for a finding about no single trip.
    QString abfahrt;
    QString printedNr;
    // "gedruckt als Nr. 4, Abfahrt 05.02.2026 10:00" for every trip concerned.
    QString whereText;
};

class PlausibilityCheck
{
public:
    static constexpr int maxSpeed = 200; // km/h
    static constexpr int maxEntryDelayDays = 7;

    // "7 Tage und 1 Stunde": the largest unit and the next one that is not zero, so a delay
    // just beyond a whole number of days never reads as that number.
    static QString delayText(qint64 seconds);
    // "200,3": km/h cut to as many decimals as it takes to show it differs from `limit`.
    static QString speedText(qint64 km, qint64 minutes, int limit);

    PlausibilityCheck(const Fahrten &fahrten, const Einstellungen &einstellungen);
    // With the chain already checked, such as while the logbook loaded.
    PlausibilityCheck(
        const Fahrten &fahrten, const Einstellungen &einstellungen, TripChain::State chain);

    const QList<Finding> &findings() const { return m_findings; }
    const TripChain::State &chain() const { return m_chain; }
    int count(Finding::Category category) const;

    // 0 nothing found, 1 plausibility findings only, 3 the chain is broken.
    int exitStatus() const;

    // "Prüfsumme der Fahrten 1–N: XXXX XXXX XXXX XXXX" of the stored chain; empty without one.
    QString fingerprintLine() const;

    static QString categoryName(Finding::Category category);

private:
    void checkTimes(const Fahrten &fahrten);
    void checkBusinessTrips(const Fahrten &fahrten);
    void checkEntryDelays(const Fahrten &fahrten);
    void listHistory(const Fahrten &fahrten);
    void listChain(const Einstellungen &einstellungen);
    void listSources(const Fahrten &fahrten);

    void numberPrintedTrips(const Fahrten &fahrten, const Einstellungen &einstellungen);
    void add(Finding::Category category, QStringList ids, const QString &text);

    const Fahrten *m_fahrten = nullptr; // while the findings are made
    std::vector<int> m_printedNr; // by position, 0 for a trip the printout leaves out
    TripChain::State m_chain;
    QList<Finding> m_findings;
};

// "Prüfsumme der Fahrten 1–N: XXXX XXXX XXXX XXXX (Stand dd.mm.yyyy hh:mm)", as printed.
QString fingerprintText(int count, quint64 value, const QDateTime &stand);
