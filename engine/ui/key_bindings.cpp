#include "engine/ui/key_bindings.h"

#include <cstdio>
#include <utility>

KeyBindings controls;

void KeyBindings::Reset() {
    actionNames.Free();
    primaryKeys.Free();
    actionFlags.Free();
}

bool KeyBindings::AddAction(const char* name, int32_t key, int32_t flags) {
    // Arrays of unequal length would shift every later action's key onto another action's name.
    if (!actionNames.Add(String(name))) return false;
    if (primaryKeys.Add(key)) {
        if (actionFlags.Add(flags)) return true;
        primaryKeys.SetCount(primaryKeys.Count() - 1);
    }
    actionNames.RemoveAt(actionNames.Count() - 1);
    return false;
}

void KeyBindings::AddKeyName(int32_t code, const char* name) {
    if (!namedKeyCodes.Add(code)) return;
    if (!namedKeyNames.Add(String(name))) namedKeyCodes.SetCount(namedKeyCodes.Count() - 1);
}

void KeyBindings::ClearKeyNames() {
    namedKeyCodes.Free();
    namedKeyNames.Free();
}

String KeyBindings::GetKeyName(int32_t code) const {
    const int named = namedKeyCodes.IndexOf(code);
    if (named >= 0 && named < namedKeyNames.Count()) return namedKeyNames[named];
    char text[16];
    if (code >= 33 && code <= 126) {
        std::snprintf(text, sizeof text, "%c", code);
    } else {
        std::snprintf(text, sizeof text, "0x%02x", static_cast<unsigned>(code));
    }
    return String(text);
}

bool KeyBindings::PadToActions(Array<int32_t>& keys, Array<int32_t>& flags) const {
    while (keys.Count() < actionNames.Count()) {
        if (!keys.Add(kNoKey)) return false;
    }
    while (flags.Count() < keys.Count()) {
        if (!flags.Add(0)) return false;
    }
    return true;
}

int32_t KeyBindings::Serialize(Archive& archive, uint32_t /*size*/) {
    int32_t version = kFileVersion;
    const int32_t head = archive.TransferValue(version);
    if (head < 0) return head;
    if (version != kFileVersion) return head;

    if (!archive.isLoading || archive.countOnly) {
        // Padded before anything is written, so that measuring and writing transfer the same bytes.
        if (!PadToActions(primaryKeys, actionFlags)) return kArchiveSerializeFailed;
        const int32_t keys = archive.TransferIntArray(primaryKeys);
        if (keys < 0) return keys;
        const int32_t flags = archive.TransferIntArray(actionFlags);
        if (flags < 0) return flags;
        return head + keys + flags;
    }

    // Read aside and taken over only when everything was there. The archive checks each stored
    // count against the bytes that are left before it allocates.
    Array<int32_t> keys;
    Array<int32_t> flags;
    const int32_t keyBytes = archive.TransferIntArray(keys);
    if (keyBytes < 0) return keyBytes;
    const int32_t flagBytes = archive.TransferIntArray(flags);
    if (flagBytes < 0) return flagBytes;
    if (!PadToActions(keys, flags)) return kArchiveSerializeFailed;
    keys.SetGrowBy(primaryKeys.GrowBy());
    flags.SetGrowBy(actionFlags.GrowBy());
    primaryKeys = std::move(keys);
    actionFlags = std::move(flags);
    return head + keyBytes + flagBytes;
}
