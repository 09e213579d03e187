#!/usr/bin/env python3
"""Writes the C++ table of Han character readings and simplified forms that name search uses,
from the Unihan database files that Debian's unicode-data package installs.

    make_han_table.py UNIHAN_READINGS UNIHAN_VARIANTS OUTPUT_CPP

Readings: a character's common readings are those of kMandarin (the customary one), kHanyuPinlu
(readings counted in modern text) and kXHC1983 (the modern standard dictionary). kHanyuPinyin,
whose historical dictionary also lists long-obsolete readings, is used only for characters none of
the three covers. Tones are dropped; "ü" is written both "v" (as pinyin keyboards take it) and "u".

Only the Basic Multilingual Plane's ideograph blocks are covered: the website the collection comes
from is GBK-encoded, and GBK has no character outside them.
"""
import bz2
import sys
import unicodedata

# Unified ideographs with extension A, and the compatibility ideographs.
RANGES = ((0x3400, 0xA000), (0xF900, 0xFB00))
COMMON_FIELDS = ("kMandarin", "kHanyuPinlu", "kXHC1983")
FALLBACK_FIELD = "kHanyuPinyin"


def in_ranges(code):
    return any(low <= code < high for low, high in RANGES)


def unihan_lines(path):
    with bz2.open(path, "rt", encoding="utf-8") as source:
        for line in source:
            if line.startswith("#") or not line.strip():
                continue
            code, field, value = line.rstrip("\n").split("\t", 2)
            yield int(code[2:], 16), field, value


def spellings(field, value):
    """The tone-marked readings a field's value lists, in its order."""
    if field == "kMandarin":
        return value.split()
    if field == "kHanyuPinlu":
        return [item.split("(")[0] for item in value.split()]
    # kXHC1983 and kHanyuPinyin: "location[,location]:reading[,reading]" items.
    found = []
    for item in value.split():
        found.extend(item.split(":", 1)[1].split(","))
    return found


def toneless(reading):
    """Every way a reading is typed without tones."""
    decomposed = unicodedata.normalize("NFD", reading.lower()).replace("u\u0308", "v")
    plain = "".join(c for c in decomposed if not unicodedata.combining(c))
    if not plain.isascii() or not plain.isalpha():
        raise ValueError(f"unexpected reading {reading!r}")
    return [plain, plain.replace("v", "u")] if "v" in plain else [plain]


def read_readings(path):
    common, fallback = {}, {}
    for code, field, value in unihan_lines(path):
        if not in_ranges(code):
            continue
        if field in COMMON_FIELDS:
            target = common.setdefault(code, {})
        elif field == FALLBACK_FIELD:
            target = fallback.setdefault(code, {})
        else:
            continue
        # Kept in field order, kMandarin first, so the customary reading leads.
        target.setdefault(field, spellings(field, value))
    readings = {}
    for code in set(common) | set(fallback):
        fields = common.get(code) or fallback[code]
        ordered = []
        for field in COMMON_FIELDS + (FALLBACK_FIELD,):
            for spelling in fields.get(field, []):
                for typed in toneless(spelling):
                    if typed not in ordered:
                        ordered.append(typed)
        readings[code] = ordered
    return readings


def read_simplified(path):
    """Traditional character -> its simplified form, for characters that are only traditional."""
    simplified = {}
    for code, field, value in unihan_lines(path):
        if field != "kSimplifiedVariant" or not in_ranges(code):
            continue
        targets = [int(item[2:], 16) for item in value.split()]
        # A character listed as its own simplified form is also in simplified use (干/乾): it stays.
        if code in targets or not in_ranges(targets[0]):
            continue
        simplified[code] = targets[0]
    return simplified


def c_array(kind, name, values, per_line=16):
    lines = []
    for start in range(0, len(values), per_line):
        lines.append("    " + ", ".join(str(v) for v in values[start:start + per_line]) + ",")
    return f"extern const {kind} {name}[] = {{\n" + "\n".join(lines) + "\n};\n"


def main():
    readings_path, variants_path, output = sys.argv[1:4]
    readings = read_readings(readings_path)
    simplified = read_simplified(variants_path)

    syllables = sorted({typed for found in readings.values() for typed in found})
    syllable_id = {typed: number for number, typed in enumerate(syllables)}
    syllable_text = "".join(syllables)
    syllable_offsets = [0]
    for typed in syllables:
        syllable_offsets.append(syllable_offsets[-1] + len(typed))

    # One slot per code point of the covered ranges, in range order; a character's readings are
    # readings[first_reading[slot]] up to first_reading[slot + 1].
    first_reading, reading_ids = [], []
    for low, high in RANGES:
        for code in range(low, high):
            first_reading.append(len(reading_ids))
            reading_ids.extend(syllable_id[typed] for typed in readings.get(code, []))
    first_reading.append(len(reading_ids))
    if len(reading_ids) >= 1 << 16 or len(syllables) >= 1 << 16 or len(syllable_text) >= 1 << 16:
        raise SystemExit("the table no longer fits 16-bit indices")

    pairs = sorted(simplified.items())
    with open(output, "w", encoding="utf-8") as out:
        out.write("// Generated by make_han_table.py from the Unihan database; do not edit.\n")
        out.write("#include \"HanTableData.h\"\n\nnamespace namesearch::han::table {\n\n")
        out.write(f"extern const char syllable_text[] = \"{syllable_text}\";\n")
        out.write(c_array("std::uint16_t", "syllable_offsets", syllable_offsets))
        out.write(f"extern const std::size_t syllable_count = {len(syllables)};\n")
        out.write(c_array("std::uint16_t", "first_reading", first_reading))
        out.write(c_array("std::uint16_t", "readings", reading_ids))
        out.write(c_array("std::uint16_t", "traditional", [t for t, _ in pairs]))
        out.write(c_array("std::uint16_t", "simplified", [s for _, s in pairs]))
        out.write(f"extern const std::size_t variant_count = {len(pairs)};\n")
        out.write("\n}  // namespace namesearch::han::table\n")


if __name__ == "__main__":
    main()
