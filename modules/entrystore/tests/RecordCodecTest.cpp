/*
 * Pins the record codec down from both sides: encodeRecord must give exact bytes, and decodeRecord
 * must rebuild the nested lists and texts or return nullopt. Streams spelled out byte by byte
 * catch a mistake shared by writer and reader, which a round trip alone would let through. The
 * allocation tests share the probe's counters, so each one resets them just before the decoding it
 * measures.
 */
#include "entrystore/RecordCodec.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "AllocationProbe.h"

namespace entrystore {

namespace {

// Appending one value at a time keeps zero bytes, where a string built from a plain C literal
// would end at the first one.
std::string bytes(std::initializer_list<unsigned> values) {
    std::string out;
    for (unsigned value : values) {
        out.push_back(static_cast<char>(value));
    }
    return out;
}

// A stream whose only value is one text holding `utf8`.
std::string textStream(const std::string& utf8) {
    // Only the low two bytes of the length are filled in, so `utf8` may hold at most 65535 bytes.
    // A text of 300 bytes gives 0x2C, 0x01, 0, 0.
    const auto length = static_cast<unsigned>(utf8.size());
    return bytes({0x80, 0x03, 0x58, length & 0xFF, (length >> 8) & 0xFF, 0, 0}) + utf8 +
           bytes({0x2E});
}

RecordValue text(const std::string& value) {
    return RecordValue::ofText(value);
}

// The eleven lines include two empty ones and the same line twice in a row, so a codec that drops
// blanks or merges duplicates fails the round trip. The texts mix characters of one, three and
// four bytes.
EntryRecord succulent() {
    return {"熊童子",
            "http://example.org/pic/💧.jpg",
            {"繁殖: 叶插", "易活度: ⭐⭐⭐", "季节: 夏型种", "温度: 5-30℃", "", "光照: 散射光",
             "浇水: 干透浇透", "", "学名: Cotyledon tomentosa", "别名: 熊掌", "别名: 熊掌"}};
}

TEST(RecordCodec, WritesTheDocumentedBytes) {
    // Slots are numbered in writing order: 0 for the outer list, 1 and 2 for the name and picture,
    // 3 for the inner list, then 4 to 14 for the eleven lines.
    const EntryRecord example{"ab", "u", {"x", "", "", "", "", "", "", "", "", "", ""}};
    // Every empty line is X with a zero length, and slots run on to 0x0E.
    const std::string expected =
        bytes({0x80, 0x03, 0x5D, 0x71, 0x00, 0x28, 0x58, 0x02, 0x00, 0x00, 0x00, 0x61,
               0x62, 0x71, 0x01, 0x58, 0x01, 0x00, 0x00, 0x00, 0x75, 0x71, 0x02, 0x5D,
               0x71, 0x03, 0x28, 0x58, 0x01, 0x00, 0x00, 0x00, 0x78, 0x71, 0x04}) +
        bytes({0x58, 0,    0,    0,    0,    0x71, 0x05, 0x58, 0,    0,    0,   0,
               0x71, 0x06, 0x58, 0,    0,    0,    0,    0x71, 0x07, 0x58, 0,   0,
               0,    0,    0x71, 0x08, 0x58, 0,    0,    0,    0,    0x71, 0x09}) +
        bytes({0x58, 0,    0,    0,    0,    0x71, 0x0A, 0x58, 0,    0,    0,   0,
               0x71, 0x0B, 0x58, 0,    0,    0,    0,    0x71, 0x0C, 0x58, 0,   0,
               0,    0,    0x71, 0x0D, 0x58, 0,    0,    0,    0,    0x71, 0x0E}) +
        bytes({0x65, 0x65, 0x2E});
    EXPECT_EQ(encodeRecord(example), expected);

    // An empty intro still gets its list, its slot and a mark closed at once by 0x65; the second
    // 0x65 closes the outer list.
    const std::string empty_record =
        bytes({0x80, 0x03, 0x5D, 0x71, 0x00, 0x28, 0x58, 0x00, 0x00, 0x00, 0x00, 0x71, 0x01, 0x58,
               0x00, 0x00, 0x00, 0x00, 0x71, 0x02, 0x5D, 0x71, 0x03, 0x28, 0x65, 0x65, 0x2E});
    EXPECT_EQ(encodeRecord({}), empty_record);
}

TEST(RecordCodec, TextLengthsCountUtf8BytesLittleEndian) {
    struct Case {
        std::string text;
        std::string length;
    };
    // Lengths are bytes, not characters: 繁殖: 叶插 is four characters of three bytes plus a colon and
    // a blank, 14 or 0x0E. 300 is 0x012C, so it shows the byte order, low byte first.
    const std::vector<Case> cases = {
        {"⭐", bytes({0x03, 0, 0, 0})},
        {"💧", bytes({0x04, 0, 0, 0})},
        {"繁殖: 叶插", bytes({0x0E, 0, 0, 0})},
        {std::string(300, 'a'), bytes({0x2C, 0x01, 0, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20));
        const std::string encoded = encodeRecord({c.text, "", {}});
        // The name follows the header, the outer list with its slot, and the mark.
        EXPECT_EQ(encoded.substr(6, 5 + c.text.size() + 2),
                  bytes({0x58}) + c.length + c.text + bytes({0x71, 0x01}));
    }
}

TEST(RecordCodec, RoundTripGivesBackTheThreeElementsAndIgnoresBytesAfterStop) {
    const EntryRecord record = succulent();
    std::vector<RecordValue> intro;
    for (const std::string& line : record.intro) {
        intro.push_back(text(line));
    }
    const RecordValue expected = RecordValue::ofList(
        {text(record.name), text(record.picture_url), RecordValue::ofList(intro)});

    const std::string encoded = encodeRecord(record);
    EXPECT_EQ(decodeRecord(encoded), expected);
    // The tail begins with the header's opcode and ends with the one for a list, so a reader that
    // went on after the stop would trip over it.
    EXPECT_EQ(decodeRecord(encoded + "\x80garbage]"), expected);
}

TEST(RecordCodec, ReadsSmallStreamsTheWriterCouldHaveMade) {
    struct Case {
        const char* what;
        std::string stream;
        RecordValue value;
    };
    // Slot numbers are optional when reading: the first three streams have none, and the last has
    // one before any value exists, which must change nothing.
    const std::vector<Case> cases = {
        {"a bare text", textStream("a"), text("a")},
        {"a list filled with nothing", bytes({0x80, 0x03, 0x5D, 0x28, 0x65, 0x2E}),
         RecordValue::ofList({})},
        {"two levels", bytes({0x80, 0x03, 0x5D, 0x28, 0x5D, 0x65, 0x2E}),
         RecordValue::ofList({RecordValue::ofList({})})},
        {"a slot number with no stack beneath",
         bytes({0x80, 0x03, 0x71, 0x07, 0x58, 0x01, 0, 0, 0, 0x61, 0x2E}), text("a")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decodeRecord(c.stream), c.value);
    }
}

TEST(RecordCodec, EveryTruncationIsUnreadable) {
    const std::string encoded = encodeRecord(succulent());
    // Some cuts end on a dot inside the picture address, the same byte as the stop opcode. There
    // it is still text, shorter than its declared length, and must not pass for a stop.
    for (std::size_t length = 0; length < encoded.size(); ++length) {
        EXPECT_EQ(decodeRecord(encoded.substr(0, length)), std::nullopt) << "cut at " << length;
    }
}

TEST(RecordCodec, AnyOpcodeOutsideTheTableIsUnreadable) {
    // 0x03 is missing here because it is the version that follows 0x80, not an opcode, so it is
    // among the 249 codes tried.
    const std::string known = bytes({0x80, 0x5D, 0x28, 0x58, 0x71, 0x65, 0x2E});
    for (unsigned code = 0; code < 256; ++code) {
        if (known.find(static_cast<char>(code)) != std::string::npos) {
            continue;
        }
        // Placed where the stream would otherwise be complete and readable.
        EXPECT_EQ(decodeRecord(bytes({0x80, 0x03, 0x5D, code, 0x2E})), std::nullopt)
            << "opcode " << code;
    }
}

TEST(RecordCodec, MalformedStreamsAreUnreadable) {
    struct Case {
        const char* what;
        std::string stream;
    };
    // One complete text, to be placed where the stack is wrong for it or for the opcode after it.
    const std::string a = bytes({0x58, 0x01, 0, 0, 0, 0x61});
    // The three nested lists are properly closed, so depth alone refuses them. In the last case
    // the length claims 3 bytes while only 2 remain, the letter and the stop.
    const std::vector<Case> cases = {
        {"empty input", ""},
        {"no header", bytes({0x5D, 0x2E})},
        {"another version", bytes({0x80, 0x02, 0x5D, 0x2E})},
        {"a second header", bytes({0x80, 0x03, 0x80, 0x03, 0x5D, 0x2E})},
        {"three levels of lists",
         bytes({0x80, 0x03, 0x5D, 0x28, 0x5D, 0x28, 0x5D, 0x65, 0x65, 0x2E})},
        {"appends without a mark", bytes({0x80, 0x03, 0x5D}) + a + bytes({0x65, 0x2E})},
        {"appends with nothing beneath the mark",
         bytes({0x80, 0x03, 0x28}) + a + bytes({0x65, 0x2E})},
        {"appends onto a text", bytes({0x80, 0x03}) + a + bytes({0x28, 0x65, 0x2E})},
        {"appends onto a mark", bytes({0x80, 0x03, 0x5D, 0x28, 0x28, 0x65, 0x2E})},
        {"stop on an empty stack", bytes({0x80, 0x03, 0x2E})},
        {"stop on a mark", bytes({0x80, 0x03, 0x5D, 0x28, 0x2E})},
        {"a length one past the end", bytes({0x80, 0x03, 0x58, 0x03, 0, 0, 0, 0x61, 0x2E})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decodeRecord(c.stream), std::nullopt);
    }
}

TEST(RecordCodec, NeverAllocatesMoreThanTheInputJustifies) {
    // The text claims 4294967295 bytes with only 19 left in the stream, so a reader that reserved
    // the claimed length before checking it would show up at once.
    const std::string stream =
        bytes({0x80, 0x03, 0x5D, 0x71, 0x00, 0x28, 0x58, 0xFF, 0xFF, 0xFF, 0xFF}) +
        std::string(17, 'a') + bytes({0x65, 0x2E});
    ASSERT_EQ(stream.size(), 30u);
    // The probe must see allocations made inside the standard library, as the decoder's are.
    resetLargestAllocation();
    std::string sized;
    sized.reserve(1u << 20);
    ASSERT_GE(largestAllocation(), sized.capacity()) << "the allocation probe is blind here";

    // Without this second reset the mebibyte reserved above would count as the decoder's.
    resetLargestAllocation();
    const std::optional<RecordValue> value = decodeRecord(stream);
    // Read before the expectations below, so that nothing they allocate is counted.
    const std::size_t largest = largestAllocation();
    EXPECT_EQ(value, std::nullopt);
    EXPECT_LT(largest, 1u << 16);
}

TEST(RecordCodec, OneByteOpcodesCannotMakeTheReaderOutgrowItsInput) {
    // Each of these one-byte opcodes makes a list or a mark; a file of a mebibyte of them once
    // took over a hundred times its size. The last case keeps the stack short and grows one list.
    constexpr std::size_t file = 1 << 20;
    const std::string header = bytes({0x80, 0x03});
    // Each "]e(" makes an empty list, appends it to the outer one and sets a new mark, so the
    // stack never grows past three entries while the outer list reaches 349524 elements.
    std::string appending = header + "](";
    while (appending.size() < file) {
        appending += "]e(";
    }
    struct Case {
        const char* what;
        std::string stream;
    };
    // The last two streams are well formed and only two levels deep, so nullopt there comes from a
    // limit on what they would cost, not from their shape.
    const std::vector<Case> cases = {
        {"empty lists", header + std::string(file, ']')},
        {"marks", header + std::string(file, '(')},
        {"one list of empty lists", header + "](" + std::string(file, ']') + "e."},
        {"empty lists appended one by one", appending + "e."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset after the streams and the trace exist, so that they are not counted. Each stream
        // is longer than `file`, so even a single copy of the input would break the bound.
        resetTotalAllocated();
        EXPECT_EQ(decodeRecord(c.stream), std::nullopt);
        EXPECT_LT(totalAllocated(), file);
    }
}

TEST(RecordCodec, TextsMustBeStrictUtf8) {
    struct Case {
        std::string text;
        bool valid;
    };
    // Valid and invalid cases meet at the limits: E0 A0 80 is U+0800, the first character that
    // needs three bytes, while E0 9F BF would spell U+07FF, which fits in two. F4 90 80 80 would
    // be U+110000, one past the last code point.
    const std::vector<Case> cases = {
        {bytes({0x7F}), true},
        {bytes({0xC2, 0x80}), true},
        {bytes({0xE0, 0xA0, 0x80}), true},
        {bytes({0xED, 0x9F, 0xBF}), true},        // U+D7FF, just below the surrogates
        {bytes({0xEE, 0x80, 0x80}), true},        // U+E000, just above them
        {bytes({0xF0, 0x90, 0x80, 0x80}), true},  // U+10000
        {bytes({0xF4, 0x8F, 0xBF, 0xBF}), true},  // U+10FFFF
        {bytes({0xC0, 0xAF}), false},             // overlong "/"
        {bytes({0xC1, 0xBF}), false},
        {bytes({0xE0, 0x9F, 0xBF}), false},
        {bytes({0xF0, 0x8F, 0xBF, 0xBF}), false},
        {bytes({0xED, 0xA0, 0x80}), false},  // U+D800
        {bytes({0xED, 0xBF, 0xBF}), false},  // U+DFFF
        {bytes({0xF4, 0x90, 0x80, 0x80}), false},
        {bytes({0xF5, 0x80, 0x80, 0x80}), false},
        {bytes({0xFF}), false},
        {bytes({0x80}), false},              // continuation with no lead
        {bytes({0xE2, 0x41, 0x90}), false},  // lead followed by a plain character
        {bytes({0x61, 0xE2, 0xAD}), false},  // sequence cut by the end of the text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        const std::optional<RecordValue> value = decodeRecord(textStream(c.text));
        EXPECT_EQ(value.has_value(), c.valid);
        // EXPECT_EQ does not end the test, so a valid text wrongly refused still gets here with no
        // value to look into.
        if (value) {
            EXPECT_EQ(value->text, c.text);
        }
    }
}

}  // namespace

}  // namespace entrystore
