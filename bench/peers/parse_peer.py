#!/usr/bin/env python3
"""lxml reading a detail page the way the crawler does, on the benchmark's own page files.

A measurement aid, not part of the program: decode the GBK bytes (bad bytes become U+FFFD),
parse the text leniently as HTML, and read the eleven description lines with the same XPath
expressions the crawler's reader evaluates.

Usage: parse_peer.py INPUT_DIR [REPETITIONS]  (files from halvorin_bench_inputs). Prints JSON: per
page, the mean wall and process CPU time per page of each repetition (5 unless given) and their
medians, in ms.
"""
import json
import sys

from lxml import etree

from peer_timing import REPETITIONS, measure

LABELS = ["繁殖: ", "易活度: ", "季节: ", "温度: ", "日照: ", "浇水量: ",
          "日照说明: ", "浇水说明: ", "大类/属: ", "中文种名: ", "英文学名: "]


def first(node, xpath):
    found = node.xpath(xpath)
    return str(found[0]) if found else None


def rating(src, drop_first, symbol):
    name = src.rsplit("/", 1)[-1].split(".")[0]
    return symbol * int(name[1:] if drop_first else name)


def read_detail_page(data):
    page = etree.HTML(data.decode("gbk", errors="replace"))
    intro = list(LABELS)
    box = page.xpath('/descendant::div[@class="cbRight"]/div[@class="mainBox"]')[0]
    rows = box.xpath('div[2]/table[@class="tTable"]/tr')
    if len(rows) > 1:
        intro[0] += first(rows[1], "./td[2]/text()") or "未知"
        intro[1] += rating(first(rows[1], "./td[4]/img/@src"), True, "\u2b50")
    if len(rows) > 2:
        intro[2] += first(rows[2], "./td[2]/text()") or "未知"
        intro[3] += (first(rows[2], "./td[4]/text()") or "").strip().replace(" ", "")
    if len(rows) > 3:
        intro[4] += rating(first(rows[3], "./td[2]/img/@src"), False, "\u2600")
        intro[5] += rating(first(rows[3], "./td[4]/img/@src"), True, "\U0001f4a7")
    if not box.xpath("div[2]/div"):
        raise ValueError("no description section")
    blocks = page.xpath('/descendant::div[@class="pt5"]')
    for index, line, xpath in ((0, 6, "./span/text()"), (1, 7, "./span/text()"),
                               (3, 8, "text()"), (4, 9, "text()"), (5, 10, "text()")):
        if index < len(blocks):
            intro[line] += first(blocks[index], xpath) or "未知"
    return intro


def main():
    directory = sys.argv[1]
    repetitions = int(sys.argv[2]) if len(sys.argv) > 2 else REPETITIONS
    results = {"lxml": etree.__version__, "libxml2": ".".join(map(str, etree.LIBXML_VERSION))}
    for case in ("detail_10k", "detail_50k"):
        with open(f"{directory}/{case}.html", "rb") as page:
            data = page.read()
        if read_detail_page(data)[0] != "繁殖: 叶插、砍头":
            raise SystemExit(f"{case} does not read as the fixture")
        results[case] = measure(lambda: read_detail_page(data), repetitions)
    print(json.dumps(results))


if __name__ == "__main__":
    main()
