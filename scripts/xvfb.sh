# Sourced by the scripts that show the real window on a virtual X display.
#
# start_xvfb DIR [SCREEN]: starts Xvfb in the background, logging to DIR/xvfb.log, and sets
# `xvfb_pid` and `display` (":N"). SCREEN is the screen's WIDTHxHEIGHTxDEPTH, 1024x768x24 unless
# given. -displayfd has the server pick a free display and say which once it accepts
# clients; -noreset keeps it up while clients come and go. Fails if the server did not say so
# within ten seconds.
start_xvfb() {
    local dir=$1 screen=${2:-1024x768x24}
    rm -f "$dir/display"
    Xvfb -displayfd 3 -noreset -screen 0 "$screen" -nolisten tcp 3>"$dir/display" \
        2>"$dir/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$dir/display" ] && break
        sleep 0.1
    done
    [ -s "$dir/display" ] || return 1
    display=":$(cat "$dir/display")"
}

# start_tray_host DIR: on the display start_xvfb set, a desktop's colour rather than the bare
# server's black, and trayer as a notification area along the top edge, as wide as its icons,
# logging to DIR/trayer.log; sets `tray_pid`.
start_tray_host() {
    DISPLAY="$display" xsetroot -solid '#4a6f8f'
    DISPLAY="$display" trayer --edge top --align left --widthtype request --height 32 \
        --transparent false --tint 0xdddddd >"$1/trayer.log" 2>&1 &
    tray_pid=$!
}
