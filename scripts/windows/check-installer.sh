#!/usr/bin/env bash
# Checks the Windows installer under Wine, in a fresh Wine prefix as on a new machine: it installs
# silently, its shortcuts start the program in the user's own folder (prepared with the icon), the
# program starts there, and the uninstaller removes what was installed and keeps that folder. Then
# the portable zip beside it: unpacked, the program starts in its folder.
#
#   scripts/windows/check-installer.sh build/windows/Halvorin-<version>-win64.exe
set -euo pipefail
installer=$(realpath "$1")
portable=${installer%.exe}.zip
cd "$(dirname "$0")/../.."
source scripts/windows/wine.sh
source scripts/xvfb.sh
source scripts/background.sh

work=$(mktemp -d)
xvfb_pid=
program_pid=
cleanup() {
    stop_programs $program_pid $xvfb_pid
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "installer check: $*" >&2
    exit 1
}

start_wine "$work/prefix"
drive_c=$WINEPREFIX/drive_c
user_dir=$(find "$drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n 1)
user=$(basename "$user_dir")
program_dir="$drive_c/Program Files/Halvorin"
own_dir="$user_dir/AppData/Local/Halvorin"

wine "$installer" /S
for file in Halvorin.exe Uninstall.exe Qt5Core.dll platforms/qwindows.dll resources/icon/icon.png; do
    [ -f "$program_dir/$file" ] || fail "$file was not installed"
done
[ -f "$own_dir/resources/icon/icon.png" ] || fail "the user's folder was not prepared with the icon"

shortcuts=("$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Halvorin.lnk"
           "$user_dir/Desktop/Halvorin.lnk")
for shortcut in "${shortcuts[@]}"; do
    [ -f "$shortcut" ] || fail "no shortcut $shortcut"
    mapfile -t link < <(python3 scripts/windows/lnk-info.py "$shortcut")
    [ "${link[0]}" = 'C:\Program Files\Halvorin\Halvorin.exe' ] ||
        fail "$(basename "$shortcut") starts ${link[0]}"
    [ "${link[1]}" = "C:\\users\\$user\\AppData\\Local\\Halvorin" ] ||
        fail "$(basename "$shortcut") starts in ${link[1]}"
done

# Starts the program in folder $1 as $2 (a Windows path), on a display, and fails unless it still
# runs after 15 s: a program that cannot find its icon there ends at once with status 1.
check_starts_in() {
    (cd "$1" && DISPLAY=$display exec wine "$2") >"$work/program.log" 2>&1 &
    program_pid=$!
    sleep 15
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended at start: $(cat "$work/program.log")"
    stop_programs "$program_pid"
    program_pid=
}

# As the shortcut starts it: in the user's folder.
start_xvfb "$work" || fail "Xvfb did not start"
check_starts_in "$own_dir" 'C:\Program Files\Halvorin\Halvorin.exe'

# The uninstaller copies itself elsewhere and returns at once; the copy removes the folder.
wine "$program_dir/Uninstall.exe" /S
for _ in $(seq 120); do
    [ -e "$program_dir" ] || break
    sleep 0.5
done
[ ! -e "$program_dir" ] || fail "the uninstaller left $(find "$program_dir" | head -n 5)"
for shortcut in "${shortcuts[@]}"; do
    [ ! -e "$shortcut" ] || fail "the uninstaller left $shortcut"
done
[ -f "$own_dir/resources/icon/icon.png" ] || fail "the uninstaller removed the user's folder"

unzip -q "$portable" -d "$work/portable"
unpacked=$(find "$work/portable" -mindepth 1 -maxdepth 1 -type d)
check_starts_in "$unpacked" "$(to_windows "$unpacked/Halvorin.exe")"
echo "installer check: installed, shortcuts right, program started, uninstalled, user's folder kept;" \
    "the zip's program started where it was unpacked"
