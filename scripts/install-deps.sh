#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and benchmarks with, the fonts the window
# needs, and any further ones named as arguments (what only one script needs); does nothing when
# they are all present.
#
#   scripts/install-deps.sh [package...]
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qtbase5-dev
    # The window tests switch Qt's accessibility on, which only its private interface can do
    # without a screen reader running.
    qtbase5-private-dev
    libxml2-dev
    libcurl4-openssl-dev ca-certificates
    libjpeg62-turbo-dev libwebp-dev libpng-dev
    libgtest-dev libgmock-dev
    # The display's density is read from the X server before Qt connects; the window's tests on a
    # real X server start Xvfb and set the desktop's density with xrdb.
    libxcb1-dev xvfb x11-xserver-utils
    libbenchmark-dev
    libcpp-httplib-dev zlib1g-dev
    # Glyphs for the window's Chinese text (all of GBK, the site's character set) and for the
    # rating symbols ⭐ ☀ 💧: 2.9 MB to download, where fonts-noto-cjk and fonts-noto-color-emoji
    # are 66 MB.
    fonts-wqy-microhei fonts-symbola
    # Build-time only: the Unihan database and the script that turns it into the readings table.
    python3 unicode-data
    "$@"
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
apt_get=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
"${apt_get[@]}" update -qq
"${apt_get[@]}" install -y -qq --no-install-recommends "${missing[@]}"
