#!/usr/bin/perl
# Turns a terminal capture (`tmux capture-pane -p -e -N`: text with SGR
# colour sequences, UTF-8) into an SVG picture of the screen, one cell per
# character, in the VGA colours of a DOS text screen.
# Usage: ansi2svg.pl COLUMNS ROWS < capture > picture.svg
use strict;
use warnings;
binmode STDIN, ':encoding(UTF-8)';
binmode STDOUT, ':encoding(UTF-8)';

my ($cols, $rows) = @ARGV;
die "usage: ansi2svg.pl COLUMNS ROWS\n" unless $cols && $rows;
my ($cw, $ch) = (9, 18);    # cell size in pixels
# ANSI colours 0-15 as a VGA text screen shows them.
my @vga = map { "#$_" } qw(000000 AA0000 00AA00 AA5500 0000AA AA00AA 00AAAA AAAAAA
                           555555 FF5555 55FF55 FFFF55 5555FF FF55FF 55FFFF FFFFFF);
my ($deffg, $defbg) = (7, 0);

# Reads every row into cells [character, foreground, background].
my @screen;
my ($fg, $bg) = ($deffg, $defbg);
while (my $line = <STDIN>) {
    chomp $line;
    my @cells;
    while ($line =~ /\G(?:\e\[([0-9;]*)m|\e\[[0-9;?]*[A-Za-z]|(.))/gcs) {
        if (defined $1) {
            my @p = split /;/, ($1 eq '' ? '0' : $1);
            while (@p) {
                my $c = shift @p;
                if ($c == 0) { ($fg, $bg) = ($deffg, $defbg) }
                elsif ($c >= 30 && $c <= 37) { $fg = $c - 30 }
                elsif ($c >= 90 && $c <= 97) { $fg = $c - 90 + 8 }
                elsif ($c == 39) { $fg = $deffg }
                elsif ($c >= 40 && $c <= 47) { $bg = $c - 40 }
                elsif ($c >= 100 && $c <= 107) { $bg = $c - 100 + 8 }
                elsif ($c == 49) { $bg = $defbg }
                elsif (($c == 38 || $c == 48) && @p >= 2 && $p[0] == 5) {
                    shift @p;
                    my $v = shift(@p) % 16;    # the 16 basic colours are all the viewer uses
                    if ($c == 38) { $fg = $v } else { $bg = $v }
                }
            }
        } elsif (defined $2) {
            push @cells, [$2, $fg, $bg];
        }
    }
    push @cells, [' ', $deffg, $defbg] while @cells < $cols;
    push @screen, \@cells;
    last if @screen == $rows;
}
push @screen, [map { [' ', $deffg, $defbg] } 1 .. $cols] while @screen < $rows;

sub xml { my $s = shift; $s =~ s/&/&amp;/g; $s =~ s/</&lt;/g; $s =~ s/>/&gt;/g; return $s }

my ($w, $h) = ($cols * $cw, $rows * $ch);
print qq{<svg xmlns="http://www.w3.org/2000/svg" width="$w" height="$h" viewBox="0 0 $w $h">\n};
print qq{<rect width="$w" height="$h" fill="$vga[$defbg]"/>\n};
print qq{<g font-family="DejaVu Sans Mono, Consolas, Menlo, monospace" font-size="15" xml:space="preserve">\n};
for my $y (0 .. $rows - 1) {
    my $row = $screen[$y];
    # Runs of one background, then runs of one foreground over non-blanks.
    for (my $x = 0; $x < $cols;) {
        my $end = $x;
        $end++ while $end < $cols && $row->[$end][2] == $row->[$x][2];
        printf qq{<rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>\n},
            $x * $cw, $y * $ch, ($end - $x) * $cw, $ch, $vga[$row->[$x][2]];
        $x = $end;
    }
    for (my $x = 0; $x < $cols;) {
        my $end = $x;
        $end++ while $end < $cols && $row->[$end][1] == $row->[$x][1];
        my $text = join '', map { $_->[0] } @{$row}[$x .. $end - 1];
        $text =~ s/ +$//;
        if ($text =~ /\S/) {
            printf qq{<text x="%d" y="%d" fill="%s" textLength="%d" lengthAdjust="spacingAndGlyphs">%s</text>\n},
                $x * $cw, $y * $ch + 14, $vga[$row->[$x][1]], length($text) * $cw, xml($text);
        }
        $x = $end;
    }
}
print "</g>\n</svg>\n";
