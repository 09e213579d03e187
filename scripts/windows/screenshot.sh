#!/usr/bin/env bash
# Takes the README's picture of the Windows program, docs/screenshot-windows.png: the screenshot
# tool built for Windows (scripts/windows/build.sh builds it in build/windows) runs under Wine on a
# virtual X display, updates from the demo site served by the Linux demo-site server on 127.0.0.1,
# queries 熊童子 and saves the window.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/windows/wine.sh
source scripts/xvfb.sh
source scripts/background.sh
root=$(pwd)
output=$root/docs/screenshot-windows.png
windows_build=build/windows
linux_build=build/screenshot

scripts/windows/install-packages.sh
[ -f "$windows_build/CMakeCache.txt" ] || { echo "run scripts/windows/build.sh first" >&2; exit 1; }
cmake --build "$windows_build" --target halvorin-screenshot
nice cmake -S . -B "$linux_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHALVORIN_BUILD_DEMO_SITE=ON \
    -DHALVORIN_BUILD_BENCH=OFF >/dev/null
nice cmake --build "$linux_build" --target Halvorin-demo-site

work=$(mktemp -d)
site_pid=
xvfb_pid=
cleanup() {
    stop_programs $site_pid $xvfb_pid
    rm -rf "$work"
}
trap cleanup EXIT

start_demo_site "$linux_build/demo-site/Halvorin-demo-site" "$work/site.log" || exit 1

start_xvfb "$work" || { echo "Xvfb did not start" >&2; exit 1; }
start_wine "$root/$windows_build/wine"
mkdir -p "$work/run/resources/icon" docs
cp resources/icon/icon.png "$work/run/resources/icon/"
(cd "$work/run" && DISPLAY=$display wine "$root/$windows_build/bin/halvorin-screenshot.exe" \
    "$site_root" "$(to_windows "$work/shot.png")")
cp "$work/shot.png" "$output"
echo "wrote docs/screenshot-windows.png ($(stat -c %s "$output") bytes)"
