#!/usr/bin/env bash
# Builds the benchmarks in Release (build/bench), runs them beside their peers and prints one
# table. On a shared machine expect noise: every figure is a median of repetitions, and the
# benchmarks held against a peer take short turns with it, so both meet the same load. Extra
# arguments go to the main halvorin_bench run, e.g. --benchmark_filter=Picture.
set -euo pipefail
cd "$(dirname "$0")/.."

# XTest, XDamage and a virtual X server for the key-to-repaint probe; Pillow and lxml for the peers.
scripts/install-deps.sh libxtst-dev libxdamage-dev xvfb python3-pil python3-lxml
build=build/bench
cmake --preset bench >/dev/null
cmake --build --preset bench >/dev/null
# The key probe is defined only where XTest and XDamage are found, so the preset can't name it.
cmake --build "$build" --target halvorin_key_probe >/dev/null 2>&1 ||
    echo "The key probe did not build: its rows will be missing." >&2

bench="$build/bench/halvorin_bench"
inputs="$build/inputs"
results="$build/results"
rm -rf "$results"
mkdir -p "$results"
"$build/bench/halvorin_bench_inputs" "$inputs"

echo "Running the benchmarks, 5 repetitions each..." >&2
"$bench" --benchmark_repetitions=5 --benchmark_display_aggregates_only=true \
    --benchmark_out="$results/bench.json" --benchmark_out_format=json "$@" >&2

echo "Measuring start-up and memory..." >&2
"$build/bench/halvorin_startup_probe" 2>/dev/null >"$results/startup.json"

# Start-up against its floor, offscreen and on a virtual X server: the program and the floor in
# turns, each timed to its first flushed frame.
echo "Timing start-up against the floor, offscreen and on Xvfb..." >&2
source scripts/xvfb.sh
xvfb_dir=$(mktemp -d)
if command -v Xvfb >/dev/null && start_xvfb "$xvfb_dir"; then
    DISPLAY=$display "$build/bench/halvorin_startup_floor" 2>/dev/null >"$results/startup_floor.jsonl"
    # The same under Wine, when the Windows build is there (scripts/windows/build.sh).
    if [ -x build/windows/bin/halvorin_first_frame.exe ] && command -v wine >/dev/null; then
        echo "Timing start-up against the floor under Wine..." >&2
        "$build/bench/halvorin_startup_floor" --layout "$xvfb_dir/layout" 2>/dev/null
        DISPLAY=$display scripts/windows/bench-startup.sh "$xvfb_dir/layout" 11 \
            >"$results/startup_floor_wine.jsonl"
    fi
    kill "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null || true
else
    echo "No Xvfb: start-up timed offscreen only." >&2
    env -u DISPLAY "$build/bench/halvorin_startup_floor" 2>/dev/null >"$results/startup_floor.jsonl"
fi
rm -rf "$xvfb_dir"

# A key to the completion popup's repaint, the real window against a floor completer, each on a
# virtual X server of its own so that neither takes the other's focus.
if [ -x "$build/bench/halvorin_key_probe" ] && command -v Xvfb >/dev/null; then
    echo "Timing keys to the popup's repaint on X servers, against the floor..." >&2
    source scripts/xvfb.sh
    mkdir -p "$results/x_ours" "$results/x_floor"
    servers=()
    if start_xvfb "$results/x_ours" && servers+=("$xvfb_pid") && ours_display=$display &&
        start_xvfb "$results/x_floor" && servers+=("$xvfb_pid"); then
        "$build/bench/halvorin_key_probe" "$ours_display" "$display" 2>/dev/null \
            >"$results/keys.jsonl" || echo "The key probe failed; its rows are missing." >&2
    else
        echo "Xvfb did not start; the key rows are missing." >&2
    fi
    kill "${servers[@]}" 2>/dev/null || true
    wait "${servers[@]}" 2>/dev/null || true
fi

echo "Measuring hostile pictures and the costliest each bound lets through..." >&2
"$build/bench/halvorin_hostile_probe" 2>/dev/null >"$results/hostile.jsonl"
# The panel of a screen at 200 %, where the same pictures are drawn at 600 x 600.
"$build/bench/halvorin_hostile_probe" 600 2>/dev/null >>"$results/hostile.jsonl"
# The larger picture's popup on a 3840 x 2160 screen at 200 %, the most pixels it is drawn in on a
# common screen: its free area less the popup's margins, in the screen's pixels.
"$build/bench/halvorin_hostile_probe" 3744x1984 2>/dev/null >>"$results/hostile.jsonl"

# The peers run on Debian's Pillow and lxml (python3-pil, python3-lxml), whichever python has them.
peer_python=""
for candidate in /usr/bin/python3 python3; do
    if "$candidate" -c "import PIL, lxml" 2>/dev/null; then
        peer_python="$candidate"
        break
    fi
done
if [ -n "$peer_python" ]; then
    # Short turns, ours then the peer's, so that both meet nearly the same load; the ratio of
    # each turn is taken, and the table shows their median.
    for round in 1 2 3 4 5 6 7 8 9; do
        echo "Benchmarks and peers in turns, round $round of 9..." >&2
        "$bench" --benchmark_filter='BM_PictureFileToPanel|BM_ReadDetailPage' \
            --benchmark_min_time=0.5 --benchmark_out="$results/paired_$round.json" \
            --benchmark_out_format=json >/dev/null
        "$peer_python" bench/peers/picture_peer.py "$inputs" 1 >"$results/picture_peer_$round.json"
        "$peer_python" bench/peers/parse_peer.py "$inputs" 1 >"$results/parse_peer_$round.json"
    done
else
    echo "No python3 with Pillow and lxml (apt-get install python3-pil python3-lxml): peers skipped." >&2
fi

# The table goes to the terminal and, as written, to docs/performance.md.
python3 bench/report.py "$results" docs/performance.md
