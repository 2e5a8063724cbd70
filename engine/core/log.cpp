#include "engine/core/log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

constinit LogFile logFile;

namespace {

// Formats into a buffer of kMaxMessageLength + 1 bytes: longer texts are cut, and the result is
// always terminated (also when the format cannot be applied).
bool WriteFormatted(const LogFile& file, const char* format, va_list arguments) {
    char buffer[LogFile::kMaxMessageLength + 1];
    if (std::vsnprintf(buffer, sizeof buffer, format, arguments) < 0) buffer[0] = '\0';
    return file.Write(buffer);
}

}  // namespace

bool LogFile::SetPath(const char* newPath) {
    path[0] = '\0';
    if (newPath == nullptr) return true;
    const size_t length = std::strlen(newPath);
    if (length >= sizeof path) return false;
    std::memcpy(path, newPath, length + 1);
    return true;
}

bool LogFile::Write(const char* text) const {
    if (!IsOn() || text == nullptr) return false;
    // Paths inside the program may still carry backslashes; the file system wants slashes.
    char nativePath[kPathCapacity];
    for (int i = 0; i < kPathCapacity; ++i) {
        nativePath[i] = path[i] == '\\' ? '/' : path[i];
        if (path[i] == '\0') break;
    }
    std::FILE* file = std::fopen(nativePath, "a");  // text and binary mode are the same here
    if (file == nullptr) return false;
    const bool written = std::fputs(text, file) >= 0;
    // Buffered text meets a full disk only when it is flushed, here.
    return std::fclose(file) == 0 && written;
}

bool LogFile::Printf(const char* format, ...) const {
    if (!IsOn() || format == nullptr) return false;
    va_list arguments;
    va_start(arguments, format);
    const bool written = WriteFormatted(*this, format, arguments);
    va_end(arguments);
    return written;
}

bool Log(const char* format, ...) {
    if (!logFile.IsOn() || format == nullptr) return false;
    va_list arguments;
    va_start(arguments, format);
    const bool written = WriteFormatted(logFile, format, arguments);
    va_end(arguments);
    return written;
}
