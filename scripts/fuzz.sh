#!/usr/bin/env bash
# Builds the libFuzzer targets in fuzz/ (clang, AddressSanitizer, UndefinedBehaviorSanitizer) in
# build/fuzz, runs each in turn for the given number of seconds (600 when not given), and prints per
# target the executions, the coverage and the findings. Corpora grow in build/fuzz/corpus/<target>
# and are kept between runs; crashing inputs land in build/fuzz/findings/<target>. Exits with 1
# when any target found something.
#
# Usage: scripts/fuzz.sh [seconds-per-target [target...]]   (every target when none is named)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

usage="usage: $0 [seconds-per-target [target...]]"
seconds="${1:-600}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
    echo "$usage" >&2
    exit 2
fi
shift $(($# > 0 ? 1 : 0))

# The project's own packages are needed to configure at all; clang and its runtime are only needed
# here, so they are named on this call alone.
scripts/install-deps.sh clang libclang-rt-14-dev

build=build/fuzz
cmake --preset fuzz

# The targets and the libFuzzer options each runs with, as fuzz/CMakeLists.txt lists them.
declare -A options_of=()
all_targets=()
while read -r name options; do
    all_targets+=("$name")
    options_of[$name]=$options
done <"$build/fuzz/fuzz-targets.txt"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=("${all_targets[@]}")
fi
for target in "${targets[@]}"; do
    if [ -z "${options_of[$target]+set}" ]; then
        echo "$usage; targets: ${all_targets[*]}" >&2
        exit 2
    fi
done

cmake --build --preset fuzz

corpus="$root/$build/corpus"
findings="$root/$build/findings"
runs="$root/$build/runs"
for target in "${all_targets[@]}"; do
    mkdir -p "$corpus/$target" "$findings/$target"
done
# Seeds: the fixture pages for every page reader, and what only the program's own writer makes
# well for the rest. cp -n keeps inputs the fuzzer has already minimised or grown from them.
for target in gbk_decode detail_page list_page page_memory; do
    cp -n tests/fixtures/pages/*.html "$corpus/$target/"
done
"$build/fuzz/fuzz_seed_writer" tests/fixtures/pages "$corpus"

# The entry target saves on every input; a file system in memory spares the disk the syncs.
save_tmp="${TMPDIR:-/tmp}"
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    save_tmp=/dev/shm
fi

summary=()
found_any=0
for target in "${targets[@]}"; do
    echo "== $target: ${seconds}s"
    run_dir="$runs/$target"
    rm -rf "$run_dir"
    mkdir -p "$run_dir"
    started="$run_dir/started"
    touch "$started"
    # shellcheck disable=SC2206 # the target's options are words without spaces
    options=(
        -max_total_time="$seconds" ${options_of[$target]} -print_final_stats=1
        -jobs=1 -workers=1 -artifact_prefix="$findings/$target/"
    )
    # With -jobs, libFuzzer writes the run's output to fuzz-0.log in the working directory.
    (cd "$run_dir" && TMPDIR="$save_tmp" ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=64}" \
        "$root/$build/fuzz/fuzz_$target" "${options[@]}" \
        "$corpus/$target" >"$run_dir/driver.log" 2>&1) || true
    log="$run_dir/fuzz-0.log"
    [ -f "$log" ] || log="$run_dir/driver.log"

    executions=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | tail -n 1 | awk '{print $2}')
    coverage=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -n 1)
    corpus_size=$(find "$corpus/$target" -type f | wc -l)
    mapfile -t new_findings < <(find "$findings/$target" -type f -newer "$started" \
        \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | sort)
    if [ ${#new_findings[@]} -ne 0 ]; then
        found_any=1
    fi
    line="$(printf '%-17s executions %-11s %-22s corpus %-6s findings %s' "$target" \
        "${executions:-?}" "${coverage:-cov: ? ft: ?}" "$corpus_size" "${#new_findings[@]}")"
    summary+=("$line")
    for finding in "${new_findings[@]}"; do
        summary+=("    $finding")
    done
    echo "$line (log: $log)"
done

echo
echo "Fuzzing summary (${seconds}s per target):"
printf '%s\n' "${summary[@]}"
exit "$found_any"
