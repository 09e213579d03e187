# Sourced by the Windows scripts: a Wine prefix of the build's own, kept warm.
#
# start_wine PREFIX_DIR: creates the prefix on first use and starts its wineserver, which then stays
# until 60 s after the last Windows program ended: a cold start costs seconds per test program, a
# warm one a tenth of a second.
start_wine() {
    export WINEPREFIX=$1
    export WINEARCH=win64
    export WINEDEBUG=${WINEDEBUG:--all}
    # No prompts for Wine's Mono and Gecko, which nothing here needs.
    export WINEDLLOVERRIDES="mscoree,mshtml="
    mkdir -p "$WINEPREFIX"
    # Fails when this prefix's server already runs, which is as good.
    wineserver -p60 2>/dev/null || true
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        wineboot --init >/dev/null 2>&1
    fi
    # The first Windows program starts Wine's own services, which run on holding that program's
    # output: ctest, which waits for a test's output to close, would wait on them. Started here,
    # they hold nothing of anyone's.
    wine cmd.exe /c exit </dev/null >/dev/null 2>&1
}

# to_windows PATH: the Windows form of a path of this machine (Z:\...).
to_windows() {
    winepath -w "$1" 2>/dev/null
}

# stop_wine: ends every Windows program of the current prefix and its wineserver, and waits until
# the server has written the prefix's registry for the last time, so that the prefix can be removed.
stop_wine() {
    [ -n "${WINEPREFIX:-}" ] || return 0
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
}

# The Linux locale zh_CN.UTF-8, generated when the machine lacks it: without it Wine as a Chinese
# Windows (LANG=zh_CN.UTF-8) cannot name a non-ASCII file on the Linux side.
ensure_chinese_locale() {
    locale -a | grep -qix 'zh_CN\.utf-\?8' && return 0
    echo "-- generating the locale zh_CN.UTF-8 (/etc/locale.gen, locale-gen)"
    local as_root=()
    [ "$(id -u)" -ne 0 ] && as_root=(sudo)
    "${as_root[@]}" sed -i 's/^# *\(zh_CN\.UTF-8 UTF-8\)$/\1/' /etc/locale.gen
    "${as_root[@]}" locale-gen >/dev/null
}
