#pragma once

// Ogg Vorbis files made on the spot with libvorbisenc, for tests that need layouts the fixed
// fixture does not have: stereo, other rates, and chains of links that differ.
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace oggtest {

inline void AppendPage(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// One link: `frames` frames of a tone on every channel, in a logical stream of its own serial.
inline std::vector<uint8_t> EncodeTone(int channels, int rate, int frames, int serial) {
    std::vector<uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.0f) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    ogg_packet header, commentPacket, codePacket;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codePacket);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codePacket);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) AppendPage(out, page);

    int done = 0;
    bool ended = false;
    while (!ended) {
        const int chunk = frames - done > 1024 ? 1024 : frames - done;
        if (chunk > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, chunk);
            for (int i = 0; i < chunk; ++i) {
                const float value = 0.5f * std::sin(static_cast<float>(done + i) * 0.0627f);
                for (int c = 0; c < channels; ++c) buffer[c][i] = value;
            }
            done += chunk;
        }
        vorbis_analysis_wrote(&dsp, chunk);
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    AppendPage(out, page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        if (chunk == 0 && !ended) {
            while (ogg_stream_flush(&stream, &page) != 0) {
                AppendPage(out, page);
                if (ogg_page_eos(&page)) ended = true;
            }
        }
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// Links one after the other: a chained Ogg file.
inline std::vector<uint8_t> Chain(std::initializer_list<std::vector<uint8_t>> links) {
    std::vector<uint8_t> out;
    for (const auto& link : links) out.insert(out.end(), link.begin(), link.end());
    return out;
}

}  // namespace oggtest
