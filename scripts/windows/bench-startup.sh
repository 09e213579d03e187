#!/usr/bin/env bash
# Start-up against its floor under Wine: the Windows build's halvorin_first_frame.exe started as
# the program and as the floor in alternating turns (the order flips every round), each reporting
# the milliseconds from the making of its process to its first painted, flushed frame, on the
# Windows platform at 100 % and 200 % (WINEQT_SCALE_FACTOR), with an empty collection and with
# 10,000 entries; then the memory of each once idle. Prints one JSON object a line, as
# halvorin_startup_floor does on Linux, for bench/report.py.
#
#   scripts/windows/bench-startup.sh <layout folder> [rounds]
#
# The layout folder holds the working directories "empty" and "entries-10000"
# (halvorin_startup_floor --layout makes them). Needs the Windows build (scripts/windows/build.sh)
# and an X server in DISPLAY for Wine's windows.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/windows/wine.sh

layout=$1
rounds=${2:-21}
build=build/windows
child="$PWD/$build/bin/halvorin_first_frame.exe"
[ -x "$child" ] || { echo "no $child: build for Windows first" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "no X server in DISPLAY for Wine" >&2; exit 1; }
start_wine "$PWD/$build/wine"

# start WHAT FOLDER SCALE [idle]: one start's figures.
start() {
    (cd "$2" && WINEQT_SCALE_FACTOR=$3 wine "$child" "$1" . ${4:-} 2>/dev/null) |
        tr -d '\r'
}

for scale in 1 2; do
    for entries in 0 10000; do
        folder="$layout/empty"
        [ "$entries" = 0 ] || folder="$layout/entries-$entries"
        # A first pair unrecorded, so that neither meets a cold cache alone.
        start floor "$folder" $scale >/dev/null
        start program "$folder" $scale >/dev/null
        pairs=()
        for round in $(seq "$rounds"); do
            if [ $((round % 2)) = 1 ]; then
                ours=$(start program "$folder" $scale)
                theirs=$(start floor "$folder" $scale)
            else
                theirs=$(start floor "$folder" $scale)
                ours=$(start program "$folder" $scale)
            fi
            pairs+=("$ours $theirs")
        done
        printf '%s\n' "${pairs[@]}" | python3 -c '
import json, statistics, sys
pairs = [tuple(map(float, line.split())) for line in sys.stdin if line.strip()]
ratios = [ours / theirs for ours, theirs in pairs]
print(json.dumps({"kind": "startup", "platform": "windows", "scale": int(sys.argv[1]),
                  "entries": int(sys.argv[2]), "rounds": len(pairs),
                  "program_ms": round(statistics.median(p[0] for p in pairs), 2),
                  "floor_ms": round(statistics.median(p[1] for p in pairs), 2),
                  "ratio": round(statistics.median(ratios), 3),
                  "ratio_min": round(min(ratios), 3), "ratio_max": round(max(ratios), 3)}))
' "$scale" "$entries"
    done
done
for what in program floor; do
    for run in 1 2 3 4 5; do
        start "$what" "$layout/empty" 1 idle | awk '{ print $2 }'
    done | python3 -c '
import json, statistics, sys
kb = [float(line) for line in sys.stdin if line.strip()]
print(json.dumps({"kind": "idle_rss", "platform": "windows", "what": sys.argv[1], "runs": len(kb),
                  "idle_rss_mb": round(statistics.median(kb) / 1024, 1)}))
' "$what"
done
