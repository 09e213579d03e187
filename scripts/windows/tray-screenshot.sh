#!/usr/bin/env bash
# Takes the picture of the notification-area icon of the Windows program, docs/tray-icon-windows.png:
# the tray screenshot tool built for Windows (scripts/windows/build.sh builds it in build/windows)
# runs under Wine on Xvfb, against the demo site served by the Linux demo-site server, and closes
# its window during an update. Wine docks the icon into trayer, the X desktop's notification area;
# the tool points at it and opens its menu, and scripts/grab-moments.py grabs each moment from the
# X display, since Wine's own grab of the screen shows only the frames of the shell's tooltip and of
# the menu. Runs in a Wine prefix of its own in a Chinese locale, whose shell draws the tooltip with
# a Chinese font, as Chinese Windows does.
#
# Usage: scripts/windows/tray-screenshot.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/windows/wine.sh
source scripts/xvfb.sh
source scripts/background.sh
root=$(pwd)
output=$root/docs/tray-icon-windows.png
windows_build=build/windows
linux_build=build/screenshot
# trayer's panel at the top left, as scripts/tray-screenshot.sh starts it: Wine docks the icon into
# its first place.
icon_area=0,0,22,32

scripts/windows/install-packages.sh
scripts/install-deps.sh xvfb x11-xserver-utils trayer locales
[ -f "$windows_build/CMakeCache.txt" ] || { echo "run scripts/windows/build.sh first" >&2; exit 1; }
ensure_chinese_locale
cmake --build --preset windows --target halvorin-tray-screenshot
nice cmake --preset screenshot >/dev/null
nice cmake --build --preset screenshot --target Halvorin-demo-site

work=$(mktemp -d)
site_pid=
xvfb_pid=
tray_pid=
cleanup() {
    stop_programs $tray_pid $site_pid $xvfb_pid
    rm -rf "$work"
}
trap cleanup EXIT

start_demo_site "$linux_build/demo-site/Halvorin-demo-site" "$work/site.log" || exit 1
start_xvfb "$work" 800x600x24 || { echo "Xvfb did not start" >&2; exit 1; }
start_tray_host "$work"
export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
start_wine "$root/$windows_build/wine-tray"
mkdir -p "$work/run/resources/icon" docs
cp resources/icon/icon.png "$work/run/resources/icon/"
(cd "$work/run" && DISPLAY=$display wine "$root/$windows_build/bin/halvorin-tray-screenshot.exe" \
    "$site_root" - "$icon_area") | DISPLAY=$display python3 scripts/grab-moments.py "$output"
echo "wrote ${output#"$root/"} ($(stat -c %s "$output") bytes)"
