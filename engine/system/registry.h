#pragma once

#include <cstdint>
#include <string>

#include "engine/system/service.h"

// The registry: keys under two roots, each key existing or not apart from its values, holding DWORD
// and string values. The real one lives in "registry.ini" in the save folder and is written whole
// (temporary file, then rename) on every change; a read never creates a key.
namespace sys {

enum class RegistryRoot { LocalMachine, CurrentUser };

class Registry {
public:
    virtual ~Registry() = default;

    // Paths use backslashes, as the game writes them ("Software\\KV17\\Tolmar Engine").
    virtual bool KeyExists(RegistryRoot root, const char* path) = 0;
    // Creates the key if it is missing; false when it cannot be stored.
    virtual bool CreateKey(RegistryRoot root, const char* path) = 0;
    // False when the key or the value is missing or the value has the other type.
    virtual bool ReadDword(RegistryRoot root, const char* path, const char* name, uint32_t& out) = 0;
    virtual bool ReadString(RegistryRoot root, const char* path, const char* name, std::string& out) = 0;
    // Write into an existing key (CreateKey first); false when the key is missing or storing fails.
    virtual bool WriteDword(RegistryRoot root, const char* path, const char* name, uint32_t value) = 0;
    virtual bool WriteString(RegistryRoot root, const char* path, const char* name, const char* value) = 0;

    // The file-backed registry of the save folder.
    static Registry& Real();
};

inline Registry& RegistryService() { return Service<Registry>::Get(); }

// Key paths and value names are found without regard to ASCII case, as the handheld's registry
// does: both registries look names up by this folded form.
std::string FoldRegistryName(std::string name);

// A key opened for a while, closed when it goes out of scope: the shape the callers are written in.
class RegistryKey {
public:
    RegistryKey() = default;
    // Opens an existing key; false (and nothing open) when it does not exist.
    bool Open(RegistryRoot root, const char* path);
    // Opens the key, creating it when missing.
    bool Create(RegistryRoot root, const char* path);
    void Close() { open_ = false; }
    bool IsOpen() const { return open_; }

    bool ReadDword(const char* name, uint32_t& out) const;
    bool ReadString(const char* name, std::string& out) const;
    bool WriteDword(const char* name, uint32_t value) const;
    bool WriteString(const char* name, const char* value) const;

private:
    RegistryRoot root_ = RegistryRoot::LocalMachine;
    std::string path_;
    bool open_ = false;
};

}  // namespace sys
