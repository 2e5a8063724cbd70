/*
 * Turns a package file into a zero-terminated string, with TextLoader as a thin wrapper that
 * forwards to ReadTextFile and deletes its blocks.
 */
#include "engine/resources/text_loader.h"

#include <cstring>
#include <new>

#include "engine/files/file_system.h"

Result ReadTextFile(const char* name, char** out, const char* packagePath) {
    if (name == nullptr || out == nullptr) return kInvalidArgument;
    uint8_t* data = nullptr;
    int size = 0;
    const Result loaded = FileSystem::LoadFile(name, packagePath, &data, &size);
    if (Failed(loaded)) return loaded;
    // The extra byte holds the terminator, so an empty file gives a one-byte block with an empty
    // string.
    char* text = new (std::nothrow) char[static_cast<size_t>(size) + 1];
    if (text == nullptr) return kOutOfMemory;
    if (size > 0) std::memcpy(text, data, static_cast<size_t>(size));
    text[size] = '\0';
    *out = text;
    return kOk;
}

Result TextLoader::Load(const String& name, char** out, const char* packagePath) {
    return ReadTextFile(name.c_str(), out, packagePath);
}

Result TextLoader::Free(const String&, char* text) {
    delete[] text;
    return kOk;
}
