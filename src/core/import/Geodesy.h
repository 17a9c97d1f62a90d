#pragma once

#include "import/Candidate.h"

// Distances on the WGS84 ellipsoid.
namespace Geodesy {

// The geodesic distance in metres (GeographicLib's inverse problem, distance only).
double distance(GeoPoint a, GeoPoint b);

// A fast estimate for short distances (equirectangular on the local radius), good to well
// under 1 % up to some kilometres: enough to compare with the stop and jitter radii.
double roughDistance(GeoPoint a, GeoPoint b);

} // namespace Geodesy
