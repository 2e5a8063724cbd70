#pragma once

// The program's own parts of libjpeg: the error manager that jumps back into our decoder and
// writer, and the source that feeds the decoder from memory. libjpeg is C: nothing with a
// destructor may live in a frame that its error exit jumps over.
//
// Private to the JPEG reader and writer of engine/resources (their .cpp files include it), so that
// libjpeg's header stays out of every header another layer includes.

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

// libjpeg's standard error manager, followed by the jump point that JpegErrorExit returns to.
struct JpegErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// Standard error routines, with JpegErrorExit as error_exit and messages going to our log rather
// than to stderr. Returns the record for the codec object's err field; the caller sets the jump
// point before handing the object to libjpeg.
jpeg_error_mgr* InitJpegErrorManager(JpegErrorManager& manager);

// libjpeg's error_exit: logs the message, then jumps back to the manager's jump point with 1.
[[noreturn]] void JpegErrorExit(j_common_ptr cinfo);

// Feeds libjpeg from a block in memory, 4096 bytes at a time. When the block runs out after some
// data, libjpeg gets its premature-end warning and a fake end-of-image code (0xFF 0xD9), so a
// truncated file still decodes; a block with no data at all is libjpeg's empty-input error.
struct JpegMemorySource {
    static constexpr int32_t kBufferSize = 4096;

    jpeg_source_mgr pub;  // first, so libjpeg's src pointer is also ours
    const uint8_t* data;
    int32_t position;
    int32_t size;
    uint8_t* buffer;  // kBufferSize bytes from libjpeg's permanent pool
    uint8_t startOfFile;

    static void InitSource(j_decompress_ptr cinfo);
    static boolean FillInputBuffer(j_decompress_ptr cinfo);
    static void SkipInputData(j_decompress_ptr cinfo, long count);
    static void TermSource(j_decompress_ptr cinfo);
};

// Installs the memory source for data (size bytes; a negative size counts as none). The source
// and its buffer come from the object's permanent pool the first time; later calls reuse them.
void SetJpegMemorySource(j_decompress_ptr cinfo, const uint8_t* data, int32_t size);
