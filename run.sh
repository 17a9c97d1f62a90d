#!/usr/bin/env bash
# Builds Rutavo in Release and starts it.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
rutavo_install_missing
rutavo_build build-release Release -DRUTAVO_BUILD_TESTS=OFF -DRUTAVO_BUILD_BENCH=OFF
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "Keine Anzeige gefunden: starten Sie Rutavo mit  xvfb-run -a ./build-release/rutavo  oder in einer grafischen Sitzung." >&2
    exit 1
fi
exec ./build-release/rutavo "$@"
