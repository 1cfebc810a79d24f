# Sourced by the tests that have libdsk and cpmtools make +3 disks, which
# a misreading shared by kelmot and our own image maker cannot pass.
#
# cpm_diskdefs: cpmtools' disk definitions in the current directory (where
# cpmtools looks before its own): its own, and p3ds40, a +3 layout of 40
# tracks on two sides in 2K blocks, 177 of them numbered in 8 bits, so that
# one directory entry holds two logical extents (32K).
cpm_diskdefs() {
    [ -r /etc/cpmtools/diskdefs ] || fail "cpmtools' /etc/cpmtools/diskdefs is missing"
    cat /etc/cpmtools/diskdefs - > diskdefs <<'DEFS'

diskdef p3ds40
  seclen 512
  tracks 80
  sectrk 9
  blocksize 2048
  maxdir 128
  skew 1
  boottrk 1
  os 3
  libdsk:format ibm360
end
DEFS
}

# cpm_format DISKDEF LIBDSK-FORMAT IMAGE: an empty CPCEMU image formatted
# by dskform; for p3ds40, the disk layout record the +3 finds its layout
# by put into the first sector (sector 1 of track 0, the first the image
# holds: 256 bytes of disk and 256 of track information before it).
cpm_format() {
    dskform -type dsk -format "$2" "$3" > /dev/null 2>&1 || fail "dskform $2"
    [ "$1" = p3ds40 ] || return 0
    [ "$(od -An -tu1 -j282 -N1 "$3" | tr -d ' ')" = 1 ] || fail "$3: the first sector stored is not sector 1"
    printf '\003\201\050\011\002\001\004\002\052\122' | dd of="$3" bs=1 seek=512 conv=notrunc status=none
}
