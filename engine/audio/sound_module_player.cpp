#include "engine/audio/sound_module_player.h"

#include <libopenmpt/libopenmpt.h>

#include <new>

namespace sys {

SoundModule* SoundModule::Create(const uint8_t* data, size_t size) {
    if (data == nullptr || size == 0) return nullptr;
    // At the song's end libopenmpt stops dead instead of fading out, so a song that is not looped
    // ends exactly where its last row does.
    const openmpt_module_initial_ctl controls[] = {{"play.at_end", "stop"}, {nullptr, nullptr}};
    openmpt_module* module = openmpt_module_create_from_memory2(
        data, size, openmpt_log_func_silent, nullptr, openmpt_error_func_ignore, nullptr, nullptr, nullptr, controls);
    if (module == nullptr) return nullptr;
    // libopenmpt makes the best of a damaged file; one without a single order has nothing to play.
    if (openmpt_module_get_num_orders(module) < 1) {
        openmpt_module_destroy(module);
        return nullptr;
    }
    SoundModule* result = new (std::nothrow) SoundModule(module);
    if (result == nullptr) {
        openmpt_module_destroy(module);
        return nullptr;
    }
    result->bytes = size;
    result->SetLooping(true);
    return result;
}

SoundModule::~SoundModule() { openmpt_module_destroy(module_); }

void SoundModule::Play() {
    openmpt_module_set_position_seconds(module_, 0.0);
    playing_ = true;
    paused_ = false;
}

void SoundModule::Stop() { playing_ = false; }

void SoundModule::SetLooping(bool on) {
    looping_ = on;
    openmpt_module_set_repeat_count(module_, on ? -1 : 0);
}

int SoundModule::OrderCount() const { return openmpt_module_get_num_orders(module_); }

bool SoundModule::JumpToOrder(int order) {
    if (order < 0 || order >= OrderCount()) return false;
    openmpt_module_set_position_order_row(module_, order, 0);
    return true;
}

int SoundModule::PatternRows(int order) const {
    if (order < 0 || order >= OrderCount()) return 0;
    // Orders that hold a skip or end marker name no pattern and count no rows.
    return openmpt_module_get_pattern_num_rows(module_, openmpt_module_get_order_pattern(module_, order));
}

int SoundModule::Tempo() const { return openmpt_module_get_current_tempo(module_); }
int SoundModule::Speed() const { return openmpt_module_get_current_speed(module_); }
int SoundModule::TimeMs() const { return static_cast<int>(openmpt_module_get_position_seconds(module_) * 1000.0); }
int SoundModule::Order() const { return openmpt_module_get_current_order(module_); }
int SoundModule::Row() const { return openmpt_module_get_current_row(module_); }

void SoundModule::MixInto(float* mix, float* scratch, int frames, int rate) {
    if (!playing_ || paused_ || frames <= 0) return;
    const size_t rendered =
        openmpt_module_read_interleaved_float_stereo(module_, rate, static_cast<size_t>(frames), scratch);
    const float gain = static_cast<float>(volume_) * (1.0f / 255.0f);
    for (size_t i = 0; i < rendered * 2; ++i) mix[i] += scratch[i] * gain;
    if (rendered < static_cast<size_t>(frames)) playing_ = false;
}

}  // namespace sys
