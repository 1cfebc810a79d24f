# Where a file's bytes lie in a disk image, read here from the image's own
# catalogue, for tests that compare files byte for byte across a write.
# Sourced by tests that write into disk images; they define fail.

# trd_file IMAGE NAME: "ENTRY DATA LENGTH" for the BASIC file NAME of a
# .trd: the byte offsets of its catalogue entry (16 bytes) and of its first
# sector, and the bytes of its sectors. Nothing when there is no such file.
trd_file() {
    od -An -tu1 -v -w16 -N 2048 "$1" | awk -v want="$(printf '%-8s' "$2")" '
        $1 == 0 { exit }
        {
            name = ""; for (i = 1; i <= 8; i++) name = name sprintf("%c", $i)
            if (name == want && $9 == 66) { print (NR - 1) * 16, ($16 * 16 + $15) * 256, $14 * 256; exit }
        }'
}

# dsk_sectors DSK: the sectors of a CPCEMU image (standard or extended)
# with 512-byte sectors, as one run in the file system's order: tracks in
# order, the sides of a cylinder one after the other, the sectors of a
# track by their IDs, whatever order the image lists them in.
dsk_sectors() {
    perl -e '
        local $/; open my $in, "<:raw", $ARGV[0] or die "$ARGV[0]: $!"; my $d = <$in>;
        my $extended = substr($d, 0, 8) eq "EXTENDED";
        my ($tracks, $sides) = unpack("C C", substr($d, 0x30, 2));
        my $at = 256;
        for my $t (0 .. $tracks * $sides - 1) {
            my $size = $extended ? 256 * ord(substr($d, 0x34 + $t, 1)) : unpack("v", substr($d, 0x32, 2));
            next if $size == 0;
            my $count = ord(substr($d, $at + 0x15, 1));
            my @ids = map { ord(substr($d, $at + 0x18 + 8 * $_ + 2, 1)) } 0 .. $count - 1;
            my %by = map { $ids[$_] => substr($d, $at + 256 + 512 * $_, 512) } 0 .. $count - 1;
            print $by{$_} for sort { $a <=> $b } keys %by;
            $at += $size;
        }' "$1"
}

# cpm_entries RAW DIRECTORY-START DIRECTORY-BYTES NAME.EXT: a line for each
# directory entry of NAME.EXT (user 0 to 15) in RAW (dsk_sectors' or
# dsktrans' logical sectors): its slot, then its blocks (numbered in 8 bits).
cpm_entries() {
    local name=${4%.*} ext=${4##*.}
    od -An -tu1 -v -w32 -j "$2" -N "$3" "$1" | awk -v want="$(printf '%-8s%-3s' "$name" "$ext")" '
        { name = ""; for (i = 2; i <= 12; i++) name = name sprintf("%c", $i % 128) }
        $1 < 16 && name == want {
            line = NR - 1
            for (i = 17; i <= 32; i++) if ($i != 0) line = line " " $i
            print line
        }'
}
