#pragma once

#include <cstdint>

// Result codes: 32-bit signed values, negative for failure. Every operation that can fail returns
// one of these; nothing in the game throws.
using Result = int32_t;

constexpr Result kOk = 0;
constexpr Result kAlreadyPresent = 1;  // a cache or list already holds the item
constexpr Result kFail = static_cast<int32_t>(0x80004005u);
constexpr Result kOutOfMemory = static_cast<int32_t>(0x8007000Eu);
constexpr Result kInvalidArgument = static_cast<int32_t>(0x80070057u);
constexpr Result kNullPointer = static_cast<int32_t>(0x80004003u);
constexpr Result kNotInPackage = static_cast<int32_t>(0x800401EAu);  // name not in the zip package

// The archive's own failures.
constexpr Result kArchiveSerializeFailed = -1;  // the object's own transfer failed (short file)
constexpr Result kArchiveCannotOpen = -11;
constexpr Result kArchiveCannotReadWrite = -12;
constexpr Result kArchiveCannotMap = -13;

constexpr bool Failed(Result r) { return r < 0; }
constexpr bool Succeeded(Result r) { return r >= 0; }
