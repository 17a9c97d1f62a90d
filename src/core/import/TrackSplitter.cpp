/*
 * Cuts a stream of timed positions into trips by watching for stays. Each kept point either joins
 * the current stay, a circle of stopMetres around an anchor point, or leaves it. Leaving a stay
 * that lasted stopMinutes closes the running trip where the vehicle settled and opens a new one
 * where it set off again; leaving a shorter stay only adds its metres to the trip. Segments are
 * bracketed by beginSegment and endSegment, and endSegment must run after the last point, or the
 * last trip is never emitted. Backward time and long runs of impossible speed split a segment.
 */
#include "import/TrackSplitter.h"

#include "import/Geodesy.h"

#include <QTimeZone>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A run of points this long that all imply impossible speed is a new start (the logger
// resumed far away), not a glitch.
constexpr int maxRejectedInRow = 10;

} // namespace

QDateTime localTimeOf(qint64 utcMs)
{
    return QDateTime::fromMSecsSinceEpoch(utcMs, Qt::UTC).toLocalTime();
}

// stopMinutes is widened to 64 bits before the multiplication, so 5 gives 300000 ms and large
// settings cannot overflow int.
TrackSplitter::TrackSplitter(SplitSettings settings, QString source, QString fileName)
    : m_settings(settings)
    , m_stopMs(qint64(settings.stopMinutes) * 60'000)
    , m_source(std::move(source))
    , m_fileName(std::move(fileName))
{
}

// Starting a segment while one is open closes it first, so its trip is still emitted. The anchor
// and the stay are set up by the first point, which finds m_prev invalid.
void TrackSplitter::beginSegment()
{
    if (m_inSegment)
        endSegment();
    m_inSegment = true;
    m_inTrip = false;
    m_prev.valid = false;
    m_tripMetres = 0;
    m_pending = 0;
    m_rejectedInRow = 0;
}

void TrackSplitter::startTrip(const TrackPoint &at, double metres)
{
    m_inTrip = true;
    m_tripStart = at;
    m_tripMetres = metres;
}

// A trip that would end at or before its start is dropped silently. Kilometres round to the
// nearest whole number, so 12499 m gives 12. The backward-time note goes onto the first trip
// finished after the split and is then cleared.
void TrackSplitter::finishTrip(const TrackPoint &at, double metres)
{
    m_inTrip = false;
    if (at.utcMs <= m_tripStart.utcMs)
        return;
    Candidate c;
    c.departure = localTimeOf(m_tripStart.utcMs);
    c.arrival = localTimeOf(at.utcMs);
    c.fromPos = m_tripStart.pos;
    c.toPos = at.pos;
    c.from = ImportSource::coordinateText(m_tripStart.pos);
    c.to = ImportSource::coordinateText(at.pos);
    c.metres = metres;
    c.km = int(std::lround(metres / 1000.0));
    c.source = m_source;
    c.fileName = m_fileName;
    if (m_markNext) {
        c.notes << m_markText;
        m_markNext = false;
    }
    m_candidates.push_back(std::move(c));
}

void TrackSplitter::resetStay(const TrackPoint &p)
{
    m_anchor = m_lastInStay = p;
    m_pending = 0;
    m_stay.clear();
    m_stay.push_back({ p, 0 });
}

void TrackSplitter::addStayPoint(const TrackPoint &p)
{
    // Past 65536 points the stay is thinned to its even-indexed entries, 32768 of them, before the
    // new point is appended. Each entry keeps its own metres from the anchor, so distances stay
    // exact and only the choice of arrival and departure points becomes coarser.
    if (m_stay.size() >= 65536) {
        // A long stop logged densely: every other point tells the same.
        for (size_t i = 1; i < m_stay.size() / 2; ++i)
            m_stay[i] = m_stay[2 * i];
        m_stay.resize(m_stay.size() / 2);
    }
    m_stay.push_back({ p, m_pending });
}

std::pair<const TrackSplitter::StayPoint *, const TrackSplitter::StayPoint *>
TrackSplitter::stillPart() const
{
    std::vector<double> lat, lon;
    lat.reserve(m_stay.size());
    lon.reserve(m_stay.size());
    for (const StayPoint &s : m_stay) {
        lat.push_back(s.p.pos.lat);
        lon.push_back(s.p.pos.lon);
    }
    // The centre is the median of the latitudes and of the longitudes, taken separately, so a few
    // wandering fixes cannot pull it away. For even counts it is the upper median: with 4 points
    // it is index 2.
    const auto mid = lat.size() / 2;
    std::nth_element(lat.begin(), lat.begin() + long(mid), lat.end());
    std::nth_element(lon.begin(), lon.begin() + long(mid), lon.end());
    const GeoPoint centre { lat[mid], lon[mid] };
    // With the default settings the radius is max(200/4, 2*10) = 50 m.
    const double settle = std::max(m_settings.stopMetres / 4.0, 2 * m_settings.jitterMetres);
    const StayPoint *first = nullptr, *last = nullptr;
    for (const StayPoint &s : m_stay) {
        if (Geodesy::roughDistance(s.p.pos, centre) <= settle) {
            if (!first)
                first = &s;
            last = &s;
        }
    }
    // If no point lies within the radius, the first point of the stay serves as both arrival and
    // departure. The returned pointers point into m_stay and are valid only until it changes.
    if (!first)
        first = last = &m_stay.front();
    return { first, last };
}

void TrackSplitter::addPoint(const TrackPoint &p)
{
    if (!m_inSegment)
        beginSegment();
    if (!m_prev.valid) {
        m_prev = { p, true };
        resetStay(p);
        return;
    }
    const qint64 dt = p.utcMs - m_prev.p.utcMs;
    if (dt < 0) {
        // Time went backwards: what follows is a segment of its own, and its trip is marked.
        ++m_backwardSplits;
        m_markText = u"In der Aufzeichnung läuft die Zeit rückwärts (%1 nach %2); "
                     u"der Abschnitt wurde dort geteilt."_s.arg(
                         localTimeOf(p.utcMs).toString(u"dd.MM.yyyy hh:mm:ss"_s),
                         localTimeOf(m_prev.p.utcMs).toString(u"hh:mm:ss"_s));
        // The mark is set only after endSegment, so the trip that call closes stays unmarked. The
        // point is then replayed as the first point of the new segment.
        endSegment();
        m_markNext = true;
        beginSegment();
        addPoint(p);
        return;
    }
    if (dt == 0)
        return; // a duplicate point, or two fixes of one moment
    const double rough = Geodesy::roughDistance(m_prev.p.pos, p.pos);
    // Speed in km/h is metres per millisecond times 3600: 100 m in 1000 ms gives 360, which is
    // above the default 250. A dropped point does not replace m_prev, so the next point is
    // measured against the last one kept.
    if (rough * 3600.0 / double(dt) > m_settings.maxKmh) {
        // The first nine points in a row are counted and dropped. The tenth restarts the segment
        // at itself, and the nine stay lost.
        if (++m_rejectedInRow < maxRejectedInRow) {
            ++m_fastDropped;
            return;
        }
        // The logger went on from somewhere else: a new segment from here.
        endSegment();
        beginSegment();
        addPoint(p);
        return;
    }
    m_rejectedInRow = 0;
    const bool inStay = Geodesy::roughDistance(m_anchor.pos, p.pos) <= m_settings.stopMetres;
    // Jitter leaves m_prev and the anchor unchanged and only moves the stay's end time, so a long
    // standstill still counts as a stop.
    if (rough < m_settings.jitterMetres) {
        // Standing jitter: the time runs on, the distance does not.
        if (inStay) {
            m_lastInStay.utcMs = p.utcMs;
            addStayPoint(p);
        }
        return;
    }
    const double d = Geodesy::distance(m_prev.p.pos, p.pos);
    m_prev.p = p;
    if (inStay) {
        m_pending += d;
        m_lastInStay = p;
        addStayPoint(p);
        return;
    }
    // The point left the stay circle. A stay that lasted m_stopMs ends the trip at the still part;
    // a shorter one counts as driving.
    const bool stopped = m_lastInStay.utcMs - m_anchor.utcMs >= m_stopMs;
    if (stopped) {
        const auto [arrived, left] = stillPart();
        if (m_inTrip)
            finishTrip(arrived->p, m_tripMetres + arrived->metres);
        // These are the metres from the departure point to here: m_pending minus the metres
        // reached at that point, plus this step d.
        startTrip(left->p, m_pending - left->metres + d);
    } else if (!m_inTrip) {
        // No trip is running and the stay was short, so a trip starts at the anchor and carries
        // all metres since then.
        startTrip(m_anchor, m_pending + d);
    } else {
        m_tripMetres += m_pending + d;
    }
    resetStay(p);
}

void TrackSplitter::endSegment()
{
    if (!m_inSegment)
        return;
    m_inSegment = false;
    if (m_inTrip) {
        // This is the same stop test as in addPoint. A trip that is still moving at the end closes
        // at the last point of the current stay, with all pending metres.
        if (m_lastInStay.utcMs - m_anchor.utcMs >= m_stopMs) {
            const StayPoint *arrived = stillPart().first;
            finishTrip(arrived->p, m_tripMetres + arrived->metres);
        } else {
            finishTrip(m_lastInStay, m_tripMetres + m_pending);
        }
    }
    m_inTrip = false;
    m_prev.valid = false;
    m_stay.clear();
}
