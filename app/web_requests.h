#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/result.h"
#include "engine/core/string.h"
#include "engine/system/messages.h"
#include "engine/system/web.h"

// Building request addresses, downloading them and opening pages. Downloads block: only workers
// call DownloadUrlToBuffer. The two hosts are settings of the registry file, empty by default; with
// an empty host every request fails as it would without a network.

// Percent-encodes src into dst (dstSize bytes): letters and digits stay, a blank becomes '+' with
// flags bit 0 and "%20" without, every other byte "%XX". 1 when all of src was written; when fewer
// than four bytes remain before a byte, it stops there and gives the number of characters written;
// 0 for a null or empty destination.
int32_t UrlEncode(const char* src, char* dst, int32_t dstSize, uint32_t flags);
// Appends "?" (no query yet) or "&", then key=value with the value percent-encoded.
void UrlAddParam(String& url, const char* key, const char* value);

// The base address ("http://host/path/") of the statistics service and of the maker's web host,
// from the registry file; empty when not set or not one http or https address.
String GetStatsHostAddress();
String GetWebHostAddress();
// The statistics script's address: the base address + "stats.asp" (just "stats.asp" without one).
String GetStatsScriptAddress();

// Downloads url into buffer (size bytes, zero-terminated). kOk; kFail without an answer, an
// answer other than 2xx or a cancelled download; kOutOfMemory for an answer of size bytes or more.
// With status, also how the download ended (untouched for an invalid argument), for a log that says why.
Result DownloadUrlToBuffer(const char* url, char* buffer, uint32_t size, const std::atomic<bool>* cancel = nullptr,
                           sys::DownloadStatus* status = nullptr);
// Reads a whole file into buffer (size bytes, zero-terminated): kInvalidArg for a null argument,
// kFail when it cannot be opened or read (lastFileError says why), kOutOfMemory when it holds size
// bytes or more.
Result ReadFileToBuffer(const char* path, char* buffer, uint32_t size);
extern uint32_t lastFileError;

// Opens a web address, or a file of the program folder, in the desktop's browser; anything else is
// refused (false). With wait, the caller waits a bounded time for the opener, and an opener that
// fails in that time (or none at all) is false too.
bool ShellOpen(sys::WindowId owner, const char* path, int32_t showCommand, bool wait);

// At least five characters, an at sign and a point after the first at sign.
bool IsValidEmail(const char* text);
