#pragma once

#include "import/Candidate.h"

#include <vector>

// How a continuous track is cut into trips.
struct SplitSettings
{
    int stopMinutes = 5; // a stop: no point farther than stopMetres away for this long
    int stopMetres = 200;
    double maxKmh = 250; // a point implying more than this after the last one kept is dropped
    double jitterMetres = 10; // a point this close to the last one kept adds no distance
};

// Turns the points of track segments into candidate trips as they arrive; it keeps only the
// trip being built, so memory grows with the trips, not with the points.
class TrackSplitter
{
public:
    TrackSplitter(SplitSettings settings, QString source, QString fileName);

    void beginSegment();
    void addPoint(const TrackPoint &p);
    void endSegment();

    std::vector<Candidate> &candidates() { return m_candidates; }
    // Points dropped as impossible speed, as the reader reports them.
    int fastPointsDropped() const { return m_fastDropped; }
    int backwardSplits() const { return m_backwardSplits; }

private:
    struct Kept
    {
        TrackPoint p;
        bool valid = false;
    };
    // A point of the current stay and the metres driven from the anchor to it.
    struct StayPoint
    {
        TrackPoint p;
        double metres = 0;
    };
    void startTrip(const TrackPoint &at, double metres);
    void finishTrip(const TrackPoint &at, double metres);
    // Where in the stay the vehicle arrived and left: the first and last point close to
    // the middle of the stay, so wandering fixes neither end the trip early nor start it late.
    std::pair<const StayPoint *, const StayPoint *> stillPart() const;
    void resetStay(const TrackPoint &p);
    void addStayPoint(const TrackPoint &p);

    SplitSettings m_settings;
    qint64 m_stopMs;
    QString m_source;
    QString m_fileName;
    std::vector<Candidate> m_candidates;

    bool m_inSegment = false;
    bool m_inTrip = false;
    Kept m_prev; // the last point kept
    TrackPoint m_anchor; // where the vehicle may be standing
    TrackPoint m_lastInStay; // the last point within stopMetres of the anchor
    TrackPoint m_tripStart;
    double m_tripMetres = 0;
    double m_pending = 0; // metres since the anchor
    std::vector<StayPoint> m_stay; // the points since the anchor
    int m_rejectedInRow = 0;
    bool m_markNext = false; // the next trip starts after time went backwards
    QString m_markText;
    int m_fastDropped = 0;
    int m_backwardSplits = 0;
};

// Local wall-clock time of a UTC moment in the system's time zone.
QDateTime localTimeOf(qint64 utcMs);
