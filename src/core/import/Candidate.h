#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

// A place on the WGS84 ellipsoid, degrees.
struct GeoPoint
{
    double lat = 0;
    double lon = 0;
};

// One point of a track: position and time (milliseconds since 1970, UTC).
struct TrackPoint
{
    GeoPoint pos;
    qint64 utcMs = 0;
};

// A trip read from a file, not yet in the logbook. Times are local wall-clock time.
struct Candidate
{
    QDateTime departure;
    QDateTime arrival;
    QString from; // place name, or the coordinates while the place is unknown
    QString to;
    std::optional<GeoPoint> fromPos; // tracks only
    std::optional<GeoPoint> toPos;
    double metres = 0; // tracks: summed geodesic distance
    int km = 0; // whole kilometres as the trip record holds them
    QString purpose;
    std::optional<bool> privat; // unknown unless the file said
    QString source; // "gpx:<16 hex digits>", see ImportSource
    QString fileName; // without folder, for messages
    QStringList notes; // why the row is marked (time going backwards, ...)
};

// Something wrong in an input file that did not stop the reading: a row or segment skipped.
struct ImportNote
{
    QString fileName;
    int line = 0; // 0: the file as a whole
    QString text; // German
};

// The kinds of files and how a trip names its source.
namespace ImportSource {

enum class Kind { Gpx, Nmea, Csv };

QString kindName(Kind kind); // "gpx", "nmea", "csv"
// "gpx:3f2a9c0177be4d10": the kind and the first 16 hex digits of the file's SHA-256.
QString mark(Kind kind, const QByteArray &sha256);
// Its parts, or nothing for a text that is no source mark.
struct Parsed
{
    QString kind;
    QString digest;
};
std::optional<Parsed> parse(QStringView mark);

// "51.2277, 6.7735": an unnamed place.
QString coordinateText(GeoPoint p);

} // namespace ImportSource
