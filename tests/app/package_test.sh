#!/usr/bin/env bash
# The Debian package of this build, made by cpack into a temporary folder: its file list against
# the install manifest, its control fields, the metadata files it carries, and the programs
# started from the unpacked package without a display.
#   package_test.sh BUILD_DIR
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failed=0
fail() { echo "FEHLER: $*" >&2; failed=1; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1; then
    cat "$tmp/cpack.log" >&2
    echo "FEHLER: cpack" >&2
    exit 1
fi
deb=$tmp/out/rutavo_${version}_amd64.deb
[ -f "$deb" ] || { echo "FEHLER: kein $deb, sondern: $(ls "$tmp/out")" >&2; exit 1; }

# Exactly the installed files, nothing the install step made on the side (a MIME cache).
# cpack installs with DESTDIR, so its manifest names the paths under /usr.
grep '^/usr/' "$build/install_manifest.txt" | sort >"$tmp/manifest" || true
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' | sort >"$tmp/contents"
[ -s "$tmp/manifest" ] || fail "leeres Installationsverzeichnis $build/install_manifest.txt"
diff -u "$tmp/manifest" "$tmp/contents" >&2 || fail "Paketinhalt weicht vom Installationsverzeichnis ab"
for f in /usr/bin/rutavo /usr/bin/rutavo-cli /usr/share/man/man1/rutavo.1.gz \
    /usr/share/man/man1/rutavo-cli.1.gz /usr/share/bash-completion/completions/rutavo-cli \
    /usr/share/metainfo/example.rutavo.rutavo.metainfo.xml \
    /usr/share/applications/example.rutavo.rutavo.desktop /usr/share/mime/packages/rutavo.xml \
    /usr/share/icons/hicolor/scalable/apps/rutavo.svg /usr/share/doc/rutavo/copyright \
    /usr/share/doc/rutavo/changelog.gz /usr/share/rutavo/hilfe/inhalt.htm; do
    grep -qxF "$f" "$tmp/contents" || fail "$f fehlt im Paket"
done

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
expect() { [ "$(field "$1")" = "$2" ] || fail "$1: '$(field "$1")' statt '$2'"; }
expect Package rutavo
expect Version "$version"
expect Architecture amd64
expect Section misc
expect Priority optional
[[ $(field Maintainer) =~ ^.+\ \<.+@.+\>$ ]] || fail "Maintainer: '$(field Maintainer)'"
# From dpkg-shlibdeps, not written by hand.
for lib in libc6 libqt6widgets6 libqt6printsupport6 libssl3; do
    [[ $(field Depends) == *"$lib "* ]] || fail "Depends ohne $lib: $(field Depends)"
done
[[ $(field Recommends) == *desktop-file-utils* ]] || fail "Recommends: $(field Recommends)"
description=$(field Description)
[[ $description == *logbook* && $description == *Fahrtenbuch* ]] \
    || fail "Beschreibung nicht deutsch und englisch: $description"
# No maintainer scripts: the triggers of the desktop, MIME, icon and manual databases do it.
dpkg-deb -e "$deb" "$tmp/control"
for script in preinst postinst prerm postrm; do
    [ ! -e "$tmp/control/$script" ] || fail "unerwartetes $script"
done

# The packaged metadata as the software centre and the menu read it.
dpkg-deb -x "$deb" "$tmp/root"
metainfo=$tmp/root/usr/share/metainfo/example.rutavo.rutavo.metainfo.xml
if ! appstreamcli validate --pedantic --no-net "$metainfo" >"$tmp/as.log" 2>&1 \
    || grep -q '^[EW]:' "$tmp/as.log"; then
    cat "$tmp/as.log" >&2
    fail "appstreamcli validate"
fi
grep -qF "<release version=\"$version\"" "$metainfo" || fail "kein Eintrag für $version in $metainfo"
out=$(desktop-file-validate "$tmp/root/usr/share/applications/example.rutavo.rutavo.desktop" 2>&1) \
    && [ -z "$out" ] || fail "desktop-file-validate: $out"

# Both programs answer from the unpacked package, without a display.
for program in rutavo-cli rutavo; do
    expected="Rutavo $version"
    [ $program = rutavo-cli ] && expected="rutavo-cli (Rutavo) $version"
    got=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
        "$tmp/root/usr/bin/$program" --version 2>&1) || fail "$program --version endet mit $?: $got"
    [ "$got" = "$expected" ] || fail "$program --version: '$got' statt '$expected'"
done
exit $failed
