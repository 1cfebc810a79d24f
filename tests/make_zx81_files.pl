#!/usr/bin/perl
# Writes the ZX81 files the cli and e2e tests read, byte by byte, into the
# current directory:
#   game.p      1 REM with LD A,5 : RET (3E 05 C9); 10 PRINT "HI [GAME]"
#               (GAME in inverse video); 20 GOTO 10; 30 RAND USR 16514
#               (the REM's code); the variable A = 1; NXTLIN at line 20
#   named.p81   the same behind the name GAME (its E in inverse video)
#   short.p     its first 40 bytes (not even the system variables)
#   cut.p       its first 128 bytes (cut inside line 10)
#   zero.p      the same with line 1 numbered 0 and NXTLIN at it: an
#               autostart at line 0
use strict;
use warnings;

my $rem = "\xEA\x3E\x05\xC9";
my $print = "\xF5\x0B\x2D\x2E\x00\xAC\xA6\xB2\xAA\x0B";
my $goto = "\xEC\x1D\x1C\x7E\x84\x20\x00\x00\x00";
my $usr = "\xF9\xD4\x1D\x22\x21\x1D\x20\x7E\x8F\x01\x04\x00\x00";
sub line { my ($n, $body) = @_; return pack("n v", $n, length($body) + 1) . $body . "\x76" }
my $prog = line(1, $rem) . line(10, $print) . line(20, $goto) . line(30, $usr);
my $vars = "\x66\x81\x00\x00\x00\x00\x80";
my $dfile = 16509 + length $prog;
my $varsAt = $dfile + 25;
my $sys = "\x00" x 116;
substr($sys, 3, 2) = pack("v", $dfile);
substr($sys, 7, 2) = pack("v", $varsAt);
substr($sys, 11, 2) = pack("v", $varsAt + length $vars);
substr($sys, 32, 2) = pack("v", 16509 + length(line(1, $rem)) + length(line(10, $print)));
my $file = $sys . $prog . ("\x76" x 25) . $vars;

sub write_file {
    my ($name, $bytes) = @_;
    open my $out, ">:raw", $name or die "$name: $!";
    print $out $bytes;
    close $out or die "$name: $!";
}
write_file("game.p", $file);
write_file("named.p81", "\x2C\x26\x32\xAA" . $file);
write_file("short.p", substr($file, 0, 40));
write_file("cut.p", substr($file, 0, 116 + 12));
my $zero = $file;
substr($zero, 116, 2) = pack("n", 0);
substr($zero, 32, 2) = pack("v", 16509);
write_file("zero.p", $zero);
