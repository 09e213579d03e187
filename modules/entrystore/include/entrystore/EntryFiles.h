#pragma once

namespace entrystore {

// The files of an entry's directory: the picture as the site served it, and the encoded record.
// Their names are part of the collection's format on disk.
inline constexpr char picture_file_name[] = "show.jpg";
inline constexpr char record_file_name[] = "info.pkl";

}  // namespace entrystore
