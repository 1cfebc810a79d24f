#!/usr/bin/env bash
# --format=html in a real browser: headless chromium loads the page, and
# the text it renders for the listings is exactly what --print writes
# (with the Spectrum's characters). A machine where chromium cannot run
# reports the test skipped (status 77), never passed.
# Usage: test_html_browser.sh KELMOT SOURCE_DIR
. "$(dirname "$0")/lib.sh"
needs zmakebas
KELMOT=$1
SRC=$2
SKIP=77

browser=$(command -v chromium || command -v chromium-browser || true)
[ -n "$browser" ] || { echo "SKIPPED: chromium is not installed"; exit $SKIP; }
export HOME=$WORK/home
mkdir -p "$HOME"

# The DOM of FILE after chromium has loaded it and run its scripts.
dump_dom() {
    timeout 120 "$browser" --headless --no-sandbox --disable-gpu --no-first-run \
        --user-data-dir="$WORK/profile" --dump-dom "file://$1" 2> "$WORK/browser.err"
}

printf '<!DOCTYPE html><p id="x"></p><script>document.getElementById("x").textContent="ran"</script>' \
    > "$WORK/probe.html"
dump_dom "$WORK/probe.html" > "$WORK/probe.dom" || true
grep -q '<p id="x">ran</p>' "$WORK/probe.dom" ||
    { echo "SKIPPED: chromium cannot run here: $(tail -n 1 "$WORK/browser.err")"; exit $SKIP; }

# The rendered text of every <pre> of the page in $1, joined: a script put
# in for the test replaces the body with that text, which the dump shows.
rendered() {
    local script='const t = [...document.querySelectorAll("pre")].map(p => p.innerText).join("");
        document.body.replaceChildren();
        const o = document.createElement("textarea");
        o.id = "out"; o.textContent = t; document.body.append(o);'
    SCRIPT=$script perl -pe 's{</body>}{<script>$ENV{SCRIPT}</script></body>}' "$1" > "$WORK/page.html"
    dump_dom "$WORK/page.html" > "$WORK/page.dom" || fail "chromium failed on the page: $(tail -n 3 "$WORK/browser.err")"
    perl -CSD -0777 -ne 'm{<textarea id="out">(.*?)</textarea>}s or die "no rendered text\n";
        $_ = $1; s/&lt;/</g; s/&gt;/>/g; s/&quot;/"/g; s/&nbsp;/\x{a0}/g; s/&amp;/&/g; print' "$WORK/page.dom"
}

# Characters the page must carry through: UDGs, blocks, pound and
# copyright, HTML's own characters, colour codes, a long wrapping line.
printf '%s\n' '10 PRINT "\a\u`\*\:.\ '"'"'<b>&amp;";"\{16}\{2}red": REM a\\b "q"' \
    '20 LET x=1.5: PRINT "a line long enough to wrap on an eighty column screen, and then a bit more"' \
    > "$WORK/chars.bas"
zmakebas -a 10 -n chars -o "$WORK/chars.tap" "$WORK/chars.bas" || fail "zmakebas could not make the fixture"
cat "$WORK/chars.tap" "$WORK/chars.tap" > "$WORK/two.tap"

while IFS='|' read -r file args; do
    # shellcheck disable=SC2086
    "$KELMOT" --format=html $args "$file" > "$WORK/out.html" 2> "$WORK/err" || fail "--format=html $args $file failed"
    [ ! -s "$WORK/err" ] || fail "--format=html $args said: $(cat "$WORK/err")"
    # shellcheck disable=SC2086
    "$KELMOT" --charset=spectrum $args "$file" > "$WORK/expected.txt"
    if [ "$file" = "$WORK/two.tap" ]; then
        # shellcheck disable=SC2086
        { "$KELMOT" --charset=spectrum $args "$file" '#1'; "$KELMOT" --charset=spectrum $args "$file" '#2'; } \
            > "$WORK/expected.txt"
    fi
    rendered "$WORK/out.html" > "$WORK/rendered.txt"
    cmp -s "$WORK/expected.txt" "$WORK/rendered.txt" ||
        fail "the browser shows another text for $args $file: $(diff "$WORK/expected.txt" "$WORK/rendered.txt" | head -5)"
done <<CASES
$SRC/samples/tour.hobeta|
$SRC/samples/tour.hobeta|--show=codes,numbers --width=80
$WORK/chars.tap|--show=codes --vars
$WORK/chars.tap|--hide=comments --width=90
$WORK/two.tap|
CASES
echo "PASS"
