#pragma once

#include "common/Result.h"
#include "import/Candidate.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <array>
#include <optional>

// Trip lists (one line per trip) as candidates: which column holds which trip field, and how
// the values read.
namespace TripListMapping {

enum Field {
    AbDatum, // departure date, or date and time
    AbZeit, // departure time of day, or date and time
    AnDatum,
    AnZeit,
    Dauer, // minutes or h:mm
    AbOrt,
    AnOrt,
    Km,
    KmStart, // odometer
    KmEnde,
    Zweck,
    Art, // private or business
    FieldCount
};

// German field names, as the window lists them.
QString fieldLabel(Field f);
// The key of `--mapping field=column`: "abdatum", "abzeit", ... ; English keys also read.
QString fieldKey(Field f);
std::optional<Field> fieldOfKey(QStringView key);

struct Mapping
{
    std::array<int, FieldCount> column; // index into the header, -1 for none
    Mapping() { column.fill(-1); }
    bool operator==(const Mapping &) const = default;
};

// A proposal from the header names (German and English, units and case aside).
Mapping propose(const QStringList &header);
// "abdatum=Datum,km=3": columns by header name or by number from 1; fields left out keep
// `base`. A failure names the field or column that is unknown.
Result parseMappingText(QStringView text, const QStringList &header, Mapping &mapping);
QString mappingText(const Mapping &mapping, const QStringList &header);
// What a mapping lacks before trips can be read from it; empty when it will do.
QString missing(const Mapping &mapping);

// One value of a date or time column.
struct Moment
{
    std::optional<QDate> date;
    std::optional<QTime> time;
    bool local = true; // false: date and time were converted from a zone or Unix time
    bool ok() const { return date || time; }
};
// German dotted, ISO 8601 with or without zone or offset, Unix seconds, or a time of day;
// converted to the system's local time where the value has a zone. Nothing when unknown.
std::optional<Moment> parseMoment(QStringView text);
// "12,5", "12.5", "1.234,5", "1,234.5": a number; `decimalComma` settles "1.234" and "1,234".
std::optional<double> parseNumber(QStringView text, bool decimalComma);
// Minutes: "45", "45,5", "1:15".
std::optional<double> parseMinutes(QStringView text, bool decimalComma);
// "privat", "P", "private" -> true; "geschäftlich", "G", "business", ... -> false.
std::optional<bool> parseKind(QStringView text);

// Whether the number columns use a decimal comma, judged from sample rows.
bool decimalCommaOf(const QList<QStringList> &rows, const Mapping &mapping, QChar delimiter);

// One row as a candidate, or the German reason why not (the caller adds the line).
struct RowResult
{
    std::optional<Candidate> candidate;
    QString problem;
};
RowResult readRow(
    const QStringList &row, const QStringList &header, const Mapping &mapping, bool decimalComma);

} // namespace TripListMapping
