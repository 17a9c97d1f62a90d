#pragma once

#include "common/WholeKm.h"

#include <QList>
#include <QString>
#include <array>
#include <map>
#include <optional>
#include <vector>

class Fahrten;
class fahrt;

// The sums of one month or of a whole year.
struct MonthSums
{
    int trips = 0;
    WholeKm::Number geschaeftlich;
    WholeKm::Number privat;
    WholeKm::Number gesamt;
    // Private kilometres per hundred of all; nothing without kilometres.
    std::optional<double> privatAnteil;
    // The odometer at the start and the end, as the status bar reckons it (start reading plus
    // every trip not deleted, each distance rounded on its own); nothing when it cannot be right.
    std::optional<WholeKm::Number> standAnfang;
    std::optional<WholeKm::Number> standEnde;
};

struct YearTable
{
    int year = 0;
    std::array<MonthSums, 12> months;
    MonthSums total; // its readings are those at the start of January and the end of December
    int unreadableKm = 0; // trips of the year whose distance reads as no number
};

// The trips of a logbook summed by year and month of departure; deleted trips do not count.
// Kept up to date trip by trip: a trip stored or deleted changes one month, and a table is
// built from the sums, so no change walks all trips again.
class YearOverview
{
public:
    // Counts all trips anew.
    void rebuild(const Fahrten &trips, const QString &anfangsKM);
    void setAnfangsKM(const QString &anfangsKM) { m_anfangsKM = anfangsKM; }

    // The trip at `position` (from 1) is in the logbook: counted unless deleted or counted.
    void tripAdded(const fahrt &trip, int position);
    // The trip at `position` was flagged deleted: taken out when it counted.
    void tripDeleted(const fahrt &trip, int position);

    // The years with trips, newest first, with `currentYear` first in any case.
    QList<int> years(int currentYear) const;
    YearTable table(int year) const;
    // Trips not deleted whose departure date does not read; they count in no month.
    int undatedTrips() const { return m_undated; }
    // How often all trips were counted anew.
    int rebuilds() const { return m_rebuilds; }

    // The month of a departure date "dd.mm.yyyy" (also the forms the printout reads).
    struct YearMonth
    {
        int year;
        int month; // 1..12
    };
    static std::optional<YearMonth> departureMonth(const QString &date);

private:
    struct Bucket
    {
        int trips = 0;
        int unreadable = 0;
        WholeKm::Sum geschaeftlich;
        WholeKm::Sum privat;
    };
    using Months = std::array<Bucket, 12>;

    void apply(const fahrt &trip, int sign);

    std::map<int, Months> m_years;
    std::vector<unsigned char> m_counted; // per position: the trip is in the sums
    int m_undated = 0;
    int m_rebuilds = 0;
    QString m_anfangsKM;
};
