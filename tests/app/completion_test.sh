#!/usr/bin/env bash
# The bash completion of rutavo-cli, asked as bash asks it after Tab, in a folder with a logbook,
# a CSV file, a track, another file and a folder; the zsh completion at least parses.
#   completion_test.sh DOCS_DIR
set -euo pipefail
docs=$1
failed=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
touch "$tmp/fahrten.rtq" "$tmp/export.csv" "$tmp/notizen.md" "$tmp/spur.gpx"
mkdir "$tmp/ordner"

# The candidates for the command line $1 with the cursor at its end, one per line.
candidates() {
    bash -c '
        source /usr/share/bash-completion/bash_completion
        source "$1"
        cd "$2"
        COMP_LINE=$3
        COMP_POINT=${#COMP_LINE}
        read -ra COMP_WORDS <<<"$3"
        [[ $3 == *" " ]] && COMP_WORDS+=("")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        _rutavo_cli rutavo-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        printf "%s\n" "${COMPREPLY[@]}"' _ "$docs/bash/rutavo-cli" "$tmp" "$1"
}

# command line @ candidates that must come @ candidates that must not
cases=(
    "rutavo-cli @check export dump verify --help --version@fahrten.rtq"
    "rutavo-cli ex@export@check"
    "rutavo-cli export --d@--delimiter --deleted@--fingerprint"
    "rutavo-cli export fahrten.rtq --delimiter @\; , \|@fahrten.rtq"
    "rutavo-cli verify fahrten.rtq --@--fingerprint@--deleted"
    "rutavo-cli check @fahrten.rtq ordner@notizen.md export.csv"
    "rutavo-cli dump f@fahrten.rtq@"
    "rutavo-cli export fahrten.rtq @export.csv - ordner@notizen.md"
    "rutavo-cli export --delimiter , fahrten.rtq @export.csv -@fahrten.rtq"
    "rutavo-cli export --delimiter=, fahrten.rtq @export.csv -@fahrten.rtq"
    "rutavo-cli verify --fingerprint @@fahrten.rtq"
    "rutavo-cli candidates @spur.gpx export.csv@fahrten.rtq notizen.md"
    "rutavo-cli candidates spur.gpx --stop-minutes 5 @spur.gpx@fahrten.rtq"
    "rutavo-cli candidates --@--stop-minutes --stop-metres --mapping@--deleted"
    "rutavo-cli unbekannt @@fahrten.rtq"
)
for c in "${cases[@]}"; do
    IFS='@' read -r line want wantNot <<<"$c"
    got=$(candidates "$line")
    for w in $want; do
        grep -qxF -- "$w" <<<"$got" || { echo "FEHLER: '$line' ohne '$w': $(echo $got)" >&2; failed=1; }
    done
    for w in $wantNot; do
        ! grep -qxF -- "$w" <<<"$got" || { echo "FEHLER: '$line' mit '$w'" >&2; failed=1; }
    done
done

if command -v zsh >/dev/null; then
    zsh -n "$docs/zsh/_rutavo-cli" || { echo "FEHLER: zsh -n _rutavo-cli" >&2; failed=1; }
fi
exit $failed
