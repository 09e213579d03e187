#!/usr/bin/env bash
# Takes the README's picture of the Windows program, docs/screenshot-windows.png: the screenshot
# tool built for Windows (scripts/windows/build.sh builds it in build/windows) runs under Wine on a
# virtual X display, updates from the demo site served by the Linux demo-site server on 127.0.0.1,
# queries 熊童子 and saves the window.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/windows/wine.sh
source scripts/xvfb.sh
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
    for pid in $site_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

"$linux_build/demo-site/Halvorin-demo-site" 0 resources/demo-site >"$work/site.log" 2>&1 &
site_pid=$!
site_root=
for _ in $(seq 100); do
    site_root=$(grep -o 'http://127\.0\.0\.1:[0-9]*' "$work/site.log" || true)
    [ -n "$site_root" ] && break
    sleep 0.1
done
[ -n "$site_root" ] || { echo "the demo site did not start" >&2; exit 1; }

start_xvfb "$work" || { echo "Xvfb did not start" >&2; exit 1; }
start_wine "$root/$windows_build/wine"
mkdir -p "$work/run/resources/icon" docs
cp resources/icon/icon.png "$work/run/resources/icon/"
(cd "$work/run" && DISPLAY=$display wine "$root/$windows_build/bin/halvorin-screenshot.exe" \
    "$site_root" "$(to_windows "$work/shot.png")")
cp "$work/shot.png" "$output"
echo "wrote docs/screenshot-windows.png ($(stat -c %s "$output") bytes)"
