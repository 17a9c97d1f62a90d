#!/usr/bin/env bash
# Installs the Debian packages the project needs when they are missing.
# Sourced by run.sh and test.sh.
set -euo pipefail

rutavo_packages=(
    cmake ninja-build g++ clang qt6-base-dev qt6-base-dev-tools
    libgtest-dev libgmock-dev libbenchmark-dev clang-format
    fonts-liberation2 xvfb xauth poppler-utils libgl1-mesa-dev libclang-rt-14-dev
    qt6-translations-l10n x11-utils shared-mime-info desktop-file-utils python3 libssl-dev
    libgeographiclib-dev
    dpkg-dev lintian appstream groff-base man-db bsdextrautils bash-completion zsh
    qt6-charts-dev libqt6opengl6-dev
)

rutavo_install_missing() {
    local missing=()
    for p in "${rutavo_packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installiere fehlende Pakete: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { echo "Bitte als root ausführen oder sudo installieren: ${missing[*]}" >&2; exit 1; }
        sudo="sudo"
    fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# rutavo_build <build-dir> <build-type> [extra cmake args...]
rutavo_build() {
    local dir=$1 type=$2
    shift 2
    local launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "${launcher[@]}" "$@" >/dev/null
    cmake --build "$dir" --parallel "$(nproc)"
}
