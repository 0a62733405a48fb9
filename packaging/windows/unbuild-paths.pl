#!/usr/bin/perl
# Takes the build machine's folders out of a binary's strings that name a source file of Qt by the
# path it was built at: "/any/folders/qt6-base-6.4.2+dfsg/src/widgets/x.cpp" becomes
# "qtbase/src/widgets/x.cpp", the bytes after it up to the string's end zeros, so that every other byte
# of the binary stays where it was. Prints how many it changed, for each binary it changed.
#   usage: unbuild-paths.pl <binary>...
use strict;
use warnings;

for my $file (@ARGV) {
    open(my $in, '<:raw', $file) or die "unbuild-paths.pl: cannot read $file: $!\n";
    local $/;
    my $bytes = <$in>;
    close($in);
    my $size = length($bytes);
    my $count = $bytes =~ s{(/[\x21-\x7e]*?/(?:qt6-base|qtbase-everywhere-src)-[^/\x00]*/)([\x20-\x7e]*?)\x00}
                            {"qtbase/" . $2 . ("\x00" x (length($1) - 6))}ge;
    die "unbuild-paths.pl: the size of $file changed\n" if length($bytes) != $size;
    next unless $count;
    open(my $out, '>:raw', $file) or die "unbuild-paths.pl: cannot write $file: $!\n";
    print {$out} $bytes or die "unbuild-paths.pl: cannot write $file: $!\n";
    close($out) or die "unbuild-paths.pl: cannot write $file: $!\n";
    print "unbuild-paths.pl: $file: $count\n";
}
