#!/usr/bin/env bash
# Builds the Debian package in build/package, checks it as the distribution does (lintian on the
# .deb, desktop-file-validate on its desktop entry, appstreamcli on its AppStream metainfo: any
# finding fails), installs it with apt-get as a user would, starts the
# installed launcher the way the desktop entry does (fresh home folder, real X server with a window
# manager), waits for the window, closes it through the window manager and checks that the program
# ended with status 0 and set up its folder. Removes the package, and whatever it brought in, at
# the end. The .deb stays in build/package.
#
#   scripts/package-check.sh             the package reads the demo site's address, as ./run.sh
#   scripts/package-check.sh --site URL  the package reads the site at URL instead
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/xvfb.sh
. scripts/background.sh
root=$(pwd)

site_root="http://127.0.0.1:8737"
if [ "${1:-}" = "--site" ]; then
    [ -n "${2:-}" ] || { echo "usage: $0 [--site URL]" >&2; exit 2; }
    site_root="${2%/}"
elif [ $# -gt 0 ]; then
    echo "usage: $0 [--site URL]" >&2
    exit 2
fi

as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
# Waits for a package manager that another job is running instead of failing at once.
apt_get=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

if installed halvorin; then
    echo "halvorin is installed already; this check installs and removes its own," \
        "so remove it first" >&2
    exit 1
fi

# dpkg-shlibdeps (dpkg-dev) works out the package's dependencies, then come the distribution's
# checkers; the rest runs the desktop check.
scripts/install-deps.sh dpkg-dev lintian desktop-file-utils appstream xvfb openbox wmctrl xdotool

build=build/package
nice cmake --preset package -DSUCCULENT_SITE_ROOT="$site_root" >/dev/null
nice cmake --build --preset package
rm -f "$build"/halvorin_*.deb
(cd "$build" && nice cpack -G DEB)
debs=("$build"/halvorin_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "cpack made no single halvorin .deb" >&2
    exit 1
fi
deb="$root/${debs[0]}"

echo "== $(basename "$deb")"
dpkg-deb --field "$deb" Package Version Architecture Section Priority Maintainer Depends Recommends
expected_files="./usr/bin/halvorin
./usr/libexec/halvorin/Halvorin
./usr/share/applications/halvorin.desktop
./usr/share/doc/halvorin/changelog.gz
./usr/share/doc/halvorin/copyright
./usr/share/halvorin/icon.png
./usr/share/icons/hicolor/256x256/apps/halvorin.png
./usr/share/man/man1/halvorin.1.gz
./usr/share/metainfo/org.example.halvorin.metainfo.xml"
files=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
if [ "$files" != "$expected_files" ]; then
    echo "unexpected files in the package:" >&2
    diff <(echo "$expected_files") <(echo "$files") >&2 || true
    exit 1
fi

# Errors and warnings fail; infos are shown. A tag the package keeps for a good reason would be
# overridden in the package itself, with that reason written beside it.
echo "== lintian"
lintian_status=0
lintian_output=$(lintian --fail-on error,warning --display-info "$deb" 2>&1) || lintian_status=$?
# Run as root, lintian says it would rather not be: no finding about the package.
grep -v '^running with root privileges' <<<"$lintian_output" || true
if [ "$lintian_status" -ne 0 ]; then
    echo "lintian found errors or warnings (status $lintian_status)" >&2
    exit 1
fi

work=$(mktemp -d)
chmod 755 "$work"
app_pid=
wm_pid=
xvfb_pid=
package_installed=0
brought_in=()
cleanup() {
    stop_programs $app_pid $wm_pid $xvfb_pid
    if [ "$package_installed" = 1 ]; then
        echo "== removing halvorin${brought_in[*]:+ and what it brought in: ${brought_in[*]}}"
        "${apt_get[@]}" remove -y -qq halvorin >/dev/null
        if [ ${#brought_in[@]} -gt 0 ]; then
            "${apt_get[@]}" purge -y -qq "${brought_in[@]}" >/dev/null
        fi
    fi
    rm -rf "$work"
}
trap cleanup EXIT

package_list() {
    dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '$1 == "ii" {print $2}' | sort -u
}
package_list >"$work/before"
# Copied where apt's unprivileged download user can read it, so apt does not warn.
cp "$deb" "$work/"
echo "== apt-get install ./$(basename "$deb")"
package_installed=1
if ! "${apt_get[@]}" install -y -qq "$work/$(basename "$deb")" >"$work/apt.log" 2>&1; then
    cat "$work/apt.log" >&2
    exit 1
fi
package_list >"$work/after"
# Only what this install added and apt still counts as automatic: nothing someone chose to have.
mapfile -t brought_in < <(comm -13 "$work/before" "$work/after" |
    grep -vx halvorin | grep -Fxf <(apt-mark showauto) || true)
echo "installed, with ${#brought_in[@]} more packages${brought_in[*]:+: ${brought_in[*]}}"

# Both validators pass some findings (hints, infos) with status 0: any output at all fails here.
validated() {
    local output
    output=$("$@" 2>&1) || { echo "$output" >&2; return 1; }
    [ -z "$output" ] || { echo "$output" >&2; return 1; }
}
desktop_file=/usr/share/applications/halvorin.desktop
echo "== desktop-file-validate $desktop_file"
validated desktop-file-validate "$desktop_file"
mapfile -t metainfo < <(dpkg -L halvorin | grep '^/usr/share/metainfo/.*\.xml$')
echo "== appstreamcli validate ${metainfo[*]}"
# Without network: the screenshot's address is checked for form only.
appstreamcli validate --no-net --strict --explain "${metainfo[@]}"
exec_line=$(sed -n 's/^Exec=//p' "$desktop_file")
if ! command -v "$exec_line" >/dev/null; then
    echo "the desktop entry's Exec=$exec_line is not on PATH" >&2
    exit 1
fi

home="$work/home"
mkdir "$home"
mkdir -m 700 "$work/runtime"
# What a desktop session gives the programs it starts: a clean environment and the home folder as
# the working directory.
session_env=()
session() {
    env -i "${session_env[@]}" "$@"
}
stop_desktop() {
    stop_programs $wm_pid $xvfb_pid
    wm_pid=
    xvfb_pid=
}

# An X server and a window manager, whose close requests are what a title bar's close button sends.
start_desktop() {
    start_xvfb "$work" || return 1
    session_env=(HOME="$home" PATH=/usr/local/bin:/usr/bin:/bin DISPLAY="$display" LANG=C.UTF-8
        XDG_RUNTIME_DIR="$work/runtime")
    (cd "$home" && exec env -i "${session_env[@]}" openbox >"$work/openbox.log" 2>&1) &
    wm_pid=$!
    for _ in $(seq 100); do
        session wmctrl -m >/dev/null 2>&1 && return 0
        kill -0 "$wm_pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}
# Others may run X servers on this machine too; a start that loses a race with them is tried again.
for attempt in 1 2 3; do
    start_desktop && break
    echo "attempt $attempt to start Xvfb and openbox failed:" >&2
    cat "$work/xvfb.log" "$work/openbox.log" 2>/dev/null | sed 's/^/    /' >&2 || true
    stop_desktop
    [ "$attempt" = 3 ] && exit 1
done

echo "== starting $exec_line from the desktop entry, HOME=$home, on $display (xcb)"
(cd "$home" &&
    exec env -i "${session_env[@]}" QT_QPA_PLATFORM=xcb $exec_line >"$work/app.log" 2>&1) &
app_pid=$!
window=$(session timeout 60 xdotool search --sync --onlyvisible --name '^Brinmoor' |
    head -n 1) || true
if [ -z "$window" ]; then
    echo "no window titled Brinmoor... showed within 60 s; program output:" >&2
    cat "$work/app.log" >&2
    exit 1
fi
echo "window $window: \"$(session xdotool getwindowname "$window")\""
window_pid=$(session xdotool getwindowpid "$window")
if [ "$window_pid" != "$app_pid" ]; then
    echo "the window belongs to process $window_pid, not to the launcher's $app_pid" >&2
    exit 1
fi

# As the title bar's close button does: the window manager asks the window to close.
session wmctrl -i -c "$window"
for _ in $(seq 200); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$app_pid" 2>/dev/null; then
    echo "the program was still running 20 s after its window was closed" >&2
    exit 1
fi
status=0
wait "$app_pid" || status=$?
app_pid=
echo "program output:"
sed 's/^/    /' "$work/app.log"
[ -s "$work/app.log" ] || echo "    (none)"
if [ "$status" -ne 0 ]; then
    echo "the program ended with status $status" >&2
    exit 1
fi
echo "the program ended with status 0"

user_icon="$home/.local/share/halvorin/resources/icon/icon.png"
if ! cmp -s "$user_icon" /usr/share/halvorin/icon.png; then
    echo "the launcher did not set up $user_icon" >&2
    exit 1
fi
echo "the launcher set up ${user_icon#"$home"/}"
echo "package check passed: $(basename "$deb")"
