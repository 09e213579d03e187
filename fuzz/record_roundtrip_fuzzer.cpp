// Any record the program could store must read back as it was written.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "entrystore/EntryRecord.h"
#include "entrystore/RecordCodec.h"

using entrystore::decodeRecord;
using entrystore::encodeRecord;
using entrystore::EntryRecord;
using entrystore::RecordValue;

namespace {

constexpr int intro_lines = 11;

// The writer takes any bytes but the reader only strict UTF-8, and the program only stores texts
// that came through the GBK decoder or the parser, which are UTF-8.
std::string nextText(FuzzedDataProvider& input) {
    return fuzz::toWellFormedUtf8(input.ConsumeRandomLengthString());
}

RecordValue expectedValue(const EntryRecord& record) {
    std::vector<RecordValue> lines;
    for (const std::string& line : record.intro) {
        lines.push_back(RecordValue::ofText(line));
    }
    return RecordValue::ofList({RecordValue::ofText(record.name),
                                RecordValue::ofText(record.picture_url),
                                RecordValue::ofList(std::move(lines))});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    EntryRecord record;
    record.name = nextText(input);
    record.picture_url = nextText(input);
    for (int line = 0; line < intro_lines; ++line) {
        record.intro.push_back(nextText(input));
    }
    const std::string bytes = encodeRecord(record);
    const RecordValue expected = expectedValue(record);

    const std::optional<RecordValue> decoded = decodeRecord(bytes);
    FUZZ_CHECK(decoded.has_value());
    FUZZ_CHECK(*decoded == expected);

    // A file cut short anywhere, as by a crash mid-write without the atomic replacement, must read
    // as unreadable and never as a shorter record.
    const std::size_t cut = input.ConsumeIntegralInRange<std::size_t>(0, bytes.size() - 1);
    FUZZ_CHECK(!decodeRecord(std::string_view(bytes).substr(0, cut)).has_value());

    // The reader stops at the stop code, so whatever follows it in the file must not matter.
    const std::optional<RecordValue> with_trailer =
        decodeRecord(bytes + input.ConsumeRemainingBytesAsString());
    FUZZ_CHECK(with_trailer.has_value());
    FUZZ_CHECK(*with_trailer == expected);
    return 0;
}
