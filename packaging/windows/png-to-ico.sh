#!/usr/bin/env bash
# Wraps a 256 x 256 PNG in an .ico file (Windows reads PNG-compressed icon images since Vista):
# a six-byte header and one sixteen-byte directory entry, all little-endian, then the PNG.
#   png-to-ico.sh ICON.png OUT.ico
set -euo pipefail
png=$1
out=$2
size=$(stat -c %s "$png")
le32() {
    # shellcheck disable=SC2059 # the format is the escaped bytes
    printf "$(printf '\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)))"
}
{
    printf '\x00\x00\x01\x00\x01\x00'       # reserved, type 1 (icon), one image
    printf '\x00\x00\x00\x00\x01\x00\x20\x00' # 256 x 256 (stored as 0), no palette, 1 plane, 32 bits
    le32 "$size"
    le32 22                                  # the image follows the header and the one entry
    cat "$png"
} >"$out"
