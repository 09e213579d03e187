#!/usr/bin/env bash
# Builds the Debian package in build/package, checks it as the distribution does (lintian on the
# .deb, desktop-file-validate on its desktop entries, appstreamcli on its AppStream metainfo: any
# finding fails), installs it with apt-get as a user would, starts the installed launcher the way
# the desktop entry does, as a user who is not root (fresh home folder, real X server with a window
# manager), waits for the window, closes it through the window manager and checks that the program
# ended with status 0 and set up its folder. A package built for the demo site carries it: then
# its own desktop entry starts the site with the program, whose window is driven with the keyboard
# to update from it and to query 熊童子, whose description is read back through the clipboard; the
# site must stop when the window closes. Removes the package, and whatever it brought in, at the
# end. The .deb stays in build/package.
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
scripts/install-deps.sh dpkg-dev lintian desktop-file-utils appstream xvfb openbox wmctrl xdotool \
    xclip curl
demo_site_root="http://127.0.0.1:8737"
with_demo=0
[ "$site_root" = "$demo_site_root" ] && with_demo=1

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
./usr/libexec/halvorin/halvorin-crawler.so
./usr/share/applications/halvorin.desktop
./usr/share/doc/halvorin/changelog.gz
./usr/share/doc/halvorin/copyright
./usr/share/halvorin/icon.png
./usr/share/icons/hicolor/256x256/apps/halvorin.png
./usr/share/man/man1/halvorin.1.gz
./usr/share/metainfo/org.example.halvorin.metainfo.xml"
# Built for the demo site, the package carries its server, pages, launcher and desktop entry.
if [ "$with_demo" = 1 ]; then
    expected_files=$(
        echo "$expected_files"
        printf '%s\n' ./usr/bin/halvorin-with-demo-site ./usr/libexec/halvorin/Halvorin-demo-site \
            ./usr/share/applications/halvorin-demo-site.desktop \
            ./usr/share/man/man1/halvorin-with-demo-site.1.gz ./usr/share/lintian/overrides/halvorin
        (cd resources/demo-site && find . -type f | sed 's|^\.|./usr/share/halvorin/demo-site|')
    )
fi
expected_files=$(sort <<<"$expected_files")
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
demo_desktop_file=/usr/share/applications/halvorin-demo-site.desktop
for entry in "$desktop_file" "$demo_desktop_file"; do
    [ -f "$entry" ] || continue
    echo "== desktop-file-validate $entry"
    validated desktop-file-validate "$entry"
done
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
# The desktop's user is not root: run as root, this check runs the session as nobody, who owns
# the home folder.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    chown nobody:nogroup "$home" "$work/runtime"
fi
# What a desktop session gives the programs it starts: a clean environment and the home folder as
# the working directory.
session_env=()
session() {
    "${as_user[@]}" env -i "${session_env[@]}" "$@"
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
    (cd "$home" && exec "${as_user[@]}" env -i "${session_env[@]}" openbox >"$work/openbox.log" 2>&1) &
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

# start_entry EXEC LOG: starts EXEC as the desktop starts a desktop entry's command, and sets
# `app_pid` and `window`, the program's window once it shows.
start_entry() {
    echo "== starting $1 from its desktop entry, HOME=$home, as $(session id -un), on $display (xcb)"
    (cd "$home" &&
        exec "${as_user[@]}" env -i "${session_env[@]}" QT_QPA_PLATFORM=xcb $1 >"$2" 2>&1) &
    app_pid=$!
    window=$(session timeout 60 xdotool search --sync --onlyvisible --name '^Brinmoor' |
        head -n 1) || true
    if [ -z "$window" ]; then
        echo "no window titled Brinmoor... showed within 60 s; output:" >&2
        cat "$2" >&2
        exit 1
    fi
    echo "window $window: \"$(session xdotool getwindowname "$window")\""
}

# close_window LOG: closes the window as the title bar's close button does (the window manager
# asks it to close) and checks that what start_entry started ended with status 0.
close_window() {
    local status=0
    session wmctrl -i -c "$window"
    for _ in $(seq 200); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$app_pid" 2>/dev/null; then
        echo "the program was still running 20 s after its window was closed" >&2
        exit 1
    fi
    wait "$app_pid" || status=$?
    app_pid=
    echo "output:"
    sed 's/^/    /' "$1"
    [ -s "$1" ] || echo "    (none)"
    if [ "$status" -ne 0 ]; then
        echo "it ended with status $status" >&2
        exit 1
    fi
    echo "it ended with status 0"
}

start_entry "$exec_line" "$work/app.log"
window_pid=$(session xdotool getwindowpid "$window")
if [ "$window_pid" != "$app_pid" ]; then
    echo "the window belongs to process $window_pid, not to the launcher's $app_pid" >&2
    exit 1
fi
close_window "$work/app.log"

user_icon="$home/.local/share/halvorin/resources/icon/icon.png"
if ! cmp -s "$user_icon" /usr/share/halvorin/icon.png; then
    echo "the launcher did not set up $user_icon" >&2
    exit 1
fi
echo "the launcher set up ${user_icon#"$home"/}"

site_answers() {
    curl -sf -o /dev/null --max-time 5 "$demo_site_root/duorou/list_1_1.html"
}
if [ "$with_demo" = 1 ]; then
    demo_exec=$(sed -n 's/^Exec=//p' "$demo_desktop_file")
    if site_answers; then
        echo "something answers on $demo_site_root already, so the demo site cannot be tried" >&2
        exit 1
    fi
    collection="$home/.local/share/halvorin/resources/succulents"
    pages=$(find /usr/share/halvorin/demo-site/duorou/html -name '*.html' | wc -l)

    # Keys go to the window with the focus; the name field has it when the window opens, and Tab
    # goes on to 查询, 随机读取, 数据更新 and the result box.
    keys() {
        session xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
        session xdotool key --window "$window" --delay 100 "$@"
    }

    start_entry "$demo_exec" "$work/demo.log"
    site_answers || { echo "the demo site does not answer on $demo_site_root" >&2; exit 1; }
    echo "the demo site answers on $demo_site_root; pressing 数据更新"
    keys Tab Tab Tab space
    for _ in $(seq 600); do
        [ "$(find "$collection" -mindepth 1 -maxdepth 1 -type d 2>/dev/null | wc -l)" -ge "$pages" ] &&
            break
        sleep 0.1
    done
    count=$(find "$collection" -mindepth 1 -maxdepth 1 -type d 2>/dev/null | wc -l)
    if [ "$count" -lt "$pages" ]; then
        echo "the update brought $count of the site's $pages entries within 60 s" >&2
        exit 1
    fi
    echo "the update brought all $count entries"
    # The last entry's files are written after its folder appears.
    sleep 2
    close_window "$work/demo.log"
    if site_answers; then
        echo "the demo site still answers after the program ended" >&2
        exit 1
    fi
    echo "the demo site stopped with the program"

    # A fresh start for the query, so that the name field has the focus. The name comes through
    # the clipboard: typing Chinese text with xdotool depends on the keyboard map.
    start_entry "$demo_exec" "$work/query.log"
    printf '熊童子' | session xclip -selection clipboard -i
    keys ctrl+v Escape Tab space Tab Tab Tab ctrl+a ctrl+c
    sleep 1
    shown=$(session timeout 5 xclip -selection clipboard -o 2>/dev/null || true)
    if ! grep -q 'Cotyledon tomentosa' <<<"$shown"; then
        echo "querying 熊童子 did not show its description; the result box held:" >&2
        echo "$shown" | sed 's/^/    /' >&2
        exit 1
    fi
    echo "querying 熊童子 showed its description: $(grep -m1 'Cotyledon' <<<"$shown")"
    close_window "$work/query.log"
fi
echo "package check passed: $(basename "$deb")"
