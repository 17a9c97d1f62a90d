#pragma once

// Generated input for the trip import: tracks of no real person, made up from a start point,
// headings, speeds and pauses, and the trip lists of three different exporters.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>
#include <cmath>
#include <numbers>

namespace ImportFixtures {

struct Fix
{
    double lat;
    double lon;
    qint64 utcSecs;
};

// Moves over the ground in a flat local frame (good to far below a metre over tens of km) and
// records a fix every `step` seconds.
class TrackWriter
{
public:
    TrackWriter(double lat, double lon, const QDateTime &startUtc)
        : m_lat(lat)
        , m_lon(lon)
        , m_t(startUtc.toSecsSinceEpoch())
    {
        record();
    }

    // Drives `metres` on `headingDeg` (0 north, 90 east) at `kmh`.
    TrackWriter &drive(double metres, double headingDeg, double kmh = 60, int step = 5)
    {
        const double speed = kmh / 3.6;
        const double h = headingDeg * std::numbers::pi / 180;
        double done = 0;
        while (done < metres) {
            const double d = std::min(speed * step, metres - done);
            move(d * std::cos(h), d * std::sin(h));
            m_t += qint64(std::ceil(d / speed));
            done += d;
            record();
        }
        return *this;
    }
    // Stands for `seconds`, logging every `step` seconds with the position wandering up to
    // `noiseMetres` around the true one.
    TrackWriter &stand(int seconds, double noiseMetres = 3, int step = 30)
    {
        const double lat = m_lat, lon = m_lon;
        for (int s = step, k = 1; s <= seconds; s += step, ++k) {
            m_t += step;
            // A fixed pattern, not random, so every run sees the same track.
            const double a = k * 2.399963;
            const double r = noiseMetres * ((k * 7919) % 100) / 100.0;
            m_lat = lat;
            m_lon = lon;
            move(r * std::cos(a), r * std::sin(a));
            record();
        }
        m_lat = lat;
        m_lon = lon;
        return *this;
    }
    // One fix `metres` north of the way, `seconds` after the last, then back on the way.
    TrackWriter &glitch(double metres, int seconds)
    {
        const double lat = m_lat;
        m_t += seconds;
        move(metres, 0);
        record();
        m_lat = lat;
        return *this;
    }
    TrackWriter &jumpTime(qint64 seconds)
    {
        m_t += seconds;
        record();
        return *this;
    }

    const QList<Fix> &fixes() const { return m_fixes; }

private:
    void move(double north, double east)
    {
        constexpr double metresPerDegree = 111'320.0;
        m_lat += north / metresPerDegree;
        m_lon += east / (metresPerDegree * std::cos(m_lat * std::numbers::pi / 180));
    }
    void record() { m_fixes.append({ m_lat, m_lon, m_t }); }

    double m_lat, m_lon;
    qint64 m_t;
    QList<Fix> m_fixes;
};

inline QByteArray isoUtc(qint64 secs)
{
    return QDateTime::fromSecsSinceEpoch(secs, Qt::UTC).toString(Qt::ISODate).toLatin1();
}

// A GPX 1.1 file with one track and a segment per list.
inline QByteArray gpx(const QList<QList<Fix>> &segments, bool withTimes = true)
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<gpx version=\"1.1\" creator=\"fixture\" "
                     "xmlns=\"http://www.topografix.com/GPX/1/1\">\n<trk><name>Test</name>\n";
    for (const QList<Fix> &seg : segments) {
        out += "<trkseg>\n";
        for (const Fix &f : seg) {
            out += "<trkpt lat=\"" + QByteArray::number(f.lat, 'f', 7) + "\" lon=\""
                + QByteArray::number(f.lon, 'f', 7) + "\"><ele>50.0</ele>";
            if (withTimes)
                out += "<time>" + isoUtc(f.utcSecs) + "</time>";
            out += "</trkpt>\n";
        }
        out += "</trkseg>\n";
    }
    return out + "</trk>\n</gpx>\n";
}

inline QByteArray nmeaSentence(const QByteArray &body)
{
    unsigned char sum = 0;
    for (char c : body)
        sum ^= static_cast<unsigned char>(c);
    return "$" + body + "*" + QByteArray::number(sum, 16).toUpper().rightJustified(2, '0') + "\r\n";
}

inline QByteArray nmeaAngle(double v, int degreeDigits)
{
    const double a = std::abs(v);
    const int deg = int(a);
    return QByteArray::number(deg).rightJustified(degreeDigits, '0')
        + QByteArray::number((a - deg) * 60, 'f', 4).rightJustified(7, '0');
}

// RMC and GGA for every fix.
inline QByteArray nmea(const QList<Fix> &fixes)
{
    QByteArray out;
    for (const Fix &f : fixes) {
        const QDateTime t = QDateTime::fromSecsSinceEpoch(f.utcSecs, Qt::UTC);
        const QByteArray time = t.toString(QStringLiteral("hhmmss.00")).toLatin1();
        const QByteArray lat = nmeaAngle(f.lat, 2) + (f.lat < 0 ? ",S" : ",N");
        const QByteArray lon = nmeaAngle(f.lon, 3) + (f.lon < 0 ? ",W" : ",E");
        out += nmeaSentence("GPRMC," + time + ",A," + lat + "," + lon + ",10.0,90.0,"
            + t.toString(QStringLiteral("ddMMyy")).toLatin1() + ",,,A");
        out += nmeaSentence("GPGGA," + time + "," + lat + "," + lon + ",1,08,0.9,50.0,M,47.0,M,,");
    }
    return out;
}

// A morning in winter (UTC+1): home, 15 km east, stop 30 min, 10 km north, stop 2 h, back
// home 25 km south-west-ish, with 10 min standing at both ends.
inline TrackWriter threeTripDay()
{
    TrackWriter w(51.2277, 6.7735, QDateTime(QDate(2026, 2, 10), QTime(7, 0), Qt::UTC));
    w.stand(600);
    w.drive(15'000, 90, 60); // 15 min
    w.stand(1800);
    w.drive(10'000, 0, 40); // 15 min
    w.stand(7200);
    w.drive(10'000, 180, 60).drive(15'000, 270, 60); // 25 min
    w.stand(600);
    return w;
}

// The three trip-list layouts: German headers, dotted dates and decimal comma in
// Windows-1252; English headers, ISO times with offsets, quoted fields, UTF-8 with BOM;
// separate date and time columns with odometer readings, tab separated.
inline QByteArray tripListGerman()
{
    // Only Latin-1 letters, so Latin-1 gives the Windows-1252 bytes.
    return QString::fromUtf8(
        "Abfahrt;Ankunft;Abfahrtsort;Zielort;Entfernung (km);Zweck;Art\r\n"
        "03.03.2026 08:15;03.03.2026 08:47;Düsseldorf Königsallee 1;Köln;38,6;"
        "Kundenbesuch Müller;geschäftlich\r\n"
        "03.03.2026 17:02;03.03.2026 17:40;Köln;Düsseldorf Königsallee 1;39,4;;"
        "privat\r\n")
        .toLatin1();
}

inline QByteArray tripListEnglish()
{
    return "\xEF\xBB\xBF"
           "Start time,End time,Start address,End address,Distance (km),Purpose,Type\n"
           "2026-03-03T08:15:00+01:00,2026-03-03T08:47:30+01:00,\"Main St 1, Springfield\","
           "Depot,12.4,\"Delivery \"\"A\"\"\",Business\n"
           "2026-07-01T06:00:00Z,2026-07-01T06:45:00Z,Depot,\"Main St 1, Springfield\",1.6,,"
           "Private\n";
}

inline QByteArray tripListOdometer()
{
    return "Datum\tStartzeit\tEndzeit\tKm-Stand Start\tKm-Stand Ende\tVon\tNach\n"
           "04.03.2026\t08:15\t08:47\t12.345\t12.384\tA-Stadt\tB-Dorf\n"
           "04.03.2026\t23:40\t00:20\t12.384\t12.430\tB-Dorf\tA-Stadt\n";
}

} // namespace ImportFixtures
