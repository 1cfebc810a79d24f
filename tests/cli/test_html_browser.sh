#!/usr/bin/env bash
# --format=html in a real browser: headless chromium loads the page, and
# the text it renders for the listings is exactly what --print writes
# (with the Spectrum's characters); every link of the page, followed, gets
# to an element of the page with the link's id, which no other element has.
# A machine where chromium cannot run reports the test skipped (status 77),
# never passed.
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

# Every link of the page in $1 followed in turn (clicked, as a reader
# would), one line each: its href, then the id of the element the browser
# went to (":target"), or "none"; then a line for each id that more than
# one element has.
followed() {
    local script='const rows = [];
        for (const a of document.querySelectorAll("a[href]")) {
            a.click();
            const t = document.querySelector(":target");
            rows.push(a.getAttribute("href") + " " + (t ? t.id : "none"));
        }
        const seen = new Set();
        for (const e of document.querySelectorAll("[id]")) {
            if (seen.has(e.id)) rows.push("twice " + e.id);
            seen.add(e.id);
        }
        document.body.replaceChildren();
        const o = document.createElement("textarea");
        o.id = "out"; o.textContent = rows.join("\n"); document.body.append(o);'
    SCRIPT=$script perl -pe 's{</body>}{<script>$ENV{SCRIPT}</script></body>}' "$1" > "$WORK/links.html"
    dump_dom "$WORK/links.html" > "$WORK/links.dom" || fail "chromium failed on the page: $(tail -n 3 "$WORK/browser.err")"
    perl -0777 -ne 'm{<textarea id="out">(.*?)</textarea>}s or die "no links followed\n"; print "$1\n"' "$WORK/links.dom"
}

# Characters the page must carry through: UDGs, blocks, pound and
# copyright, HTML's own characters, colour codes, a long wrapping line.
printf '%s\n' '10 PRINT "\a\u`\*\:.\ '"'"'<b>&amp;";"\{16}\{2}red": REM a\\b "q"' \
    '20 LET x=1.5: PRINT "a line long enough to wrap on an eighty column screen, and then a bit more"' \
    > "$WORK/chars.bas"
zmakebas -a 10 -n chars -o "$WORK/chars.tap" "$WORK/chars.bas" || fail "zmakebas could not make the fixture"
cat "$WORK/chars.tap" "$WORK/chars.tap" > "$WORK/two.tap"
# Jumps of every kind (to a line, to a missing one, past the last, by VAL,
# by a number that wraps onto the next row: a link on each row) and a USR
# call into a REM of code, linked with the disassembly; twice on one page.
printf '%s\n' '10 RANDOMIZE USR 23827: GO TO 30: GO SUB 35: RESTORE 40: RUN VAL "40": LIST 9999' \
    '20 REM \{62}\{2}\{201}' '30 PRINT "a line long enough to be wrapped by eighty columns, yes!": GO TO 4000' \
    '40 GO TO 10' '4000 STOP' > "$WORK/jumps.bas"
zmakebas -o "$WORK/jumps.tap" "$WORK/jumps.bas" || fail "zmakebas could not make the fixture"
cat "$WORK/jumps.tap" "$WORK/jumps.tap" > "$WORK/jumps2.tap"

while IFS='|' read -r file want_links args; do
    # shellcheck disable=SC2086
    "$KELMOT" --format=html $args "$file" > "$WORK/out.html" 2> "$WORK/err" || fail "--format=html $args $file failed"
    [ ! -s "$WORK/err" ] || fail "--format=html $args said: $(cat "$WORK/err")"
    # shellcheck disable=SC2086
    "$KELMOT" --charset=spectrum $args "$file" > "$WORK/expected.txt"
    if [ "$file" = "$WORK/two.tap" ] || [ "$file" = "$WORK/jumps2.tap" ]; then
        # shellcheck disable=SC2086
        { "$KELMOT" --charset=spectrum $args "$file" '#1'; "$KELMOT" --charset=spectrum $args "$file" '#2'; } \
            > "$WORK/expected.txt"
    fi
    rendered "$WORK/out.html" > "$WORK/rendered.txt"
    cmp -s "$WORK/expected.txt" "$WORK/rendered.txt" ||
        fail "the browser shows another text for $args $file: $(diff "$WORK/expected.txt" "$WORK/rendered.txt" | head -5)"
    followed "$WORK/out.html" > "$WORK/followed.txt"
    ! grep -v -e '^#\([^ ]*\) \1$' -e '^$' "$WORK/followed.txt" > "$WORK/lost.txt" ||
        fail "links of $args $file lead nowhere or ids repeat: $(head -3 "$WORK/lost.txt")"
    links=$(grep -c . "$WORK/followed.txt" || true)
    [ "$links" -eq "$want_links" ] || fail "$args $file has $links links, not $want_links"
done <<CASES
$SRC/samples/tour.hobeta|4|
$SRC/samples/tour.hobeta|4|--show=codes,numbers --width=80
$WORK/chars.tap|0|--show=codes --vars
$WORK/chars.tap|0|--hide=comments --width=90
$WORK/two.tap|0|
$WORK/jumps.tap|7|
$WORK/jumps.tap|9|--disassemble --width=80
$WORK/jumps2.tap|16|--disassemble --addresses --show=numbers
CASES
echo "PASS"
