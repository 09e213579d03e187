#!/usr/bin/env bash
# Takes the README's picture of the Windows program, docs/screenshot-windows.png: the screenshot
# tool built for Windows (scripts/windows/build.sh builds it in build/windows) runs under Wine on a
# virtual X display, updates from the demo site served by the Linux demo-site server on 127.0.0.1,
# queries 熊童子 and saves the window.
#
# With --scale PERCENT Windows' density is that of a screen at PERCENT (LogPixels, which Xft.dpi does
# not reach), and with --dark apps are set to the dark theme (on Windows 10, the first version whose
# dark mode Qt follows); either runs in a Wine prefix of its own, so that the tests' prefix keeps
# its defaults, and saves docs/screenshot-windows-PERCENT[-dark].png.
#
# Usage: scripts/windows/screenshot.sh [--scale PERCENT] [--dark]
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/windows/wine.sh
source scripts/xvfb.sh
source scripts/background.sh
root=$(pwd)
scale=100
dark=
while [ $# -gt 0 ]; do
    case "$1" in
        --scale) scale=$2; shift 2 ;;
        --dark) dark=1; shift ;;
        *) echo "usage: $0 [--scale PERCENT] [--dark]" >&2; exit 2 ;;
    esac
done
output=$root/docs/screenshot-windows.png
windows_build=build/windows
linux_build=build/screenshot
prefix=$root/$windows_build/wine
if [ "$scale" != 100 ] || [ -n "$dark" ]; then
    output=$root/docs/screenshot-windows-$scale${dark:+-dark}.png
    prefix=$root/$windows_build/wine-screenshot
fi

scripts/windows/install-packages.sh
[ -f "$windows_build/CMakeCache.txt" ] || { echo "run scripts/windows/build.sh first" >&2; exit 1; }
cmake --build --preset windows --target halvorin-screenshot
nice cmake --preset screenshot >/dev/null
nice cmake --build --preset screenshot --target Halvorin-demo-site

work=$(mktemp -d)
site_pid=
xvfb_pid=
cleanup() {
    stop_programs $site_pid $xvfb_pid
    rm -rf "$work"
}
trap cleanup EXIT

start_demo_site "$linux_build/demo-site/Halvorin-demo-site" "$work/site.log" || exit 1

start_xvfb "$work" 2560x1600x24 || { echo "Xvfb did not start" >&2; exit 1; }
start_wine "$prefix"
if [ "$prefix" != "$root/$windows_build/wine" ]; then
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d $((96 * scale / 100)) /f \
        >/dev/null 2>&1
    winecfg -v win10 >/dev/null 2>&1
    wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize' \
        /v AppsUseLightTheme /t REG_DWORD /d $([ -n "$dark" ] && echo 0 || echo 1) /f >/dev/null 2>&1
fi
mkdir -p "$work/run/resources/icon" docs
cp resources/icon/icon.png "$work/run/resources/icon/"
(cd "$work/run" && DISPLAY=$display wine "$root/$windows_build/bin/halvorin-screenshot.exe" \
    "$site_root" "$(to_windows "$work/shot.png")")
cp "$work/shot.png" "$output"
echo "wrote ${output#"$root/"} ($(stat -c %s "$output") bytes)"
