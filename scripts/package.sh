#!/usr/bin/env bash
# Configures, builds and packages Rutavo in one call:
#   scripts/package.sh            writes build-package/rutavo_<version>_amd64.deb
#   scripts/package.sh --lintian  and checks the package with lintian (CI does this)
# RUTAVO_PACKAGE_DIR sets another build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
rutavo_install_missing

dir=${RUTAVO_PACKAGE_DIR:-build-package}
# Debian's own build flags with all hardening (fortify, stack protector, relro, bindnow), as
# lintian expects of a package.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
rutavo_build "$dir" Release -DCMAKE_INSTALL_PREFIX=/usr -DRUTAVO_BUILD_TESTS=OFF \
    -DRUTAVO_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags"
rm -f "$dir"/rutavo_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
deb=$(echo "$dir"/rutavo_*_amd64.deb)
echo "$deb"

# An error fails; the tags that stay on this package are explained in cmake/Packaging.cmake.
if [ "${1:-}" = "--lintian" ]; then
    lintian --fail-on error --display-info "$deb"
fi
