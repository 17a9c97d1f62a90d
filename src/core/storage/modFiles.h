#pragma once

#include "common/Result.h"
#include "model/Einstellungen.h"
#include "model/FahrtVorlagen.h"
#include "model/Fahrten.h"
#include "model/KFZ.h"
#include "model/LogbookData.h"
#include "model/Person.h"
#include "storage/LogbookLineReader.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringView>
#include <optional>

class FileTools;
class OpenLogbook;
class Prompter;
class QIODevice;

// The logbook file: save, validity check, load and the record readers; the one header the
// rest of the program includes for them. Reading never touches the open logbook until the
// whole file has been read, and then OpenLogbook::install takes it over.
// Behind it: RecordFields (finding fields in a line), FieldValues (numbers and dates),
// RecordParsers (one record line each), LogbookReader.cpp (whole files, validity) and
// LogbookWriter.cpp (writing and saving).
namespace modFiles {

// The model's name for a completed read, under which callers know it.
using LogbookData = ::LogbookData;

// Limits beyond which a file is refused as not being a logbook file.
inline constexpr qint64 maxFileSize = LogbookLineReader::maxFileSize;
inline constexpr qsizetype maxLineLength = LogbookLineReader::maxLineLength;

// --- Fields and records ---
// The value of field `name` in a record line, found as storage/RecordFields.h describes.
// No trimming.
QString getFieldValue(QStringView text, QStringView name);
QString boolToString(bool value);
bool stringToBool(QStringView value); // only "1" is true

// Dates in German notation: day.month.year with one or two digits for day and month and
// two or four for the year (00-29 -> 20xx, 30-99 -> 19xx), optionally followed by a time.
std::optional<QDate> parseGermanDate(QStringView text);
// Template dates as FahrtVorlage writes them: "00:00:00", dd.mm.yyyy, dd.mm.yyyy hh:mm:ss
// (and two-digit years).
std::optional<double> parseGermanDateTime(QStringView text);
// A whole number from -32768 to 32767: optional sign, digits, surrounding spaces allowed.
std::optional<qint16> parseInt16(QStringView text);

// Each fills `out` from one unscrambled, trimmed record line. A record missing one of its
// fields, or with a value that does not read, fails with a German reason and leaves
// `out` in an unspecified state.
[[nodiscard]] Result parseEinstellungen(QStringView line, Einstellungen &out);
[[nodiscard]] Result parsePerson(QStringView line, Person &out);
[[nodiscard]] Result parseKFZ(QStringView line, KFZ &out);
[[nodiscard]] Result parseFahrt(QStringView line, fahrt &out);
[[nodiscard]] Result parseVorlage(QStringView line, FahrtVorlage &out);

// --- Validity ---
bool containsTwice(QStringView text, QStringView part);
// Every block name line occurs at least twice in the unscrambled text.
bool containsAllBlocks(QStringView text);
// The message shown for a file that is not a logbook file.
QString notALogbookMessage();
// What a window shows for a logbook file that did not open: notALogbookMessage() for a
// file that is none, the general message for a record that does not read, and below
// either the reason `failed` gives.
QString openFailureMessage(const Result &failed);
// Why `path` is not a logbook file, or success. Reads and unscrambles, parses nothing.
[[nodiscard]] Result checkValidity(const QString &path);
// Shows notALogbookMessage() through `prompter` (when given) unless `silent`.
bool isValidFile(const QString &path, bool silent, Prompter *prompter);

// --- Reading ---
// A file refused as a whole (too large, unreadable, not a logbook's structure) fails as
// Result::notALogbook; a record that does not read fails with the line it stands in.
[[nodiscard]] Result readLogbook(const QByteArray &bytes, LogbookData &out);
[[nodiscard]] Result readLogbook(QIODevice &device, LogbookData &out);
[[nodiscard]] Result readLogbookFile(const QString &path, LogbookData &out);

// Reads `path` and, only when the whole file read, replaces the open logbook.
// When the file is not a logbook file its message goes through `prompter` unless `silent`;
// the open command shows its own message for the other failures.
[[nodiscard]] Result loadFile(
    OpenLogbook &lb, const QString &path, bool silent, Prompter *prompter);

// The templates of another logbook file, for the template import. Touches no open logbook.
[[nodiscard]] Result readVorlagen(const QByteArray &bytes, FahrtVorlagen &out);
[[nodiscard]] Result readVorlagenFromFile(const QString &path, FahrtVorlagen &out);

// The unscrambled lines of a logbook file, line ends removed (support and the command line).
Result readUnscrambledLines(const QString &path, QStringList &lines);

// --- Writing ---
// Writes the five parts of the logbook in file order through `ft`, which must be open.
void writeLogbook(const OpenLogbook &lb, FileTools &ft);
Result writeLogbook(const OpenLogbook &lb, QIODevice &device);
// Writes `path` atomically, with the check values of what changed since the file was read
// when the logbook has a clock. On success, unless `isBackup`, the path becomes the last open
// file and the logbook counts as unchanged. On failure the old file and `lb` stay as they
// were, the check values included.
// The logbook's own speicherpfad is the save command's to set.
[[nodiscard]] Result saveFile(OpenLogbook &lb, const QString &path, bool isBackup);

} // namespace modFiles
