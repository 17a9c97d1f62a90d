/*
 * Reads logbook files from a path, a byte array or a device into LogbookData, or only checks
 * whether they would open. LogbookLineReader delivers unscrambled lines and decides whether the
 * file is a logbook at all. RecordReader follows the block header lines and parses each line as a
 * record of the current block, stopping at the first line that fails. readDevice runs both; a
 * refusal by the line reader outranks any record error and is marked as not a logbook. With
 * Scope::VorlagenOnly, only template records are parsed.
 */
#include "common/Prompter.h"
#include "model/OpenLogbook.h"
#include "storage/FileTools.h"
#include "storage/LogbookBlocks.h"
#include "storage/LogbookLineReader.h"
#include "storage/RecordParsers.h"
#include "storage/Windows1252.h"
#include "storage/modFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <cerrno>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The file is refused as a whole, before any record is read.
Result notLogbook(const Result &reason)
{
    // Keeps the message and line number but marks the result as not a logbook, which loadFile
    // tests before it shows the general warning.
    return Result::notALogbook(reason.message(), reason.line());
}

enum class Block { None, Einstellungen, Person, KFZ, Vorlagen, Fahrten };

Block blockOf(QByteArrayView line)
{
    // A header is the whole trimmed line. The shortest name, "[car]", has 5 bytes, so shorter
    // lines are never headers.
    if (line.size() < 5 || line.front() != '[' || line.back() != ']')
        return Block::None;
    // The name between the brackets, e.g. "person" from "[person]". An unknown name returns None,
    // and readLine then parses that line as a record of the current block.
    const QLatin1StringView name(line.sliced(1, line.size() - 2));
    if (name == LogbookBlocks::einstellungen)
        return Block::Einstellungen;
    if (name == LogbookBlocks::person)
        return Block::Person;
    if (name == LogbookBlocks::kfz)
        return Block::KFZ;
    if (name == LogbookBlocks::vorlagen)
        return Block::Vorlagen;
    if (name == LogbookBlocks::fahrten)
        return Block::Fahrten;
    return Block::None;
}

Result atLine(int lineNo, const Result &r)
{
    // Prefixes the line number, e.g. "Zeile 12: …", and carries that number in the result.
    return Result::failure(u"Zeile %1: %2"_s.arg(lineNo).arg(r.message()), lineNo);
}

enum class Scope { Everything, VorlagenOnly };

// The records of a file, one unscrambled line after the other. The first line that does
// not read is the reason for refusing the file; the lines after it are not read.
class RecordReader
{
public:
    // `expectedSize`: the file's size when known, to make room for its trips at once.
    RecordReader(Scope scope, modFiles::LogbookData &out, qint64 expectedSize)
        : m_scope(scope)
        , m_out(out)
        , m_expectedSize(expectedSize)
    {
    }
    RecordReader(const RecordReader &) = delete;
    RecordReader &operator=(const RecordReader &) = delete;

    void read(int lineNo, QByteArrayView text)
    {
        // After the first failing line every later line is skipped, so the first failure is the
        // one reported.
        if (!m_result)
            return;
        if (Result r = readLine(lineNo, text); !r)
            m_result = atLine(lineNo, r);
    }

    Result result() const
    {
        // Template-only reading needs none of the single-record blocks.
        if (!m_result || m_scope != Scope::Everything)
            return m_result;
        const auto missingRecord = [](QLatin1StringView name) {
            return Result::failure(u"Der Abschnitt [%1] enthält keinen Datensatz."_s.arg(name));
        };
        // Checked in the order settings, person, car, and the first one missing is reported;
        // templates and trips may be empty.
        if (!m_haveEinstellungen)
            return missingRecord(LogbookBlocks::einstellungen);
        if (!m_havePerson)
            return missingRecord(LogbookBlocks::person);
        if (!m_haveKFZ)
            return missingRecord(LogbookBlocks::kfz);
        return m_result;
    }

private:
    // The fewest bytes a trip line takes, field names and separators alone.
    static constexpr qint64 kShortestTripLine = 64;

    Result readLine(int lineNo, QByteArrayView text)
    {
        // A line that is empty after trimming is skipped wherever it stands, also before any
        // header.
        const QByteArrayView line = FieldValues::trimSpaces(text);
        if (line.isEmpty())
            return Result::success();
        if (const Block b = blockOf(line); b != Block::None) {
            m_current = b;
            return Result::success();
        }
        // Lines outside the templates block are not parsed at all here, so a bad record there
        // cannot fail a template-only read.
        if (m_scope == Scope::VorlagenOnly && m_current != Block::Vorlagen)
            return Result::success();
        switch (m_current) {
        case Block::None:
            // Records that come before the first header are ignored.
            break;
        case Block::Einstellungen: {
            Einstellungen e;
            if (Result r = RecordParsers::readEinstellungen(line, e, m_strings); !r)
                return r;
            // A later record in the same block replaces the earlier one, so only the last one
            // counts.
            m_out.dieEinstellungen = std::move(e);
            m_haveEinstellungen = true;
            break;
        }
        case Block::Person: {
            Person p;
            if (Result r = RecordParsers::readPerson(line, p, m_strings); !r)
                return r;
            m_out.diePerson = std::move(p);
            m_havePerson = true;
            break;
        }
        case Block::KFZ: {
            KFZ k;
            if (Result r = RecordParsers::readKFZ(line, k, m_strings); !r)
                return r;
            m_out.dasKFZ = std::move(k);
            m_haveKFZ = true;
            break;
        }
        case Block::Vorlagen: {
            FahrtVorlage v;
            if (Result r = RecordParsers::readVorlage(line, v, m_strings); !r)
                return r;
            // A repeated template ID refuses the file; otherwise addNewVorlage's result becomes
            // the line's result.
            if (m_out.alleVorlagen.vorlageExists(v.vorlagenID())) {
                return Result::failure(
                    u"Die Fahrtvorlage \"%1\" kommt mehrfach vor."_s.arg(v.vorlagenID()));
            }
            return m_out.alleVorlagen.addNewVorlage(v);
        }
        case Block::Fahrten:
            return addFahrt(lineNo, line);
        }
        return Result::success();
    }

    // Reads a trip line and appends the trip, checking its number.
    Result addFahrt(int lineNo, QByteArrayView line)
    {
        fahrt f;
        qint16 id = 0;
        if (Result r = RecordParsers::readFahrt(line, f, id, m_strings, m_dates); !r)
            return r;
        // The trip is parsed before this test, so the first trip beyond maxCount fails the file
        // even when it reads correctly.
        if (m_fahrtCount >= Fahrten::maxCount)
            return Result::failure(
                u"Die Datei enthält mehr als %1 Fahrten."_s.arg(Fahrten::maxCount));
        if (m_fahrtCount == 0) {
            // One entry for each possible qint16 trip number, allocated only when the first trip
            // appears, so a file without trips never pays for it.
            m_lineOfId.assign(65536, 0);
            if (m_expectedSize > 0) {
                // E.g. an expected size of 6,400,000 bytes gives room for 6,400,000 / 64 + 1 =
                // 100,001 trips, capped at maxCount.
                m_out.alleFahrten.reserve(static_cast<int>(
                    qMin<qint64>(m_expectedSize / kShortestTripLine + 1, Fahrten::maxCount)));
            }
        }
        // Adding 32768 maps -32768..32767 onto 0..65535. Line numbers start at 1, so 0 means the
        // ID has not been seen.
        int &firstLine = m_lineOfId[static_cast<std::size_t>(id + 32768)];
        if (firstLine != 0) {
            return Result::failure(
                u"Die Fahrtnummer %1 kommt mehrfach vor (zuerst in Zeile %2)."_s.arg(id).arg(
                    firstLine));
        }
        firstLine = lineNo;
        ++m_fahrtCount;
        // Trip k must stand at position k; other numbering gives way to file order.
        if (id != m_fahrtCount) {
            m_out.renumbered = true;
            f.setFileNumber(id);
        }
        // The key comes from the position, so keys run 1..n in file order whatever IDs the file
        // holds.
        QString key = Fahrten::keyText(m_fahrtCount);
        f.setFahrtID(key);
        return m_out.alleFahrten.addNewFahrt(std::move(f), key);
    }

    Scope m_scope;
    modFiles::LogbookData &m_out;
    qint64 m_expectedSize;
    Result m_result;
    TextPool::Access m_strings;
    FieldValues::TripDates m_dates;
    Block m_current = Block::None;
    bool m_haveEinstellungen = false;
    bool m_havePerson = false;
    bool m_haveKFZ = false;
    int m_fahrtCount = 0;
    // Per trip ID (offset by 32768) the line it was first read in, for duplicates.
    std::vector<int> m_lineOfId;
};

// Reads the whole device. `out` is null for the validity check alone.
Result readDevice(QIODevice &device, Scope scope, modFiles::LogbookData *out)
{
    // Without `out` no records are parsed, but the line reader still checks size, line lengths and
    // block names.
    LogbookLineReader lines(device);
    std::optional<RecordReader> records;
    if (out)
        records.emplace(scope, *out, lines.expectedSize());
    QByteArrayView line;
    while (lines.next(line)) {
        if (records)
            records->read(lines.lineNumber(), line);
    }
    // Even when a record failed, a line-reader failure (read error, limit, missing blocks) is
    // returned instead.
    const Result result = records ? records->result() : Result::success();
    if (Result r = lines.result(); !r)
        return notLogbook(r);
    return result;
}

Result readBytes(const QByteArray &bytes, Scope scope, modFiles::LogbookData *out)
{
    QBuffer buffer;
    buffer.setData(bytes);
    // In-memory bytes go through the same line reader and limits as a file.
    buffer.open(QIODevice::ReadOnly);
    return readDevice(buffer, scope, out);
}

Result readFile(const QString &path, Scope scope, modFiles::LogbookData *out)
{
    // Folders, devices and missing paths are refused before opening, as not a logbook.
    if (const QString why = FileTools::notAFileReason(path); !why.isEmpty())
        return Result::notALogbook(why);
    QFile file(path);
    // Unbuffered: the reader asks for large chunks and keeps its own buffer.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        // The system reason comes from the errno value at the time the open failed.
        return Result::notALogbook(u"Die Datei \"%1\" konnte nicht geöffnet werden.\r\n%2"_s.arg(
            QDir::toNativeSeparators(path), FileTools::systemError(errno)));
    }
    return readDevice(file, scope, out);
}

} // namespace

namespace modFiles {

bool containsTwice(QStringView text, QStringView part)
{
    // The second search starts one character after the first match, so "[car]x[car]" counts as
    // twice.
    const qsizetype first = text.indexOf(part);
    return first >= 0 && text.indexOf(part, first + 1) >= 0;
}

// An empty text fails. Otherwise each block name must occur twice, because blockEnd writes the
// same "[name]" text as blockStart.
bool containsAllBlocks(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (QLatin1StringView name : { LogbookBlocks::einstellungen, LogbookBlocks::kfz,
             LogbookBlocks::person, LogbookBlocks::fahrten, LogbookBlocks::vorlagen }) {
        if (!containsTwice(text, FileTools::blockStart(name)))
            return false;
    }
    return true;
}

QString notALogbookMessage()
{
    return u"Die ausgewählte Datei ist keine gültige Rutavodatei.\r\nDie Datei konnte nicht geöffnet werden."_s;
}

QString openFailureMessage(const Result &failed)
{
    // A refusal as not a logbook gets the fixed text; other failures get a wording that also
    // allows a read error. Any detail follows after a blank line.
    QString text = failed.isNotALogbook()
        ? notALogbookMessage()
        : u"Die ausgewählte Datei ist keine gültige Rutavodatei oder konnte nicht gelesen "
          u"werden."_s;
    if (!failed.message().isEmpty())
        text += u"\r\n\r\n"_s + failed.message();
    return text;
}

Result checkValidity(const QString &path)
{
    return readFile(path, Scope::Everything, nullptr);
}

bool isValidFile(const QString &path, bool silent, Prompter *prompter)
{
    if (checkValidity(path))
        return true;
    if (!silent && prompter)
        prompter->message(notALogbookMessage(), u"Fehler"_s, Prompter::Icon::Warning);
    return false;
}

Result readLogbook(const QByteArray &bytes, LogbookData &out)
{
    return readBytes(bytes, Scope::Everything, &out);
}

Result readLogbook(QIODevice &device, LogbookData &out)
{
    return readDevice(device, Scope::Everything, &out);
}

Result readLogbookFile(const QString &path, LogbookData &out)
{
    return readFile(path, Scope::Everything, &out);
}

Result loadFile(OpenLogbook &lb, const QString &path, bool silent, Prompter *prompter)
{
    LogbookData data;
    // The logbook is only touched when the whole read succeeded; on failure it keeps its previous
    // contents.
    Result r = readFile(path, Scope::Everything, &data);
    if (!r) {
        if (r.isNotALogbook() && !silent && prompter)
            prompter->message(notALogbookMessage(), u"Fehler"_s, Prompter::Icon::Warning);
        return r;
    }
    lb.install(std::move(data), path);
    return r;
}

Result readVorlagen(const QByteArray &bytes, FahrtVorlagen &out)
{
    LogbookData data;
    // The templates are read into scratch data, and `out` is replaced only on success.
    Result r = readBytes(bytes, Scope::VorlagenOnly, &data);
    if (r)
        out = std::move(data.alleVorlagen);
    return r;
}

Result readVorlagenFromFile(const QString &path, FahrtVorlagen &out)
{
    LogbookData data;
    Result r = readFile(path, Scope::VorlagenOnly, &data);
    if (r)
        out = std::move(data.alleVorlagen);
    return r;
}

Result readUnscrambledLines(const QString &path, QStringList &lines)
{
    // The list is emptied first, so on failure it holds nothing from an earlier call.
    lines.clear();
    if (const QString why = FileTools::notAFileReason(path); !why.isEmpty())
        return Result::failure(why);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        return Result::failure(u"Die Datei \"%1\" konnte nicht geöffnet werden.\r\n%2"_s.arg(
            QDir::toNativeSeparators(path), FileTools::systemError(errno)));
    }
    // The same reader and limits as a load, so that what is shown is what would open.
    LogbookLineReader reader(file);
    QByteArrayView line;
    while (reader.next(line))
        lines << Windows1252::decode(line);
    // Any other file shows what it holds, even when it is no logbook.
    return reader.stoppedEarly() ? reader.result() : Result::success();
}

} // namespace modFiles
