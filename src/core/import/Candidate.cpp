/*
 * Builds and reads back the source marks of imported trips, made of a kind name and 16 hex digits
 * of a digest, and writes coordinates to four decimals for unnamed places.
 */
#include "import/Candidate.h"

using namespace Qt::StringLiterals;

namespace ImportSource {

QString kindName(Kind kind)
{
    switch (kind) {
    case Kind::Gpx:
        return u"gpx"_s;
    case Kind::Nmea:
        return u"nmea"_s;
    case Kind::Csv:
        break;
    }
    return u"csv"_s;
}

QString mark(Kind kind, const QByteArray &sha256)
{
    return kindName(kind) + u':' + QString::fromLatin1(sha256.toHex().left(16));
}

std::optional<Parsed> parse(QStringView mark)
{
    const qsizetype colon = mark.indexOf(u':');
    // The kind part must be nonempty but is not checked against kindName; the digest must be
    // exactly 16 lowercase hex digits, the case toHex writes.
    if (colon <= 0 || mark.size() - colon - 1 != 16)
        return std::nullopt;
    const QStringView digest = mark.sliced(colon + 1);
    for (QChar c : digest) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return std::nullopt;
    }
    return Parsed { mark.first(colon).toString(), digest.toString() };
}

QString coordinateText(GeoPoint p)
{
    return u"%1, %2"_s.arg(p.lat, 0, 'f', 4).arg(p.lon, 0, 'f', 4);
}

} // namespace ImportSource
