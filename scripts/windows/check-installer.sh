#!/usr/bin/env bash
# Checks the Windows installer under Wine, in a fresh Wine prefix as on a new machine:
#   - it installs silently, with the licence, the notices of every shipped program and DLL, and the
#     version information in the programs;
#   - its shortcuts are every user's, and start the launcher, which prepares the starting user's
#     own folder (the installer prepares none) and runs the program there;
#   - in a package built for the demo site, the demo site's shortcut serves it, the program in the
#     user's folder updates from it and queries an entry; installing again over it keeps that
#     collection, and the same entry is queried with no site running;
#   - the uninstaller removes what was installed and keeps the user's folder.
# Then the portable zip beside it: it holds the same notices, and unpacked, its program starts in
# its folder.
#
#   scripts/windows/check-installer.sh build/windows/Halvorin-<version>-win64.exe
#
# The update and the queries are driven by the build's halvorin-screenshot tool (bin/ beside the
# installer), which runs the program's own window code.
set -euo pipefail
installer=$(realpath "$1")
portable=${installer%.exe}.zip
build=$(dirname "$installer")
version=$(basename "$installer" | sed -n 's/^Halvorin-\(.*\)-win64\.exe$/\1/p')
cd "$(dirname "$0")/../.."
source scripts/windows/wine.sh
source scripts/xvfb.sh
source scripts/background.sh

work=$(mktemp -d)
xvfb_pid=
program_pid=
site_pid=
cleanup() {
    stop_programs $program_pid $site_pid $xvfb_pid
    # A warm wineserver may still be writing into the prefix.
    stop_wine
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "installer check: $*" >&2
    exit 1
}
[ -n "$version" ] || fail "$installer is not named Halvorin-<version>-win64.exe"

start_wine "$work/prefix"
drive_c=$WINEPREFIX/drive_c
user_dir=$(find "$drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n 1)
program_dir="$drive_c/Program Files/Halvorin"
program_windows='C:\Program Files\Halvorin'
own_dir="$user_dir/AppData/Local/Halvorin"
entry="$own_dir/resources/succulents/熊童子"

# Every .exe and .dll shipped in folder $1 (but the uninstaller, NSIS's own) is named in
# notices/README.txt with a notice that is there; the licence is there too.
check_notices() {
    local dir=$1 file notice count=0
    [ -s "$dir/LICENSE.txt" ] || fail "no LICENSE.txt in $dir"
    [ -s "$dir/notices/README.txt" ] || fail "no notices/README.txt in $dir"
    while IFS= read -r file; do
        notice=$(awk -v file="${file//\//\\}" '
            $0 == file { named = 1; next }
            named && /^    component / { sub(/.*; notice /, ""); print; exit }
            { named = 0 }' "$dir/notices/README.txt")
        [ -n "$notice" ] || fail "$file is shipped without a notice"
        [ -s "$dir/${notice//\\//}" ] || fail "$file's notice $notice is missing"
        count=$((count + 1))
    done < <(cd "$dir" && find . -type f \( -iname '*.exe' -o -iname '*.dll' \) ! -name Uninstall.exe |
        sed 's|^\./||' | sort)
    echo "installer check: $count programs and libraries in $(basename "$dir"), each with its notice"
}

# Program $1 carries the product's name, version, maker and copyright.
check_version_resource() {
    local dump copyright
    dump=$(x86_64-w64-mingw32-windres -i "$1" -O rc) || fail "cannot read the resources of $1"
    copyright=$(grep -m1 '^Copyright ' LICENSE)
    for value in "\"ProductName\", \"Halvorin\"" "\"ProductVersion\", \"$version\"" \
                 "\"CompanyName\", \"Halvorin developers\"" "\"LegalCopyright\", \"$copyright\""; do
        grep -qF "VALUE $value" <<<"$dump" || fail "$(basename "$1") has no $value in its version resource"
    done
}

# Shortcut $1 starts $2 in $3 with arguments $4.
check_shortcut() {
    local link
    [ -f "$1" ] || fail "no shortcut $1"
    mapfile -t link < <(python3 scripts/windows/lnk-info.py "$1")
    [ "${link[0]}" = "$2" ] || fail "$(basename "$1") starts ${link[0]}, not $2"
    [ "${link[1]}" = "$3" ] || fail "$(basename "$1") starts in ${link[1]}, not $3"
    [ "${link[2]}" = "$4" ] || fail "$(basename "$1") passes '${link[2]}', not '$4'"
}

# Starts Windows program $2 in folder $1 on the display, and fails unless it still runs after
# 15 s: a program that cannot find its icon there ends at once with status 1.
check_starts_in() {
    (cd "$1" && DISPLAY=$display exec wine "$2") >"$work/program.log" 2>&1 &
    program_pid=$!
    sleep 15
    kill -0 "$program_pid" 2>/dev/null || fail "$2 ended at start: $(cat "$work/program.log")"
    # Ending the launcher ends the program it started.
    stop_programs "$program_pid"
    program_pid=
}

# Runs the program's window in the user's folder: updates from site $1 ("-": none) and queries
# the entry, which must show.
update_and_query() {
    (cd "$own_dir" && DISPLAY=$display wine "$build/bin/halvorin-screenshot.exe" "$1" \
        "$(to_windows "$work/query.png")") >"$work/query.log" 2>&1 ||
        fail "the update or query in the user's folder failed: $(cat "$work/query.log")"
}

install() {
    wine "$installer" /S
    for file in Halvorin.exe Halvorin-launcher.exe Uninstall.exe Qt5Core.dll platforms/qwindows.dll \
                halvorin-crawler.dll resources/icon/icon.png LICENSE.txt notices/README.txt; do
        [ -f "$program_dir/$file" ] || fail "$file was not installed"
    done
}

# The script CPack made the installer from shows the licence before installing.
grep -q "MUI_PAGE_LICENSE .*LICENSE" "$build/_CPack_Packages/win64/NSIS/project.nsi" ||
    fail "the installer shows no licence page"
install
check_notices "$program_dir"
for program in Halvorin.exe Halvorin-launcher.exe; do
    check_version_resource "$program_dir/$program"
done

# Every user's shortcuts, none of the installing user's own, and no folder of theirs prepared:
# as far as Halvorin goes, the installing user is one more user who never ran the installer.
shortcuts=("$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Halvorin.lnk"
           "$drive_c/users/Public/Desktop/Halvorin.lnk")
demo_shortcut="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Halvorin demo site.lnk"
for shortcut in "${shortcuts[@]}"; do
    check_shortcut "$shortcut" "$program_windows\\Halvorin-launcher.exe" "$program_windows" ""
done
for shortcut in "$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Halvorin.lnk" \
                "$user_dir/Desktop/Halvorin.lnk"; do
    [ ! -e "$shortcut" ] || fail "a shortcut for the installing user alone: $shortcut"
done
[ ! -e "$own_dir" ] || fail "the installer prepared the installing user's folder"

start_xvfb "$work" || fail "Xvfb did not start"
mapfile -t link < <(python3 scripts/windows/lnk-info.py "${shortcuts[0]}")
check_starts_in "$program_dir" "${link[0]}"
[ -f "$own_dir/resources/icon/icon.png" ] || fail "the launcher did not prepare the user's folder"
echo "installer check: installed for every user; the shortcut started the program in a folder" \
    "it prepared for the user"

# The demo site comes in a package built for it, or not at all.
collection=
if [ -e "$program_dir/Halvorin-demo-site.exe" ]; then
    [ -f "$program_dir/resources/demo-site/duorou/list_1_1.html" ] || fail "no demo site pages"
    mapfile -t link < <(python3 scripts/windows/lnk-info.py "$demo_shortcut")
    port=${link[2]}
    check_shortcut "$demo_shortcut" "$program_windows\\Halvorin-demo-site.exe" "$program_windows" "$port"
    [[ "$port" =~ ^[0-9]+$ ]] || fail "the demo site's shortcut passes no port: '$port'"
    ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null ||
        fail "port $port, which this package's program reads, is taken on this machine"
    (cd "$program_dir" && exec wine "${link[0]}" "$port") >"$work/site.log" 2>&1 &
    site_pid=$!
    for _ in $(seq 100); do
        grep -q "http://127.0.0.1:$port" "$work/site.log" && break
        sleep 0.2
    done
    grep -q "http://127.0.0.1:$port" "$work/site.log" ||
        fail "the demo site did not start: $(cat "$work/site.log")"

    update_and_query "http://127.0.0.1:$port"
    [ -s "$entry/info.pkl" ] || fail "the update saved no entry in the user's folder"
    collection=$(cat "$entry"/* | sha256sum)
    stop_programs "$site_pid"
    site_pid=
    echo "installer check: the demo site's shortcut served it; the program updated from it in the" \
        "user's folder and queried 熊童子"

    install
    [ "$(cat "$entry"/* | sha256sum)" = "$collection" ] || fail "installing again changed the collection"
    update_and_query -
    echo "installer check: installed again over it; the collection was kept and 熊童子 queried" \
        "from it with no site running"
else
    [ ! -e "$demo_shortcut" ] && [ ! -e "$program_dir/resources/demo-site" ] ||
        fail "parts of the demo site in a package without its server"
    echo "installer check: a package for another site root, without the demo site"
fi

# The uninstaller copies itself elsewhere and returns at once; the copy removes the folder.
wine "$program_dir/Uninstall.exe" /S
for _ in $(seq 120); do
    [ -e "$program_dir" ] || break
    sleep 0.5
done
[ ! -e "$program_dir" ] || fail "the uninstaller left $(find "$program_dir" | head -n 5)"
for shortcut in "${shortcuts[@]}" "$demo_shortcut"; do
    [ ! -e "$shortcut" ] || fail "the uninstaller left $shortcut"
done
[ -f "$own_dir/resources/icon/icon.png" ] || fail "the uninstaller removed the user's folder"
[ -z "$collection" ] || [ "$(cat "$entry"/* | sha256sum)" = "$collection" ] ||
    fail "the uninstaller removed or changed the user's collection"

unzip -q "$portable" -d "$work/portable"
unpacked=$(find "$work/portable" -mindepth 1 -maxdepth 1 -type d)
check_notices "$unpacked"
check_starts_in "$unpacked" "$(to_windows "$unpacked/Halvorin.exe")"
echo "installer check: uninstalled, the user's folder and collection kept; the zip's program" \
    "started where it was unpacked"
