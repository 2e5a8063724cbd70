/*
 * Vets a finished song before it is turned into a module: the IT writer calls CheckSong first and
 * stops on any fault. The answer is a text naming the first fault found, or an empty string when
 * there is none. Song-wide values are checked first, then the instruments, then the orders and the
 * pattern cells, which are measured against the instrument and pattern lists.
 */
#include <string>

#include "tools/datagen/music_writers.h"

namespace datagen::music {

namespace {

std::string CheckInstrument(const Instrument& instrument, int number) {
    const std::string which = "instrument " + std::to_string(number) + " (" + instrument.name + ")";
    if (instrument.pcm.empty()) return which + " has no sample data";
    if (instrument.rate < 1000.0 || instrument.rate > 200000.0) return which + " has an unusable sample rate";
    // loopEnd is one past the last looped frame: with 1000 frames, a loop from 0 to 1000 passes
    // and an end of 1001 fails.
    if (instrument.loop && (instrument.loopStart < 0 || instrument.loopEnd <= instrument.loopStart ||
                            instrument.loopEnd > static_cast<int>(instrument.pcm.size()))) {
        return which + " loops outside its sample";
    }
    if (instrument.volume < 0 || instrument.volume > 64 || instrument.pan < 0 || instrument.pan > 64) {
        return which + " has a volume out of range";
    }
    const Envelope& envelope = instrument.envelope;
    if (envelope.points.size() > 12) return which + " has more than 12 envelope points";
    if (!envelope.points.empty() && envelope.points.front().tick != 0) return which + "'s envelope starts late";
    // Ticks must rise strictly from point to point: 0, 10, 10 is refused at the third point.
    for (size_t i = 0; i < envelope.points.size(); ++i) {
        if (envelope.points[i].level < 0 || envelope.points[i].level > 64)
            return which + " has an envelope level out of range";
        if (i > 0 && envelope.points[i].tick <= envelope.points[i - 1].tick)
            return which + "'s envelope goes backwards";
        if (envelope.points[i].tick > 9999) return which + "'s envelope is too long";
    }
    // A negative sustainPoint means no sustain. The cast keeps the comparison signed; unsigned, -1
    // would turn huge and fail. With no points, even 0 is refused.
    if (envelope.sustainPoint >= static_cast<int>(envelope.points.size())) return which + " sustains past its envelope";
    if (envelope.fadeout < 0 || envelope.fadeout > 4095) return which + " has a fadeout out of range";
    return {};
}

}  // namespace

std::string CheckSong(const Song& song) {
    if (song.channels < 1 || song.channels > 32) return "the channel count must be 1 to 32";
    if (static_cast<int>(song.channelPan.size()) != song.channels) return "every channel needs a pan";
    for (int pan : song.channelPan) {
        if (pan < 0 || pan > 64) return "a channel pan is out of range";
    }
    if (song.speed < 1 || song.speed > 31 || song.tempo < 32 || song.tempo > 255) return "speed or tempo out of range";
    if (song.mixVolume < 0 || song.mixVolume > 128) return "the mix volume is out of range";
    if (song.instruments.empty() || song.instruments.size() > 99) return "the instrument count must be 1 to 99";
    for (size_t i = 0; i < song.instruments.size(); ++i) {
        std::string fault = CheckInstrument(song.instruments[i], static_cast<int>(i) + 1);
        if (!fault.empty()) return fault;
    }
    // The IT writer stores each order as one byte and ends the list with 255, so pattern numbers
    // have to stay below that.
    if (song.patterns.empty() || song.patterns.size() > 200) return "the pattern count must be 1 to 200";
    if (song.orders.empty() || song.orders.size() > 250) return "the order count must be 1 to 250";
    for (int order : song.orders) {
        if (order < 0 || order >= static_cast<int>(song.patterns.size())) return "an order names a missing pattern";
    }
    for (size_t p = 0; p < song.patterns.size(); ++p) {
        const Pattern& pattern = song.patterns[p];
        const std::string which = "pattern " + std::to_string(p);
        // The last pattern cut from a timeline may be short, but a whole bar is 16 rows, so it
        // still passes.
        if (pattern.rows < 16 || pattern.rows > 200) return which + " must have 16 to 200 rows";
        if (pattern.cells.size() != static_cast<size_t>(pattern.rows * song.channels))
            return which + " has the wrong cell count";
        for (const Cell& cell : pattern.cells) {
            if (cell.event == NoteEvent::Play) {
                if (cell.note < 12 || cell.note > 107) return which + " plays a note out of range";
                if (cell.instrument < 1 || cell.instrument > static_cast<int>(song.instruments.size())) {
                    return which + " names a missing instrument";
                }
            }
            // -1 stands for no volume of its own, and the IT writer then leaves the volume out.
            if (cell.volume < -1 || cell.volume > 64) return which + " has a volume out of range";
            if (cell.param < 0 || cell.param > 255) return which + " has an effect parameter out of range";
            // At speed 6 the ticks of a row are 0 to 5, so a delay of 5 passes and 6 is refused.
            if (cell.effect == Effect::NoteDelay && cell.param >= song.speed) {
                return which + " delays a note past its row";
            }
        }
    }
    return {};
}

}  // namespace datagen::music
