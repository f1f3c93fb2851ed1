#!/usr/bin/env bash
# Writes the notation reference, with its examples worked out by the program as built, into the
# window's manual page (data/curvimetry.1, between its two marker lines). Run after changing the
# reference or anything that changes an example's result; the notation tests fail until then.
set -euo pipefail
cd "$(dirname "$0")/.."
cli=${CLI:-build/bin/curvimetry-cli}
if [[ ! -x $cli ]]; then
    cmake --build build --target curvimetry-cli
fi
page=data/curvimetry.1
begin='.\" notation reference begins'
end='.\" notation reference ends'
grep -qxF "$begin" "$page" && grep -qxF "$end" "$page" || {
    echo "manpage.sh: $page lacks the marker lines" >&2
    exit 1
}
body=$(mktemp)
trap 'rm -f "$body"' EXIT
"$cli" notation --roff > "$body"
# Through the environment: awk -v would read the backslash of the markers as an escape.
BEGIN_MARK=$begin END_MARK=$end BODY=$body awk '
    $0 == ENVIRON["BEGIN_MARK"] {
        print
        while ((getline line < ENVIRON["BODY"]) > 0) print line
        skipping = 1
        next
    }
    $0 == ENVIRON["END_MARK"] { skipping = 0 }
    !skipping { print }
' "$page" > "$page.new"
mv "$page.new" "$page"
echo "manpage.sh: $page updated"
