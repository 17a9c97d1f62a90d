/*
 * Turns logbook files into LogbookData and back. Reading loads the whole file into memory (capped
 * by modFiles::maxFileSize), unscrambles each line, and rejects it as "not a logbook" unless every
 * block marker appears at least twice. Each line is then parsed in the block its last header
 * selected, with findFields pulling the named "name=value" fields out of each record line.
 * Failures in these early checks set the caller's notALogbook flag; failures inside records come
 * back with the line number instead. Writing goes through FileTools in the same block order that
 * parsing expects, and installLogbook moves parsed data into an OpenLogbook and rebuilds the
 * listener's trip grid.
 */
#include "storage/modFiles.h"

#include "common/Prompter.h"
#include "model/LogbookListener.h"
#include "model/OpenLogbook.h"
#include "storage/FileTools.h"
#include "storage/Windows1252.h"
#include "storage/modCrypt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <array>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Block names used both as headers when writing and for recognising headers when reading, so both
// directions stay in step.
constexpr auto kSettings = "settings"_L1;
constexpr auto kPerson = "person"_L1;
constexpr auto kCar = "car"_L1;
constexpr auto kTemplates = "templates"_L1;
constexpr auto kVoyages = "voyages"_L1;

// ---------------------------------------------------------------------------
// Field lookup

struct FieldHit
{
    // A view into the line it was found in, valid only while that line's text lives; empty when
    // the field was not found.
    QStringView value;
    bool found = false;
};

bool isCutDateField(QStringView name)
{
    return name == "abdat"_L1 || name == "andat"_L1;
}

// Keeps only the first eight characters when a space follows them, so "01.02.24 10:00" becomes
// "01.02.24"; "01.02.2024 10:00" has '2' at index 8 and is left whole.
QStringView cutDateValue(QStringView value)
{
    if (value.size() > 8 && value.at(8) == u' ')
        return value.first(8);
    return value;
}

// The first "name=" anywhere in the line, as getFieldValue searches it.
FieldHit findField(QStringView text, QStringView name)
{
    const qsizetype n = text.size();
    const qsizetype len = name.size();
    // The name may match anywhere, even at the end of a longer field name or inside a value; only
    // a match directly followed by '=' counts.
    qsizetype at = text.indexOf(name);
    while (at >= 0 && (at + len >= n || text.at(at + len) != u'='))
        at = text.indexOf(name, at + 1);
    if (at < 0)
        return {};
    // The value runs from just after '=' to the next '|' or the end of the line.
    const qsizetype start = at + len + 1;
    qsizetype end = text.indexOf(u'|', start);
    if (end < 0)
        end = n;
    QStringView value = text.sliced(start, end - start);
    if (isCutDateField(name))
        value = cutDateValue(value);
    return {value, true};
}

// All fields of one record in a single pass. Gives what findField gives for each name:
// when every "=" in the line ends a field name and every field name is one of `names`,
// "name=" can only occur at the start of a field of that name, because no name of a
// record ends with another name of the same record. Any other line takes the slow road.
template <std::size_t N>
std::array<FieldHit, N> findFields(QStringView line, const std::array<QLatin1StringView, N> &names)
{
    // Every hit starts as not found with an empty value.
    std::array<FieldHit, N> hits{};
    const qsizetype n = line.size();
    qsizetype pos = 0;
    std::size_t expected = 0; // fields normally stand in the order of `names`
    bool fast = true;
    // Using "<=" also visits the empty field after a trailing '|', and makes an empty line one
    // empty field; after the last field pos becomes n + 1 and the loop ends.
    while (pos <= n) {
        qsizetype end = line.indexOf(u'|', pos);
        if (end < 0)
            end = n;
        const QStringView field = line.sliced(pos, end - pos);
        const qsizetype eq = field.indexOf(u'=');
        // Fields without '=' (empty ones, for example) are skipped and do not change the fast-path
        // state.
        if (eq >= 0) {
            // A second '=' means a value holds '=', so "name=" could appear inside a value and
            // only findField's search gives the same answer.
            if (field.indexOf(u'=', eq + 1) >= 0) {
                fast = false;
                break;
            }
            const QStringView name = field.first(eq);
            std::size_t k = N;
            // Checks the next expected name first; scanning all names is needed only for fields
            // that are out of order.
            if (expected < N && name == names[expected]) {
                k = expected;
            } else {
                for (std::size_t i = 0; i < N; ++i) {
                    if (name == names[i]) {
                        k = i;
                        break;
                    }
                }
            }
            // An unknown field name could end with a wanted name, so this line also needs the slow
            // path.
            if (k == N) {
                fast = false;
                break;
            }
            // Only the first field with a given name counts, matching findField, which stops at
            // the first "name=".
            if (!hits[k].found) {
                QStringView value = field.sliced(eq + 1);
                if (isCutDateField(name))
                    value = cutDateValue(value);
                hits[k] = {value, true};
            }
            expected = k + 1;
        }
        pos = end + 1;
    }
    if (!fast) {
        for (std::size_t i = 0; i < N; ++i)
            hits[i] = findField(line, QString(names[i]));
    }
    return hits;
}

template <std::size_t N>
Result requireAll(const std::array<FieldHit, N> &hits, const std::array<QLatin1StringView, N> &names)
{
    // Reports only the first missing field, in the order of `names`.
    for (std::size_t i = 0; i < N; ++i) {
        if (!hits[i].found)
            return Result::failure(u"Im Datensatz fehlt das Feld \"%1\"."_s.arg(names[i]));
    }
    return Result::success();
}

Result badNumber(QStringView value, QLatin1StringView field)
{
    return Result::failure(
        u"Der Wert \"%1\" im Feld \"%2\" ist keine ganze Zahl von -32768 bis 32767."_s.arg(
            value.toString(), field));
}

Result badDate(QStringView value, QLatin1StringView field)
{
    return Result::failure(
        u"Der Wert \"%1\" im Feld \"%2\" ist kein gültiges Datum."_s.arg(value.toString(), field));
}

// ---------------------------------------------------------------------------
// Dates

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Reads 1..maxDigits digits at `pos`; advances `pos`.
std::optional<int> readDigits(QStringView s, qsizetype &pos, int minDigits, int maxDigits)
{
    // Returns nothing when fewer than minDigits digits are found, or when another digit follows
    // maxDigits of them; with max 4, "20245" fails while "2024" gives 2024.
    int value = 0;
    int count = 0;
    while (pos < s.size() && count < maxDigits && isDigit(s.at(pos))) {
        value = value * 10 + (s.at(pos).unicode() - u'0');
        ++pos;
        ++count;
    }
    if (count < minDigits || (pos < s.size() && isDigit(s.at(pos))))
        return std::nullopt;
    return value;
}

QStringView trimSpaces(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s.at(b) == u' ')
        ++b;
    while (e > b && s.at(e - 1) == u' ')
        --e;
    return s.sliced(b, e - b);
}

// "h:mm" or "hh:mm", optionally ":ss"; the seconds of the day.
std::optional<int> parseTimeOfDay(QStringView s)
{
    qsizetype pos = 0;
    // One or two hour digits, then ':' and exactly two minute digits: "7:05" is accepted, "7:5" is
    // not.
    const auto h = readDigits(s, pos, 1, 2);
    if (!h || pos >= s.size() || s.at(pos) != u':')
        return std::nullopt;
    ++pos;
    const auto m = readDigits(s, pos, 2, 2);
    if (!m)
        return std::nullopt;
    int sec = 0;
    // Anything after the minutes must be ":ss" and must end the text, so "7:05x" fails.
    if (pos < s.size()) {
        if (s.at(pos) != u':')
            return std::nullopt;
        ++pos;
        const auto ss = readDigits(s, pos, 2, 2);
        if (!ss || pos != s.size())
            return std::nullopt;
        sec = *ss;
    }
    // "7:05" gives 7 * 3600 + 5 * 60 = 25500; hours above 23 or minutes or seconds above 59 are
    // rejected.
    if (*h > 23 || *m > 59 || sec > 59)
        return std::nullopt;
    return *h * 3600 + *m * 60 + sec;
}

struct DateAndTime
{
    std::optional<QDate> date;
    int seconds = 0;
};

std::optional<DateAndTime> parseDateAndTime(QStringView text)
{
    const QStringView s = trimSpaces(text);
    if (s.isEmpty())
        return std::nullopt;
    // Text without a dot is read as a time alone; the result then has no date and only seconds.
    if (s.indexOf(u'.') < 0) { // a time alone
        const auto t = parseTimeOfDay(s);
        if (!t)
            return std::nullopt;
        return DateAndTime{std::nullopt, *t};
    }
    qsizetype pos = 0;
    const auto d = readDigits(s, pos, 1, 2);
    if (!d || pos >= s.size() || s.at(pos) != u'.')
        return std::nullopt;
    ++pos;
    const auto m = readDigits(s, pos, 1, 2);
    if (!m || pos >= s.size() || s.at(pos) != u'.')
        return std::nullopt;
    ++pos;
    const qsizetype yearStart = pos;
    // The year needs two or four digits: one digit fails in readDigits, and three digits are
    // rejected on the next line.
    auto y = readDigits(s, pos, 2, 4);
    if (!y || (pos - yearStart) == 3)
        return std::nullopt;
    // Two-digit years below 30 fall in the 2000s, all others in the 1900s: "1.2.24" is 1 February
    // 2024 and "1.2.95" is 1995.
    if (pos - yearStart == 2)
        *y += (*y < 30) ? 2000 : 1900;
    const QDate date(*y, *m, *d);
    // QDate rejects impossible days, so "31.02.2024" fails here.
    if (!date.isValid())
        return std::nullopt;
    int seconds = 0;
    // A time may follow the date after at least one space: "01.02.2024 10:30" gives seconds 37800.
    if (pos < s.size()) {
        if (s.at(pos) != u' ')
            return std::nullopt;
        const auto t = parseTimeOfDay(trimSpaces(s.sliced(pos)));
        if (!t)
            return std::nullopt;
        seconds = *t;
    }
    return DateAndTime{date, seconds};
}

// dd.mm.yyyy without going through QDate::toString, which is slow in a 32,767-trip load.
QString formatDate(QDate date)
{
    // Always ten characters with zero padding, and four year digits taken modulo 10000: 5 March
    // 2024 becomes "05.03.2024".
    QString out(10, Qt::Uninitialized);
    char16_t *p = reinterpret_cast<char16_t *>(out.data());
    const int d = date.day();
    const int m = date.month();
    const int y = date.year();
    p[0] = char16_t(u'0' + d / 10);
    p[1] = char16_t(u'0' + d % 10);
    p[2] = u'.';
    p[3] = char16_t(u'0' + m / 10);
    p[4] = char16_t(u'0' + m % 10);
    p[5] = u'.';
    p[6] = char16_t(u'0' + (y / 1000) % 10);
    p[7] = char16_t(u'0' + (y / 100) % 10);
    p[8] = char16_t(u'0' + (y / 10) % 10);
    p[9] = char16_t(u'0' + y % 10);
    return out;
}

// A trip date: already in the stored form it is kept as it is (the common case).
std::optional<QString> tripDate(QStringView value)
{
    // Text that is only a time, with no date, counts as invalid here.
    const auto dt = parseDateAndTime(value);
    if (!dt || !dt->date)
        return std::nullopt;
    // Only the shape is checked here, since the full parse above already succeeded; other forms
    // are rewritten, so "1.2.24" becomes "01.02.2024" and "01.02.2024 10:00" becomes "01.02.2024".
    if (value.size() == 10 && value.at(2) == u'.' && value.at(5) == u'.')
        return value.toString();
    return formatDate(*dt->date);
}

// ---------------------------------------------------------------------------
// The file as unscrambled lines

struct LineRef
{
    qsizetype start;
    qsizetype length;
};

// All lines unscrambled and joined without separators; each line is a range of `text`.
struct UnscrambledFile
{
    // One character per source byte, with line ends removed, so each LineRef indexes into this
    // text.
    QString text;
    std::vector<LineRef> lines;
};

Result notLogbook(bool *flag, const QString &reason, int line = 0)
{
    if (flag)
        *flag = true;
    return Result::failure(reason, line);
}

// Each marker must appear at least twice, once to open the block and once to close it, because the
// end marker is written the same as the start. Returns a list such as "[car], [voyages]", or an
// empty string when every marker is found twice.
QString missingBlocks(QByteArrayView joined)
{
    QStringList missing;
    for (QLatin1StringView name : {kSettings, kPerson, kCar, kTemplates, kVoyages}) {
        // Searched in the unscrambled bytes before decoding; the names are plain ASCII, so the
        // bytes match the text.
        const QByteArray block = '[' + QByteArray(name.data(), name.size()) + ']';
        const qsizetype first = joined.indexOf(block);
        if (first < 0 || joined.indexOf(block, first + 1) < 0)
            missing << u"[%1]"_s.arg(name);
    }
    return missing.join(u", "_s);
}

Result unscramble(const QByteArray &bytes, UnscrambledFile &out, bool *notALogbook)
{
    if (bytes.isEmpty())
        return notLogbook(notALogbook, u"Die Datei ist leer."_s);
    if (bytes.size() > modFiles::maxFileSize)
        return notLogbook(notALogbook, u"Die Datei ist zu groß für ein Fahrtenbuch."_s);

    // Sized to the input and never grows, because each line is copied without its CR and LF, so
    // written never exceeds the input size.
    QByteArray joined(bytes.size(), Qt::Uninitialized);
    char *dst = joined.data();
    qsizetype written = 0;
    out.lines.clear();
    // One entry per '\n' plus one for a last line without a line end.
    out.lines.reserve(static_cast<std::size_t>(bytes.count('\n') + 1));
    const char *src = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype pos = 0;
    // A file ending in '\n' adds no empty last line, because pos then equals n and the loop stops.
    while (pos < n) {
        const void *nl = memchr(src + pos, '\n', static_cast<size_t>(n - pos));
        const qsizetype end = nl ? static_cast<const char *>(nl) - src : n;
        qsizetype len = end - pos;
        // Removes a CR only directly before the LF, so both CR LF and LF files are read.
        if (len > 0 && src[pos + len - 1] == '\r')
            --len;
        if (len > modFiles::maxLineLength) {
            // The 1-based number of the line being read, since the lines stored so far come before
            // it.
            const int lineNo = static_cast<int>(out.lines.size()) + 1;
            return notLogbook(notALogbook,
                              u"Zeile %1 ist zu lang für ein Fahrtenbuch."_s.arg(lineNo), lineNo);
        }
        memcpy(dst + written, src + pos, static_cast<size_t>(len));
        // Lines are unscrambled one at a time and in place in the output buffer, so the scrambling
        // never spans a line end.
        modCrypt::decryptBytes(dst + written, len);
        out.lines.push_back({written, len});
        written += len;
        pos = end + 1;
    }
    // Drops the unused tail that the removed line ends left behind.
    joined.truncate(written);

    const QString missing = missingBlocks(joined);
    if (!missing.isEmpty()) {
        return notLogbook(notALogbook,
                          u"Die Datei ist kein Fahrtenbuch: es fehlen die Abschnitte %1."_s.arg(missing));
    }
    // One character per byte, so the line ranges hold for the text too.
    out.text = Windows1252::decode(joined);
    return Result::success();
}

Result readAllBytes(QIODevice &device, QByteArray &bytes, bool *notALogbook)
{
    bytes.clear();
    if (!device.isOpen() || !device.isReadable())
        return notLogbook(notALogbook, u"Die Datei konnte nicht gelesen werden."_s);
    // The size is known in advance only on random-access devices; sequential ones are checked
    // against the cap after each chunk.
    if (!device.isSequential() && device.size() - device.pos() > modFiles::maxFileSize)
        return notLogbook(notALogbook, u"Die Datei ist zu groß für ein Fahrtenbuch."_s);
    constexpr qint64 chunk = 1 << 20;
    if (!device.isSequential())
        bytes.reserve(device.size() - device.pos());
    for (;;) {
        const qsizetype at = bytes.size();
        bytes.resize(at + chunk);
        // Reads in 1 MiB steps into the grown array, then shrinks it to the bytes actually
        // received.
        const qint64 got = device.read(bytes.data() + at, chunk);
        if (got < 0) {
            bytes.clear();
            return notLogbook(notALogbook,
                              u"Die Datei konnte nicht vollständig gelesen werden.\r\nSystemmeldung: %1"_s
                                  .arg(device.errorString()));
        }
        bytes.resize(at + got);
        if (bytes.size() > modFiles::maxFileSize)
            return notLogbook(notALogbook, u"Die Datei ist zu groß für ein Fahrtenbuch."_s);
        // The loop stops when a read returns nothing and the device is at its end, is
        // random-access, or is sequential and gets no new data within 30 seconds; a sequential
        // device that delivers data keeps it going.
        if (got == 0 && (device.atEnd() || !device.isSequential() || !device.waitForReadyRead(30000)))
            break;
    }
    return Result::success();
}

Result readFileBytes(const QString &path, QByteArray &bytes, bool *notALogbook)
{
    const QFileInfo info(path);
    // An empty path, a missing file, or a folder all give the "does not exist" message and are
    // flagged as not a logbook.
    if (path.isEmpty() || !info.isFile()) {
        return notLogbook(notALogbook,
                          u"Die Datei \"%1\" existiert nicht."_s.arg(QDir::toNativeSeparators(path)));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return notLogbook(notALogbook,
                          u"Die Datei \"%1\" konnte nicht geöffnet werden.\r\nSystemmeldung: %2"_s.arg(
                              QDir::toNativeSeparators(path), file.errorString()));
    }
    return readAllBytes(file, bytes, notALogbook);
}

// ---------------------------------------------------------------------------
// Parsing a whole file

enum class Block { None, Settings, Person, Car, Templates, Voyages };

Block blockOf(QStringView line)
{
    // Five characters is the shortest header, "[car]".
    if (line.size() < 5 || line.front() != u'[' || line.back() != u']')
        return Block::None;
    // A bracketed line with any other name is not a header; it is parsed as a record of the
    // current block.
    const QStringView name = line.sliced(1, line.size() - 2);
    if (name == kSettings)
        return Block::Settings;
    if (name == kPerson)
        return Block::Person;
    if (name == kCar)
        return Block::Car;
    if (name == kTemplates)
        return Block::Templates;
    if (name == kVoyages)
        return Block::Voyages;
    return Block::None;
}

Result atLine(int lineNo, const Result &r)
{
    // Puts "Zeile n:" before the message and keeps the line number for the caller.
    return Result::failure(u"Zeile %1: %2"_s.arg(lineNo).arg(r.message()), lineNo);
}

enum class Scope { Everything, TemplatesOnly };

Result parseLines(const UnscrambledFile &file, Scope scope, modFiles::LogbookData &out)
{
    // Lines before the first header belong to Block::None and are ignored.
    Block current = Block::None;
    bool haveSettings = false;
    bool havePerson = false;
    bool haveCar = false;
    // Line of the first trip with each ID, for the duplicate check; 0 = not seen.
    std::vector<int> idLine;
    int tripCount = 0;

    const QStringView text(file.text);
    for (std::size_t i = 0; i < file.lines.size(); ++i) {
        const int lineNo = static_cast<int>(i) + 1;
        // Leading and trailing spaces are ignored, and lines that are blank after trimming are
        // skipped.
        const QStringView line = trimSpaces(text.sliced(file.lines[i].start, file.lines[i].length));
        if (line.isEmpty())
            continue;
        const Block b = blockOf(line);
        if (b != Block::None) {
            // Because the end marker equals the start marker, a block's closing line just selects
            // the same block again.
            current = b;
            continue;
        }
        // When only templates are read, the other blocks are neither parsed nor checked.
        if (scope == Scope::TemplatesOnly && current != Block::Templates)
            continue;
        switch (current) {
        case Block::None:
            break;
        case Block::Settings: {
            Einstellungen e;
            if (Result r = modFiles::parseEinstellungen(line, e); !r)
                return atLine(lineNo, r);
            // A later settings record replaces an earlier one, so the last one in the block wins;
            // the same holds for the person and the car.
            out.dieEinstellungen = std::move(e);
            haveSettings = true;
            break;
        }
        case Block::Person: {
            Person p;
            if (Result r = modFiles::parsePerson(line, p); !r)
                return atLine(lineNo, r);
            out.diePerson = std::move(p);
            havePerson = true;
            break;
        }
        case Block::Car: {
            KFZ k;
            if (Result r = modFiles::parseKFZ(line, k); !r)
                return atLine(lineNo, r);
            out.dasKFZ = std::move(k);
            haveCar = true;
            break;
        }
        case Block::Templates: {
            FahrtVorlage v;
            if (Result r = modFiles::parseVorlage(line, v); !r)
                return atLine(lineNo, r);
            // Duplicate template IDs are rejected here, with the line number, before the
            // collection sees them.
            if (out.alleVorlagen.vorlageExists(v.vorlagenID())) {
                return atLine(lineNo, Result::failure(u"Die Fahrtvorlage \"%1\" kommt mehrfach vor."_s.arg(
                                          v.vorlagenID())));
            }
            if (Result r = out.alleVorlagen.addNewVorlage(v); !r)
                return atLine(lineNo, r);
            break;
        }
        case Block::Voyages: {
            fahrt f;
            if (Result r = modFiles::parseFahrt(line, f); !r)
                return atLine(lineNo, r);
            // Checked before the trip is counted, so the error names the first line beyond the
            // limit.
            if (tripCount >= Fahrten::maxCount) {
                return atLine(lineNo, Result::failure(u"Die Datei enthält mehr als %1 Fahrten."_s.arg(
                                          Fahrten::maxCount)));
            }
            // parseFahrt has already checked that the ID is a 16-bit number.
            const int id = f.fahrtID().toInt();
            // The table is built only when the first trip appears, with one entry for each of the
            // 65536 possible IDs.
            if (idLine.empty())
                idLine.assign(65536, 0);
            // The offset maps -32768..32767 to 0..65535; for example ID -5 uses index 32763. A
            // stored line number is never 0, so 0 means the ID has not been seen.
            int &seen = idLine[static_cast<std::size_t>(id + 32768)];
            // Duplicates are judged by the IDs written in the file, before any renumbering.
            if (seen != 0) {
                return atLine(lineNo,
                              Result::failure(u"Die Fahrtnummer %1 kommt mehrfach vor (zuerst in Zeile %2)."_s
                                                  .arg(id)
                                                  .arg(seen)));
            }
            seen = lineNo;
            ++tripCount;
            // Trip k must stand at position k; other numbering is replaced by file order.
            if (id != tripCount) {
                f.setFahrtID(QString::number(tripCount));
                out.renumbered = true;
            }
            if (Result r = out.alleFahrten.addNewFahrt(f, f.fahrtID()); !r)
                return atLine(lineNo, r);
            break;
        }
        }
    }
    // Settings, person and car each need at least one record, but only when the whole file is
    // read.
    if (scope == Scope::Everything) {
        const auto missingRecord = [](QLatin1StringView name) {
            return Result::failure(u"Der Abschnitt [%1] enthält keinen Datensatz."_s.arg(name));
        };
        if (!haveSettings)
            return missingRecord(kSettings);
        if (!havePerson)
            return missingRecord(kPerson);
        if (!haveCar)
            return missingRecord(kCar);
    }
    return Result::success();
}

Result readFromBytes(const QByteArray &bytes, Scope scope, modFiles::LogbookData &out,
                     bool *notALogbook)
{
    // Cleared first, so only unscramble's early failures set it; a failing record leaves it false
    // and comes back with a line number instead.
    if (notALogbook)
        *notALogbook = false;
    UnscrambledFile file;
    if (Result r = unscramble(bytes, file, notALogbook); !r)
        return r;
    return parseLines(file, scope, out);
}

} // namespace

namespace modFiles {

QString getFieldValue(QStringView text, QStringView name)
{
    // An empty line and a missing field both give an empty string.
    if (text.isEmpty())
        return {};
    return findField(text, name).value.toString();
}

QString boolToString(bool value)
{
    return value ? u"1"_s : u"0"_s;
}

bool stringToBool(QStringView value)
{
    // Only exactly "1" is true; " 1", "true" and an empty value are false.
    return value == u"1";
}

std::optional<QDate> parseGermanDate(QStringView text)
{
    const auto dt = parseDateAndTime(text);
    // Text that is only a time has no date and gives no result.
    if (!dt || !dt->date)
        return std::nullopt;
    return dt->date;
}

std::optional<double> parseGermanDateTime(QStringView text)
{
    const auto dt = parseDateAndTime(text);
    if (!dt)
        return std::nullopt;
    double days = 0.0;
    // Days counted from 30.12.1899 plus the fraction of the day: "01.01.1900 12:00" gives 2.5, and
    // "06:00" alone gives 0.25.
    if (dt->date)
        days = static_cast<double>(QDate(1899, 12, 30).daysTo(*dt->date));
    return days + dt->seconds / 86400.0;
}

std::optional<qint16> parseInt16(QStringView text)
{
    const QStringView s = trimSpaces(text);
    qsizetype pos = 0;
    bool negative = false;
    // An optional sign, then at least one digit is required, so "" and "-" both fail.
    if (pos < s.size() && (s.at(pos) == u'-' || s.at(pos) == u'+')) {
        negative = s.at(pos) == u'-';
        ++pos;
    }
    if (pos >= s.size())
        return std::nullopt;
    int value = 0;
    for (; pos < s.size(); ++pos) {
        if (!isDigit(s.at(pos)))
            return std::nullopt;
        value = value * 10 + (s.at(pos).unicode() - u'0');
        // Stopping at 32768 keeps the int from overflowing on long digit strings while still
        // letting "-32768" through.
        if (value > 32768)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    // Rejects "32768" and "+32768" after the sign has been applied.
    if (value > 32767)
        return std::nullopt;
    return static_cast<qint16>(value);
}

Result parseEinstellungen(QStringView line, Einstellungen &out)
{
    static constexpr std::array names{"profmod"_L1, "beschreibung"_L1, "diaetab"_L1, "diaetabh"_L1,
                                      "diaethber"_L1};
    // `out` is changed only after every check has passed, so a failing line leaves it untouched;
    // the other record parsers follow the same order.
    const auto f = findFields(line, names);
    if (Result r = requireAll(f, names); !r)
        return r;
    // Only the two numeric fields are checked; the flags accept any text, and only "1" counts as
    // true.
    const auto ab = parseInt16(f[2].value);
    if (!ab)
        return badNumber(f[2].value, names[2]);
    const auto abh = parseInt16(f[3].value);
    if (!abh)
        return badNumber(f[3].value, names[3]);
    out.setBeschreibung(f[1].value.toString());
    out.setDiaetAbEntfernung(*ab);
    out.setDiaetAbStunden(*abh);
    out.setDiaetstundenBerechnen(stringToBool(f[4].value));
    out.setProfModus(stringToBool(f[0].value));
    return Result::success();
}

Result parsePerson(QStringView line, Person &out)
{
    static constexpr std::array names{"firma"_L1, "vorname"_L1, "nachname"_L1, "plz"_L1,
                                      "ort"_L1,   "land"_L1,    "tel"_L1};
    const auto f = findFields(line, names);
    if (Result r = requireAll(f, names); !r)
        return r;
    out.setFirma(f[0].value.toString());
    out.setVorname(f[1].value.toString());
    out.setNachname(f[2].value.toString());
    out.setPlz(f[3].value.toString());
    out.setOrt(f[4].value.toString());
    out.setLand(f[5].value.toString());
    out.setTelefon(f[6].value.toString());
    return Result::success();
}

Result parseKFZ(QStringView line, KFZ &out)
{
    static constexpr std::array names{"id"_L1,       "anfkm"_L1,       "ausgDat"_L1, "ausBeh"_L1,
                                      "standard"_L1, "kennzeichen"_L1, "zulDat"_L1};
    const auto f = findFields(line, names);
    if (Result r = requireAll(f, names); !r)
        return r;
    // The car's numbers and dates are kept as text, without checks.
    out.setKfzID(f[0].value.toString());
    out.setAnfangsKM(f[1].value.toString());
    out.setAusgestelltAm(f[2].value.toString());
    out.setAusstellungsbehoerde(f[3].value.toString());
    out.setIstStandard(stringToBool(f[4].value));
    out.setKennzeichen(f[5].value.toString());
    out.setZulassungsdatum(f[6].value.toString());
    return Result::success();
}

Result parseFahrt(QStringView line, fahrt &out)
{
    static constexpr std::array names{"id"_L1,    "abdat"_L1, "abort"_L1, "abzeit"_L1,
                                      "andat"_L1, "anort"_L1, "anzeit"_L1, "priv"_L1,
                                      "entf"_L1,  "zweck"_L1, "del"_L1};
    const auto f = findFields(line, names);
    if (Result r = requireAll(f, names); !r)
        return r;
    // The ID is stored again through QString::number, so " +7" becomes "7"; parseLines relies on
    // it fitting into 16 bits.
    const auto id = parseInt16(f[0].value);
    if (!id) {
        return Result::failure(
            u"Die Fahrtnummer \"%1\" ist keine ganze Zahl von -32768 bis 32767."_s.arg(
                f[0].value.toString()));
    }
    const auto ab = tripDate(f[1].value);
    if (!ab)
        return badDate(f[1].value, names[1]);
    const auto an = tripDate(f[4].value);
    if (!an)
        return badDate(f[4].value, names[4]);
    out.setFahrtID(QString::number(*id));
    out.setAbfahrtsdatum(*ab);
    out.setAbfahrtsort(f[2].value.toString());
    out.setAbfahrtszeit(f[3].value.toString());
    out.setAnkunftsdatum(*an);
    out.setAnkunftsort(f[5].value.toString());
    out.setAnkunftszeit(f[6].value.toString());
    out.setBolPrivat(stringToBool(f[7].value));
    out.setEntfernung(f[8].value.toString());
    out.setZweck(f[9].value.toString());
    out.setBolIsDeleted(stringToBool(f[10].value));
    // The sort key is built from the normalised departure date and the departure time.
    out.setSortString(getSortableStringForDate(out.abfahrtsdatum(), out.abfahrtszeit()));
    return Result::success();
}

Result parseVorlage(QStringView line, FahrtVorlage &out)
{
    static constexpr std::array names{"id"_L1,    "abdat"_L1,  "abort"_L1, "abzeit"_L1, "andat"_L1,
                                      "anort"_L1, "anzeit"_L1, "priv"_L1,  "entf"_L1,   "zweck"_L1};
    const auto f = findFields(line, names);
    if (Result r = requireAll(f, names); !r)
        return r;
    // Template dates become day numbers; a time alone is accepted and gives a day part of 0.
    const auto ab = parseGermanDateTime(f[1].value);
    if (!ab)
        return badDate(f[1].value, names[1]);
    const auto an = parseGermanDateTime(f[4].value);
    if (!an)
        return badDate(f[4].value, names[4]);
    // The template ID is kept as text without any check.
    out.setVorlagenID(f[0].value.toString());
    out.setAbfahrtsdatum(*ab);
    out.setAbfahrtsort(f[2].value.toString());
    out.setAbfahrtszeit(f[3].value.toString());
    out.setAnkunftsdatum(*an);
    out.setAnkunftsort(f[5].value.toString());
    out.setAnkunftszeit(f[6].value.toString());
    out.setBolPrivat(stringToBool(f[7].value));
    out.setEntfernung(f[8].value.toString());
    out.setZweck(f[9].value.toString());
    return Result::success();
}

bool containsTwice(QStringView text, QStringView part)
{
    const qsizetype first = text.indexOf(part);
    return first >= 0 && text.indexOf(part, first + 1) >= 0;
}

bool containsAllBlocks(QStringView text)
{
    if (text.isEmpty())
        return false;
    // Works on text already unscrambled and decoded, with the same twice-rule for each marker as
    // missingBlocks.
    for (QLatin1StringView name : {kSettings, kCar, kPerson, kVoyages, kTemplates}) {
        if (!containsTwice(text, FileTools::blockStart(name)))
            return false;
    }
    return true;
}

QString notALogbookMessage()
{
    return u"Die ausgewählte Datei ist keine gültige Rutavodatei.\r\nDie Datei konnte nicht geöffnet werden."_s;
}

Result checkValidity(const QString &path)
{
    QByteArray bytes;
    // Only size, line length and block markers are checked; record contents are not parsed.
    if (Result r = readFileBytes(path, bytes, nullptr); !r)
        return r;
    UnscrambledFile file;
    return unscramble(bytes, file, nullptr);
}

bool isValidFile(const QString &path, bool silent, Prompter *prompter)
{
    if (checkValidity(path))
        return true;
    // The message appears only when not silent and a prompter is given; the reason itself is
    // dropped.
    if (!silent && prompter)
        prompter->message(notALogbookMessage(), u"Fehler"_s, Prompter::Icon::Warning);
    return false;
}

Result readLogbook(const QByteArray &bytes, LogbookData &out, bool *notALogbook)
{
    return readFromBytes(bytes, Scope::Everything, out, notALogbook);
}

Result readLogbook(QIODevice &device, LogbookData &out, bool *notALogbook)
{
    QByteArray bytes;
    if (Result r = readAllBytes(device, bytes, notALogbook); !r)
        return r;
    return readLogbook(bytes, out, notALogbook);
}

Result readLogbookFile(const QString &path, LogbookData &out, bool *notALogbook)
{
    QByteArray bytes;
    if (Result r = readFileBytes(path, bytes, notALogbook); !r)
        return r;
    return readLogbook(bytes, out, notALogbook);
}

void installLogbook(OpenLogbook &lb, LogbookData &&data, const QString &path)
{
    // The listener is reattached to the moved-in settings and trips, and the trip being edited is
    // forgotten.
    LogbookListener *listener = lb.listener();
    lb.dieEinstellungen = std::move(data.dieEinstellungen);
    lb.dieEinstellungen.setListener(listener);
    lb.dasKFZ = std::move(data.dasKFZ);
    lb.diePerson = std::move(data.diePerson);
    lb.alleFahrten = std::move(data.alleFahrten);
    lb.alleFahrten.setListener(listener);
    lb.alleVorlagen = std::move(data.alleVorlagen);
    lb.editFahrtKey.clear();

    if (listener)
        listener->initFahrtenGrid();
    lb.dieEinstellungen.setSpeicherpfad(path);
    if (listener) {
        // Redrawing stays off while every trip is added, then the grid is sorted and redrawn once.
        listener->setFahrtenGridRedraw(false);
        for (const fahrt &f : lb.alleFahrten)
            listener->addNewFahrt2Grid(f, false);
        listener->fahrtenGridSort();
        listener->setFahrtenGridRedraw(true);
        listener->updateStatusBar();
    }
    // The freshly loaded logbook counts as unchanged and becomes the last opened file.
    lb.globalHasChanged = false;
    lb.settingsLastOpenFile = path;
}

Result loadFile(OpenLogbook &lb, const QString &path, bool silent, Prompter *prompter,
                bool *notALogbook)
{
    bool invalid = false;
    LogbookData data;
    // Reads into separate data, so `lb` is changed only when the whole file was read without
    // error.
    Result r = readLogbookFile(path, data, &invalid);
    if (notALogbook)
        *notALogbook = invalid;
    if (!r) {
        // The warning covers only files that are not logbooks; a bad record returns its reason
        // with no message.
        if (invalid && !silent && prompter)
            prompter->message(notALogbookMessage(), u"Fehler"_s, Prompter::Icon::Warning);
        return r;
    }
    installLogbook(lb, std::move(data), path);
    return r;
}

Result readVorlagen(const QByteArray &bytes, FahrtVorlagen &out, bool *notALogbook)
{
    LogbookData data;
    Result r = readFromBytes(bytes, Scope::TemplatesOnly, data, notALogbook);
    // `out` is replaced only on success and keeps its templates when reading fails.
    if (r)
        out = std::move(data.alleVorlagen);
    return r;
}

Result readVorlagenFromFile(const QString &path, FahrtVorlagen &out, bool *notALogbook)
{
    // Cleared here as well, because a failure in readFileBytes does not reset the flag.
    if (notALogbook)
        *notALogbook = false;
    QByteArray bytes;
    if (Result r = readFileBytes(path, bytes, notALogbook); !r)
        return r;
    return readVorlagen(bytes, out, notALogbook);
}

Result readUnscrambledLines(const QString &path, QStringList &lines)
{
    lines.clear();
    FileTools ft;
    // Reads through FileTools line by line instead of loading the file whole; each line is
    // unscrambled on its own.
    if (!ft.OpenImport(path))
        return Result::failure(ft.readError());
    for (QString line = ft.ReadLine(); line != FileTools::eofMarker(); line = ft.ReadLine())
        lines << modCrypt::decryptLine(line);
    if (!ft.readError().isEmpty())
        return Result::failure(ft.readError(), static_cast<int>(lines.size()) + 1);
    return Result::success();
}

void writeLogbook(const OpenLogbook &lb, FileTools &ft)
{
    // CR LF line ends, '|' between fields, and scrambled output.
    ft.InitExport(u"\r\n"_s, u"|"_s, true);
    modCrypt::initCrypt();
    ft.WriteRecord(kSettings, lb.dieEinstellungen.toFileData(), true);
    ft.WriteRecord(kPerson, lb.diePerson.toFileData(), true);
    ft.WriteRecord(kCar, lb.dasKFZ.toFileData(), true);
    // Templates and trips get explicit start and end markers, so an empty list still writes both;
    // the reader needs each marker at least twice.
    ft.writeBlockStart(kTemplates);
    for (const FahrtVorlage &v : lb.alleVorlagen)
        ft.WriteRecord(kTemplates, v.toFileData(), false);
    ft.writeBlockEnd(kTemplates);
    ft.writeBlockStart(kVoyages);
    for (const fahrt &f : lb.alleFahrten)
        ft.WriteRecord(kVoyages, f.toFileData(), false);
    ft.writeBlockEnd(kVoyages);
}

Result writeLogbook(const OpenLogbook &lb, QIODevice &device)
{
    FileTools ft;
    // The return value is not needed: the writes that follow do nothing, and CloseExport reports
    // the failure.
    ft.OpenExport(device);
    writeLogbook(lb, ft);
    return ft.CloseExport();
}

Result saveFile(OpenLogbook &lb, const QString &path, bool isBackup)
{
    FileTools ft;
    ft.OpenExport(path);
    writeLogbook(lb, ft);
    // The target file is replaced only by this commit; on failure the old file stays as it was.
    Result r = ft.CloseExport();
    if (!r)
        return r;
    // A backup does not change the last opened file or the unsaved-changes flag.
    if (!isBackup) {
        lb.settingsLastOpenFile = path;
        lb.globalHasChanged = false;
    }
    return r;
}

} // namespace modFiles
