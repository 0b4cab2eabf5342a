#!/usr/bin/perl
# Gives an MSI file a chosen package code and time: replaces the summary information's
# revision UUID (same length) and every FILETIME value of the summary information (a
# property of type VT_FILETIME, 0x40, within a day of now) by the given time.
#   msi-normalise.pl FILE.msi OLD-UUID NEW-UUID UNIX-TIME
use strict;
use warnings;

my ($file, $old, $new, $epoch) = @ARGV;
die "usage: msi-normalise.pl FILE OLD-UUID NEW-UUID UNIX-TIME\n" unless defined $epoch;
die "the UUIDs differ in length\n" unless length($old) == length($new);
open(my $in, '<:raw', $file) or die "$file: $!\n";
my $bytes = do { local $/; <$in> };
close($in);

my $count = ($bytes =~ s/\Q$old\E/$new/g);
die "$file: the revision UUID $old is not there\n" unless $count;

# FILETIME: 100-ns intervals since 1601.
my $offset = 11644473600;
my $now = (time() + $offset) * 10000000;
my $day = 86400 * 10000000;
my $wanted = ($epoch + $offset) * 10000000;
my @at;
while ($bytes =~ /\x40\x00\x00\x00(.{8})/gs) {
  my ($low, $high) = unpack('VV', $1);
  push @at, pos($bytes) - 8 if abs($high * 4294967296 + $low - $now) <= $day;
}
substr($bytes, $_, 8) = pack('VV', $wanted % 4294967296, int($wanted / 4294967296)) for @at;
my $times = @at;
die "$file: no time of the build found\n" unless $times;
open(my $out, '>:raw', $file) or die "$file: $!\n";
print $out $bytes;
close($out);
