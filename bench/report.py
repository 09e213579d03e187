#!/usr/bin/env python3
"""Prints the one table of scripts/bench.sh from the JSON files in its results directory and,
given a second argument, writes it there as Markdown (docs/performance.md).

Rows held against a peer come from the rounds in which they took turns with it (paired_N.json
beside picture_peer_N.json and parse_peer_N.json): the times are medians over the rounds, and the
ratio is the median of each round's ratio, which drifting load on a shared machine moves least.
Every other row is the median of the main run (bench.json).
"""
import glob
import json
import os
import statistics
import sys

UNIT_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}

# Benchmark run name: the peer file and case it is held against, and the greatest ratio allowed.
# The detail page rows have none: a page is read in a fraction of a millisecond between requests
# that pause half a second on average, so the ratio is shown for information only.
PEER_TARGETS = {
    "BM_PictureFileToPanel/typical_jpeg/process_time/real_time": ("picture_peer", "typical_jpeg", 0.65),
    "BM_PictureFileToPanel/truecolour_png/process_time/real_time": ("picture_peer", "truecolour_png", 1.0),
    "BM_PictureFileToPanel/large_jpeg/process_time/real_time": ("picture_peer", "large_jpeg", 0.2),
    # A screen at 200 %: the panel at 600 x 600 of its pixels, against the peer at the same size.
    # Their target is the budget of any picture (PICTURE_CPU_TARGET_MS), not a ratio.
    "BM_PictureFileToPanelAt2x/typical_jpeg/process_time/real_time": ("picture_peer", "typical_jpeg_600", None),
    "BM_PictureFileToPanelAt2x/truecolour_png/process_time/real_time": ("picture_peer", "truecolour_png_600", None),
    "BM_PictureFileToPanelAt2x/large_jpeg/process_time/real_time": ("picture_peer", "large_jpeg_600", None),
    "BM_ReadDetailPage/10240": ("parse_peer", "detail_10k", None),
    "BM_ReadDetailPage/51200": ("parse_peer", "detail_50k", None),
}
DENSE_PANEL_PREFIX = "BM_PictureFileToPanelAt2x/"
# Small pictures, the start-up icon among them, through the whole pipeline against Qt's own load
# and smooth scale of the same file, both in the main run, judged on CPU time, which the load of a
# shared machine moves least. The pipeline's JPEG round trip, which Qt's way has no counterpart
# for, is timed apart on the same panel; the target holds what is left, our decoding and
# resampling, to Qt's whole way.
SMALL_PICTURE_PREFIX = "BM_SmallPictureToPanel/"
SMALL_PICTURE_QT_PREFIX = "BM_SmallPictureByQt/"
SMALL_PICTURE_TRIP_PREFIX = "BM_SmallPictureJpegTrip/"
SMALL_PICTURE_TARGET_RATIO = 1.1
# BM_CrawlListPage/N crawls N plants per iteration; its row is shown per plant, and the crawler's
# own work is the CPU time of the thread it runs on.
CRAWL_PREFIX = "BM_CrawlListPage/"
CRAWL_TARGET_MS = 2.0
# The costliest pages to parse: every page the fetcher lets through parses, or is refused, within
# a second of the worker's CPU.
PARSE_COSTLY_PREFIXES = ("BM_ParseDivOf99000Attributes", "BM_ParseCostliestPageWithinBounds")
PARSE_COSTLY_TARGET_MS = 1000.0
# A query of the worst record the store can hold, up to the window painted.
WORST_RECORD_PREFIX = "BM_QueryWorstRecord/"
WORST_RECORD_TARGET_MS = 100.0
# The larger picture: the stored file to the popup's pixels, and a click on the panel to the popup
# painted, judged on the time the user waits.
LARGER_PICTURE_PREFIXES = ("BM_LargerPicture/", "BM_OpenLargerPicture/")
LARGER_PICTURE_TARGET_MS = 150.0

# The popup's ten rows in sight, from the request to their last picture; the GUI thread's share
# is its CPU time. The cache's bound is the program's own (ProposalPictures).
POPUP_PICTURES_PREFIX = "BM_PopupPictures/"
POPUP_PICTURES_TARGET_MS = 50.0
POPUP_PICTURES_MOST_KEPT = 512
POPUP_PICTURES_MOST_KEPT_MB = 8.0
# One query of any picture the crawler can store, hostile or not: shown or refused within these.
PICTURE_CPU_TARGET_MS = 250
PICTURE_PEAK_TARGET_MB = 150
# Name completion: building the index and one keystroke's proposals. Judged on CPU time, like the
# crawler's row: on a shared machine the real time mostly measures the other processes.
COMPLETION_TARGETS_MS = {"BM_BuildNameIndex/": 50.0, "BM_ProposeKeystroke/": 2.0,
                         "BM_BuildDescriptionIndex/10000/": 300.0,
                         "BM_ListAndIndexCollection/10000/": 300.0, "BM_Keystroke/10000/": 2.0}
# The same at 100,000 entries: shown for scale, with no target.
COMPLETION_SCALE_PREFIXES = ("BM_BuildDescriptionIndex/100000/", "BM_Keystroke/100000/")
# Its memory row shows the heap the index took, a counter of this benchmark, instead of a time.
COMPLETION_MEMORY = "BM_NameIndexMemory/"
COMPLETION_MEMORY_TARGET_MB = 5.0
# The description index's heap against the description text it holds, at 10,000 entries and, for
# scale, at 100,000.
DESCRIPTION_MEMORY = "BM_DescriptionIndexMemory/"
DESCRIPTION_MEMORY_TARGET_RATIO = 2.0
# Start-up within a tenth of the floor's, everywhere measured; idle memory as offscreen.
STARTUP_FLOOR_TARGET = 1.10
STARTUP_IDLE_TARGET_MB = 60
# A key to the completion popup's repaint on an X server (keys.jsonl): at 10,000 entries within
# this many times the floor completer's, and the fresh floor's, at 100,000 the popup complete
# within this many ms.
KEY_FLOOR_RATIO_TARGET = 1.5
KEY_COMPLETE_TARGET_MS = 16.0


def load(path):
    with open(path) as source:
        return json.load(source)


def main_medians(bench):
    found = {}
    for entry in bench["benchmarks"]:
        if entry.get("run_type") == "aggregate" and entry.get("aggregate_name") != "median":
            continue
        if entry.get("run_type") == "iteration" and entry["run_name"] in found:
            continue
        scale = UNIT_MS[entry.get("time_unit", "ns")]
        found[entry["run_name"]] = (entry["real_time"] * scale, entry["cpu_time"] * scale)
    return found


def counter_median(bench, prefix, counter):
    values = [entry[counter] for entry in bench["benchmarks"]
              if entry["run_name"].startswith(prefix) and counter in entry
              and entry.get("run_type") == "iteration"]
    return median_of(values)


def rounds(results):
    """Per round: our (real, cpu) per benchmark, and each peer's (real, cpu) per case."""
    found = []
    for path in sorted(glob.glob(os.path.join(results, "paired_*.json"))):
        number = path[path.rindex("_") + 1:-len(".json")]
        ours = {}
        for entry in load(path)["benchmarks"]:
            scale = UNIT_MS[entry.get("time_unit", "ns")]
            ours[entry["run_name"]] = (entry["real_time"] * scale, entry["cpu_time"] * scale)
        peers = {}
        for peer in ("picture_peer", "parse_peer"):
            for case, value in load(os.path.join(results, f"{peer}_{number}.json")).items():
                if isinstance(value, dict):
                    peers[(peer, case)] = (value["real_ms"], value["cpu_ms"])
        found.append((ours, peers))
    return found


def peer_versions(results):
    versions = {}
    for path in glob.glob(os.path.join(results, "*_peer_*.json")):
        versions.update({key: value for key, value in load(path).items() if isinstance(value, str)})
    return versions


def median_of(values):
    return statistics.median(values) if values else None


def ms(value):
    if value is None:
        return "-"
    if value < 0.01:
        return f"{value:.5f}"
    return f"{value:.3f}" if value < 1 else f"{value:.2f}" if value < 100 else f"{value:.0f}"


def floor_rounds(results):
    path = os.path.join(results, "startup_floor.jsonl")
    if not os.path.exists(path):
        return None
    with open(path) as lines:
        return next((json.loads(line)["rounds"] for line in lines
                     if json.loads(line)["kind"] == "startup"), None)


def main():
    results = sys.argv[1]
    bench = load(os.path.join(results, "bench.json"))
    figures = main_medians(bench)
    turns = rounds(results)

    header = ("Benchmark", "real ms", "CPU ms", "peer real", "peer CPU", "ratio real / CPU",
              "target", "met")
    rows = []
    for name, (real, cpu) in figures.items():
        peer_real = peer_cpu = None
        ratio = target = met = "-"
        if name in PEER_TARGETS and turns and name in turns[0][0]:
            peer_file, case, limit = PEER_TARGETS[name]
            ours = [turn[0][name] for turn in turns]
            theirs = [turn[1][(peer_file, case)] for turn in turns]
            real, cpu = median_of([r for r, _ in ours]), median_of([c for _, c in ours])
            peer_real = median_of([r for r, _ in theirs])
            peer_cpu = median_of([c for _, c in theirs])
            real_ratio = median_of([o[0] / t[0] for o, t in zip(ours, theirs)])
            cpu_ratio = median_of([o[1] / t[1] for o, t in zip(ours, theirs)])
            ratio = f"{real_ratio:.3f} / {cpu_ratio:.3f}"
            if limit is not None:
                target = f"<= {limit}x peer"
                met = "yes" if real_ratio <= limit else "no"
            elif name.startswith(DENSE_PANEL_PREFIX):
                target = f"<= {PICTURE_CPU_TARGET_MS} ms CPU"
                met = "yes" if cpu <= PICTURE_CPU_TARGET_MS else "no"
            name += " *"
        elif name.startswith(COMPLETION_MEMORY) or name.startswith(DESCRIPTION_MEMORY):
            continue
        elif name.startswith(SMALL_PICTURE_QT_PREFIX) or name.startswith(SMALL_PICTURE_TRIP_PREFIX):
            continue
        elif name.startswith(SMALL_PICTURE_PREFIX):
            case = name[len(SMALL_PICTURE_PREFIX):]
            qt = figures.get(SMALL_PICTURE_QT_PREFIX + case)
            trip = figures.get(SMALL_PICTURE_TRIP_PREFIX + case)
            if qt and trip:
                peer_real, peer_cpu = qt
                ratio = f"{real / peer_real:.3f} / {cpu / peer_cpu:.3f}"
                own = (cpu - trip[1]) / peer_cpu
                name += f" (JPEG trip {ms(trip[1])}, rest {own:.2f}x Qt)"
                target = f"<= {SMALL_PICTURE_TARGET_RATIO}x Qt + trip"
                met = "yes" if own <= SMALL_PICTURE_TARGET_RATIO else "no"
        elif any((name + "/").startswith(prefix) for prefix in COMPLETION_SCALE_PREFIXES):
            target = "scale"
        elif any((name + "/").startswith(prefix) for prefix in COMPLETION_TARGETS_MS):
            limit = next(v for k, v in COMPLETION_TARGETS_MS.items() if (name + "/").startswith(k))
            target = f"<= {limit} ms CPU"
            met = "yes" if cpu <= limit else "no"
        elif name.startswith(CRAWL_PREFIX):
            plants = int(name[len(CRAWL_PREFIX):].split("/")[0])
            real, cpu = real / plants, cpu / plants
            name += " (per plant)"
            target = f"<= {CRAWL_TARGET_MS} ms CPU"
            met = "yes" if cpu <= CRAWL_TARGET_MS else "no"
        elif name.startswith(PARSE_COSTLY_PREFIXES):
            target = f"<= {PARSE_COSTLY_TARGET_MS:g} ms CPU"
            met = "yes" if cpu <= PARSE_COSTLY_TARGET_MS else "no"
        elif name.startswith(LARGER_PICTURE_PREFIXES):
            target = f"<= {LARGER_PICTURE_TARGET_MS:g} ms"
            met = "yes" if real <= LARGER_PICTURE_TARGET_MS else "no"
        elif name.startswith(POPUP_PICTURES_PREFIX):
            side = name[len(POPUP_PICTURES_PREFIX):].split("/")[0]
            kept = counter_median(bench, name, "kept")
            kept_mb = counter_median(bench, name, "kept_MB")
            name = f"Popup: ten rows' pictures at {side} px"
            target = f"<= {POPUP_PICTURES_TARGET_MS:g} ms"
            met = "yes" if real <= POPUP_PICTURES_TARGET_MS else "no"
            if kept is not None and kept_mb is not None:
                rows.append((name, ms(real), ms(cpu), "-", "-", "-", target, met))
                name = f"Popup pictures kept at {side} px: {kept:.0f} entries, MB"
                real, cpu = kept_mb, None
                target = f"<= {POPUP_PICTURES_MOST_KEPT} / {POPUP_PICTURES_MOST_KEPT_MB:g} MB"
                met = ("yes" if kept <= POPUP_PICTURES_MOST_KEPT
                       and kept_mb <= POPUP_PICTURES_MOST_KEPT_MB else "no")
        elif name.startswith(WORST_RECORD_PREFIX):
            target = f"<= {WORST_RECORD_TARGET_MS:g} ms"
            met = "yes" if real <= WORST_RECORD_TARGET_MS else "no"
        rows.append((name, ms(real), ms(cpu), ms(peer_real), ms(peer_cpu), ratio, target, met))

    for case, label in (("large_jpeg_full_decode", "Pillow: large JPEG, full decode only"),
                        ("large_jpeg_draft_decode", "Pillow: large JPEG, 1/8 draft decode only")):
        theirs = [turn[1][("picture_peer", case)] for turn in turns
                  if ("picture_peer", case) in turn[1]]
        if theirs:
            rows.append((label, "-", "-", ms(median_of([r for r, _ in theirs])),
                         ms(median_of([c for _, c in theirs])), "-", "-", "-"))

    index_mb = counter_median(bench, COMPLETION_MEMORY, "heap_growth_MB")
    if index_mb is not None:
        rows.append(("Name index for 10,000 names, heap MB", ms(index_mb), "-", "-", "-", "-",
                     f"<= {COMPLETION_MEMORY_TARGET_MB} MB",
                     "yes" if index_mb <= COMPLETION_MEMORY_TARGET_MB else "no"))

    for entries, label, judged in (("10000", "10,000", True), ("100000", "100,000", False)):
        prefix = f"{DESCRIPTION_MEMORY}{entries}/"
        index_mb = counter_median(bench, prefix, "index_MB")
        text_mb = counter_median(bench, prefix, "text_MB")
        if index_mb is not None and text_mb:
            ratio = index_mb / text_mb
            rows.append((f"Description index for {label} entries, heap MB ({ms(text_mb)} MB of text)",
                         ms(index_mb), "-", "-", "-", f"{ratio:.2f} x text",
                         f"<= {DESCRIPTION_MEMORY_TARGET_RATIO:g} x text" if judged else "scale",
                         ("yes" if ratio <= DESCRIPTION_MEMORY_TARGET_RATIO else "no") if judged else "-"))

    startup_path = os.path.join(results, "startup.json")
    if os.path.exists(startup_path):
        startup = load(startup_path)
        for label, value, limit, unit in (
                ("Start-up: process start to window shown, ms", startup["startup_ms_median"], 150, "ms"),
                ("Resident memory idle after start-up, MB", startup["idle_rss_mb"], 60, "MB"),
                ("Peak raised by a query of the 4000x3000 JPEG, MB", startup["query_peak_raise_mb"], 40, "MB")):
            rows.append((label, ms(value), "-", "-", "-", "-", f"<= {limit} {unit}",
                         "yes" if 0 <= value <= limit else "no"))

    # Start-up against the floor, a Qt program showing the same widgets the least costly way: both
    # timed to their first flushed frame in alternating turns, ratio the median of each pair's.
    for file_name, system in (("startup_floor.jsonl", "Linux"), ("startup_floor_wine.jsonl", "Wine")):
        path = os.path.join(results, file_name)
        if not os.path.exists(path):
            continue
        with open(path) as lines:
            measured = [json.loads(line) for line in lines if line.strip()]
        floor_rss = {row["platform"]: row["idle_rss_mb"] for row in measured
                     if row["kind"] == "idle_rss" and row["what"] == "floor"}
        for row in measured:
            where = {"offscreen": "offscreen", "xcb": "X server", "windows": "Windows"}.get(
                row["platform"], row["platform"])
            if row["kind"] == "startup":
                entries = "empty" if row["entries"] == 0 else f"{row['entries']:,} entries"
                scale = f"{float(row['scale']) * 100:.0f} %"
                ratio = row["ratio"]
                rows.append((f"Start-up to first frame vs floor ({system}): {where}, {scale}, {entries} *",
                             ms(row["program_ms"]), "-", ms(row["floor_ms"]), "-",
                             f"{ratio:.3f} ({row['ratio_min']:.2f}-{row['ratio_max']:.2f})",
                             f"<= {STARTUP_FLOOR_TARGET:.2f}x floor",
                             "yes" if ratio <= STARTUP_FLOOR_TARGET else "no"))
            elif row["kind"] == "idle_rss" and row["what"] == "program":
                value = row["idle_rss_mb"]
                floor = floor_rss.get(row["platform"])
                ratio = value / floor if floor else None
                # Wine's working set holds Wine's own mappings: there only the floor's is a
                # measure.
                if system == "Wine":
                    target = f"<= {STARTUP_FLOOR_TARGET:.2f}x floor"
                    met = ratio is not None and ratio <= STARTUP_FLOOR_TARGET
                else:
                    target = f"<= {STARTUP_IDLE_TARGET_MB} MB"
                    met = 0 <= value <= STARTUP_IDLE_TARGET_MB
                rows.append((f"Resident memory idle after start-up ({system}): {where}, MB",
                             ms(value), "-", ms(floor), "-",
                             f"{ratio:.3f}" if ratio is not None else "-", target,
                             "yes" if met else "no"))

    keys_path = os.path.join(results, "keys.jsonl")
    if os.path.exists(keys_path):
        with open(keys_path) as lines:
            for line in lines:
                key = json.loads(line)
                label = (f"Key to repaint, {key['entries']:,} entries, \"{key['typed']}\": popup complete "
                         f"(first repaint {ms(key['ours_first_ms'])}, slowest {ms(key['ours_worst_ms'])}) †")
                # A popup that never changed after the key reports -1, which meets nothing.
                if key["entries"] <= 10000:
                    target = f"<= {KEY_FLOOR_RATIO_TARGET:g}x floor"
                    met = 0 <= key["ratio"] <= KEY_FLOOR_RATIO_TARGET
                else:
                    target = f"<= {KEY_COMPLETE_TARGET_MS:g} ms"
                    met = 0 <= key["ours_complete_ms"] <= KEY_COMPLETE_TARGET_MS
                rows.append((label, ms(key["ours_complete_ms"]), "-", ms(key["floor_complete_ms"]), "-",
                             f"{key['ratio']:.3f}", target, "yes" if met else "no"))
                # Against the fresh floor, whose popup is hidden until the last key as ours is
                # where the text before it proposes nothing.
                if "fresh_ratio" in key:
                    met = 0 <= key["fresh_ratio"] <= KEY_FLOOR_RATIO_TARGET
                    rows.append((f"Key to repaint, {key['entries']:,} entries, \"{key['typed']}\": "
                                 f"against the fresh floor (its first repaint "
                                 f"{ms(key['fresh_floor_first_ms'])}) †",
                                 ms(key["ours_complete_ms"]), "-", ms(key["fresh_floor_complete_ms"]),
                                 "-", f"{key['fresh_ratio']:.3f}",
                                 f"<= {KEY_FLOOR_RATIO_TARGET:g}x fresh floor", "yes" if met else "no"))

    hostile_path = os.path.join(results, "hostile.jsonl")
    if os.path.exists(hostile_path):
        with open(hostile_path) as lines:
            for line in lines:
                picture = json.loads(line)
                outcome = "shown" if picture["shown"] else "refused"
                met = (0 <= picture["cpu_ms"] <= PICTURE_CPU_TARGET_MS
                       and 0 <= picture["peak_mb"] <= PICTURE_PEAK_TARGET_MB)
                side = picture.get("side", 300)
                rows.append((f"Picture at {side}: {picture['picture']} ({picture['file_kb']:.1f} kB), {outcome}, "
                             f"peak {picture['peak_mb']:.0f} MB (+{picture['raise_mb']:.0f})",
                             "-", ms(picture["cpu_ms"]), "-", "-", "-",
                             f"<= {PICTURE_CPU_TARGET_MS} ms, {PICTURE_PEAK_TARGET_MB} MB",
                             "yes" if met else "no"))

    context = bench.get("context", {})
    load_average = ", ".join(f"{value:.2f}" for value in context.get("load_avg", []))
    versions = ", ".join(f"{key} {value}" for key, value in peer_versions(results).items())
    note = (f"{context.get('num_cpus', '?')} CPUs, load average {load_average or '?'} at the start. "
            "Times per iteration: medians of 5 repetitions; * medians of "
            f"{len(turns)} short turns taken alternately with the peer, ratio the median of theirs. Start-up and memory: medians of {startup.get('runs', '?') if os.path.exists(startup_path) else '?'} "
            f"starts; against the floor, medians of {floor_rounds(results) or '?'} alternating pairs, ratio the median of each pair's (min-max). † Keys: medians of alternating turns with the floor completer on X servers, ratio the "
            f"median of theirs; the fresh floor is the same completer showing no rows before the last key, its popup mapped at it. Pictures: the least CPU time of 3 runs, each in a fresh process, and the highest peak. Peers: {versions or 'not run'}.")
    print_table(header, rows, note)
    if len(sys.argv) > 2:
        write_markdown(sys.argv[2], header, rows, note, context.get("date", ""))


def print_table(header, rows, note):
    widths = [max(len(str(row[i])) for row in [header] + rows) for i in range(len(header))]
    rule = "  ".join("-" * width for width in widths)
    print(rule)
    for index, row in enumerate([header] + rows):
        print("  ".join(str(cell).ljust(width) if i == 0 else str(cell).rjust(width)
                        for i, (cell, width) in enumerate(zip(row, widths))))
        if index == 0:
            print(rule)
    print(rule)
    print(note)


def write_markdown(path, header, rows, note, date):
    """The same table as docs/performance.md, which only this script writes."""
    def line(cells):
        return "| " + " | ".join(str(cell).replace("|", "\\|") for cell in cells) + " |\n"

    with open(path, "w") as out:
        out.write("# Performance\n\n")
        out.write("Written by `scripts/bench.sh` (through `bench/report.py`); do not edit it by hand. "
                  "Run `scripts/bench.sh` again to bring it up to date. Each row's name is the "
                  "benchmark or probe that measures it; the comments at the program's bounds name "
                  "these rows.\n\n")
        if date:
            out.write(f"Measured {date}.\n\n")
        out.write(line(header))
        out.write(line(["---"] + ["--:"] * (len(header) - 1)))
        for row in rows:
            out.write(line(row))
        out.write(f"\n{note}\n")


if __name__ == "__main__":
    main()
