/*
 * Turns the rows of a tabular trip list into Candidate trips. Header names are normalised and
 * matched against each field's known names to propose a column mapping. That mapping can also be
 * read from or written as field=column text, and checked for the columns a trip needs.
 * decimalCommaOf votes on the number format over the mapped numeric columns, and readRow then
 * parses one row with it: date and time columns, possibly combined, become departure and arrival,
 * a duration fills a missing end, and the distance comes from a km column or two odometer
 * readings. Each failure is a message naming the offending value and column.
 */
#include "import/TripListMapping.h"

#include "import/TrackReaders.h"
#include "import/TrackSplitter.h"

#include <QTimeZone>
#include <cmath>

using namespace Qt::StringLiterals;

namespace TripListMapping {

namespace {

// key is the German key and the one mappingText writes; englishKey is the alternative that
// fieldOfKey also accepts; label is the display text.
struct FieldInfo
{
    const char16_t *key;
    const char16_t *englishKey;
    const char16_t *label;
    // Header names, normalised (lower case, letters and digits only, units dropped).
    std::initializer_list<const char16_t *> names;
};

const FieldInfo &info(Field f)
{
    // The table is indexed by Field, so its entries must keep the order of the Field enum. The
    // names are compared with headers after normalizedHeader, hence no spaces, no capitals and no
    // units.
    static const FieldInfo table[FieldCount] = {
        { u"abdatum", u"departure_date", u"Abfahrtsdatum",
            { u"abfahrtsdatum", u"abfahrtdatum", u"startdatum", u"datum", u"date", u"startdate",
                u"departuredate", u"fahrtdatum", u"tag", u"day", u"begindate" } },
        { u"abzeit", u"departure", u"Abfahrtszeit",
            { u"abfahrtszeit", u"abfahrtzeit", u"startzeit", u"uhrzeit", u"zeit", u"time",
                u"starttime", u"departuretime", u"abfahrt", u"start", u"departure", u"beginn",
                u"begin", u"startedat", u"started", u"startzeitpunkt", u"startdatetime",
                u"beginzeit", u"timestamp", u"zeitstempel" } },
        { u"andatum", u"arrival_date", u"Ankunftsdatum",
            { u"ankunftsdatum", u"ankunftdatum", u"enddatum", u"endedatum", u"zieldatum",
                u"arrivaldate", u"enddate" } },
        { u"anzeit", u"arrival", u"Ankunftszeit",
            { u"ankunftszeit", u"ankunftzeit", u"endzeit", u"endezeit", u"zielzeit", u"arrivaltime",
                u"endtime", u"ankunft", u"ende", u"end", u"arrival", u"stop", u"endedat", u"ended",
                u"endzeitpunkt", u"enddatetime", u"stoptime" } },
        { u"dauer", u"duration", u"Dauer (Minuten)",
            { u"dauer", u"fahrzeit", u"fahrtdauer", u"duration", u"minuten", u"minutes",
                u"triptime", u"drivetime", u"drivingtime" } },
        { u"von", u"from", u"Abfahrtsort",
            { u"abfahrtsort", u"startort", u"von", u"from", u"startadresse", u"startaddress",
                u"startlocation", u"origin", u"abort", u"startposition", u"startplace",
                u"ausgangsort", u"abfahrtsadresse" } },
        { u"nach", u"to", u"Ankunftsort",
            { u"ankunftsort", u"zielort", u"ziel", u"nach", u"to", u"zieladresse", u"endadresse",
                u"endaddress", u"endlocation", u"destination", u"anort", u"endposition",
                u"endplace", u"ankunftsadresse" } },
        { u"km", u"distance", u"Entfernung (km)",
            { u"entfernung", u"strecke", u"distanz", u"kilometer", u"km", u"distance",
                u"gefahrenekilometer", u"fahrstrecke", u"tripdistance", u"mileage", u"gefahren",
                u"wegstrecke", u"länge", u"laenge", u"distancekm" } },
        { u"kmstart", u"odometer_start", u"Kilometerstand Abfahrt",
            { u"kmstart", u"kilometerstandstart", u"kmstandstart", u"startkm",
                u"startkilometerstand", u"anfangskilometerstand", u"odometerstart",
                u"startodometer", u"kmstandbeginn", u"kmanfang", u"kmstandabfahrt",
                u"kilometerstandabfahrt", u"kmbeginn", u"startmileage", u"odostart" } },
        { u"kmende", u"odometer_end", u"Kilometerstand Ankunft",
            { u"kmende", u"kilometerstandende", u"kmstandende", u"endkm", u"endkilometerstand",
                u"endkilometer", u"odometerend", u"endodometer", u"kmstandankunft",
                u"kilometerstandankunft", u"kmend", u"endmileage", u"odoend", u"kmstandziel" } },
        { u"zweck", u"purpose", u"Zweck",
            { u"zweck", u"fahrtzweck", u"anlass", u"grund", u"purpose", u"reason", u"trippurpose",
                u"reisezweck" } },
        { u"art", u"kind", u"Art (privat/geschäftlich)",
            { u"art", u"fahrtart", u"typ", u"kategorie", u"kind", u"type", u"category", u"triptype",
                u"privatgeschäftlich", u"privat", u"private", u"business", u"geschäftlich",
                u"nutzung", u"usage" } },
    };
    return table[f];
}

// Lower-cases letters and digits, drops everything inside round or square brackets, splits words
// at any other character and joins them without separators. Trailing unit words are removed while
// more than one word remains: "Entfernung (km)" gives "entfernung" and "Dauer in Minuten" gives
// "dauer", while a header of just "km" stays "km".
QString normalizedHeader(QStringView header)
{
    QString s;
    int bracket = 0;
    QStringList words;
    QString word;
    for (QChar c : header) {
        // Brackets nest, and a stray closing bracket is clamped at zero instead of going negative.
        // Any bracket or other non-letter character ends the current word.
        if (c == u'(' || c == u'[') {
            ++bracket;
        } else if (c == u')' || c == u']') {
            bracket = std::max(0, bracket - 1);
        } else if (bracket == 0 && c.isLetterOrNumber()) {
            word += c.toLower();
            continue;
        }
        if (!word.isEmpty())
            words << std::exchange(word, QString());
    }
    if (!word.isEmpty())
        words << word;
    static const QStringList units { u"km"_s, u"min"_s, u"mins"_s, u"minuten"_s, u"minutes"_s,
        u"h"_s, u"std"_s, u"in"_s, u"m"_s };
    while (words.size() > 1 && units.contains(words.back()))
        words.removeLast();
    return words.join(QString());
}

// Accepts ASCII digits only, and an empty view does not count as digits, so callers also get a
// non-empty check.
bool isDigits(QStringView t)
{
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

std::optional<QTime> parseTimeOfDay(QStringView t)
{
    // h:mm, hh:mm, hh:mm:ss, fractions of seconds ignored
    const qsizetype c1 = t.indexOf(u':');
    // The hour has one or two digits, the minutes exactly two, and the seconds exactly two if
    // present. Anything after the seconds must start with '.' or ',' and is ignored. "7:05" gives
    // 07:05:00, "7:5" fails, and "25:00" fails QTime's validity check.
    if (c1 < 1 || c1 > 2)
        return std::nullopt;
    const QStringView h = t.first(c1);
    QStringView rest = t.sliced(c1 + 1);
    QStringView m = rest.left(2), sec;
    if (m.size() != 2 || !isDigits(h) || !isDigits(m))
        return std::nullopt;
    rest = rest.sliced(2);
    if (!rest.isEmpty()) {
        if (rest[0] != u':' || rest.size() < 3)
            return std::nullopt;
        sec = rest.sliced(1, 2);
        if (!isDigits(sec))
            return std::nullopt;
        rest = rest.sliced(3);
        if (!rest.isEmpty() && rest[0] != u'.' && rest[0] != u',')
            return std::nullopt;
    }
    const QTime time(h.toInt(), m.toInt(), sec.isEmpty() ? 0 : sec.toInt());
    if (!time.isValid())
        return std::nullopt;
    return time;
}

// Epoch and zoned inputs end here and are shown as system-local date and time. The last member is
// false here and true for every wall-clock result that parseMoment builds.
Moment fromUtcMs(qint64 ms)
{
    const QDateTime local = localTimeOf(ms);
    return Moment { local.date(), local.time(), false };
}

} // namespace

QString fieldLabel(Field f)
{
    return QString::fromUtf16(info(f).label);
}

QString fieldKey(Field f)
{
    return QString::fromUtf16(info(f).key);
}

// Accepts either the German or the English key, ignoring case, so "KM" and "Distance" both give
// Km.
std::optional<Field> fieldOfKey(QStringView key)
{
    for (int i = 0; i < FieldCount; ++i) {
        const FieldInfo &fi = info(Field(i));
        if (key.compare(QStringView(fi.key), Qt::CaseInsensitive) == 0
            || key.compare(QStringView(fi.englishKey), Qt::CaseInsensitive) == 0)
            return Field(i);
    }
    return std::nullopt;
}

// Every column is normalised and compared with every known name of every field. An exact match
// scores 1000 plus the name's length. A name of five or more letters found inside the header
// scores its length, so short names like "km" or "von" only ever match exactly.
Mapping propose(const QStringList &header)
{
    struct Hit
    {
        int column;
        Field field;
        int score; // exact matches first, then longer names found inside the header
    };
    QList<Hit> hits;
    for (int col = 0; col < header.size(); ++col) {
        const QString n = normalizedHeader(header[col]);
        if (n.isEmpty())
            continue;
        for (int f = 0; f < FieldCount; ++f) {
            for (const char16_t *name : info(Field(f)).names) {
                const QStringView candidate(name);
                if (n == candidate)
                    hits.append({ col, Field(f), 1000 + int(candidate.size()) });
                else if (candidate.size() >= 5 && n.contains(candidate))
                    hits.append({ col, Field(f), int(candidate.size()) });
            }
        }
    }
    // The stable sort keeps column order, then field order, among equal scores. The greedy pass
    // then gives each field at most one column and each column at most one field. For
    // "Startdatum", the exact hit for the departure date (1010) wins over the inner "start" of the
    // departure time (5).
    std::stable_sort(
        hits.begin(), hits.end(), [](const Hit &a, const Hit &b) { return a.score > b.score; });
    Mapping m;
    QList<bool> used(header.size(), false);
    for (const Hit &h : hits) {
        // Fields with no hit keep the Mapping default; this loop treats any value below zero as
        // unassigned.
        if (m.column[h.field] >= 0 || used[h.column])
            continue;
        m.column[h.field] = h.column;
        used[h.column] = true;
    }
    return m;
}

// Applies the comma-separated field=column parts in order onto the given mapping. The first bad
// part returns a failure, and the parts before it stay applied.
Result parseMappingText(QStringView text, const QStringList &header, Mapping &mapping)
{
    for (QStringView part : text.split(u',', Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(u'=');
        if (eq <= 0)
            return Result::failure(
                u"Die Zuordnung \"%1\" hat nicht die Form Feld=Spalte."_s.arg(part));
        const QStringView key = part.first(eq).trimmed();
        const QStringView col = part.sliced(eq + 1).trimmed();
        const auto field = fieldOfKey(key);
        if (!field) {
            QStringList keys;
            for (int i = 0; i < FieldCount; ++i)
                keys << fieldKey(Field(i));
            return Result::failure(
                u"Unbekanntes Feld \"%1\" in der Zuordnung; bekannt sind: %2."_s.arg(
                    key, keys.join(u", "_s)));
        }
        int column = -1;
        // An empty column or "-" unassigns the field. A number from 1 to the header count is a
        // 1-based position and takes precedence over a header with the same text. Anything else is
        // looked up by header name, ignoring case, and the last matching column wins.
        if (col.isEmpty() || col == u"-") {
            column = -1;
        } else if (isDigits(col) && col.toInt() >= 1 && col.toInt() <= header.size()) {
            column = col.toInt() - 1;
        } else {
            for (int i = 0; i < header.size(); ++i)
                if (header[i].compare(col, Qt::CaseInsensitive) == 0)
                    column = i;
            if (column < 0)
                return Result::failure(u"Die Spalte \"%1\" gibt es in der Datei nicht."_s.arg(col));
        }
        mapping.column[*field] = column;
    }
    return Result::success();
}

// Writes the German key and the header name of each assigned, in-range column, in field order, in
// the form parseMappingText reads.
QString mappingText(const Mapping &mapping, const QStringList &header)
{
    QStringList parts;
    for (int f = 0; f < FieldCount; ++f) {
        const int c = mapping.column[f];
        if (c >= 0 && c < header.size())
            parts << fieldKey(Field(f)) + u'=' + header[c];
    }
    return parts.join(u',');
}

// Returns the first unmet requirement as a message, or an empty string when each part has a
// source: a date or time column for departure, an arrival date, time or duration, and either km or
// both odometer readings. Whether a row really yields a full date and time is left to readRow.
QString missing(const Mapping &m)
{
    if (m.column[AbDatum] < 0 && m.column[AbZeit] < 0)
        return u"Keine Spalte für die Abfahrt gewählt."_s;
    if (m.column[AnDatum] < 0 && m.column[AnZeit] < 0 && m.column[Dauer] < 0)
        return u"Keine Spalte für die Ankunft oder die Dauer gewählt."_s;
    if (m.column[Km] < 0 && (m.column[KmStart] < 0 || m.column[KmEnde] < 0))
        return u"Keine Spalte für die Entfernung und nicht beide Kilometerstände gewählt."_s;
    return QString();
}

std::optional<Moment> parseMoment(QStringView t)
{
    t = t.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // A value of only digits is read as an epoch time by its length: 9 to 11 digits are seconds
    // and 12 or 13 are milliseconds. "1700000000" (10 digits) is therefore seconds, and other
    // lengths, such as 8 digits, fail.
    if (isDigits(t)) {
        if (t.size() >= 9 && t.size() <= 11)
            return fromUtcMs(t.toLongLong() * 1000);
        if (t.size() >= 12 && t.size() <= 13)
            return fromUtcMs(t.toLongLong());
        return std::nullopt;
    }
    // ISO 8601: yyyy-mm-dd[Thh:mm[:ss[.f]][zone]]
    if (t.size() >= 10 && t[4] == u'-' && t[7] == u'-') {
        // The date is built before the digit checks; those checks then reject parts that toInt
        // would have read leniently. A bare date of exactly ten characters has no time.
        const QDate date(t.first(4).toInt(), t.sliced(5, 2).toInt(), t.sliced(8, 2).toInt());
        if (!isDigits(t.first(4)) || !isDigits(t.sliced(5, 2)) || !isDigits(t.sliced(8, 2))
            || !date.isValid())
            return std::nullopt;
        if (t.size() == 10)
            return Moment { date, std::nullopt, true };
        if (t[10] != u'T' && t[10] != u' ')
            return std::nullopt;
        QStringView rest = t.sliced(11).trimmed();
        // The zone starts at the first Z, z, + or - after the date. Without one, the time is local
        // wall-clock time.
        qsizetype zoneAt = rest.size();
        for (qsizetype i = 0; i < rest.size(); ++i) {
            if (rest[i] == u'Z' || rest[i] == u'z' || rest[i] == u'+' || rest[i] == u'-') {
                zoneAt = i;
                break;
            }
        }
        const auto time = parseTimeOfDay(rest.first(zoneAt).trimmed());
        if (!time)
            return std::nullopt;
        if (zoneAt == rest.size())
            return Moment { date, *time, true };
        // With a zone, the text is rebuilt with whole seconds, dropping any fraction, and handed
        // to parseIsoUtc, whose UTC result is shown in local time. "2026-03-29 01:59:30.5+02:00"
        // becomes "2026-03-29T01:59:30+02:00".
        const QString utcText = date.toString(Qt::ISODate) + u'T' + time->toString(u"HH:mm:ss"_s)
            + rest.sliced(zoneAt).toString();
        const auto ms = TrackReaders::parseIsoUtc(utcText);
        if (!ms)
            return std::nullopt;
        return fromUtcMs(*ms);
    }
    // German dotted: d.m.yy[yy][ hh:mm[:ss]]
    const qsizetype d1 = t.indexOf(u'.');
    // A first dot after one or two characters means day.month.year. The year is the run of digits
    // after the second dot and must have 2 or 4 of them, with two meaning 20yy. "3.4.26, 14:05
    // Uhr" gives 3 April 2026 at 14:05, with the comma and " Uhr" stripped.
    if (d1 >= 1 && d1 <= 2) {
        const qsizetype d2 = t.indexOf(u'.', d1 + 1);
        if (d2 < 0)
            return std::nullopt;
        qsizetype end = d2 + 1;
        while (end < t.size() && t[end].isDigit())
            ++end;
        const QStringView dd = t.first(d1), mm = t.sliced(d1 + 1, d2 - d1 - 1),
                          yy = t.sliced(d2 + 1, end - d2 - 1);
        if (!isDigits(dd) || !isDigits(mm) || mm.size() > 2 || (yy.size() != 2 && yy.size() != 4))
            return std::nullopt;
        const int year = yy.size() == 2 ? 2000 + yy.toInt() : yy.toInt();
        const QDate date(year, mm.toInt(), dd.toInt());
        if (!date.isValid())
            return std::nullopt;
        QStringView rest = t.sliced(end).trimmed();
        if (rest.startsWith(u','))
            rest = rest.sliced(1).trimmed();
        if (rest.isEmpty())
            return Moment { date, std::nullopt, true };
        if (rest.endsWith(u" Uhr"))
            rest.chop(4);
        const auto time = parseTimeOfDay(rest);
        if (!time)
            return std::nullopt;
        return Moment { date, *time, true };
    }
    // Otherwise the text can only be a time of day, such as "14:05 Uhr", and the date is left to
    // another column.
    QStringView rest = t;
    if (rest.endsWith(u" Uhr"))
        rest.chop(4);
    if (const auto time = parseTimeOfDay(rest))
        return Moment { std::nullopt, *time, true };
    return std::nullopt;
}

std::optional<double> parseNumber(QStringView t, bool decimalComma)
{
    t = t.trimmed();
    if (t.endsWith(u"km", Qt::CaseInsensitive))
        t = t.chopped(2).trimmed();
    // A single separator followed by three digits is a thousands mark only when the
    // file's decimal is the other one.
    if (t.isEmpty())
        return std::nullopt;
    QString s;
    const qsizetype lastComma = t.lastIndexOf(u','), lastDot = t.lastIndexOf(u'.');
    QChar decimal = decimalComma ? u',' : u'.';
    // With both marks present, the later one is the decimal mark: "1.234,5" and "1,234.5" both
    // give 1234.5.
    if (lastComma >= 0 && lastDot >= 0) {
        decimal = lastComma > lastDot ? u',' : u'.';
    } else if (const qsizetype at = std::max(lastComma, lastDot); at >= 0 && t[at] != decimal) {
        // "12.5" reads as 12.5 even in a file of decimal commas; "12.345" as 12345.
        if (t.size() - at - 1 != 3)
            decimal = t[at];
    }
    // Repeated thousands marks fall out here: in a decimal-comma file, "1.234.567" keeps ',' as
    // the decimal mark and reads as 1234567.
    for (QChar c : t) {
        if (c == decimal)
            s += u'.';
        else if (c == u',' || c == u'.' || c == u' ' || c == QChar(0xA0) || c == u'\'')
            continue; // thousands
        else
            s += c;
    }
    bool ok = false;
    const double v = s.toDouble(&ok);
    // Unparsable text and non-finite results give nothing.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// h:mm counts hours and minutes, reading only the first two minute digits, so "1:30" and "1:30:00"
// both give 90. Without a colon, the text is a plain number of minutes in the file's decimal
// style.
std::optional<double> parseMinutes(QStringView t, bool decimalComma)
{
    t = t.trimmed();
    if (const qsizetype colon = t.indexOf(u':'); colon > 0) {
        const QStringView h = t.first(colon), m = t.sliced(colon + 1);
        if (!isDigits(h) || !isDigits(m.left(2)) || m.size() < 2)
            return std::nullopt;
        return h.toInt() * 60.0 + m.left(2).toInt();
    }
    return parseNumber(t, decimalComma);
}

// true means private and false means business, as stored in the candidate's privat. Anything
// unknown, including an empty cell, gives nothing.
std::optional<bool> parseKind(QStringView t)
{
    const QString k = t.trimmed().toString().toLower();
    static const QStringList privat { u"p"_s, u"privat"_s, u"private"_s, u"privatfahrt"_s,
        u"personal"_s };
    static const QStringList business { u"g"_s, u"geschäftlich"_s, u"geschaeftlich"_s,
        u"business"_s, u"dienstlich"_s, u"dienstfahrt"_s, u"d"_s, u"b"_s, u"work"_s };
    if (privat.contains(k))
        return true;
    if (business.contains(k))
        return false;
    return std::nullopt;
}

// Votes over the distance, odometer and duration columns of all rows. A value counts for the comma
// when the comma is its last mark, or its only mark with other than three digits after it; the
// same holds for the point. "12,5" votes comma and "1.234" votes for neither. A tie, including no
// votes at all, chooses decimal comma unless the fields are separated by commas.
bool decimalCommaOf(const QList<QStringList> &rows, const Mapping &mapping, QChar delimiter)
{
    int comma = 0, point = 0;
    for (Field f : { Km, KmStart, KmEnde, Dauer }) {
        const int col = mapping.column[f];
        if (col < 0)
            continue;
        for (const QStringList &row : rows) {
            if (col >= row.size())
                continue;
            const QString v = row[col].trimmed();
            const qsizetype c = v.lastIndexOf(u','), p = v.lastIndexOf(u'.');
            if (c >= 0 && (p >= 0 ? c > p : v.size() - c - 1 != 3))
                ++comma;
            else if (p >= 0 && (c >= 0 ? p > c : v.size() - p - 1 != 3))
                ++point;
        }
    }
    if (comma != point)
        return comma > point;
    return delimiter != u',';
}

// Reads one row into a Candidate or into a problem message; the first problem found ends the row.
RowResult readRow(
    const QStringList &row, const QStringList &header, const Mapping &m, bool decimalComma)
{
    RowResult out;
    // A row whose cell count differs from the header is refused whole, so shifted cells are never
    // read into the wrong fields.
    if (row.size() != header.size()) {
        out.problem = u"Die Zeile hat %1 statt %2 Spalten."_s.arg(row.size()).arg(header.size());
        return out;
    }
    // Cells are trimmed, and an unassigned column reads as empty.
    const auto value = [&](Field f) {
        const int c = m.column[f];
        return c >= 0 && c < row.size() ? row[c].trimmed() : QString();
    };
    std::optional<Moment> parts[FieldCount];
    // A non-empty cell that is no known moment fails the row. Empty cells only leave that part
    // unknown.
    for (Field f : { AbDatum, AbZeit, AnDatum, AnZeit }) {
        const QString v = value(f);
        if (v.isEmpty())
            continue;
        parts[f] = parseMoment(v);
        if (!parts[f]) {
            out.problem = u"\"%1\" in der Spalte \"%2\" ist keine bekannte Datums- oder "
                          u"Zeitangabe."_s.arg(v, header[m.column[f]]);
            return out;
        }
    }
    // The first of the two columns that holds the part, the time column before the date's.
    const auto datePart = [&](Field first, Field second) -> std::optional<QDate> {
        for (Field f : { first, second })
            if (parts[f] && parts[f]->date)
                return parts[f]->date;
        return std::nullopt;
    };
    const auto timePart = [&](Field first, Field second) -> std::optional<QTime> {
        for (Field f : { first, second })
            if (parts[f] && parts[f]->time)
                return parts[f]->time;
        return std::nullopt;
    };
    // A combined date and time in a time column thus fills both parts, as does an epoch value.
    std::optional<QDate> abDate = datePart(AbZeit, AbDatum);
    std::optional<QTime> abTime = timePart(AbZeit, AbDatum);
    std::optional<QDate> anDate = datePart(AnZeit, AnDatum);
    std::optional<QTime> anTime = timePart(AnZeit, AnDatum);
    std::optional<double> minutes;
    if (const QString d = value(Dauer); !d.isEmpty()) {
        minutes = parseMinutes(d, decimalComma);
        if (!minutes || *minutes < 0) {
            out.problem = u"\"%1\" in der Spalte \"%2\" ist keine Dauer in Minuten."_s.arg(
                d, header[m.column[Dauer]]);
            return out;
        }
    }
    // A missing date is borrowed from the other end and shifted by a day when the times cross
    // midnight: departure at 23:30 on 3 April with arrival at 00:15 gives an arrival on 4 April.
    if (!anDate && abDate && anTime)
        anDate = (abTime && *anTime < *abTime) ? abDate->addDays(1) : *abDate;
    if (!abDate && anDate && abTime)
        abDate = (anTime && *abTime > *anTime) ? anDate->addDays(-1) : *anDate;
    QDateTime departure, arrival;
    // Both ends are built as local wall-clock times from the parsed parts.
    if (abDate && abTime)
        departure = QDateTime(*abDate, *abTime);
    if (anDate && anTime)
        arrival = QDateTime(*anDate, *anTime);
    // The duration is rounded to whole seconds (12.5 minutes is 750 s) and only fills an end that
    // is still missing; with both ends known, it is ignored.
    if (minutes) {
        const qint64 secs = std::llround(*minutes * 60);
        if (departure.isValid() && !arrival.isValid())
            arrival = departure.addSecs(secs);
        else if (arrival.isValid() && !departure.isValid())
            departure = arrival.addSecs(-secs);
    }
    if (!departure.isValid()) {
        out.problem = u"Die Zeile nennt keine vollständige Abfahrt (Datum und Uhrzeit)."_s;
        return out;
    }
    if (!arrival.isValid()) {
        out.problem
            = u"Die Zeile nennt keine vollständige Ankunft (Datum und Uhrzeit oder Dauer)."_s;
        return out;
    }
    Candidate c;
    c.departure = departure;
    c.arrival = arrival;
    // A km column takes precedence over odometer readings. km is rounded to whole kilometres while
    // metres keep the fraction, so 52.6 gives 53 and 52600.
    if (const QString km = value(Km); !km.isEmpty()) {
        const auto v = parseNumber(km, decimalComma);
        if (!v || *v < 0) {
            out.problem = u"\"%1\" in der Spalte \"%2\" ist keine Entfernung."_s.arg(
                km, header[m.column[Km]]);
            return out;
        }
        c.km = int(std::lround(*v));
        c.metres = *v * 1000;
    } else {
        const QString a = value(KmStart), b = value(KmEnde);
        const auto start = parseNumber(a, decimalComma), end = parseNumber(b, decimalComma);
        if (!start || !end) {
            out.problem = a.isEmpty() && b.isEmpty()
                ? u"Die Zeile nennt weder eine Entfernung noch beide Kilometerstände."_s
                : u"Die Kilometerstände \"%1\" und \"%2\" sind keine Zahlen."_s.arg(a, b);
            return out;
        }
        // Odometers give end minus start, so 12345.6 to 12398.2 is 52.6 km. Readings that go
        // backwards are refused.
        if (*end < *start) {
            out.problem
                = u"Der Kilometerstand am Ende (%1) ist kleiner als am Anfang (%2)."_s.arg(b, a);
            return out;
        }
        c.km = int(std::lround(*end - *start));
        c.metres = (*end - *start) * 1000;
    }
    c.from = value(AbOrt);
    c.to = value(AnOrt);
    c.purpose = value(Zweck);
    // Places and purpose are copied as written. An unrecognised kind gives an empty value rather
    // than failing the row.
    if (const QString k = value(Art); !k.isEmpty())
        c.privat = parseKind(k);
    out.candidate = std::move(c);
    return out;
}

} // namespace TripListMapping
