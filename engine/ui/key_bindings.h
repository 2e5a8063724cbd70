#pragma once

#include <cstdint>

#include "engine/core/archive.h"
#include "engine/core/array.h"
#include "engine/core/string.h"

// The game's named actions with the key bound to each, and the display names of keys. The action
// index is the action's identity everywhere: game input reads primaryKeys[index], the controls
// screen lists the actions in index order.
//
// Saved as "controls.dat": an i32 version (1), then primaryKeys and actionFlags as integer arrays.
// The names are not stored; they come from the defaults that the application adds before loading.
class KeyBindings : public Serializable {
public:
    static constexpr int32_t kFileVersion = 1;
    static constexpr int32_t kNoKey = -1;
    // An action with this flag bit is fixed: the player cannot rebind it and the controls screen
    // does not list it.
    static constexpr int32_t kFlagFixed = 1;

    KeyBindings() = default;
    ~KeyBindings() override = default;

    // Empties the three action arrays; the named keys stay.
    void Reset();
    // Appends an action. All three arrays grow together or none does: false when one cannot.
    bool AddAction(const char* name, int32_t key, int32_t flags);

    void AddKeyName(int32_t code, const char* name);
    void ClearKeyNames();
    // The registered name of the code (the first one registered for it); else the character for
    // codes 33..126; else "0x" and the code in hex (-1 reads 0xffffffff).
    String GetKeyName(int32_t code) const;

    // Loading replaces the keys and flags only when the whole file could be read: a truncated or
    // damaged file fails with -1 and leaves the bindings as they were, so the defaults stay in
    // force. A file of another version is a success of 4 bytes that changes nothing (a newer
    // build's map is not ours to read). After a load, actions the file does not know are unbound
    // (-1) with flags 0; entries for actions this build does not know stay in the arrays.
    int32_t Serialize(Archive& archive, uint32_t size) override;

    Array<String> actionNames;
    Array<int32_t> primaryKeys;
    Array<int32_t> actionFlags;
    Array<int32_t> namedKeyCodes;
    Array<String> namedKeyNames;

private:
    // Keys up to the number of names (-1), flags up to the number of keys (0).
    bool PadToActions(Array<int32_t>& keys, Array<int32_t>& flags) const;
};

// The game's key map.
extern KeyBindings controls;
