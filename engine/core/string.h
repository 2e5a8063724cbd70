#pragma once

#include <cstdint>

template <typename T>
class Array;

// The program's one text value: single-byte characters in a heap block of exactly length + 1
// bytes, the last one 0. An empty string owns no block at all, so the many short names and
// labels the game keeps cost no spare bytes. Every change of length allocates a fresh block
// through SetLength; there is no spare capacity and no sharing.
//
// Allocation failure is never reported: the operation that needed memory leaves the string as
// it was (a failed construction leaves it empty).
class String {
public:
    // Longest text a string may hold: positions are signed 32-bit, so a longer text could not be
    // searched. Asking for more behaves like a failed allocation.
    static constexpr uint32_t kMaxLength = 0x7fffffff;

    String() = default;
    String(const String& other);
    String(String&& other) noexcept;
    String(const char* text);  // NOLINT: implicit on purpose, texts are passed where strings go
    ~String();

    String& operator=(const String& other) { return Assign(other); }
    String& operator=(String&& other) noexcept;
    // Keeps the old text when the copy cannot be allocated, like Assign.
    String& operator=(const char* text);

    String& Assign(const String& other);
    // Sets the length to n and copies up to n characters of text as strncpy does: copying stops at
    // the text's terminator and the rest becomes zero bytes. A negative n empties the string; a
    // null text counts as an empty one.
    String& Assign(const char* text, int n);

    // The primitive under every change: reallocates to exactly n + 1 zero-filled bytes keeping
    // the first min(length, n) characters. 0 frees the block. Unchanged on failure.
    void SetLength(uint32_t n);

    String& Append(const String& other);
    String& Append(const char* text);
    String& Append(char c);  // a zero byte counts like any other character
    String& operator+=(const String& other) { return Append(other); }
    String& operator+=(const char* text) { return Append(text); }
    String& operator+=(char c) { return Append(c); }

    static String Concat(const String& a, const String& b);

    // Removes up to count characters from pos; nothing happens when pos is not below the length.
    void Erase(uint32_t pos, uint32_t count);
    // ASCII only: 'A'..'Z' become 'a'..'z', every other byte stays.
    void MakeLower();

    // Byte-wise, case-sensitive. Equals(const char*) with a null pointer tests for emptiness; an
    // empty string is not equal to an empty text given by a non-null pointer.
    bool Equals(const String& other) const;
    bool Equals(const char* text) const;
    bool NotEquals(const String& other) const;

    // Positions are signed; -1 means not found. A negative start counts as 0.
    // Appends to out the pieces of text between the separators, in order: an empty separator, or
    // none found, gives the whole text as one piece, and a separator at the end a final empty one.
    static void Split(const String& text, const String& separator, Array<String>& out);

    int Find(const char* needle, int start = 0) const;
    int Find(const String& needle, int start = 0) const;
    // The highest position at which the needle ends at or before `before`.
    int ReverseFind(const String& needle, int before = 0x7fffffff) const;
    // A negative start eats into the count; a count read as unsigned runs to the end.
    String Mid(int start, int count = 0x7fffffff) const;

    uint32_t Length() const { return length_; }
    bool IsEmpty() const { return length_ == 0; }
    // Never null: an empty string gives "".
    const char* c_str() const { return data_ ? data_ : ""; }
    // The block itself, null when empty; callers that SetLength and then fill it write here.
    char* Data() { return data_; }
    const char* Data() const { return data_; }

    // Index 0..length-1 (the const form also reads the terminator at length); any other index
    // aborts with a message rather than touching memory beside the block.
    char& operator[](uint32_t index);
    char operator[](uint32_t index) const;

private:
    bool Owns(const char* p) const;

    uint32_t length_ = 0;
    char* data_ = nullptr;
};

String operator+(const String& a, const String& b);

inline bool operator==(const String& a, const String& b) { return a.Equals(b); }
inline bool operator!=(const String& a, const String& b) { return a.NotEquals(b); }
inline bool operator==(const String& a, const char* b) { return a.Equals(b); }
inline bool operator!=(const String& a, const char* b) { return !a.Equals(b); }

// ASCII only, like MakeLower: whether two texts are equal once 'A'..'Z' are read as 'a'..'z'.
bool EqualsIgnoringCase(const char* a, const char* b);
