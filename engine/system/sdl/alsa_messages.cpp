#include "engine/system/sdl/alsa_messages.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace sys {
namespace {

// ALSA's handler type and setter (alsa/error.h), looked up at run time: SDL loads ALSA itself
// when it needs it, and the game does not link it.
using ErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* format, ...);
using SetErrorHandler = int (*)(ErrorHandler handler);

std::mutex lastMessageLock;  // a running device's thread may report too
std::string lastMessage;

void CollectMessage(const char*, int, const char*, int, const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    const std::lock_guard<std::mutex> hold(lastMessageLock);
    lastMessage = text;
}

SetErrorHandler FindSetter() {
    // Kept loaded for the whole run, so that ALSA keeps whatever handler it was given.
    static void* const library = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    return reinterpret_cast<SetErrorHandler>(dlsym(library, "snd_lib_error_set_handler"));
}

}  // namespace

AlsaMessagesCollected::AlsaMessagesCollected() {
    {
        const std::lock_guard<std::mutex> hold(lastMessageLock);
        lastMessage.clear();
    }
    if (const SetErrorHandler set = FindSetter()) set(CollectMessage);
}

AlsaMessagesCollected::~AlsaMessagesCollected() {
    if (const SetErrorHandler set = FindSetter()) set(nullptr);  // ALSA's own printing again
}

std::string AlsaMessagesCollected::Last() const {
    const std::lock_guard<std::mutex> hold(lastMessageLock);
    return lastMessage;
}

}  // namespace sys
