/*
 * Feeds libjpeg through the callbacks of its source manager: first the bytes already in memory,
 * handed over uncopied, then pieces of the file, then an end-of-image marker as often as more is
 * asked for. A callback finds its object again through info->src, which install sets, so install
 * must come before any reading. The bytes in memory are only viewed and must outlive the decoding.
 */
#include "JpegSource.h"

#include <algorithm>
#include <exception>

#include <jerror.h>

#include "files/FileReader.h"

namespace picture {

namespace {

// A read of the file fills this much at most; libjpeg asks for more as it goes.
constexpr std::size_t piece_bytes = 64u << 10;

const JOCTET end_of_image[] = {0xFF, JPEG_EOI};

}  // namespace

// The file's size counts the first bytes too, so they are taken off; a smaller size leaves nothing
// unread, since the unsigned difference would wrap.
JpegSource::JpegSource(std::string_view first_bytes, files::FileReader* rest_of_file)
    : first(first_bytes),
      rest(rest_of_file),
      unread_at_start(rest_of_file == nullptr || rest_of_file->size() < first_bytes.size()
                          ? 0
                          : rest_of_file->size() - first_bytes.size()),
      unread(unread_at_start) {}

void JpegSource::install(jpeg_decompress_struct* info) {
    base.init_source = start;
    base.fill_input_buffer = fill;
    base.skip_input_data = skip;
    base.resync_to_restart = jpeg_resync_to_restart;
    base.term_source = end;
    // An empty buffer makes libjpeg call fill for its very first byte.
    base.next_input_byte = nullptr;
    base.bytes_in_buffer = 0;
    info->src = &base;
}

void JpegSource::start(j_decompress_ptr) {}

void JpegSource::end(j_decompress_ptr) {}

void JpegSource::hand(j_decompress_ptr info, const JOCTET* bytes, std::size_t count) {
    info->src->next_input_byte = bytes;
    info->src->bytes_in_buffer = count;
    // The marker is no part of the file, so it adds nothing to the count.
    if (bytes != end_of_image) {
        given += count;
    }
}

boolean JpegSource::fill(j_decompress_ptr info) {
    auto* source = reinterpret_cast<JpegSource*>(info->src);
    if (!source->first_given) {
        source->first_given = true;
        if (!source->first.empty()) {
            source->hand(info, reinterpret_cast<const JOCTET*>(source->first.data()),
                         source->first.size());
            return TRUE;
        }
    }
    if (source->unread > 0) {
        source->piece.resize(piece_bytes);
        std::size_t got = 0;
        bool failed = false;
        try {
            got = source->rest->readSome(reinterpret_cast<char*>(source->piece.data()),
                                         std::min<std::uint64_t>(piece_bytes, source->unread));
        } catch (const std::exception&) {
            failed = true;
        }
        // Escapes only once the handler above has ended, so the jump skips nothing to destroy.
        if (failed) {
            ERREXIT(info, JERR_FILE_READ);
        }
        // A read of nothing means the file ended early: no further read is tried, and the marker
        // follows.
        source->unread = got == 0 ? 0 : source->unread - got;
        if (got > 0) {
            source->hand(info, source->piece.data(), got);
            return TRUE;
        }
    }
    WARNMS(info, JWRN_JPEG_EOF);
    source->hand(info, end_of_image, sizeof end_of_image);
    return TRUE;
}

void JpegSource::skip(j_decompress_ptr info, long count) {
    if (count <= 0) {
        return;
    }
    auto remaining = static_cast<std::size_t>(count);
    // With 4 bytes buffered and 10 to skip, the 4 are dropped, fill replaces the buffer and 6
    // remain to skip.
    while (remaining > info->src->bytes_in_buffer) {
        remaining -= info->src->bytes_in_buffer;
        fill(info);
    }
    info->src->next_input_byte += remaining;
    info->src->bytes_in_buffer -= remaining;
}

}  // namespace picture
