#!/usr/bin/env bash
# The generated manual pages render without a warning of groff or man, and their synopsis holds
# every call that --help shows.
#   manpage_test.sh DOCS_DIR RUTAVO_CLI
set -euo pipefail
docs=$1 cli=$2
failed=0
fail() { echo "FEHLER: $*" >&2; failed=1; }
export LC_ALL=C.UTF-8

for page in rutavo rutavo-cli; do
    file=$docs/$page.1
    warnings=$(groff -ww -b -z -k -man -Tutf8 "$file" 2>&1) || fail "groff endet mit $? für $page.1"
    [ -z "$warnings" ] || fail "groff -ww $page.1: $warnings"
    warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$file" 2>&1 >/dev/null) \
        || fail "man -l endet mit $? für $page.1"
    [ -z "$warnings" ] || fail "man --warnings $page.1: $warnings"
done

# Wide enough that no call is broken across lines.
rendered=$(MANWIDTH=200 man -E UTF-8 -l "$docs/rutavo-cli.1" 2>/dev/null | col -b)
while IFS= read -r call; do
    call=${call#  }
    [[ $rendered == *"$call"* ]] || fail "rutavo-cli.1 ohne Aufruf '$call'"
done < <("$cli" --help | grep '^  rutavo-cli ')
exit $failed
