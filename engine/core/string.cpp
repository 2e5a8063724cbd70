/*
 * Implements a string value that owns one exactly sized heap block, or none when empty. Assign and
 * Append let SetLength reallocate and then fill in the characters, while Erase builds its own
 * block and moves just hand the pointer over. SetLength returns nothing, so its callers detect a
 * failed allocation by comparing length_ with what they asked for. Reallocation frees the old
 * block, so Assign and Append use Owns to notice a source text lying inside it. Searches and
 * comparisons use C string functions and rely on the closing zero byte.
 */
#include "engine/core/string.h"

#include <cstddef>
#include <cstring>
#include <functional>
#include <new>
#include <utility>

#include "engine/core/index_check.h"

String::String(const String& other) { Assign(other); }

String::String(String&& other) noexcept
    : length_(std::exchange(other.length_, 0u)), data_(std::exchange(other.data_, nullptr)) {}

String::String(const char* text) {
    if (text == nullptr) return;
    std::size_t n = std::strlen(text);
    if (n == 0 || n > kMaxLength) return;
    SetLength(static_cast<uint32_t>(n));
    if (data_ != nullptr) std::memcpy(data_, text, n);
}

String::~String() { delete[] data_; }

String& String::operator=(String&& other) noexcept {
    if (this != &other) {
        delete[] data_;
        length_ = std::exchange(other.length_, 0u);
        data_ = std::exchange(other.data_, nullptr);
    }
    return *this;
}

String& String::operator=(const char* text) {
    // Copy first: the text may lie in our own block, which the assignment replaces.
    String copy(text);
    // Null and "" also give an empty copy, and those must clear the string. An empty copy of a
    // text that has characters means the copy could not be made, so the old text stays.
    bool copyFailed = text != nullptr && *text != '\0' && copy.IsEmpty();
    if (!copyFailed) *this = std::move(copy);
    return *this;
}

bool String::Owns(const char* p) const {
    // std::less orders pointers into unrelated blocks consistently, which the built-in < does not
    // promise. The + 1 counts the terminator as part of the block.
    std::less<const char*> before;
    return data_ != nullptr && !before(p, data_) && before(p, data_ + length_ + 1);
}

void String::SetLength(uint32_t n) {
    // An equal length keeps the block and its old characters, so a caller that wants new contents
    // must overwrite all of them.
    if (n == length_) return;
    if (n == 0) {
        delete[] data_;
        data_ = nullptr;
        length_ = 0;
        return;
    }
    if (n > kMaxLength) return;
    // The trailing parentheses zero the block, so characters gained by growing read as zero until
    // the caller fills them.
    char* block = new (std::nothrow) char[static_cast<std::size_t>(n) + 1]();
    if (block == nullptr) return;
    uint32_t kept = length_ < n ? length_ : n;
    if (kept > 0) std::memcpy(block, data_, kept);
    block[kept] = '\0';
    // The old block goes only after its characters are copied and the new one exists; every
    // earlier return leaves the string intact.
    delete[] data_;
    data_ = block;
    length_ = n;
}

String& String::Assign(const String& other) {
    if (this == &other) return *this;
    if (other.IsEmpty()) {
        SetLength(0);
        return *this;
    }
    SetLength(other.length_);
    // After a failed allocation length_ still has its old value, and copying other.length_ bytes
    // could overrun the smaller block.
    if (data_ != nullptr && length_ == other.length_) {
        std::memcpy(data_, other.data_, length_);
        data_[length_] = '\0';
    }
    return *this;
}

String& String::Assign(const char* text, int n) {
    if (n <= 0) {
        SetLength(0);
        return *this;
    }
    if (text != nullptr && Owns(text)) {
        // Reallocation would free the text under us: take it from a copy of the block.
        String copy(*this);
        // A copy of a different length is one whose allocation failed. Otherwise the call below
        // recurses just once, because the text then lies in the copy's block, at the same offset.
        if (copy.length_ != length_) return *this;
        return Assign(copy.data_ + (text - data_), n);
    }
    uint32_t wanted = static_cast<uint32_t>(n);
    SetLength(wanted);
    if (data_ == nullptr || length_ != wanted) return *this;
    uint32_t i = 0;
    if (text != nullptr) {
        for (; i < wanted && text[i] != '\0'; ++i) data_[i] = text[i];
    }
    // SetLength may have kept old characters here, so the tail is cleared explicitly: Assign("ab",
    // 4) over "wxyz" gives a, b and two zero bytes, with length 4.
    for (; i < wanted; ++i) data_[i] = '\0';
    data_[wanted] = '\0';
    return *this;
}

String& String::Append(const String& other) {
    if (other.IsEmpty()) return *this;
    uint32_t oldLength = length_;
    uint32_t added = other.length_;  // read before SetLength: other may be this string
    // oldLength never exceeds kMaxLength, so this subtraction cannot wrap, whereas oldLength +
    // added could pass the limit.
    if (added > kMaxLength - oldLength) return *this;
    SetLength(oldLength + added);
    if (data_ == nullptr || length_ != oldLength + added) return *this;
    // Appending to itself reads from the new block, whose first part is the old text.
    std::memcpy(data_ + oldLength, other.data_, added);
    data_[length_] = '\0';
    return *this;
}

String& String::Append(const char* text) {
    if (text == nullptr || *text == '\0') return *this;
    std::size_t added = std::strlen(text);
    uint32_t oldLength = length_;
    if (added > kMaxLength - oldLength) return *this;
    // A text inside our own block (s.Append(s.c_str() + 1)) survives the reallocation at the same
    // offset of the new block.
    std::ptrdiff_t ownOffset = Owns(text) ? text - data_ : -1;
    SetLength(oldLength + static_cast<uint32_t>(added));
    if (data_ == nullptr || length_ != oldLength + added) return *this;
    // With "abc" and a text at offset 1, added is 2 and the new length 5; "bc" is copied from
    // offset 1 to offset 3, giving "abcbc". The source ends at the old length, so the two ranges
    // never overlap.
    const char* source = ownOffset >= 0 ? data_ + ownOffset : text;
    std::memcpy(data_ + oldLength, source, added);
    data_[length_] = '\0';
    return *this;
}

String& String::Append(char c) {
    uint32_t oldLength = length_;
    if (oldLength == kMaxLength) return *this;
    SetLength(oldLength + 1);
    if (data_ == nullptr || length_ != oldLength + 1) return *this;
    data_[oldLength] = c;
    data_[length_] = '\0';
    return *this;
}

String String::Concat(const String& a, const String& b) {
    String result(a);
    // If this append fails, the result is the copy of a alone.
    result.Append(b);
    return result;
}

String operator+(const String& a, const String& b) { return String::Concat(a, b); }

void String::Erase(uint32_t pos, uint32_t count) {
    if (pos >= length_) return;
    // Written as a subtraction so that pos + count cannot wrap past 32 bits.
    if (count > length_ - pos) count = length_ - pos;
    if (count == 0) return;
    uint32_t newLength = length_ - count;
    if (newLength == 0) {
        SetLength(0);
        return;
    }
    // Build the shortened text in a fresh block before touching the old one, so that a failed
    // allocation leaves the string exactly as it was rather than half moved.
    char* block = new (std::nothrow) char[static_cast<std::size_t>(newLength) + 1];
    if (block == nullptr) return;
    std::memcpy(block, data_, pos);
    // Erasing 2 characters at position 1 of "abcdef" makes newLength 4: "a" is copied first, then
    // the 3 characters from offset 3, giving "adef".
    std::memcpy(block + pos, data_ + pos + count, newLength - pos);
    block[newLength] = '\0';
    delete[] data_;
    data_ = block;
    length_ = newLength;
}

void String::MakeLower() {
    for (uint32_t i = 0; i < length_; ++i) {
        if (data_[i] >= 'A' && data_[i] <= 'Z') data_[i] = static_cast<char>(data_[i] + 32);
    }
}

bool String::Equals(const String& other) const {
    if (!IsEmpty() && !other.IsEmpty()) {
        return length_ == other.length_ && std::strcmp(data_, other.data_) == 0;
    }
    return IsEmpty() && other.IsEmpty();
}

bool String::Equals(const char* text) const {
    if (!IsEmpty() && text != nullptr) return std::strcmp(data_, text) == 0;
    return IsEmpty() && text == nullptr;
}

bool String::NotEquals(const String& other) const {
    if (!IsEmpty() && !other.IsEmpty()) return std::strcmp(data_, other.data_) != 0;
    return IsEmpty() != other.IsEmpty();
}

int String::Find(const char* needle, int start) const {
    if (IsEmpty() || needle == nullptr) return -1;
    if (start < 0) start = 0;
    // A start equal to the length is allowed: it points at the terminator, where a non-empty
    // needle is simply not found.
    if (static_cast<uint32_t>(start) > length_) return -1;
    const char* hit = std::strstr(data_ + start, needle);
    return hit != nullptr ? static_cast<int>(hit - data_) : -1;
}

int String::Find(const String& needle, int start) const {
    if (needle.IsEmpty()) return -1;
    return Find(needle.data_, start);
}

int String::ReverseFind(const String& needle, int before) const {
    if (IsEmpty() || needle.IsEmpty()) return -1;
    int64_t end = before < static_cast<int64_t>(length_) ? before : static_cast<int64_t>(length_);
    // Searching "abcab" for "ab" with before 4 tries positions 2, 1 and 0 and returns 0, as the
    // match at 3 would end at 5. The signed 64-bit p starts below zero when the needle is longer
    // than the range, and the loop is skipped.
    for (int64_t p = end - needle.length_; p >= 0; --p) {
        if (std::strncmp(data_ + p, needle.data_, needle.length_) == 0) return static_cast<int>(p);
    }
    return -1;
}

String String::Mid(int start, int count) const {
    String result;
    // The count is unsigned from the outset, so a caller's -1 means "to the end"; a negative start
    // that eats more than the whole count leaves nothing rather than wrapping to a huge count.
    uint32_t n = static_cast<uint32_t>(count);
    if (start < 0) {
        // Widened before negating, because the lowest int has no positive counterpart. Mid(-2, 5)
        // on "abcdef" cuts 2 from the count and returns the first 3 characters, "abc".
        uint32_t cut = static_cast<uint32_t>(-static_cast<int64_t>(start));
        if (cut >= n) return result;
        n -= cut;
        start = 0;
    }
    uint32_t from = static_cast<uint32_t>(start);
    if (from > length_) from = length_;
    if (IsEmpty() || from >= length_) return result;
    if (n > length_ - from) n = length_ - from;
    // n is now at most the length, which kMaxLength keeps within int, so the cast cannot turn
    // negative.
    result.Assign(data_ + from, static_cast<int>(n));
    return result;
}

char& String::operator[](uint32_t index) {
    if (index >= length_) FailIndexCheck("String", index, length_);
    return data_[index];
}

char String::operator[](uint32_t index) const {
    if (index > length_) FailIndexCheck("String", index, length_);
    return index == length_ ? '\0' : data_[index];
}

bool EqualsIgnoringCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        unsigned char ca = static_cast<unsigned char>(*a), cb = static_cast<unsigned char>(*b);
        if (ca >= 'A' && ca <= 'Z') ca = static_cast<unsigned char>(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z') cb = static_cast<unsigned char>(cb - 'A' + 'a');
        if (ca != cb) return false;
        // Both bytes are equal at this point, so one zero means that both texts ended together.
        // Neither pointer may be null.
        if (ca == 0) return true;
    }
}
