/*
 * Answers registry calls from one map in memory, filled by Load on first use. Each call normalises
 * its path, then looks it up by root and folded name. A change is made on a copy, offered to
 * Store, and moved into place only when Store accepts it, so a refused change leaves nothing half
 * done.
 */
#include "engine/system/memory_registry.h"

#include <cstring>

namespace sys {
namespace {

// The root is part of the map key, so the same path under two roots names two separate keys.
std::pair<int, std::string> MapKey(RegistryRoot root, const std::string& path) {
    return {static_cast<int>(root), FoldRegistryName(path)};
}

}  // namespace

bool NormaliseRegistryPath(const char* path, std::string& out) {
    out.clear();
    // A null path gives the empty path, which stands for the root itself.
    if (path == nullptr) return true;
    for (const char* p = path; *p != '\0'; ++p) {
        // Taken as unsigned, bytes above 127 pass; as negative chars they would fall below 32 and
        // be refused.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 32 || c == 127) return false;
        // Drops leading and doubled backslashes, so at most one can be left at the end and a
        // single pop_back below removes it.
        if (c == '\\' && (out.empty() || out.back() == '\\')) continue;
        out += static_cast<char>(c);
    }
    if (!out.empty() && out.back() == '\\') out.pop_back();
    return true;
}

const RegistryKeyData* RegistryData::Find(RegistryRoot root, const std::string& path) const {
    auto it = keys.find(MapKey(root, path));
    return it == keys.end() ? nullptr : &it->second;
}

RegistryKeyData* RegistryData::Find(RegistryRoot root, const std::string& path) {
    auto it = keys.find(MapKey(root, path));
    return it == keys.end() ? nullptr : &it->second;
}

RegistryKeyData& RegistryData::Add(RegistryRoot root, const std::string& path) {
    // For A\B\C this adds A, then A\B; the key itself follows after the loop. Entries already
    // there keep their spelling and values.
    for (size_t slash = path.find('\\'); slash != std::string::npos; slash = path.find('\\', slash + 1)) {
        const std::string parent = path.substr(0, slash);
        auto [it, added] = keys.try_emplace(MapKey(root, parent));
        if (added) {
            it->second.root = root;
            it->second.path = parent;
        }
    }
    auto [it, added] = keys.try_emplace(MapKey(root, path));
    if (added) {
        it->second.root = root;
        it->second.path = path;
    }
    return it->second;
}

void MemoryRegistry::EnsureLoaded() {
    if (loaded_) return;
    // Set before the call, so that a Load which reaches back into the registry does not start a
    // second one.
    loaded_ = true;
    Load(data_);
}

const RegistryData& MemoryRegistry::Data() {
    EnsureLoaded();
    return data_;
}

bool MemoryRegistry::KeyExists(RegistryRoot root, const char* path) {
    EnsureLoaded();
    std::string normal;
    if (!NormaliseRegistryPath(path, normal)) return false;
    return normal.empty() || data_.Find(root, normal) != nullptr;
}

bool MemoryRegistry::CreateKey(RegistryRoot root, const char* path) {
    EnsureLoaded();
    std::string normal;
    if (!NormaliseRegistryPath(path, normal)) return false;
    if (normal.empty() || data_.Find(root, normal) != nullptr) return true;
    // The whole registry is copied because Store takes the complete next state; data_ stays
    // untouched until it succeeds.
    RegistryData next = data_;
    next.Add(root, normal);
    if (!Store(next)) return false;
    data_ = std::move(next);
    return true;
}

// The pointer leads into data_ and holds only until the next successful change replaces the map,
// so the readers copy the value out at once.
const RegistryValue* MemoryRegistry::FindValue(RegistryRoot root, const char* path, const char* name) {
    EnsureLoaded();
    std::string normal;
    if (!NormaliseRegistryPath(path, normal)) return nullptr;
    const RegistryKeyData* key = data_.Find(root, normal);
    if (key == nullptr) return nullptr;
    auto it = key->values.find(FoldRegistryName(name != nullptr ? name : ""));
    return it == key->values.end() ? nullptr : &it->second;
}

bool MemoryRegistry::ReadDword(RegistryRoot root, const char* path, const char* name, uint32_t& out) {
    const RegistryValue* value = FindValue(root, path, name);
    // A value of the other type reads as missing, and `out` keeps what it held.
    if (value == nullptr || value->type != RegistryValue::Type::Dword) return false;
    out = value->dword;
    return true;
}

bool MemoryRegistry::ReadString(RegistryRoot root, const char* path, const char* name, std::string& out) {
    const RegistryValue* value = FindValue(root, path, name);
    if (value == nullptr || value->type != RegistryValue::Type::String) return false;
    out = value->text;
    return true;
}

bool MemoryRegistry::WriteValue(RegistryRoot root, const char* path, const RegistryValue& value) {
    EnsureLoaded();
    std::string normal;
    if (!NormaliseRegistryPath(path, normal)) return false;
    // Lengths count bytes, and a value exactly at the limit is still accepted.
    if (value.name.size() > kMaxNameLength || value.text.size() > kMaxStringLength) return false;
    // Writing needs the key to exist already; the root key always does.
    if (!normal.empty() && data_.Find(root, normal) == nullptr) return false;
    RegistryData next = data_;
    // Other keys exist by now, so Add just finds them in the copy; the root gets its entry, with
    // an empty path, when its first value is written.
    RegistryKeyData& key = next.Add(root, normal);
    key.values[FoldRegistryName(value.name)] = value;
    if (!Store(next)) return false;
    data_ = std::move(next);
    return true;
}

bool MemoryRegistry::WriteDword(RegistryRoot root, const char* path, const char* name, uint32_t dword) {
    RegistryValue value;
    // Null becomes the empty name, as in FindValue, so both spell the same value.
    value.name = name != nullptr ? name : "";
    value.type = RegistryValue::Type::Dword;
    value.dword = dword;
    return WriteValue(root, path, value);
}

bool MemoryRegistry::WriteString(RegistryRoot root, const char* path, const char* name, const char* text) {
    RegistryValue value;
    value.name = name != nullptr ? name : "";
    value.type = RegistryValue::Type::String;
    value.text = text != nullptr ? text : "";
    return WriteValue(root, path, value);
}

}  // namespace sys
