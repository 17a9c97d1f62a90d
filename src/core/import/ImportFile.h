#pragma once

#include "common/Result.h"
#include "import/Candidate.h"
#include "import/TrackSplitter.h"
#include "import/TripListMapping.h"

#include <QList>
#include <functional>
#include <optional>
#include <vector>

class KnownPlaces;

// Reading one file of any kind into candidate trips.
namespace ImportFile {

// Told how far the reading is; returning false cancels it.
using Progress = std::function<bool(qint64 done, qint64 total)>;

struct Options
{
    SplitSettings split;
    // For trip lists: the columns to use; without, the proposal from the header.
    std::optional<TripListMapping::Mapping> mapping;
    // For trip lists: "field=column,..." over the proposal (TripListMapping::parseMappingText).
    QString mappingText;
    // For trip lists without `mapping`: one the user confirmed for the same header, if any.
    std::function<std::optional<TripListMapping::Mapping>(const QStringList &header)> remembered;
    Progress progress;
};

struct Outcome
{
    Result result; // a failure refuses the whole file, with the reason
    bool cancelled = false;
    ImportSource::Kind kind = ImportSource::Kind::Csv;
    QString source; // the source mark of every trip from this file
    std::vector<Candidate> candidates;
    QList<ImportNote> notes; // rows and points skipped, and why
    // Trip lists: the header, the first rows and the mapping used.
    QStringList header;
    QList<QStringList> preview;
    TripListMapping::Mapping mapping;
};

// GPX, NMEA or delimited text, told apart by the content.
Outcome read(const QString &path, const Options &options);

// Known places replace the coordinates of the track ends they contain.
void nameKnownPlaces(std::vector<Candidate> &candidates, const KnownPlaces &places);

} // namespace ImportFile
