#pragma once

#include "common/Result.h"
#include "import/Candidate.h"

#include <QCryptographicHash>
#include <QList>
#include <functional>

class QIODevice;
class TrackSplitter;

// Readers of recorded tracks. Each streams its input in blocks: it hashes every block for the
// source mark, hands the points to the splitter and keeps no point itself.
namespace TrackReaders {

struct Stream
{
    QIODevice &in;
    qint64 size = 0; // for the progress, 0 when unknown
    QCryptographicHash &hash;
    std::function<bool(qint64, qint64)> progress; // false: cancel
    QString fileName;
};

// A failure names the reason (malformed XML with line and column, no time stamps, ...);
// `cancelled` is set when the progress asked to stop.
Result readGpx(Stream &s, TrackSplitter &splitter, QList<ImportNote> &notes, bool &cancelled);
Result readNmea(Stream &s, TrackSplitter &splitter, QList<ImportNote> &notes, bool &cancelled);

// "2026-03-29T00:59:30Z", fractions and offsets allowed, no zone meaning UTC: milliseconds
// since 1970 UTC, or nothing.
std::optional<qint64> parseIsoUtc(QStringView text);

} // namespace TrackReaders
