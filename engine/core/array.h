#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/core/index_check.h"
#include "engine/core/string.h"

// A copy of an element can fail without telling only where the element allocates silently;
// String shows it by a length that differs from its source's. Other types copy or don't compile.
template <typename T>
bool ElementCopyComplete(const T&, const T&) {
    return true;
}
inline bool ElementCopyComplete(const String& copy, const String& source) { return copy.Length() == source.Length(); }

// The program's growable array: storage for `capacity` elements of which the first `count` are
// in use. A full array grows by `growBy` elements, never by doubling: owners that append often
// choose a larger step.
//
// Elements of class type are constructed with the storage and destroyed with it; plain elements
// (numbers, pointers, plain records) are left uninitialised, as an array-new of a trivially
// constructible type does. Element transfers inside the array move rather than copy, so moving a
// String never allocates and a growth or shift cannot half fail. Failures are reported as false
// (or -1) and leave the array as it was.
template <typename T>
class Array {
public:
    static constexpr bool kPlainElement =
        std::is_trivially_default_constructible_v<T> && std::is_trivially_destructible_v<T>;

    Array() = default;
    Array(const Array& other) { Assign(other); }
    Array(Array&& other) noexcept {
        growBy_ = other.growBy_;
        Steal(other);
    }
    ~Array() { Free(); }

    Array& operator=(const Array& other) {
        Assign(other);
        return *this;
    }
    Array& operator=(Array&& other) noexcept {
        if (this != &other) {
            Free();
            growBy_ = other.growBy_;
            Steal(other);
        }
        return *this;
    }

    int Count() const { return count_; }
    int Capacity() const { return capacity_; }
    bool IsEmpty() const { return count_ == 0; }
    int GrowBy() const { return growBy_; }
    // A step below 1 would let an append write into a full array; it is raised to 1.
    void SetGrowBy(int step) { growBy_ = step < 1 ? 1 : step; }

    // After SetCapacity the caller decides how many slots are in use. Refused (false, unchanged)
    // outside 0..capacity.
    bool SetCount(int n) {
        if (n < 0 || n > capacity_) return false;
        count_ = n;
        return true;
    }

    T* Data() { return data_; }
    const T* Data() const { return data_; }
    T* begin() { return data_; }
    T* end() { return data_ + count_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + count_; }

    // Checked access to the slots in use: At gives null outside 0..count-1, operator[] aborts with
    // a message there (release builds too) instead of touching memory beside the storage.
    T* At(int index) { return index >= 0 && index < count_ ? data_ + index : nullptr; }
    const T* At(int index) const { return index >= 0 && index < count_ ? data_ + index : nullptr; }
    T& operator[](int index) {
        if (index < 0 || index >= count_) FailIndexCheck("Array", index, count_);
        return data_[index];
    }
    const T& operator[](int index) const {
        if (index < 0 || index >= count_) FailIndexCheck("Array", index, count_);
        return data_[index];
    }

    bool Add(const T& value) {
        // The copy is taken first: value may be one of our own elements, whose storage the growth
        // below frees.
        T copy(value);
        if (!ElementCopyComplete(copy, value)) return false;
        if (count_ == capacity_ && !Grow()) return false;
        if (data_ == nullptr) return false;
        data_[count_] = std::move(copy);
        ++count_;
        return true;
    }

    // Counts one more slot, left as the storage holds it for the caller to fill; its index, or -1
    // when the array could not grow.
    int AddDefault() {
        if (count_ == capacity_ && !Grow()) return -1;
        if (data_ == nullptr) return -1;
        return count_++;
    }

    // Resizes the storage to n elements. With keep the first min(n, capacity) slots survive and a
    // failed allocation changes nothing; without keep (or with no storage yet) the old storage is
    // dropped first, so a failure leaves the array freed. The count is kept, except that it never
    // exceeds the new capacity.
    bool SetCapacity(int n, bool keep) {
        if (n == capacity_) return true;
        if (n <= 0) {
            Free();
            return true;
        }
        if (data_ != nullptr && keep) {
            T* block = Allocate(n);
            if (block == nullptr) return false;
            int kept = n < capacity_ ? n : capacity_;
            for (int i = 0; i < kept; ++i) block[i] = std::move(data_[i]);
            delete[] data_;
            data_ = block;
            capacity_ = n;
            if (count_ > n) count_ = n;
            return true;
        }
        int oldCount = count_;
        Free();
        data_ = Allocate(n);
        if (data_ == nullptr) return false;
        capacity_ = n;
        count_ = oldCount < n ? oldCount : n;
        return true;
    }

    // SetCapacity, then every slot counts.
    bool SetSize(int n, bool keep) {
        if (!SetCapacity(n, keep)) return false;
        count_ = capacity_;
        return true;
    }

    // Destroys and frees the storage; the growth step stays.
    void Free() {
        delete[] data_;
        data_ = nullptr;
        count_ = 0;
        capacity_ = 0;
    }

    // Removes n elements from index, moving the rest down in order; when fewer than n follow, the
    // array is cut at index. False on no storage or an index outside 0..count.
    bool RemoveAt(int index, int n = 1) {
        if (data_ == nullptr || index < 0 || index > count_ || n < 0) return false;
        if (static_cast<int64_t>(index) + n < count_) {
            for (int i = index + n; i < count_; ++i) data_[i - n] = std::move(data_[i]);
            count_ -= n;
        } else {
            count_ = index;
        }
        return true;
    }

    // Removes the element at index by moving the last one into its place (order is not kept), and
    // steps index back by one so that a loop stepping forwards visits the moved element next.
    bool RemoveSwap(int& index) {
        if (data_ == nullptr || index < 0 || index >= count_) return false;
        if (index != count_ - 1) data_[index] = std::move(data_[count_ - 1]);
        --count_;
        --index;
        return true;
    }

    // Inserts before index; an index at or beyond the count appends. Nothing changes when the
    // array cannot grow.
    bool InsertAt(const T& value, int index) {
        if (index < 0) return false;
        int oldCount = count_;
        if (!Add(value)) return false;
        if (index >= oldCount) return true;
        T inserted(std::move(data_[oldCount]));
        for (int i = oldCount; i > index; --i) data_[i] = std::move(data_[i - 1]);
        data_[index] = std::move(inserted);
        return true;
    }

    // The first index holding an element equal to value, or -1.
    int IndexOf(const T& value) const {
        for (int i = 0; i < count_; ++i) {
            if (data_[i] == value) return i;
        }
        return -1;
    }

    // Becomes a copy of other: same capacity, count, elements and growth step. On failure the
    // array is left freed and false returned, never a partial copy.
    bool Assign(const Array& other) {
        if (this == &other) return true;
        if (other.data_ == nullptr) {
            Free();
            return true;
        }
        if (!SetSize(other.capacity_, false)) return false;
        for (int i = 0; i < other.count_; ++i) {
            data_[i] = other.data_[i];
            if (!ElementCopyComplete(data_[i], other.data_[i])) {
                Free();
                return false;
            }
        }
        count_ = other.count_;
        growBy_ = other.growBy_;
        return true;
    }

private:
    static T* Allocate(int n) { return new (std::nothrow) T[static_cast<std::size_t>(n)]; }

    bool Grow() {
        if (capacity_ > std::numeric_limits<int>::max() - growBy_) return false;
        return SetCapacity(capacity_ + growBy_, true);
    }

    void Steal(Array& other) {
        data_ = std::exchange(other.data_, nullptr);
        count_ = std::exchange(other.count_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
    }

    T* data_ = nullptr;
    int count_ = 0;
    int capacity_ = 0;
    int growBy_ = 1;
};
