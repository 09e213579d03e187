#!/usr/bin/env bash
# Takes the picture of the notification-area icon that an update shows once its window has closed,
# docs/tray-icon.png: its tooltip and its menu, side by side. Runs the tray screenshot tool (built
# in build/screenshot) against the bundled demo site under Xvfb, with trayer as the X desktop's
# notification area, in a fresh temporary folder; the tool then stops the update from the menu.
#
# Usage: scripts/tray-screenshot.sh
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/xvfb.sh
. scripts/background.sh
root=$(pwd)
output="$root/docs/tray-icon.png"

scripts/install-deps.sh xvfb x11-xserver-utils trayer

build=build/screenshot
nice cmake --preset screenshot >/dev/null
nice cmake --build --preset screenshot

work=$(mktemp -d)
site_pid=
xvfb_pid=
tray_pid=
cleanup() {
    stop_programs $tray_pid $site_pid $xvfb_pid
    rm -rf "$work"
}
trap cleanup EXIT

start_demo_site "$build/demo-site/Halvorin-demo-site" "$work/site.log" || exit 1
start_xvfb "$work" 800x600x24 ||
    { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
start_tray_host "$work"

mkdir -p "$work/run/resources/icon" docs
mkdir -m 700 "$work/runtime"
cp resources/icon/icon.png "$work/run/resources/icon/"
(cd "$work/run" &&
    env DISPLAY="$display" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime" \
        "$root/$build/tools/tray-screenshot/halvorin-tray-screenshot" "$site_root" "$output")
echo "wrote ${output#"$root/"} ($(stat -c %s "$output") bytes)"
