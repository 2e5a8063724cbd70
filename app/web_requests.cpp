/*
 * Builds request addresses from registry settings and percent-encoded fields, fetches downloads or
 * files into the caller's buffers, and opens pages. ReadHostSetting yields a base address to which
 * a script name can be appended; UrlAddParam then adds the query through UrlEncode. Both buffer
 * readers keep one byte for the terminator. ReadFileToBuffer leaves the reason of a failed open or
 * read in the global lastFileError, which a success does not clear.
 */
#include "app/web_requests.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/system/files.h"
#include "engine/system/registry.h"
#include "engine/system/web.h"

uint32_t lastFileError = 0;

namespace {

constexpr const char* kWebKey = "Software\\Brevant Graphics\\Web";

String ReadHostSetting(const char* name) {
    std::string value;
    sys::RegistryKey key;
    if (!key.Open(sys::RegistryRoot::LocalMachine, kWebKey) || !key.ReadString(name, value) || value.empty()) return "";
    // A bare host name is reached over https: plain http only when the setting says so.
    if (value.find("://") == std::string::npos) value = "https://" + value;
    // The closing slash lets callers append a script name directly.
    if (value.back() != '/') value += '/';
    if (!sys::IsWebAddress(value)) {
        Log("The %s setting is not a web address and is not used.\n", name);
        return "";
    }
    return value.c_str();
}

bool IsPlainAlphanumeric(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

int32_t UrlEncode(const char* src, char* dst, int32_t dstSize, uint32_t flags) {
    if (src == nullptr || dst == nullptr || dstSize < 1) return 0;
    int32_t written = 0;
    dst[0] = 0;
    for (const char* p = src; *p != 0; ++p) {
        // Room is tested for the longest form, "%XX" and its terminator, even before a plain
        // letter: with dstSize 8, "abcdefgh" stops after "abcd" and gives 4.
        if (written + 4 >= dstSize) return written;
        // Where char is signed, a byte above 0x7F would otherwise be printed as a negative number,
        // with leading FFs.
        const auto c = static_cast<unsigned char>(*p);
        if (IsPlainAlphanumeric(c)) {
            dst[written++] = static_cast<char>(c);
            dst[written] = 0;
        } else if (c == ' ' && (flags & 1) != 0) {
            dst[written++] = '+';
            dst[written] = 0;
        } else {
            std::snprintf(dst + written, 4, "%%%02X", c);
            written += 3;
        }
    }
    return 1;
}

void UrlAddParam(String& url, const char* key, const char* value) {
    if (key == nullptr || value == nullptr) return;
    url += url.Find("?") < 0 ? "?" : "&";
    url += key;
    url += "=";
    const size_t length = std::strlen(value);
    // Three characters per byte is the worst case, and the strict room test in UrlEncode needs the
    // 2: with one byte less, the last of three blanks would be lost.
    std::vector<char> encoded(3 * length + 2, 0);
    UrlEncode(value, encoded.data(), static_cast<int32_t>(encoded.size()), 0);
    url += encoded.data();
}

String GetStatsHostAddress() { return ReadHostSetting("StatsHost"); }
String GetWebHostAddress() { return ReadHostSetting("WebHost"); }

String GetStatsScriptAddress() {
    String address = GetStatsHostAddress();
    address += "stats.asp";
    return address;
}

Result DownloadUrlToBuffer(const char* url, char* buffer, uint32_t size, const std::atomic<bool>* cancel,
                           sys::DownloadStatus* status) {
    if (url == nullptr || buffer == nullptr || size == 0) return kInvalidArgument;
    sys::DownloadLimits limits;
    limits.maxBytes = size - 1;
    std::string body;
    // The answer is collected in body first, so buffer stays untouched unless the download
    // succeeds.
    const sys::DownloadStatus outcome = sys::WebService().Download(url, limits, cancel, &body);
    if (status != nullptr) *status = outcome;
    if (outcome == sys::DownloadStatus::TooLarge) return kOutOfMemory;
    if (outcome != sys::DownloadStatus::Ok) return kFail;
    std::memcpy(buffer, body.data(), body.size());
    buffer[body.size()] = 0;
    return kOk;
}

Result ReadFileToBuffer(const char* path, char* buffer, uint32_t size) {
    if (path == nullptr || buffer == nullptr) return kInvalidArgument;
    if (size == 0) return kOutOfMemory;
    const sys::ReadOutcome outcome = sys::ReadFileInto(sys::NativePath(path), buffer, size - 1);
    switch (outcome.status) {
        case sys::ReadStatus::Ok: buffer[outcome.size] = 0; return kOk;
        case sys::ReadStatus::TooLarge: return kOutOfMemory;
        case sys::ReadStatus::CannotOpen:
        case sys::ReadStatus::Failed: break;
    }
    // errno is read before any other call can change it; EIO stands in when it is 0, so a failure
    // always leaves a reason.
    lastFileError = static_cast<uint32_t>(errno != 0 ? errno : EIO);
    return kFail;
}

bool ShellOpen(sys::WindowId /*owner*/, const char* path, int32_t /*showCommand*/, bool wait) {
    if (path == nullptr) return false;
    const std::string target = sys::ResolveOpenTarget(path);
    if (target.empty()) {
        Log("Not opened (neither a web address nor a file of the program folder): %s\n", path);
        return false;
    }
    return sys::WebService().Open(target, wait);
}

bool IsValidEmail(const char* text) {
    if (text == nullptr || std::strlen(text) < 5) return false;
    const char* at = std::strchr(text, '@');
    return at != nullptr && std::strchr(at + 1, '.') != nullptr;
}
