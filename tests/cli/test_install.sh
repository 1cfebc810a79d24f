#!/usr/bin/env bash
# Installing into a temporary prefix gives a working kelmot that still has
# its configuration block, and the manual page; with PACKAGE 1, the Debian
# package holds both and declares its runtime dependencies.
# Usage: test_install.sh BUILD_DIR KELMOT SOURCE_DIR PACKAGE
. "$(dirname "$0")/lib.sh"
BUILD=$1
KELMOT=$2
SRC=$3
PACKAGE=$4
sample=$SRC/samples/tour.hobeta

# same_block FILE: the last 15 bytes of FILE are those of the built binary.
same_block() {
    local file=$1
    same_output "the configuration block of $file" 'tail -c 15 "$KELMOT"' 'tail -c 15 "$file"'
}

cmake --install "$BUILD" --prefix "$WORK/prefix" > "$WORK/install.log" || { cat "$WORK/install.log"; fail "install"; }
installed=$WORK/prefix/bin/kelmot
manual=$WORK/prefix/share/man/man1/kelmot.1
[ -x "$installed" ] || fail "no bin/kelmot"
[ -f "$manual" ] || fail "no share/man/man1/kelmot.1"
same_block "$installed"
# Run by its path, it reads the block from itself.
same_output "installed --version" '"$installed" --version' '"$KELMOT" --version'
same_output "the installed kelmot's listing" \
    '"$installed" --print --color=always "$sample"' '"$KELMOT" --print --color=always "$sample"'
grep -q '^\.TH KELMOT 1 .*"kelmot [0-9]' "$manual" || fail "manual page without its version"
if command -v groff > /dev/null; then
    warnings=$(groff -man -ww -z "$manual" 2>&1) || fail "groff could not read the manual page: $warnings"
    [ -z "$warnings" ] || fail "manual page: $warnings"
else
    skipped "groff is not installed: the manual page's markup was not checked"
fi

[ "$PACKAGE" = 1 ] || { echo "PASS"; exit 0; }
cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORK/package" > "$WORK/cpack.log" 2>&1 ||
    { cat "$WORK/cpack.log"; fail "cpack"; }
deb=$(ls "$WORK"/package/kelmot_*.deb)
dpkg-deb -c "$deb" > "$WORK/contents"
grep -qE ' \./usr/bin/kelmot$' "$WORK/contents" || fail "no usr/bin/kelmot in $(cat "$WORK/contents")"
grep -qE ' \./usr/share/man/man1/kelmot\.1(\.gz)?$' "$WORK/contents" || fail "no manual page in the package"
depends=$(dpkg-deb -f "$deb" Depends)
# libspectrum8 and libzip4 are opened with dlopen, which dpkg-shlibdeps cannot
# see; ncursesw, zlib and libbz2 are linked in (the sanitizer build keeps them
# shared, and then needs them).
for lib in libc6 libspectrum8 libzip4; do
    grep -q "$lib" <<< "$depends" || fail "Depends lacks $lib: $depends"
done
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/bin/kelmot > "$WORK/packaged"
same_block "$WORK/packaged"
echo "PASS"
