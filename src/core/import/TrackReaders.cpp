/*
 * Turns GPX and NMEA track files into timed points for a TrackSplitter. Both readers pull the
 * stream in 1 MiB blocks, add each block to the caller's hash and report progress, failing with
 * `cancelled` set when the callback declines. Points are stamped in UTC milliseconds since 1970,
 * taken from ISO times in GPX or from RMC dates plus sentence times in NMEA. Unusable points are
 * counted per reason and become one note each, and the splitter gets beginSegment, addPoint and
 * endSegment calls in file order.
 */
#include "import/TrackReaders.h"

#include "import/TrackSplitter.h"

#include <QIODevice>
#include <QXmlStreamReader>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 blockSize = 1 << 20;

// Days since 1970-01-01 of a proleptic Gregorian date.
qint64 daysFromCivil(int y, int m, int d)
{
    // Years are counted from March so that the leap day falls at the end of a year. Eras are
    // 400-year cycles of 146097 days, and floor division keeps years before 0 correct. The month
    // term maps March to day 0 and April to 31, since (153*1+2)/5 = 31. The offset 719468 is what
    // the rest yields for 1970-01-01: y becomes 1969, era 4 and day of era 135080, and 4*146097 +
    // 135080 = 719468, so that date gives 0.
    y -= m <= 2;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * unsigned(m + (m > 2 ? -3 : 9)) + 2) / 5 + unsigned(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + qint64(doe) - 719468;
}

int digitsAt(QStringView t, qsizetype at, qsizetype n)
{
    // The result is the value of the n digits at `at`, or -1 when they run past the end or any of
    // them is not a digit.
    if (at + n > t.size())
        return -1;
    int v = 0;
    for (qsizetype i = at; i < at + n; ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

bool validLatLon(GeoPoint p)
{
    // NaN is refused too, which is what the NMEA degree parser returns for fields that do not
    // read.
    return std::isfinite(p.lat) && std::isfinite(p.lon) && p.lat >= -90 && p.lat <= 90
        && p.lon >= -180 && p.lon <= 180;
}

// Counts points skipped for one reason and names the line of the first.
struct SkipCount
{
    int count = 0;
    int firstLine = 0;
    void add(int line)
    {
        // The condition is true only for the first skipped point, whose line is kept.
        if (count++ == 0)
            firstLine = line;
    }
    void report(QList<ImportNote> &notes, const QString &file, const QString &what) const
    {
        // A reason with no skipped points adds no note, and `what` takes the count as %1.
        if (count > 0)
            notes.append({ file, firstLine, what.arg(count) });
    }
};

bool tellProgress(TrackReaders::Stream &s, qint64 done)
{
    // Without a callback the reading always goes on.
    return !s.progress || s.progress(done, s.size);
}

} // namespace

namespace TrackReaders {

std::optional<qint64> parseIsoUtc(QStringView t)
{
    // Accepts YYYY-MM-DD, then T, t or a blank, then hh:mm:ss, an optional fraction after '.' or
    // ',', and an optional Z or offset; a time without a suffix is taken as UTC. The length check
    // comes before the separator checks, so no index beyond the string is read.
    t = t.trimmed();
    const int y = digitsAt(t, 0, 4), mo = digitsAt(t, 5, 2), d = digitsAt(t, 8, 2);
    if (y < 0 || mo < 1 || mo > 12 || d < 1 || t.size() < 19 || t[4] != u'-' || t[7] != u'-'
        || (t[10] != u'T' && t[10] != u't' && t[10] != u' ') || t[13] != u':' || t[16] != u':')
        return std::nullopt;
    const int h = digitsAt(t, 11, 2), mi = digitsAt(t, 14, 2), sec = digitsAt(t, 17, 2);
    // Hour 24 and second 60 pass these checks and simply roll into the next day or minute in the
    // sum below.
    if (h < 0 || h > 24 || mi < 0 || mi > 59 || sec < 0 || sec > 60 || !QDate::isValid(y, mo, d))
        return std::nullopt;
    qsizetype at = 19;
    int ms = 0;
    if (at < t.size() && (t[at] == u'.' || t[at] == u',')) {
        ++at;
        // The first three fraction digits weigh 100, 10 and 1 ms, after which scale is 0, so
        // further digits are cut off: .1239 gives 123 ms.
        int scale = 100;
        const qsizetype start = at;
        while (at < t.size() && t[at] >= u'0' && t[at] <= u'9') {
            ms += scale * (t[at].unicode() - u'0');
            scale /= 10;
            ++at;
        }
        if (at == start)
            return std::nullopt;
    }
    int offsetMin = 0;
    if (at < t.size()) {
        const QChar z = t[at];
        // Z counts only as the last character.
        if ((z == u'Z' || z == u'z') && at + 1 == t.size()) {
        } else if (z == u'+' || z == u'-') {
            const int oh = digitsAt(t, at + 1, 2);
            int om = 0;
            // The offset is ±hh, ±hhmm or ±hh:mm, and anything left after it refuses the string.
            qsizetype end = at + 3;
            if (end < t.size() && t[end] == u':')
                ++end;
            if (end < t.size()) {
                om = digitsAt(t, end, 2);
                end += 2;
            }
            if (oh < 0 || oh > 14 || om < 0 || om > 59 || end != t.size())
                return std::nullopt;
            offsetMin = (oh * 60 + om) * (z == u'-' ? -1 : 1);
        } else {
            return std::nullopt;
        }
    }
    // The offset is subtracted to reach UTC, so 12:00:00+02:00 gives 10:00:00 UTC.
    const qint64 seconds
        = daysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + sec - qint64(offsetMin) * 60;
    return seconds * 1000 + ms;
}

Result readGpx(Stream &s, TrackSplitter &splitter, QList<ImportNote> &notes, bool &cancelled)
{
    // The XML reader is fed block by block. Between blocks it reports a premature end, which
    // counts as an error only once the file is used up.
    QXmlStreamReader xml;
    QByteArray block;
    qint64 done = 0;
    bool finished = false, sawRoot = false;
    int depth = 0, pointDepth = 0, segments = 0;
    bool inTime = false, pointHasTime = false, pointValid = false;
    qint64 pointTime = 0;
    GeoPoint point;
    QString timeText;
    int pointsWithTime = 0, pointsTotal = 0;
    SkipCount noTime, badTime, outOfRange;
    while (true) {
        if (!finished) {
            block = s.in.read(blockSize);
            if (block.isEmpty()) {
                finished = true;
            } else {
                s.hash.addData(block);
                xml.addData(block);
                done += block.size();
                if (!tellProgress(s, done)) {
                    cancelled = true;
                    return Result::failure(u"Das Lesen wurde abgebrochen."_s);
                }
            }
        }
        while (!xml.atEnd()) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            // An Invalid token means the data so far is either used up or broken, and the error
            // check after the loop tells which.
            if (token == QXmlStreamReader::Invalid)
                break;
            if (token == QXmlStreamReader::StartElement) {
                ++depth;
                const QStringView name = xml.name();
                // The first element decides: anything but gpx refuses the file.
                if (!sawRoot) {
                    if (name != u"gpx")
                        return Result::failure(
                            u"Die Datei ist keine GPX-Datei: sie beginnt mit <%1> statt <gpx>."_s
                                .arg(name));
                    sawRoot = true;
                } else if (pointDepth > 0) {
                    // Only a time directly inside trkpt counts. Elements nested deeper, such as
                    // extensions, are ignored, and no trkpt opens inside another.
                    if (depth == pointDepth + 1 && name == u"time") {
                        inTime = true;
                        timeText.clear();
                    }
                } else if (name == u"trkpt") {
                    pointDepth = depth;
                    ++pointsTotal;
                    const QXmlStreamAttributes attrs = xml.attributes();
                    bool okLat = false, okLon = false;
                    point.lat = attrs.value(u"lat"_s).toDouble(&okLat);
                    point.lon = attrs.value(u"lon"_s).toDouble(&okLon);
                    // Coordinates that do not read or are out of range mark the point, which is
                    // then counted and skipped at its end tag.
                    pointValid = okLat && okLon && validLatLon(point);
                    pointHasTime = false;
                } else if (name == u"trkseg") {
                    ++segments;
                    splitter.beginSegment();
                }
            } else if (token == QXmlStreamReader::Characters) {
                // The text may come in several Characters tokens, so it is gathered until </time>.
                if (inTime)
                    timeText += xml.text();
            } else if (token == QXmlStreamReader::EndElement) {
                const QStringView name = xml.name();
                if (inTime && name == u"time") {
                    inTime = false;
                    if (const auto t = parseIsoUtc(timeText)) {
                        pointTime = *t;
                        pointHasTime = true;
                    } else {
                        badTime.add(int(xml.lineNumber()));
                    }
                } else if (pointDepth == depth && name == u"trkpt") {
                    pointDepth = 0;
                    const int line = int(xml.lineNumber());
                    // The position is checked before the time, so a point with both faults counts
                    // only as out of range.
                    if (!pointValid)
                        outOfRange.add(line);
                    else if (!pointHasTime)
                        noTime.add(line);
                    else {
                        ++pointsWithTime;
                        splitter.addPoint({ point, pointTime });
                    }
                } else if (pointDepth == 0 && name == u"trkseg") {
                    splitter.endSegment();
                }
                --depth;
            }
        }
        // A premature end is expected while blocks remain, but after the last block it means the
        // file is cut off. Any other error refuses the file at once, and both failures carry the
        // XML line.
        if (xml.hasError()
            && (xml.error() != QXmlStreamReader::PrematureEndOfDocumentError || finished)) {
            const QString where
                = u"Zeile %1, Spalte %2"_s.arg(xml.lineNumber()).arg(xml.columnNumber());
            if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError)
                return Result::failure(
                    u"Die GPX-Datei endet mitten im XML (%1); sie ist wohl unvollständig."_s.arg(
                        where),
                    int(xml.lineNumber()));
            return Result::failure(
                u"Die GPX-Datei ist kein gültiges XML: Fehler in %1."_s.arg(where),
                int(xml.lineNumber()));
        }
        // A complete document ends the reading even if bytes follow it; while blocks remain, the
        // outer loop reads the next one.
        if (xml.atEnd() && !xml.hasError())
            break;
        if (finished)
            break;
    }
    splitter.endSegment();
    // No start element came at all, so the file held no XML.
    if (!sawRoot)
        return Result::failure(u"Die Datei ist leer."_s);
    if (pointsTotal == 0)
        return Result::failure(u"Die GPX-Datei enthält keine Spurpunkte."_s);
    // Points exist but none has a usable time, so the splitter received nothing.
    if (pointsWithTime == 0)
        return Result::failure(u"Die Spurpunkte der GPX-Datei haben keine Zeitstempel; ohne "
                               u"Zeiten lassen sich keine Fahrten bilden."_s);
    noTime.report(notes, s.fileName, u"%1 Spurpunkte ohne Zeitstempel wurden übergangen."_s);
    badTime.report(notes, s.fileName,
        u"%1 Zeitstempel sind keine gültige Zeitangabe; die Punkte wurden übergangen."_s);
    outOfRange.report(notes, s.fileName,
        u"%1 Spurpunkte mit Koordinaten außerhalb des gültigen Bereichs wurden übergangen."_s);
    if (splitter.fastPointsDropped() > 0)
        notes.append({ s.fileName, 0,
            u"%1 Spurpunkte mit unmöglicher Geschwindigkeit (über %2 km/h) wurden übergangen."_s
                .arg(splitter.fastPointsDropped())
                .arg(250) });
    return Result::success();
}

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// "5113.662,N" as degrees; NaN when it does not read.
double nmeaDegrees(QByteArrayView value, QByteArrayView hemisphere, int degreeDigits)
{
    // The first degreeDigits characters are whole degrees (2 for latitude, 3 for longitude) and
    // the rest are minutes, so 5113.662,N gives 51 + 13.662/60 = 51.2277. Minutes of 60 or more,
    // and hemisphere letters other than N, S, E and W, give NaN; the degree range is left to
    // validLatLon.
    if (value.size() < degreeDigits + 2 || hemisphere.size() != 1)
        return std::nan("");
    bool ok1 = false, ok2 = false;
    const int deg = value.first(degreeDigits).toInt(&ok1);
    const double min = value.sliced(degreeDigits).toDouble(&ok2);
    if (!ok1 || !ok2 || min < 0 || min >= 60)
        return std::nan("");
    const double v = deg + min / 60.0;
    const char h = hemisphere[0];
    if (h == 'S' || h == 'W')
        return -v;
    return (h == 'N' || h == 'E') ? v : std::nan("");
}

// "123519.00": milliseconds of the day, or -1.
qint64 nmeaTimeOfDay(QByteArrayView t)
{
    if (t.size() < 6)
        return -1;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        return -1;
    const int whole = int(v);
    // The value is hhmmss with an optional fraction, so 123519.00 gives 12 h, 35 min and 19 s,
    // that is 45319 s or 45 319 000 ms, with the fraction rounded to whole milliseconds.
    const int h = whole / 10000, m = whole / 100 % 100, sec = whole % 100;
    if (h > 23 || m > 59 || sec > 60)
        return -1;
    return qint64(h * 3600 + m * 60 + sec) * 1000 + qint64(std::lround((v - whole) * 1000));
}

} // namespace

Result readNmea(Stream &s, TrackSplitter &splitter, QList<ImportNote> &notes, bool &cancelled)
{
    QByteArray carry;
    qint64 done = 0;
    int lineNo = 0, sentences = 0;
    qint64 dayMs = -1; // the date of the last RMC, as ms of its midnight
    // This is the time of day of the last point added, used to notice midnight between RMC
    // sentences.
    qint64 lastTimeOfDay = -1;
    SkipCount badChecksum, outOfRange, noDate;
    // The whole NMEA file is one segment.
    splitter.beginSegment();
    const auto handle = [&](QByteArrayView line) {
        ++lineNo;
        // Trailing CR and blanks are stripped so that a CRLF file reads like an LF one.
        while (!line.isEmpty() && (line.back() == '\r' || line.back() == ' '))
            line.chop(1);
        // Lines that do not start with $ are passed over without a note.
        if (line.isEmpty() || line[0] != '$')
            return;
        const qsizetype star = line.lastIndexOf('*');
        // The checksum must be exactly two characters after the last '*', ending the line.
        if (star < 0 || star + 3 != line.size()) {
            badChecksum.add(lineNo);
            return;
        }
        unsigned char sum = 0;
        // The checksum is the XOR of every byte between '$' and '*'.
        for (qsizetype i = 1; i < star; ++i)
            sum ^= static_cast<unsigned char>(line[i]);
        const int hi = hexValue(line[star + 1]), lo = hexValue(line[star + 2]);
        if (hi < 0 || lo < 0 || sum != hi * 16 + lo) {
            badChecksum.add(lineNo);
            return;
        }
        const QByteArrayView body = line.sliced(1, star - 1);
        if (body.size() < 6)
            return;
        // The sentence type follows the two-letter talker ID, so GPRMC and GNRMC both read as RMC.
        const QByteArrayView type = body.sliced(2, 3);
        const bool rmc = type == "RMC", gga = type == "GGA";
        if (!rmc && !gga)
            return;
        QList<QByteArrayView> f;
        qsizetype from = 0;
        while (true) {
            const qsizetype comma = body.indexOf(',', from);
            // Empty fields stay as empty views, so field numbers match positions in the sentence;
            // f[0] is the address, such as GPRMC.
            f.append(body.sliced(from, (comma < 0 ? body.size() : comma) - from));
            if (comma < 0)
                break;
            from = comma + 1;
        }
        // Every RMC or GGA with a good checksum counts here, even one skipped below for a void
        // status or no fix; only a file with none of them fails.
        ++sentences;
        GeoPoint p;
        qint64 tod = -1;
        if (rmc) {
            // Status A means a valid fix; a void RMC is dropped without a note and leaves the date
            // unchanged.
            if (f.size() < 10 || f[2] != "A")
                return;
            tod = nmeaTimeOfDay(f[1]);
            p = { nmeaDegrees(f[3], f[4], 2), nmeaDegrees(f[5], f[6], 3) };
            const QByteArrayView d = f[9];
            bool ok = d.size() == 6;
            const int day = ok ? d.first(2).toInt(&ok) : 0;
            const int month = ok ? d.sliced(2, 2).toInt(&ok) : 0;
            const int yy = ok ? d.sliced(4, 2).toInt(&ok) : 0;
            // Two-digit years below 80 are taken as 20yy, the others as 19yy.
            const int year = yy < 80 ? 2000 + yy : 1900 + yy;
            if (!ok || !QDate::isValid(year, month, day) || tod < 0) {
                outOfRange.add(lineNo);
                return;
            }
            // Each RMC sets the date that the following GGA sentences use.
            dayMs = daysFromCivil(year, month, day) * 86'400'000;
        } else {
            // A fix quality of 0 or empty means no fix, and such GGA sentences are dropped without
            // a note.
            if (f.size() < 7 || f[6] == "0" || f[6].isEmpty())
                return;
            tod = nmeaTimeOfDay(f[1]);
            p = { nmeaDegrees(f[2], f[3], 2), nmeaDegrees(f[4], f[5], 3) };
            if (dayMs < 0) {
                noDate.add(lineNo);
                return;
            }
            // A time more than 12 hours before the last point's means midnight has passed.
            // Example: from 23:59:50 (86 390 000 ms) to 00:00:05 (5 000 ms), 5 000 + 43 200 000 is
            // below 86 390 000, so a day is added; the next RMC then sets the date afresh.
            if (tod >= 0 && lastTimeOfDay >= 0 && tod + 12 * 3'600'000 < lastTimeOfDay)
                dayMs += 86'400'000; // past midnight since the last RMC
        }
        if (tod < 0 || !validLatLon(p)) {
            outOfRange.add(lineNo);
            return;
        }
        // RMC and GGA points both update this time.
        lastTimeOfDay = tod;
        splitter.addPoint({ p, dayMs + tod });
    };
    while (true) {
        const QByteArray block = s.in.read(blockSize);
        if (block.isEmpty())
            break;
        s.hash.addData(block);
        done += block.size();
        // carry holds the unfinished last line of the previous block, and complete lines are
        // handled and then removed from it.
        carry += block;
        qsizetype start = 0;
        while (true) {
            const qsizetype nl = carry.indexOf('\n', start);
            if (nl < 0)
                break;
            handle(QByteArrayView(carry).sliced(start, nl - start));
            start = nl + 1;
        }
        carry.remove(0, start);
        if (carry.size() > blockSize)
            carry.clear(); // no line is that long; a binary file is not held in memory
        if (!tellProgress(s, done)) {
            cancelled = true;
            return Result::failure(u"Das Lesen wurde abgebrochen."_s);
        }
    }
    // A last line without a newline is still handled.
    if (!carry.isEmpty())
        handle(carry);
    splitter.endSegment();
    if (sentences == 0)
        return Result::failure(u"Die Datei enthält keine gültigen NMEA-Sätze (RMC oder GGA)."_s);
    badChecksum.report(
        notes, s.fileName, u"%1 NMEA-Zeilen ohne passende Prüfsumme wurden übergangen."_s);
    outOfRange.report(
        notes, s.fileName, u"%1 NMEA-Sätze mit ungültiger Position oder Zeit wurden übergangen."_s);
    noDate.report(notes, s.fileName,
        u"%1 GGA-Sätze vor dem ersten RMC-Satz (ohne Datum) wurden übergangen."_s);
    if (splitter.fastPointsDropped() > 0)
        notes.append({ s.fileName, 0,
            u"%1 Positionen mit unmöglicher Geschwindigkeit wurden übergangen."_s.arg(
                splitter.fastPointsDropped()) });
    return Result::success();
}

} // namespace TrackReaders
