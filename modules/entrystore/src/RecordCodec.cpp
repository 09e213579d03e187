#include "entrystore/RecordCodec.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

#include "text/Utf8.h"

using text::isValidUtf8;

namespace entrystore {

namespace {

namespace opcode {
constexpr unsigned char proto = 0x80;
constexpr unsigned char empty_list = 0x5D;
constexpr unsigned char mark = 0x28;
constexpr unsigned char bin_unicode = 0x58;
constexpr unsigned char bin_put = 0x71;
constexpr unsigned char appends = 0x65;
constexpr unsigned char stop = 0x2E;
}  // namespace opcode

constexpr unsigned char format_version = 3;
// A record is a list holding a list of texts; anything deeper is not ours.
constexpr int max_list_depth = 2;
// Every list, text and mark the reader makes, over the whole stream. A record is fifteen values and
// two marks; the cap keeps a stream of one-byte opcodes (a file of nothing but "]") from building a
// cell of a hundred bytes per byte read.
constexpr std::size_t max_cells = 1024;

class RecordWriter {
public:
    std::string finish() && { return std::move(out); }

    void header() {
        put(opcode::proto);
        put(format_version);
    }
    void emptyList() {
        put(opcode::empty_list);
        memo();
    }
    void mark() { put(opcode::mark); }
    void text(std::string_view text) {
        put(opcode::bin_unicode);
        // Texts past 4 GiB do not occur in a record; the format has no way to carry them.
        const auto length = static_cast<std::uint32_t>(text.size());
        for (int shift = 0; shift < 32; shift += 8) {
            put(static_cast<unsigned char>((length >> shift) & 0xFFu));
        }
        out.append(text);
        memo();
    }
    void appends() { put(opcode::appends); }
    void stop() { put(opcode::stop); }

private:
    void put(unsigned char byte) { out.push_back(static_cast<char>(byte)); }
    // Slots are numbered only to match the format; nothing ever reads them back, so a record with
    // more than 256 values may let the one-byte slot number wrap.
    void memo() {
        put(opcode::bin_put);
        put(static_cast<unsigned char>(next_slot & 0xFFu));
        ++next_slot;
    }

    std::string out;
    unsigned next_slot = 0;
};

// One stack cell: a mark, or a value with the number of list levels it spans (0 for a text).
struct StackItem {
    bool is_mark = false;
    RecordValue value;
    int depth = 0;
};

// A stack machine over the opcodes the writer emits and nothing else. Every length is checked
// against the bytes that remain before anything is allocated for it.
class RecordReader {
public:
    explicit RecordReader(std::string_view bytes) : rest(bytes) {}

    std::optional<RecordValue> read() {
        unsigned char byte = 0;
        if (!next(byte) || byte != opcode::proto || !next(byte) || byte != format_version) {
            return std::nullopt;
        }
        while (next(byte)) {
            if (byte == opcode::stop) {
                return stop();
            }
            if (!apply(byte)) {
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

private:
    bool next(unsigned char& byte) {
        if (rest.empty()) {
            return false;
        }
        byte = static_cast<unsigned char>(rest.front());
        rest.remove_prefix(1);
        return true;
    }

    bool apply(unsigned char code) {
        unsigned char slot = 0;
        switch (code) {
            case opcode::empty_list:
                return push({false, RecordValue::ofList({}), 1});
            case opcode::mark:
                return push({true, {}, 0});
            case opcode::bin_unicode:
                return pushText();
            case opcode::bin_put:
                return next(slot);
            case opcode::appends:
                return appends();
            default:
                return false;
        }
    }

    bool pushText() {
        std::uint32_t length = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            unsigned char byte = 0;
            if (!next(byte)) {
                return false;
            }
            length |= static_cast<std::uint32_t>(byte) << shift;
        }
        if (length > rest.size()) {
            return false;
        }
        const std::string_view text = rest.substr(0, length);
        if (!isValidUtf8(text)) {
            return false;
        }
        rest.remove_prefix(length);
        return push({false, RecordValue::ofText(std::string(text)), 0});
    }

    bool push(StackItem item) {
        if (++cells_made > max_cells) {
            return false;
        }
        stack.push_back(std::move(item));
        return true;
    }

    bool appends() {
        const auto mark = std::find_if(stack.rbegin(), stack.rend(),
                                       [](const StackItem& item) { return item.is_mark; });
        if (mark == stack.rend()) {
            return false;
        }
        const auto mark_pos = std::prev(mark.base());
        if (mark_pos == stack.begin()) {
            return false;
        }
        StackItem& target = *std::prev(mark_pos);
        if (target.is_mark || !target.value.is_list) {
            return false;
        }
        for (auto item = std::next(mark_pos); item != stack.end(); ++item) {
            if (item->depth + 1 > max_list_depth) {
                return false;
            }
            target.depth = std::max(target.depth, item->depth + 1);
            target.value.items.push_back(std::move(item->value));
        }
        stack.erase(mark_pos, stack.end());
        return true;
    }

    std::optional<RecordValue> stop() {
        if (stack.empty() || stack.back().is_mark) {
            return std::nullopt;
        }
        return std::move(stack.back().value);
    }

    std::string_view rest;
    std::vector<StackItem> stack;
    std::size_t cells_made = 0;
};

}  // namespace

RecordValue RecordValue::ofText(std::string text) {
    RecordValue value;
    value.text = std::move(text);
    return value;
}

RecordValue RecordValue::ofList(std::vector<RecordValue> items) {
    RecordValue value;
    value.is_list = true;
    value.items = std::move(items);
    return value;
}

bool RecordValue::operator==(const RecordValue& other) const {
    return is_list == other.is_list && text == other.text && items == other.items;
}

std::string encodeRecord(const EntryRecord& record) {
    RecordWriter writer;
    writer.header();
    writer.emptyList();
    writer.mark();
    writer.text(record.name);
    writer.text(record.picture_url);
    writer.emptyList();
    writer.mark();
    for (const std::string& line : record.intro) {
        writer.text(line);
    }
    writer.appends();
    writer.appends();
    writer.stop();
    return std::move(writer).finish();
}

std::optional<RecordValue> decodeRecord(std::string_view bytes) {
    return RecordReader(bytes).read();
}

}  // namespace entrystore
