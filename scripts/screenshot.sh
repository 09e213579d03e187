#!/usr/bin/env bash
# Takes the README's pictures of the window, docs/screenshot.png, docs/completion.png and
# docs/description-search.png: builds the screenshot tool in build/screenshot, starts the bundled
# demo site on a free port, and runs the real window under Xvfb (a real X server) in a fresh
# temporary folder: update from the demo site, query one plant, save the window; then type pinyin
# initials into the name field and save the window with the names it proposes; then type words of
# the descriptions and save the window with the entries whose lines hold them. It shows the window
# with the fonts that ./run.sh installs, and no others.
#
# Usage: scripts/screenshot.sh [PLANT_NAME [TYPED [DESCRIPTION_TYPED]]]
#        (熊童子, yl and 夏季 when not given)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/xvfb.sh
. scripts/background.sh
root=$(pwd)
plant="${1:-熊童子}"
typed="${2:-yl}"
description_typed="${3:-夏季}"
output="$root/docs/screenshot.png"
completion_output="$root/docs/completion.png"
description_output="$root/docs/description-search.png"

scripts/install-deps.sh xvfb

build=build/screenshot
nice cmake --preset screenshot >/dev/null
nice cmake --build "$build" --target halvorin-screenshot Halvorin-demo-site

work=$(mktemp -d)
site_pid=
xvfb_pid=
cleanup() {
    stop_programs $site_pid $xvfb_pid
    rm -rf "$work"
}
trap cleanup EXIT

start_demo_site "$build/demo-site/Halvorin-demo-site" "$work/site.log" || exit 1

start_xvfb "$work" || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }

mkdir -p "$work/run/resources/icon" docs
mkdir -m 700 "$work/runtime"
cp resources/icon/icon.png "$work/run/resources/icon/"
(cd "$work/run" &&
    DISPLAY="$display" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime" \
        "$root/$build/tools/screenshot/halvorin-screenshot" "$site_root" "$output" "$plant" \
        "$completion_output" "$typed" "$description_output" "$description_typed")

echo "wrote docs/screenshot.png ($(stat -c %s "$output") bytes)"
echo "wrote docs/completion.png ($(stat -c %s "$completion_output") bytes)"
echo "wrote docs/description-search.png ($(stat -c %s "$description_output") bytes)"
