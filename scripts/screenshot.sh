#!/usr/bin/env bash
# Takes the README's pictures of the window, docs/screenshot.png, docs/completion.png,
# docs/description-search.png and docs/browse.png: builds the screenshot tool in build/screenshot, starts the bundled
# demo site on a free port, and runs the real window under Xvfb (a real X server) in a fresh
# temporary folder: update from the demo site, query one plant, save the window; then type pinyin
# initials into the name field and save the window with the names it proposes; then type words of
# the descriptions and save the window with the entries whose lines hold them; then press Down in the
# empty field and save the window with the whole collection. It shows the window
# with the fonts that ./run.sh installs, and no others.
#
# With --scale PERCENT the desktop's density is that of a screen at PERCENT (Xft.dpi, as a desktop's
# display setting sets it), and with --dark the desktop's theme is dark (qt5ct's "darker" colour
# scheme as the platform theme); either takes the query's picture alone, as
# docs/screenshot-PERCENT[-dark].png.
#
# Usage: scripts/screenshot.sh [--scale PERCENT] [--dark] [PLANT_NAME [TYPED [DESCRIPTION_TYPED]]]
#        (100 %, the light theme, 熊童子, yl and 夏季 when not given)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/xvfb.sh
. scripts/background.sh
root=$(pwd)
scale=100
dark=
while [ $# -gt 0 ]; do
    case "$1" in
        --scale) scale=$2; shift 2 ;;
        --dark) dark=1; shift ;;
        *) break ;;
    esac
done
plant="${1:-熊童子}"
typed="${2:-yl}"
description_typed="${3:-夏季}"
output="$root/docs/screenshot.png"
completion_output="$root/docs/completion.png"
description_output="$root/docs/description-search.png"
browse_output="$root/docs/browse.png"
popups=("$completion_output" "$typed" "$description_output" "$description_typed" "$browse_output" "")
if [ "$scale" != 100 ] || [ -n "$dark" ]; then
    output="$root/docs/screenshot-$scale${dark:+-dark}.png"
    popups=()
fi

scripts/install-deps.sh xvfb x11-xserver-utils ${dark:+qt5ct}

build=build/screenshot
nice cmake --preset screenshot >/dev/null
nice cmake --build --preset screenshot

work=$(mktemp -d)
site_pid=
xvfb_pid=
cleanup() {
    stop_programs $site_pid $xvfb_pid
    rm -rf "$work"
}
trap cleanup EXIT

start_demo_site "$build/demo-site/Halvorin-demo-site" "$work/site.log" || exit 1

# Room for the window at 200 %.
start_xvfb "$work" 2560x1600x24 ||
    { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
echo "Xft.dpi: $((96 * scale / 100))" | DISPLAY="$display" xrdb -nocpp -merge

mkdir -p "$work/run/resources/icon" "$work/config/qt5ct" docs
mkdir -m 700 "$work/runtime"
cp resources/icon/icon.png "$work/run/resources/icon/"
theme=()
if [ -n "$dark" ]; then
    printf '[Appearance]\ncustom_palette=true\ncolor_scheme_path=%s\nstyle=Fusion\n' \
        /usr/share/qt5ct/colors/darker.conf >"$work/config/qt5ct/qt5ct.conf"
    theme=(QT_QPA_PLATFORMTHEME=qt5ct)
fi
(cd "$work/run" &&
    env DISPLAY="$display" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime" \
        XDG_CONFIG_HOME="$work/config" "${theme[@]}" \
        "$root/$build/tools/screenshot/halvorin-screenshot" "$site_root" "$output" "$plant" \
        "${popups[@]}")

for written in "$output" "${popups[@]:0:1}" "${popups[@]:2:1}" "${popups[@]:4:1}"; do
    echo "wrote ${written#"$root/"} ($(stat -c %s "$written") bytes)"
done
