/*
 * Gives callers a key handle over the registry service. The handle holds only a root, a path and
 * an open flag: Open or Create must succeed first, and each read or write then passes the stored
 * root and path to the service again.
 */
#include "engine/system/registry.h"

#include "engine/system/file_registry.h"

namespace sys {

std::string FoldRegistryName(std::string name) {
    for (char& c : name) {
        // Only ASCII letters change ('K', 75, becomes 'k', 107), so the result does not depend on
        // the locale.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return name;
}

Registry& Registry::Real() {
    static FileRegistry registry;
    return registry;
}

bool RegistryKey::Open(RegistryRoot root, const char* path) {
    // Cleared first, so a failed call cannot leave the previous key in use.
    open_ = false;
    if (!RegistryService().KeyExists(root, path)) return false;
    root_ = root;
    path_ = path != nullptr ? path : "";
    open_ = true;
    return true;
}

bool RegistryKey::Create(RegistryRoot root, const char* path) {
    open_ = false;
    if (!RegistryService().CreateKey(root, path)) return false;
    root_ = root;
    path_ = path != nullptr ? path : "";
    open_ = true;
    return true;
}

bool RegistryKey::ReadDword(const char* name, uint32_t& out) const {
    return open_ && RegistryService().ReadDword(root_, path_.c_str(), name, out);
}

bool RegistryKey::ReadString(const char* name, std::string& out) const {
    return open_ && RegistryService().ReadString(root_, path_.c_str(), name, out);
}

bool RegistryKey::WriteDword(const char* name, uint32_t value) const {
    return open_ && RegistryService().WriteDword(root_, path_.c_str(), name, value);
}

bool RegistryKey::WriteString(const char* name, const char* value) const {
    return open_ && RegistryService().WriteString(root_, path_.c_str(), name, value);
}

}  // namespace sys
