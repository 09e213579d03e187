#pragma once

#include <filesystem>
#include <string_view>

namespace entrystore {

// Replaces `target` whole. The bytes go to a temporary file beside it (".<name>.tmp-" and sixteen
// hex digits), are flushed to the disk and then renamed over `target`, so neither a reader nor a
// crash part-way can meet a truncated file: it is the old one or the new one. Throws
// std::filesystem::filesystem_error, having removed the temporary file.
void replaceFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// Removes the temporary files an interrupted replaceFileAtomically left in `directory`.
void removeStaleTemporaries(const std::filesystem::path& directory);

// The temporary file replaceFileAtomically writes `target`'s bytes to first: the longest path it
// makes.
std::filesystem::path temporaryPathFor(const std::filesystem::path& target);

}  // namespace entrystore
