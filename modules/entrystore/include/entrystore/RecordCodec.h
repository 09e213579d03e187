#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "entrystore/EntryRecord.h"

namespace entrystore {

// A value read back from a record file: a text or a list of values. The reader builds nothing else.
struct RecordValue {
    bool is_list = false;
    std::string text;
    std::vector<RecordValue> items;

    static RecordValue ofText(std::string text);
    static RecordValue ofList(std::vector<RecordValue> items);
    bool operator==(const RecordValue& other) const;
};

// The record as the bytes of a record file. Never fails.
std::string encodeRecord(const EntryRecord& record);

// The value a record file holds, or nullopt when the bytes are unreadable in any way: malformed,
// cut short, holding anything but texts and lists, or making more than a thousand values and marks
// (a record makes seventeen), so that the reader's memory stays within a small multiple of the
// texts it reads.
std::optional<RecordValue> decodeRecord(std::string_view bytes);

}  // namespace entrystore
