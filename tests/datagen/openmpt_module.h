#pragma once

// A tracker module as the game's player meets it: libopenmpt reading the bytes from memory and
// rendering them, for the tests of the generated music.
#include <libopenmpt/libopenmpt.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace generated {

class OpenmptModule {
public:
    explicit OpenmptModule(const std::vector<uint8_t>& bytes)
        : module_(openmpt_module_create_from_memory2(bytes.data(), bytes.size(), openmpt_log_func_silent, nullptr,
                                                     openmpt_error_func_ignore, nullptr, nullptr, nullptr, nullptr)) {}
    ~OpenmptModule() {
        if (module_) openmpt_module_destroy(module_);
    }
    OpenmptModule(const OpenmptModule&) = delete;
    OpenmptModule& operator=(const OpenmptModule&) = delete;

    bool Loaded() const { return module_ != nullptr; }
    openmpt_module* Get() const { return module_; }

    std::string Metadata(const char* key) const {
        const char* value = openmpt_module_get_metadata(module_, key);
        std::string text = value ? value : "";
        openmpt_free_string(value);
        return text;
    }

    // Interleaved stereo from the current position: at most `seconds`, less where the song ends.
    std::vector<float> Render(int rate, double seconds) {
        std::vector<float> out;
        std::vector<float> buffer(2 * 4096);
        const size_t wanted = static_cast<size_t>(rate * seconds);
        while (out.size() / 2 < wanted) {
            const size_t frames = std::min<size_t>(4096, wanted - out.size() / 2);
            const size_t got = openmpt_module_read_interleaved_float_stereo(module_, rate, frames, buffer.data());
            if (got == 0) break;
            out.insert(out.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(2 * got));
        }
        return out;
    }

private:
    openmpt_module* module_;
};

inline double Rms(const std::vector<float>& samples, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

}  // namespace generated
