#pragma once

#include "engine/core/result.h"
#include "engine/core/string.h"
#include "engine/resources/resource_loader.h"

// Reads the named file through FileSystem::LoadFile into a new[] block of its size + 1 bytes with
// a zero byte behind the data, which *out receives and the caller deletes with delete[].
// kInvalidArgument for a null name or out, kOutOfMemory when the block cannot be allocated; a
// load failure is returned with *out untouched.
Result ReadTextFile(const char* name, char** out, const char* packagePath);

// Texts as zero-terminated blocks (no cache stands behind it).
class TextLoader final : public ResourceLoader<char> {
public:
    Result Load(const String& name, char** out, const char* packagePath) override;
    Result Free(const String& name, char* text) override;
};

// The program's one text loader.
extern TextLoader textLoader;
