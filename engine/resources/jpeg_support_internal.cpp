/*
 * Gives libjpeg its error handling and its input from a memory block. A fatal error is logged and
 * then leaves libjpeg by a long jump to the point its caller set in JpegErrorManager. For input,
 * SetJpegMemorySource attaches a JpegMemorySource to the decoder, and libjpeg calls back into its
 * static functions, which find their state through cinfo->src.
 */
#include "engine/resources/jpeg_support_internal.h"

#include <cstring>

#include <jerror.h>

#include "engine/core/log.h"

namespace {

void LogJpegMessage(j_common_ptr cinfo) {
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    Log("JPEG: %s.\n", text);
}

JpegMemorySource* SourceOf(j_decompress_ptr cinfo) { return reinterpret_cast<JpegMemorySource*>(cinfo->src); }

}  // namespace

jpeg_error_mgr* InitJpegErrorManager(JpegErrorManager& manager) {
    // This fills in the whole set of standard routines, so the two replacements must come after
    // it.
    jpeg_error_mgr* standard = jpeg_std_error(&manager.pub);
    manager.pub.error_exit = JpegErrorExit;
    manager.pub.output_message = LogJpegMessage;
    return standard;
}

void JpegErrorExit(j_common_ptr cinfo) {
    (*cinfo->err->output_message)(cinfo);
    // The codec object is not destroyed here; the code at the jump point does that.
    std::longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->jump, 1);
}

void JpegMemorySource::InitSource(j_decompress_ptr cinfo) {
    JpegMemorySource* src = SourceOf(cinfo);
    src->position = 0;
    src->startOfFile = 1;
}

boolean JpegMemorySource::FillInputBuffer(j_decompress_ptr cinfo) {
    JpegMemorySource* src = SourceOf(cinfo);
    // A block of 5000 bytes arrives as 4096, then 904, then a two-byte fake end for each further
    // request.
    int32_t count = src->size - src->position;
    if (count > kBufferSize) count = kBufferSize;
    if (count > 0) {
        std::memcpy(src->buffer, src->data + src->position, static_cast<size_t>(count));
        src->position += count;
    } else {
        // The flag is still set only if nothing has been delivered yet. ERREXIT does not return,
        // so the fake end below is reached only after real data.
        if (src->startOfFile) ERREXIT(cinfo, JERR_INPUT_EMPTY);
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        count = 2;
    }
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = static_cast<size_t>(count);
    src->startOfFile = 0;
    return TRUE;
}

void JpegMemorySource::SkipInputData(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    JpegMemorySource* src = SourceOf(cinfo);
    // Past the end every refill is a two-byte fake end of image, so this always ends.
    while (count > static_cast<long>(src->pub.bytes_in_buffer)) {
        count -= static_cast<long>(src->pub.bytes_in_buffer);
        FillInputBuffer(cinfo);
    }
    // Skipping 5000 bytes with 1000 buffered leaves 4000 after one refill of 4096, so the pointer
    // moves on by 4000 and 96 bytes remain.
    src->pub.next_input_byte += count;
    src->pub.bytes_in_buffer -= static_cast<size_t>(count);
}

void JpegMemorySource::TermSource(j_decompress_ptr) {}

void SetJpegMemorySource(j_decompress_ptr cinfo, const uint8_t* data, int32_t size) {
    if (cinfo->src == nullptr) {
        auto* src = static_cast<JpegMemorySource*>((*cinfo->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(JpegMemorySource)));
        src->buffer = static_cast<uint8_t*>((*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo),
                                                                       JPOOL_PERMANENT, JpegMemorySource::kBufferSize));
        cinfo->src = &src->pub;
    }
    JpegMemorySource* src = SourceOf(cinfo);
    src->data = data;
    src->size = data == nullptr || size < 0 ? 0 : size;
    src->position = 0;
    src->startOfFile = 1;
    src->pub.init_source = JpegMemorySource::InitSource;
    src->pub.fill_input_buffer = JpegMemorySource::FillInputBuffer;
    src->pub.skip_input_data = JpegMemorySource::SkipInputData;
    src->pub.resync_to_restart = jpeg_resync_to_restart;
    src->pub.term_source = JpegMemorySource::TermSource;
    // With nothing buffered, libjpeg has to call FillInputBuffer before it can read its first
    // byte.
    src->pub.bytes_in_buffer = 0;
    src->pub.next_input_byte = nullptr;
}
