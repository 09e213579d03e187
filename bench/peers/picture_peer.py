#!/usr/bin/env python3
"""Pillow doing the picture panel's work on the benchmark's own input files.

A measurement aid, not part of the program: open the file, resize it to 300 x 300 with LANCZOS,
save it as JPEG into memory; the same at 600 x 600, the panel of a screen at 200 % (cases named
with "_600"). Also times Pillow's full decode and its 1/8-scale draft decode of
the large JPEG, the floor any pipeline that decodes it stands on.

Usage: picture_peer.py INPUT_DIR [REPETITIONS]  (files from halvorin_bench_inputs). Prints JSON: per
case, the mean wall and process CPU time per run of each repetition (5 unless given) and their
medians, in ms.
"""
import io
import json
import sys

from PIL import Image

from peer_timing import REPETITIONS, measure


def panel(path, side):
    def run():
        with Image.open(path) as image:
            resized = image.resize((side, side), Image.LANCZOS)
        resized.save(io.BytesIO(), "JPEG")
    return run


def full_decode(path):
    def run():
        with Image.open(path) as image:
            image.load()
    return run


def draft_decode(path):
    def run():
        with Image.open(path) as image:
            image.draft("RGB", (image.width // 8, image.height // 8))
            image.load()
    return run


def main():
    directory = sys.argv[1]
    repetitions = int(sys.argv[2]) if len(sys.argv) > 2 else REPETITIONS
    results = {"pillow": Image.__version__}
    for case, name in (("typical_jpeg", "typical_jpeg.jpg"),
                       ("truecolour_png", "truecolour_png.png"),
                       ("large_jpeg", "large_jpeg.jpg")):
        results[case] = measure(panel(f"{directory}/{name}", 300), repetitions)
        results[f"{case}_600"] = measure(panel(f"{directory}/{name}", 600), repetitions)
    results["large_jpeg_full_decode"] = measure(full_decode(f"{directory}/large_jpeg.jpg"), repetitions)
    results["large_jpeg_draft_decode"] = measure(draft_decode(f"{directory}/large_jpeg.jpg"), repetitions)
    print(json.dumps(results))


if __name__ == "__main__":
    main()
