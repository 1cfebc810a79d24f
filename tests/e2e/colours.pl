#!/usr/bin/perl
# Reads `tmux capture-pane -p -e -N` output on stdin and prints, for the row
# given as argument (1-based), its colours as runs "FG,BG*COUNT" separated
# by blanks. FG and BG are ANSI colour numbers 0-15 (8-15 bright), 256-colour
# numbers, "#rrggbb" for 24-bit colours, or "d" for the terminal's default.
use strict;
use warnings;
binmode STDIN, ':utf8';

my $want = shift or die "usage: colours.pl ROW\n";
my ($fg, $bg) = ('d', 'd');
my $row = 0;
while (my $line = <STDIN>) {
    chomp $line;
    $row++;
    my @runs;
    while ($line =~ /\G(?:\e\[([0-9;]*)m|(\e\[[0-9;]*[A-Za-z])|(.))/gcs) {
        if (defined $1) {
            my @p = split /;/, ($1 eq '' ? '0' : $1);
            while (@p) {
                my $c = shift @p;
                if ($c == 0) { ($fg, $bg) = ('d', 'd') }
                elsif ($c >= 30 && $c <= 37) { $fg = $c - 30 }
                elsif ($c >= 90 && $c <= 97) { $fg = $c - 90 + 8 }
                elsif ($c == 39) { $fg = 'd' }
                elsif ($c >= 40 && $c <= 47) { $bg = $c - 40 }
                elsif ($c >= 100 && $c <= 107) { $bg = $c - 100 + 8 }
                elsif ($c == 49) { $bg = 'd' }
                elsif ($c == 38 || $c == 48) {
                    my $kind = shift @p // 0;
                    my $v = $kind == 5 ? (shift @p // 0) : sprintf('#%02x%02x%02x', map { $_ // 0 } splice(@p, 0, 3));
                    if ($c == 38) { $fg = $v } else { $bg = $v }
                }
            }
        } elsif (defined $3) {
            next if $row != $want;
            my $key = "$fg,$bg";
            if (@runs && $runs[-1][0] eq $key) { $runs[-1][1]++ } else { push @runs, [$key, 1] }
        }
    }
    if ($row == $want) {
        print join(' ', map { "$_->[0]*$_->[1]" } @runs), "\n";
        exit 0;
    }
}
