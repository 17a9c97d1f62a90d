/*
 * Computes distances between two points: an exact geodesic one on WGS84 through GeographicLib, and
 * a flat equirectangular estimate for short hops.
 */
#include "import/Geodesy.h"

#include <GeographicLib/Geodesic.hpp>
#include <cmath>
#include <numbers>

namespace Geodesy {

double distance(GeoPoint a, GeoPoint b)
{
    static const GeographicLib::Geodesic &wgs84 = GeographicLib::Geodesic::WGS84();
    double s12 = 0, unused = 0;
    wgs84.GenInverse(a.lat, a.lon, b.lat, b.lon, GeographicLib::Geodesic::DISTANCE, s12, unused,
        unused, unused, unused, unused, unused);
    return s12;
}

double roughDistance(GeoPoint a, GeoPoint b)
{
    constexpr double rad = std::numbers::pi / 180.0;
    constexpr double earth = 6371008.8; // mean radius
    double dlon = b.lon - a.lon;
    // Wrapping keeps the longitude step across the antimeridian short, so 179 to -179 is 2
    // degrees, not 358.
    if (dlon > 180)
        dlon -= 360;
    else if (dlon < -180)
        dlon += 360;
    const double x = dlon * rad * std::cos((a.lat + b.lat) * 0.5 * rad);
    const double y = (b.lat - a.lat) * rad;
    return earth * std::sqrt(x * x + y * y);
}

} // namespace Geodesy
