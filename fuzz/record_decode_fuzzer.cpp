// Arbitrary bytes as a record file read back from disk.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "FuzzSupport.h"
#include "entrystore/EntryRecord.h"
#include "entrystore/RecordCodec.h"

using entrystore::decodeRecord;
using entrystore::encodeRecord;
using entrystore::EntryRecord;
using entrystore::RecordValue;

namespace {

// Lists more than two levels deep would make the recursive destructor and comparison a stack
// risk; the reader promises never to build them.
int depthOf(const RecordValue& value) {
    if (!value.is_list) {
        FUZZ_CHECK(value.items.empty());
        FUZZ_CHECK(fuzz::isWellFormedUtf8(value.text));
        return 0;
    }
    FUZZ_CHECK(value.text.empty());
    int deepest = 0;
    for (const RecordValue& item : value.items) {
        const int depth = depthOf(item);
        deepest = depth > deepest ? depth : deepest;
    }
    return deepest + 1;
}

// The layout encodeRecord writes: name, picture address, then a list of texts.
std::optional<EntryRecord> asRecord(const RecordValue& value) {
    if (!value.is_list || value.items.size() != 3 || value.items[0].is_list ||
        value.items[1].is_list || !value.items[2].is_list) {
        return std::nullopt;
    }
    EntryRecord record{value.items[0].text, value.items[1].text, {}};
    for (const RecordValue& line : value.items[2].items) {
        if (line.is_list) {
            return std::nullopt;
        }
        record.intro.push_back(line.text);
    }
    return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<RecordValue> value = decodeRecord(fuzz::asBytes(data, size));
    if (!value) {
        return 0;
    }
    FUZZ_CHECK(depthOf(*value) <= 2);
    // Whatever the reader accepts in the writer's layout, the writer must reproduce.
    if (const std::optional<EntryRecord> record = asRecord(*value)) {
        const std::optional<RecordValue> again = decodeRecord(encodeRecord(*record));
        FUZZ_CHECK(again.has_value());
        FUZZ_CHECK(*again == *value);
    }
    return 0;
}
