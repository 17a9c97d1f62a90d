/*
 * Loads, edits and saves the user's list of named places, kept in a tab-separated UTF-8 file.
 * Loading keeps a record of every line in order: either the raw text of a comment or broken line,
 * or an index into the parsed places. Saving walks that record, so comments and unreadable lines
 * come back in place while places are rewritten from their values. match() and name() compare a
 * point with each place's radius using the geodesic distance.
 */
#include "import/KnownPlaces.h"

#include "import/Geodesy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

// A decimal comma is accepted as well as a point, so 52,5 reads as 52.5, while infinities and NaN
// count as no number.
std::optional<double> number(QStringView t)
{
    QString s = t.trimmed().toString();
    s.replace(u',', u'.');
    bool ok = false;
    const double v = s.toDouble(&ok);
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

// Tabs and line breaks would split a line of the file, so they become spaces.
QString clean(QString name)
{
    for (QChar &c : name)
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    return name.trimmed();
}

} // namespace

QString KnownPlaces::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + u"/rutavo/orte.tsv"_s;
}

Result KnownPlaces::load(const QString &path, QList<ImportNote> &notes)
{
    m_places.clear();
    m_lines.clear();
    QFile file(path);
    // A missing file leaves the list empty and succeeds, while any other open failure is an error.
    if (!file.exists())
        return Result::success();
    if (!file.open(QIODevice::ReadOnly))
        return Result::failure(
            u"Die Datei der bekannten Orte %1 kann nicht gelesen werden: %2"_s.arg(
                path, file.errorString()));
    const QString fileName = QFileInfo(path).fileName();
    int lineNo = 0;
    while (!file.atEnd()) {
        QByteArray bytes = file.readLine(1 << 16);
        ++lineNo;
        while (bytes.endsWith('\n') || bytes.endsWith('\r'))
            bytes.chop(1);
        // A BOM is expected only on the first line.
        if (lineNo == 1 && bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
        const QString line = QString::fromUtf8(bytes);
        if (line.trimmed().isEmpty() || line.startsWith(u'#')) {
            m_lines.append({ line, -1 });
            continue;
        }
        const QStringList f = line.split(u'\t');
        // The radius starts at the default, so a line with three fields, or with an empty fourth,
        // is still a place.
        std::optional<double> lat, lon, radius = defaultRadius;
        if (f.size() >= 3) {
            lat = number(f[1]);
            lon = number(f[2]);
        }
        if (f.size() >= 4 && !f[3].trimmed().isEmpty())
            radius = number(f[3]);
        // Example: Büro<TAB>52,52<TAB>13,40 is a place with radius 150, while a fifth field, a
        // blank name, latitude 95 or radius 0 each make the line broken.
        if (f.size() < 3 || f.size() > 4 || f[0].trimmed().isEmpty() || !lat || !lon || !radius
            || *lat < -90 || *lat > 90 || *lon < -180 || *lon > 180 || *radius <= 0) {
            notes.append({ fileName, lineNo,
                u"Die Zeile ist kein Ort (Name, Breite, Länge und wahlweise Radius, durch "
                u"Tabulatoren getrennt); sie wurde übergangen."_s });
            m_lines.append({ line, -1 });
            continue;
        }
        // A place line keeps no raw text; save() writes it from the parsed values, so its
        // coordinates come back with six decimals.
        m_lines.append({ QString(), int(m_places.size()) });
        m_places.append({ f[0].trimmed(), { *lat, *lon }, *radius });
    }
    return Result::success();
}

Result KnownPlaces::save(const QString &path) const
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Result::failure(
            u"Die Datei der bekannten Orte %1 kann nicht geschrieben werden: %2"_s.arg(
                path, file.errorString()));
    QByteArray out;
    // A header comment is written only when the file would not already start with a comment line.
    if (m_lines.isEmpty() || !m_lines.front().raw.startsWith(u'#'))
        out += "# Name\tBreite\tLänge\tRadius (m)\n";
    const auto placeLine = [](const Place &p) {
        return u"%1\t%2\t%3\t%4\n"_s.arg(clean(p.name))
            .arg(p.pos.lat, 0, 'f', 6)
            .arg(p.pos.lon, 0, 'f', 6)
            .arg(p.radius, 0, 'g', 6)
            .toUtf8();
    };
    QList<bool> written(m_places.size(), false);
    for (const Line &l : m_lines) {
        if (l.place < 0) {
            out += l.raw.toUtf8() + '\n';
        } else {
            out += placeLine(m_places[l.place]);
            written[l.place] = true;
        }
    }
    // Places added by name() after loading have no line record, so they go at the end in the order
    // they were added.
    for (qsizetype i = 0; i < m_places.size(); ++i)
        if (!written[i])
            out += placeLine(m_places[i]);
    file.write(out);
    // commit() replaces the file only when every write succeeded; otherwise the old file stays as
    // it was.
    if (!file.commit())
        return Result::failure(
            u"Die Datei der bekannten Orte %1 kann nicht geschrieben werden: %2"_s.arg(
                path, file.errorString()));
    return Result::success();
}

const KnownPlaces::Place *KnownPlaces::match(GeoPoint p) const
{
    // Every place is checked, and among those whose own radius holds p the nearest wins, with the
    // first in the list winning on equal distance. The returned pointer points into m_places and
    // lasts only until the list changes.
    const Place *best = nullptr;
    double bestDistance = 0;
    for (const Place &place : m_places) {
        const double d = Geodesy::distance(place.pos, p);
        if (d <= place.radius && (!best || d < bestDistance)) {
            best = &place;
            bestDistance = d;
        }
    }
    return best;
}

void KnownPlaces::name(GeoPoint p, const QString &name)
{
    for (Place &place : m_places) {
        // Only a place with the same cleaned name that already holds p stops the adding. A place
        // with another name at that spot does not, and for p itself the new place, at distance 0,
        // then wins in match().
        if (Geodesy::distance(place.pos, p) <= place.radius && place.name == clean(name))
            return;
    }
    m_places.append({ clean(name), p, defaultRadius });
}
