#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "engine/system/registry.h"

// A registry held in memory: keys under the two roots, each existing apart from its values, with
// DWORD and string values. Key paths and value names compare without regard to ASCII case, as on
// the handheld, and keep the spelling they were created with. Creating a key creates its parents.
// The file registry is this one plus loading and storing; tests use it as it stands.
namespace sys {

struct RegistryValue {
    enum class Type { Dword, String };
    std::string name;  // as first written
    Type type = Type::Dword;
    uint32_t dword = 0;
    std::string text;
};

struct RegistryKeyData {
    RegistryRoot root = RegistryRoot::LocalMachine;
    std::string path;                             // as created, backslashes, no outer backslash
    std::map<std::string, RegistryValue> values;  // by lower-case name
};

// Every key with its values, sorted by root and lower-case path.
struct RegistryData {
    std::map<std::pair<int, std::string>, RegistryKeyData> keys;

    // Null when the key does not exist (the roots always exist, without an entry of their own).
    const RegistryKeyData* Find(RegistryRoot root, const std::string& path) const;
    RegistryKeyData* Find(RegistryRoot root, const std::string& path);
    // Adds the key and its parents; returns the key.
    RegistryKeyData& Add(RegistryRoot root, const std::string& path);
};

// "\\Software\\\\Game\\" -> "Software\\Game"; false for a path with control characters.
bool NormaliseRegistryPath(const char* path, std::string& out);

class MemoryRegistry : public Registry {
public:
    bool KeyExists(RegistryRoot root, const char* path) override;
    bool CreateKey(RegistryRoot root, const char* path) override;
    bool ReadDword(RegistryRoot root, const char* path, const char* name, uint32_t& out) override;
    bool ReadString(RegistryRoot root, const char* path, const char* name, std::string& out) override;
    bool WriteDword(RegistryRoot root, const char* path, const char* name, uint32_t value) override;
    bool WriteString(RegistryRoot root, const char* path, const char* name, const char* value) override;

    const RegistryData& Data();

    // Longest value name and string value the registry keeps.
    static constexpr size_t kMaxNameLength = 255;
    static constexpr size_t kMaxStringLength = 16 * 1024;

protected:
    // Fills the registry before its first use.
    virtual void Load(RegistryData& /*data*/) {}
    // Keeps a changed registry; false leaves the registry as it was before the change.
    virtual bool Store(const RegistryData& /*next*/) { return true; }

private:
    void EnsureLoaded();
    const RegistryValue* FindValue(RegistryRoot root, const char* path, const char* name);
    bool WriteValue(RegistryRoot root, const char* path, const RegistryValue& value);

    RegistryData data_;
    bool loaded_ = false;
};

}  // namespace sys
