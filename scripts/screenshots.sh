#!/usr/bin/env bash
# Makes the screenshots of the AppStream metadata anew, from a generated logbook on Xvfb:
# data/screenshots/hauptfenster.png (main window) and fahrt-erfassen.png (trip entry dialog).
#   scripts/screenshots.sh [BUILD_DIR]    (default: build, configured as test.sh does)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
rutavo_install_missing
dir=${1:-build}
[ -f "$dir/CMakeCache.txt" ] || cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$dir" --target app_screenshots
# A fixed screen size and resolution; the logbook and the clock are fixed in the program.
LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1 \
    xvfb-run -a -s "-screen 0 1280x800x24 -dpi 96" \
    "$dir/tests/gui/tools/app_screenshots" data/screenshots
ls -l data/screenshots
