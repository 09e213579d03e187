// Writes seed inputs that only the program's own code can make well: record files made by the
// writer from the fixture pages, the same records and some names laid out the way the
// FuzzedDataProvider-based targets read their input, and small pictures in every format a panel
// shows.
//
// Usage: fuzz_seed_writer FIXTURE_PAGES_DIR CORPUS_ROOT

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "CostlyPages.h"
#include "Files.h"
#include "HostilePictures.h"
#include "PictureMakers.h"
#include "crawler/CrawlError.h"
#include "crawler/DetailPage.h"
#include "crawler/GbkDecoder.h"
#include "crawler/HtmlDocument.h"
#include "crawler/ListPage.h"
#include "entrystore/EntryRecord.h"
#include "entrystore/RecordCodec.h"

namespace fs = std::filesystem;

using crawler::CrawlError;
using crawler::decodeGbk;
using crawler::HtmlDocument;
using crawler::ListItem;
using crawler::parseDetailPage;
using crawler::readListItems;
using entrystore::encodeRecord;
using entrystore::EntryRecord;
using picturemakers::arithmeticJpeg;
using picturemakers::bmpOfRunFlood;
using picturemakers::encodeJpegWith;
using picturemakers::encodeWebp;
using picturemakers::flatPixels;
using picturemakers::gifOfLzwBomb;
using picturemakers::jpegOfManyScans;
using picturemakers::JpegOptions;
using picturemakers::lossyWebpOfManyOpacityCodeGroups;
using picturemakers::makeBmp;
using picturemakers::makeCmykJpeg;
using picturemakers::makeGif;
using picturemakers::makeGreyJpeg;
using picturemakers::makeJpeg;
using picturemakers::makePng;
using picturemakers::makePng16;
using picturemakers::makeWebp;
using picturemakers::noisePixels;
using picturemakers::pngOfDataPastRows;
using picturemakers::pngOfImageData;
using picturemakers::pngWithTextBombs;
using picturemakers::webpOfManyCodeGroups;

namespace {

// One string as FuzzedDataProvider::ConsumeRandomLengthString reads it back: a backslash is
// doubled, and a backslash followed by any other byte ends the string.
std::string providerString(const std::string& text) {
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '\\') {
            out += c;
        }
    }
    return out + "\\|";
}

std::vector<std::string> fixtureNames(const fs::path& pages) {
    std::vector<std::string> names;
    for (const ListItem& item :
         readListItems(HtmlDocument::parse(decodeGbk(readFile(pages / "list_two_items.html"))))) {
        names.push_back(item.name);
    }
    return names;
}

std::vector<EntryRecord> fixtureRecords(const fs::path& pages) {
    const std::vector<std::string> names = fixtureNames(pages);
    std::vector<EntryRecord> records = {{"", "", {}}, {"a", "b", {"c"}}};
    for (const fs::directory_entry& file : fs::directory_iterator(pages)) {
        const std::string stem = file.path().stem().string();
        if (stem.rfind("detail_", 0) != 0) {
            continue;
        }
        try {
            const std::vector<std::string> intro =
                parseDetailPage(HtmlDocument::parse(decodeGbk(readFile(file.path()))));
            const std::string& name = names[records.size() % names.size()];
            records.push_back({name, "http://127.0.0.1:8737/uploads/" + stem + ".jpg", intro});
        } catch (const CrawlError&) {
            // Pages that show a refusal make no record.
        }
    }
    return records;
}

// Tiles the memory target repeats to a whole page: the markup that takes most memory parsed.
void writePageTileSeeds(const fs::path& directory) {
    const std::pair<const char*, std::string> tiles[] = {
        {"paragraph", "<p>"},
        {"attributes", "<p a b c d e f g h i j k l m n o p>"},
        {"quoted", "<p title=\"a b c d e f\" class='x'>text &amp; "},
        {"plant",
         "<li><span class=\"tImgUlImg\"><a href=\"/p.html\" title=\"t\">"
         "<img src=\"/p.jpg\"></a></span></li>"},
        {"comment", "<!-- c -->"},
        {"entity", "&#x4E00;&nbsp;"},
        // The page of one div of 99,000 attributes that took libxml2 a minute, and a div of as
        // many attributes as the bound lets through, repeated the costliest page within it.
        {"attributes_99000", divOfAttributes(99'000)},
        {"attributes_256", divsOfAttributes(256, 258)},
    };
    for (const auto& [name, bytes] : tiles) {
        writeFile(directory / name, bytes);
    }
}

void writePictureSeeds(const fs::path& directory) {
    const QColor green(30, 140, 60);
    JpegOptions progressive;
    progressive.progressive = true;
    const std::pair<const char*, std::string> pictures[] = {
        {"baseline.jpg", makeJpeg(24, 17, green)},
        {"progressive.jpg", encodeJpegWith(flatPixels(24, 17, green), progressive)},
        {"grey.jpg", makeGreyJpeg(9, 9, 90)},
        {"cmyk.jpg", makeCmykJpeg(9, 9, {10, 200, 60, 30})},
        {"rgb.png", makePng(24, 17, green)},
        {"alpha.png", makePng(24, 17, green, 100)},
        {"wide.png", makePng16(9, 9, green)},
        {"picture.gif", makeGif(24, 17, green)},
        {"picture.bmp", makeBmp(24, 17, green)},
        {"lossy.webp", makeWebp(24, 17, green, false)},
        {"lossless.webp", makeWebp(24, 17, green, true)},
        {"alpha.webp", makeWebp(24, 17, green, false, 100)},
        // Small ones of each kind that is costly to decode, for the fuzzer to grow.
        {"arithmetic.jpg", arithmeticJpeg(noisePixels(32, 32, 3))},
        {"many-scans.jpg", jpegOfManyScans(flatPixels(256, 256, green), 300, true)},
        {"text-bombs.png", pngWithTextBombs(2)},
        {"much-image-data.png", pngOfImageData(16, 4096)},
        {"data-past-rows.png", pngOfDataPastRows(16, 1u << 20)},
        {"lzw-bomb.gif", gifOfLzwBomb(16, 8192)},
        {"run-flood.bmp", bmpOfRunFlood(16, 8192)},
        {"noise-q100.webp", encodeWebp(noisePixels(64, 64, 3), false, 100)},
        {"noise.webp", encodeWebp(noisePixels(64, 64, 3), true)},
        {"many-code-groups.webp", webpOfManyCodeGroups(64, 200)},
    };
    for (const auto& [name, bytes] : pictures) {
        writeFile(directory / name, bytes);
    }
}

// Lossless streams, whole and in a lossy picture's opacity, after two bytes that give the side of
// the picture the opacity stream takes its size from.
void writeLosslessHeaderSeeds(const fs::path& directory) {
    const QColor green(30, 140, 60);
    const std::pair<const char*, std::string> pictures[] = {
        {"flat", makeWebp(24, 24, green, true)},
        {"noise", encodeWebp(noisePixels(24, 24, 4), true)},
        {"many-groups", webpOfManyCodeGroups(24, 30)},
        {"many-groups-cached", webpOfManyCodeGroups(24, 30, 4)},
        {"opacity", makeWebp(24, 24, green, false, 100)},
        {"opacity-groups", lossyWebpOfManyOpacityCodeGroups(24, 30)},
    };
    for (const auto& [name, bytes] : pictures) {
        writeFile(directory / name, std::string("\0\x17", 2) + bytes);
    }
}

std::string roundTripInput(const EntryRecord& record) {
    std::string input = providerString(record.name) + providerString(record.picture_url);
    for (const std::string& line : record.intro) {
        input += providerString(line);
    }
    return input;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FIXTURE_PAGES_DIR CORPUS_ROOT\n", argv[0]);
        return 2;
    }
    try {
        const fs::path pages = argv[1];
        const fs::path corpus = argv[2];
        for (const char* target : {"record_decode", "record_roundtrip", "entry_save",
                                   "picture_decode", "page_memory", "lossless_webp_header"}) {
            fs::create_directories(corpus / target);
        }

        const std::vector<EntryRecord> records = fixtureRecords(pages);
        for (std::size_t i = 0; i < records.size(); ++i) {
            const std::string file = "seed-" + std::to_string(i);
            writeFile(corpus / "record_decode" / (file + ".pkl"), encodeRecord(records[i]));
            writeFile(corpus / "record_roundtrip" / file, roundTripInput(records[i]));
        }

        const std::string picture = "\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\xFF\xD9";
        std::vector<std::string> names = fixtureNames(pages);
        names.insert(names.end(),
                     {"", ".", "..", "a/b", "a\\b", "C:", std::string("a\0b", 3), "\xE7\x8E",
                      "...a", std::string(255, 'x'), std::string(256, 'x')});
        for (std::size_t i = 0; i < names.size(); ++i) {
            writeFile(corpus / "entry_save" / ("seed-" + std::to_string(i)),
                      providerString(names[i]) + picture);
        }
        writePictureSeeds(corpus / "picture_decode");
        writePageTileSeeds(corpus / "page_memory");
        writeLosslessHeaderSeeds(corpus / "lossless_webp_header");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "fuzz_seed_writer: %s\n", error.what());
        return 1;
    }
    return 0;
}
