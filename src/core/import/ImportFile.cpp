/*
 * Reads one file into candidate trips, with the file's first characters choosing between GPX, NMEA
 * and a delimited trip list. Track files are streamed once through the track readers into a
 * TrackSplitter. Trip lists are read in full once for the hash and then row by row through
 * DelimitedText and the column mapping. In both cases a SHA-256 hash of the file becomes the
 * source mark given to every candidate. Any failure clears the candidates but keeps the notes,
 * header and preview in the returned Outcome.
 */
#include "import/ImportFile.h"

#include "import/DelimitedText.h"
#include "import/KnownPlaces.h"
#include "import/TrackReaders.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace ImportFile {

namespace {

constexpr int previewRows = 20;

// Told apart by the first characters that are not blanks or a byte order mark.
ImportSource::Kind kindOf(QFile &file)
{
    // peek leaves the read position at the start, so the reader that follows sees the whole file
    // and hashes all of it.
    QByteArray head = file.peek(4096);
    if (head.startsWith("\xEF\xBB\xBF"))
        head.remove(0, 3);
    const QByteArray t = head.trimmed();
    if (t.startsWith('<'))
        return ImportSource::Kind::Gpx;
    if (t.startsWith('$'))
        return ImportSource::Kind::Nmea;
    // Anything else, binary data included, is tried as a trip list, and the header check then
    // refuses files without columns.
    return ImportSource::Kind::Csv;
}

void readTrack(QFile &file, const QString &fileName, const Options &options, Outcome &out)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    TrackReaders::Stream stream { file, file.size(), hash, options.progress, fileName };
    // The mark is known only at the end; the splitter's trips take it then.
    TrackSplitter splitter(options.split, QString(), fileName);
    out.result = out.kind == ImportSource::Kind::Gpx
        ? TrackReaders::readGpx(stream, splitter, out.notes, out.cancelled)
        : TrackReaders::readNmea(stream, splitter, out.notes, out.cancelled);
    if (!out.result)
        return;
    out.source = ImportSource::mark(out.kind, hash.result());
    out.candidates = std::move(splitter.candidates());
    for (Candidate &c : out.candidates)
        c.source = out.source;
    // An empty result is not a failure: the file was read without error, but no trip came out of
    // it.
    if (out.candidates.empty())
        out.notes.append({ fileName, 0,
            u"Die Aufzeichnung enthält keine Bewegung; es ergibt sich keine Fahrt."_s });
}

void readTripList(
    const QString &path, const QString &fileName, const Options &options, Outcome &out)
{
    DelimitedText text;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // DelimitedText opens the file again by path, which is why read() closed its own handle first.
    out.result = text.open(path, hash, options.progress, out.cancelled);
    if (!out.result)
        return;
    out.source = ImportSource::mark(ImportSource::Kind::Csv, hash.result());
    out.header = text.header();
    if (out.header.size() < 2) {
        out.result = Result::failure(u"Die Datei ist weder GPX noch NMEA, und ihre erste Zeile "
                                     u"ist keine Kopfzeile mit Spalten."_s);
        return;
    }
    QStringList row;
    int line = 0;
    // The preview rows are read from the start and then read again after rewind() below, so they
    // also become candidates.
    while (out.preview.size() < previewRows && text.next(row, line))
        out.preview.append(row);
    std::optional<TripListMapping::Mapping> remembered;
    // The remembered callback is asked only when no mapping was passed in. The order of choice is
    // the passed mapping, then the remembered one, then the proposal from the header.
    if (!options.mapping && options.remembered)
        remembered = options.remembered(out.header);
    out.mapping = options.mapping ? *options.mapping
        : remembered              ? *remembered
                                  : TripListMapping::propose(out.header);
    // The text edits whichever mapping was chosen, and a parse failure refuses the file.
    if (!options.mappingText.isEmpty()) {
        out.result
            = TripListMapping::parseMappingText(options.mappingText, out.header, out.mapping);
        if (!out.result)
            return;
    }
    if (const QString lack = TripListMapping::missing(out.mapping); !lack.isEmpty()) {
        out.result
            = Result::failure(lack + u" Die Spalten der Datei: "_s + out.header.join(u", "_s));
        return;
    }
    // Whether numbers use a decimal comma is decided once, from the preview rows, and applies to
    // every row.
    const bool decimalComma
        = TripListMapping::decimalCommaOf(out.preview, out.mapping, text.delimiter());
    text.rewind();
    int rowsRead = 0;
    while (text.next(row, line)) {
        // Progress is checked every 4096 rows, so a cancel takes effect within that many rows.
        if (++rowsRead % 4096 == 0 && options.progress
            && !options.progress(text.position(), text.size())) {
            out.cancelled = true;
            out.result = Result::failure(u"Das Lesen wurde abgebrochen."_s);
            return;
        }
        TripListMapping::RowResult r
            = TripListMapping::readRow(row, out.header, out.mapping, decimalComma);
        // A row that does not read is skipped with a note naming its line, and the file still
        // succeeds.
        if (!r.candidate) {
            out.notes.append({ fileName, line, r.problem });
            continue;
        }
        r.candidate->source = out.source;
        r.candidate->fileName = fileName;
        out.candidates.push_back(std::move(*r.candidate));
    }
    // Only a file with no rows below the header gets this note, because rows that all failed
    // already have one note each.
    if (out.candidates.empty() && rowsRead == 0)
        out.notes.append({ fileName, 0, u"Die Datei enthält keine Zeilen unter der Kopfzeile."_s });
}

} // namespace

Outcome read(const QString &path, const Options &options)
{
    Outcome out;
    const QString fileName = QFileInfo(path).fileName();
    QFile file(path);
    // A directory is refused before any attempt to open it.
    if (QFileInfo(path).isDir()) {
        out.result = Result::failure(u"%1 ist ein Ordner, keine Datei."_s.arg(path));
        return out;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        out.result = Result::failure(
            u"Die Datei %1 kann nicht gelesen werden: %2"_s.arg(path, file.errorString()));
        return out;
    }
    if (file.size() == 0) {
        out.result = Result::failure(u"Die Datei %1 ist leer."_s.arg(path));
        return out;
    }
    out.kind = kindOf(file);
    if (out.kind == ImportSource::Kind::Csv) {
        file.close();
        readTripList(path, fileName, options, out);
    } else {
        readTrack(file, fileName, options, out);
    }
    // A refused file yields no candidates, while its notes, header and preview stay.
    if (!out.result)
        out.candidates.clear();
    return out;
}

void nameKnownPlaces(std::vector<Candidate> &candidates, const KnownPlaces &places)
{
    // Only the names change: fromPos and toPos keep their coordinates, and an end that no place
    // holds keeps its name.
    for (Candidate &c : candidates) {
        if (c.fromPos)
            if (const auto *p = places.match(*c.fromPos))
                c.from = p->name;
        if (c.toPos)
            if (const auto *p = places.match(*c.toPos))
                c.to = p->name;
    }
}

} // namespace ImportFile
