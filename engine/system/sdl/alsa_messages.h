#pragma once

#include <string>

// ALSA prints its errors on stderr by itself. While the game opens the sound device they are
// collected instead: a desktop without a sound device (or a window over SSH) would otherwise get a
// screenful of them on the terminal for every try. Outside such a scope ALSA prints as it always
// does. Where ALSA is not installed this does nothing.
namespace sys {

class AlsaMessagesCollected {
public:
    AlsaMessagesCollected();
    ~AlsaMessagesCollected();
    AlsaMessagesCollected(const AlsaMessagesCollected&) = delete;
    AlsaMessagesCollected& operator=(const AlsaMessagesCollected&) = delete;

    // The last message ALSA gave in the scope (usually the one that says why the open failed), or
    // empty.
    std::string Last() const;
};

}  // namespace sys
