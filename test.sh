#!/usr/bin/env bash
# Builds Rutavo with its tests and benchmarks and runs every test headless.
# RUTAVO_SANITIZE=1 ./test.sh builds and runs the suite under ASan and UBSan.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
rutavo_install_missing

dir=build type=Debug extra=(-DRUTAVO_BUILD_BENCH=ON)
if [ "${RUTAVO_SANITIZE:-0}" = "1" ]; then
    dir=build-asan
    extra=(-DRUTAVO_SANITIZE=ON -DRUTAVO_BUILD_BENCH=OFF)
    export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
[ "${RUTAVO_WERROR:-0}" = "1" ] && extra+=(-DRUTAVO_WERROR=ON)
rutavo_build "$dir" "$type" "${extra[@]}"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)" ${RUTAVO_CTEST_ARGS:-}
