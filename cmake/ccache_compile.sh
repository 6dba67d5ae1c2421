#!/bin/sh
# The compiler launcher: ccache_compile.sh <source folder> <ccache> <compiler> <args...>
# ccache keys its entries on paths relative to the source folder, so that a
# fresh clone in another folder hits what this one built. The precompiled
# headers need the sloppiness: ccache cannot see __TIME__ or #defines through
# a .gch, and the .gch is always newer than the compiles that use it.
# A precompiled header (-o <name>.gch) gets its checksum written beside it
# (<name>.gch.sum). In depend mode (the compiler's own -MD list of includes)
# ccache hashes that small file for every compile that uses the header, where
# it would otherwise read the whole 100 MB header on every cache hit.
CCACHE_BASEDIR=$1
ccache=$2
shift 2
CCACHE_NOHASHDIR=1
CCACHE_DEPEND=1
CCACHE_PCH_EXTSUM=1
CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_BASEDIR CCACHE_NOHASHDIR CCACHE_DEPEND CCACHE_PCH_EXTSUM CCACHE_SLOPPINESS

header=
pch=
previous=
for arg in "$@"; do
  if [ "$previous" = -o ]; then
    case $arg in *.gch) header=$arg ;; esac
  fi
  case $arg in *cmake_pch.hxx) pch=1 ;; esac
  previous=$arg
done
# Entries made before the checksum named the whole header among their
# includes, and a lookup that meets one reads the header again: compiles
# that make or use a precompiled header keep their entries apart.
if [ -n "$pch" ]; then
  CCACHE_NAMESPACE=pch-checksum
  export CCACHE_NAMESPACE
fi
if [ -z "$header" ]; then
  exec "$ccache" "$@"
fi
# No checksum may outlive the header it describes.
rm -f "$header.sum"
"$ccache" "$@" || exit $?
if "$ccache" --checksum-file "$header" > "$header.sum.tmp"; then
  mv "$header.sum.tmp" "$header.sum"
else
  rm -f "$header.sum.tmp"
fi
