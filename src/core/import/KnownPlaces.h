#pragma once

#include "common/Result.h"
#include "import/Candidate.h"

#include <QList>
#include <QString>

// The places the user has named: one UTF-8 file, a place per line
// "name<TAB>latitude<TAB>longitude[<TAB>radius in metres]", lines starting with "#" are
// comments. A line that does not read is reported and kept as it is, so saving loses nothing.
class KnownPlaces
{
public:
    static constexpr double defaultRadius = 150;

    struct Place
    {
        QString name;
        GeoPoint pos;
        double radius = defaultRadius;
    };

    // <data folder>/rutavo/orte.tsv (XDG_DATA_HOME, normally ~/.local/share).
    static QString defaultPath();

    // A missing file is no error. Broken lines are skipped and named in `notes`.
    Result load(const QString &path, QList<ImportNote> &notes);
    // Written to a temporary file that replaces the old one only when complete.
    Result save(const QString &path) const;

    // The nearest place whose radius holds `p`, or nullptr.
    const Place *match(GeoPoint p) const;
    // Adds a place at `p` unless one of that name already holds it.
    void name(GeoPoint p, const QString &name);

    const QList<Place> &places() const { return m_places; }

private:
    struct Line
    {
        QString raw; // comments and broken lines, written back as they were
        int place = -1; // index into m_places
    };
    QList<Place> m_places;
    QList<Line> m_lines;
};
