/*
 * Pins down how Array grows, shrinks, shifts, copies and fails. Make builds the arrays, and Join
 * and Values turn their counted elements into something that compares in one step. Plain ints show
 * the index arithmetic, String shows deep copies and moved texts, and Tracked counts live objects
 * to show when slots are constructed and destroyed. The tests near the end refuse nothrow
 * allocations inside a scope and then look at count, capacity and storage, because a failed call
 * must leave an array that can still be used.
 */
#include "engine/core/array.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/fixed64.h"
#include "engine/core/rect.h"
#include "engine/core/string.h"
#include "engine/core/vec2.h"
#include "tests/core/alloc_failure.h"

namespace {

struct PlainRecord {
    Vec2 position;
    float age;
    int kind;
};

// Counts constructions and destructions, and poisons itself when destroyed so that a read of a
// destroyed element shows.
struct Tracked {
    // Shared by all Tracked objects in the program, so a test that compares it with exact numbers
    // sets it to 0 first.
    static int alive;
    int value = 7;
    Tracked() { ++alive; }
    Tracked(const Tracked& other) : value(other.value) { ++alive; }
    // Assignment makes no new object and so leaves the counter alone.
    Tracked& operator=(const Tracked&) = default;
    ~Tracked() {
        value = -1;
        --alive;
    }
};
int Tracked::alive = 0;

// The element kinds that the game's arrays rely on: plain ones are left uninitialised and cost
// nothing to allocate, class ones are constructed and destroyed with the storage.
static_assert(Array<int>::kPlainElement);
static_assert(Array<float>::kPlainElement);
static_assert(Array<uint8_t>::kPlainElement);
static_assert(Array<uint16_t>::kPlainElement);
// A pointer is plain even though the class it points to is not, so the array does not destroy the
// strings it refers to.
static_assert(Array<String*>::kPlainElement);
static_assert(Array<Vec2>::kPlainElement);
static_assert(Array<Point>::kPlainElement);
static_assert(Array<Rect>::kPlainElement);
static_assert(Array<PlainRecord>::kPlainElement);
static_assert(!Array<String>::kPlainElement);
static_assert(!Array<Fixed64>::kPlainElement);

// With the default step of 1 the result is exactly full, three values giving capacity 3, and many
// tests rely on that so that the next Add has to grow. A larger step leaves spare slots: three
// values with step 8 give capacity 8.
template <typename T>
Array<T> Make(std::initializer_list<T> values, int growBy = 1) {
    Array<T> a;
    a.SetGrowBy(growBy);
    // An ASSERT macro cannot be used here, since it returns without a value and this function
    // returns an array.
    for (const T& v : values) EXPECT_TRUE(a.Add(v));
    return a;
}

// The comma after each text makes empty strings visible: three of them give ",,,", while an empty
// array gives nothing. It relies on c_str() being usable for a String whose Data() is null.
std::string Join(const Array<String>& a) {
    std::string out;
    for (const String& s : a) out += std::string(s.c_str()) + ",";
    return out;
}

std::vector<int> Values(const Array<int>& a) { return std::vector<int>(a.begin(), a.end()); }

TEST(ArrayTest, StartsEmptyWithStepOne) {
    Array<int> a;
    EXPECT_EQ(a.Count(), 0);
    EXPECT_EQ(a.Capacity(), 0);
    EXPECT_EQ(a.GrowBy(), 1);
    EXPECT_EQ(a.Data(), nullptr);
    // Iterating over null storage must run the body no times.
    for (int v : a) ADD_FAILURE() << v;
}

TEST(ArrayTest, GrowsByItsStep) {
    struct Case {
        int growBy;
        std::vector<int> capacities;  // after appends 1, 2, 3, ...
    };
    // Growth adds a fixed step and does not double. A step of 0 counts as 1, since otherwise an
    // append could never make room.
    const Case cases[] = {{1, {1, 2, 3, 4}}, {32, {32, 32}}, {0, {1, 2, 3}}};
    for (const Case& c : cases) {
        Array<int> a;
        a.SetGrowBy(c.growBy);
        for (size_t i = 0; i < c.capacities.size(); ++i) {
            ASSERT_TRUE(a.Add(static_cast<int>(i)));
            EXPECT_EQ(a.Capacity(), c.capacities[i]) << "step " << c.growBy << " append " << i;
        }
    }
    Array<int> big;
    big.SetGrowBy(32);
    std::vector<int> seen;
    for (int i = 0; i < 65; ++i) {
        big.Add(i);
        // Records a capacity when it changes, so 65 appends with step 32 must reallocate at the
        // 1st, 33rd and 65th.
        if (seen.empty() || seen.back() != big.Capacity()) seen.push_back(big.Capacity());
    }
    EXPECT_EQ(seen, (std::vector<int>{32, 64, 96}));
    EXPECT_EQ(big.Count(), 65);
    EXPECT_EQ(big[64], 64);
}

TEST(ArrayTest, StringElementsAreDeepCopies) {
    String text("abc");
    Array<String> a;
    a.Add(text);
    a.Add(String("def"));
    // Changing the source afterwards must not reach the copy in the array.
    text[0] = 'x';
    EXPECT_EQ(Join(a), "abc,def,");
    EXPECT_NE(a[0].Data(), text.Data());
}

TEST(ArrayTest, AddingOwnElementSurvivesGrowth) {
    Array<int> ints = Make({12345});
    ASSERT_EQ(ints.Capacity(), 1);
    // The argument refers into the block that this growth replaces, so the value must be secured
    // before the old block goes. The capacity of 1 checked above guarantees that growth happens.
    EXPECT_TRUE(ints.Add(ints[0]));
    EXPECT_EQ(Values(ints), (std::vector<int>{12345, 12345}));

    Array<String> strings = Make({String("first")});
    EXPECT_TRUE(strings.Add(strings[0]));
    EXPECT_EQ(Join(strings), "first,first,");

    Array<Tracked> tracked;
    // One slot, already counted, so the Add below has to grow. Reading the element after its
    // destruction could show the poison value -1 instead of 42.
    tracked.SetSize(1, false);
    tracked[0].value = 42;
    EXPECT_TRUE(tracked.Add(tracked[0]));
    EXPECT_EQ(tracked[1].value, 42);
}

TEST(ArrayTest, AddDefaultCountsSlotForCaller) {
    Array<PlainRecord> a;
    int first = a.AddDefault();
    int second = a.AddDefault();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(a.Count(), 2);
    // The slot of a plain record is uninitialised, so the test reads back just the field it has
    // written.
    a[second].kind = 3;
    EXPECT_EQ(a[1].kind, 3);
}

TEST(ArrayTest, ClassElementsLiveAndDieWithTheStorage) {
    Tracked::alive = 0;
    {
        Array<Tracked> a;
        a.SetCapacity(5, false);
        EXPECT_EQ(Tracked::alive, 5);  // all slots, not only the counted ones
        // Eight new slots are constructed and the five old ones destroyed. The array counts no
        // element at this point, so the number follows the capacity and not the count.
        a.SetCapacity(8, true);
        EXPECT_EQ(Tracked::alive, 8);
        a.Free();
        EXPECT_EQ(Tracked::alive, 0);
        // Storage left for the array's destructor, which runs at the closing brace; the count of 0
        // after it shows that the slots were destroyed.
        a.SetCapacity(3, false);
    }
    EXPECT_EQ(Tracked::alive, 0);

    Array<Fixed64> fixed;
    fixed.SetSize(4, false);
    // Class elements are constructed with their storage, so these read 0 without having been set,
    // as an int slot would not.
    for (const Fixed64& f : fixed) EXPECT_EQ(f.value, 0);
    Array<String> strings;
    strings.SetSize(2, false);
    for (const String& s : strings) EXPECT_EQ(s.Data(), nullptr);
}

TEST(ArrayTest, SetCapacityKeepsOrDropsElements) {
    Array<String> a = Make({String("p"), String("q"), String("r")});
    // The block's address is kept to tell a call that does nothing from one that reallocates at
    // the same size.
    const String* block = a.Data();
    EXPECT_TRUE(a.SetCapacity(3, true));
    EXPECT_EQ(a.Data(), block);  // same capacity: nothing happens

    EXPECT_TRUE(a.SetCapacity(6, true));
    EXPECT_EQ(a.Capacity(), 6);
    EXPECT_EQ(a.Count(), 3);
    EXPECT_EQ(Join(a), "p,q,r,");

    EXPECT_TRUE(a.SetCapacity(4, false));
    EXPECT_EQ(a.Capacity(), 4);
    EXPECT_EQ(a.Count(), 3);  // the count stays; the caller refills the slots
    // The slots are newly constructed, so the three that still count hold empty strings.
    EXPECT_EQ(Join(a), ",,,");

    EXPECT_TRUE(a.SetCapacity(0, true));
    EXPECT_EQ(a.Data(), nullptr);
    EXPECT_EQ(a.Count(), 0);
    EXPECT_EQ(a.Capacity(), 0);
    // A negative capacity is treated as 0 and reported as success.
    EXPECT_TRUE(a.SetCapacity(-3, true));
    EXPECT_EQ(a.Capacity(), 0);
}

TEST(ArrayTest, ShrinkingBelowCountClampsCount) {
    // The count is cut from 5 to 2 whether or not the texts are kept, as it must not exceed the
    // capacity. Without keeping, the slots hold nothing worth comparing.
    for (bool keep : {true, false}) {
        Array<String> a = Make({String("a"), String("b"), String("c"), String("d"), String("e")});
        EXPECT_TRUE(a.SetCapacity(2, keep));
        EXPECT_EQ(a.Capacity(), 2);
        EXPECT_EQ(a.Count(), 2) << "keep " << keep;
        if (keep) {
            EXPECT_EQ(Join(a), "a,b,");
        }
        EXPECT_EQ(a.At(2), nullptr);
        // Count and capacity are both 2 here, so this append grows and must land in slot 2.
        EXPECT_TRUE(a.Add(String("f")));
        EXPECT_EQ(a.Count(), 3);
        EXPECT_STREQ(a[2].c_str(), "f");
    }
}

TEST(ArrayTest, SetSizeCountsEverySlot) {
    Array<int> a = Make({1, 2, 3, 4, 5});
    EXPECT_TRUE(a.SetSize(2, true));
    EXPECT_EQ(a.Count(), 2);
    EXPECT_EQ(a.Capacity(), 2);
    EXPECT_EQ(Values(a), (std::vector<int>{1, 2}));
    EXPECT_TRUE(a.SetSize(4, true));
    EXPECT_EQ(a.Count(), 4);
    // Slots 2 and 3 are counted but uninitialised after the growth, so just the kept part is
    // checked.
    EXPECT_EQ(a[1], 2);
    EXPECT_TRUE(a.SetSize(0, true));
    EXPECT_EQ(a.Count(), 0);
}

TEST(ArrayTest, FreeKeepsGrowthStep) {
    Array<int> a = Make({1, 2}, 32);
    a.Free();
    EXPECT_EQ(a.Data(), nullptr);
    EXPECT_EQ(a.Count(), 0);
    EXPECT_EQ(a.Capacity(), 0);
    EXPECT_EQ(a.GrowBy(), 32);
    a.Add(9);
    EXPECT_EQ(a.Capacity(), 32);
}

TEST(ArrayTest, SetCountStaysWithinCapacity) {
    Array<int> a;
    // Reserves slots without counting them; SetCount then brings them into use.
    a.SetCapacity(4, false);
    EXPECT_TRUE(a.SetCount(3));
    EXPECT_EQ(a.Count(), 3);
    // A count outside 0 to 4 is refused rather than clamped, so the count stays 3.
    EXPECT_FALSE(a.SetCount(5));
    EXPECT_FALSE(a.SetCount(-1));
    EXPECT_EQ(a.Count(), 3);
}

TEST(ArrayTest, RemoveAt) {
    struct Case {
        int index;
        int n;
        bool result;
        std::vector<int> expected;
    };
    // A run that reaches past the end is cut off there: index 2 with n of 5 removes two elements.
    // Index 4, equal to the count, is accepted with n of 0. A negative index or n, or an index
    // beyond the count, changes nothing.
    const Case cases[] = {
        {1, 1, true, {1, 3, 4}},      {2, 5, true, {1, 2}},        {0, 4, true, {}},
        {3, 1, true, {1, 2, 3}},      {4, 0, true, {1, 2, 3, 4}},  {1, 2, true, {1, 4}},
        {-1, 1, false, {1, 2, 3, 4}}, {5, 1, false, {1, 2, 3, 4}}, {1, -1, false, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        Array<int> a = Make({1, 2, 3, 4});
        EXPECT_EQ(a.RemoveAt(c.index, c.n), c.result) << c.index << " " << c.n;
        EXPECT_EQ(Values(a), c.expected) << c.index << " " << c.n;
        EXPECT_EQ(a.Capacity(), 4);
    }
    Array<int> none;
    EXPECT_FALSE(none.RemoveAt(0, 1));
}

TEST(ArrayTest, RemoveAtShiftsStrings) {
    Array<String> a = Make({String("p"), String("q"), String("r"), String("s")});
    EXPECT_TRUE(a.RemoveAt(1, 1));
    EXPECT_EQ(Join(a), "p,r,s,");
}

TEST(ArrayTest, RemoveSwap) {
    struct Case {
        int index;
        std::string expected;
        int indexAfter;
    };
    // The last element fills the gap and the index, passed by reference, steps back by one.
    // Removing index 1 moves "s" there and leaves 0, so a loop's increment comes back to the moved
    // element. Removing index 0 leaves -1 for the same reason.
    const Case cases[] = {{1, "p,s,r,", 0}, {3, "p,q,r,", 2}, {0, "s,q,r,", -1}};
    for (const Case& c : cases) {
        Array<String> a = Make({String("p"), String("q"), String("r"), String("s")});
        int index = c.index;
        EXPECT_TRUE(a.RemoveSwap(index));
        EXPECT_EQ(Join(a), c.expected);
        EXPECT_EQ(index, c.indexAfter);
    }
}

TEST(ArrayTest, RemoveSwapInForwardLoopVisitsMovedElement) {
    Array<int> a = Make({2, 4, 1, 6, 3, 8});
    for (int i = 0; i < a.Count(); ++i) {
        // At i = 0 the 2 is replaced by 8 and the 8 by 3, which stays. At i = 1 the 4 is replaced
        // by 6 and the 6 by 1. Without the step back, the 8 and the 6 would be skipped.
        if (a[i] % 2 == 0) a.RemoveSwap(i);
    }
    EXPECT_EQ(Values(a), (std::vector<int>{3, 1}));
}

TEST(ArrayTest, RemoveSwapRefusesBadIndex) {
    Array<int> a = Make({1, 2});
    for (int bad : {-1, 2, 5}) {
        int index = bad;
        EXPECT_FALSE(a.RemoveSwap(index));
        // A refused call must leave the index alone, since nothing has moved.
        EXPECT_EQ(index, bad);
    }
    EXPECT_EQ(a.Count(), 2);
    Array<int> none;
    int zero = 0;
    EXPECT_FALSE(none.RemoveSwap(zero));
}

TEST(ArrayTest, InsertAt) {
    struct Case {
        int index;
        bool result;
        std::string expected;
    };
    // An index past the end appends, as 9 does here, while a negative one is refused. The arrays
    // are full, so each accepted insertion grows as well.
    const Case cases[] = {
        {0, true, "v,a,b,c,"}, {1, true, "a,v,b,c,"}, {2, true, "a,b,v,c,"},
        {3, true, "a,b,c,v,"}, {9, true, "a,b,c,v,"}, {-1, false, "a,b,c,"},
    };
    for (const Case& c : cases) {
        Array<String> a = Make({String("a"), String("b"), String("c")});
        EXPECT_EQ(a.InsertAt(String("v"), c.index), c.result) << c.index;
        EXPECT_EQ(Join(a), c.expected) << c.index;
    }
    Array<String> empty;
    EXPECT_TRUE(empty.InsertAt(String("only"), 0));
    EXPECT_EQ(Join(empty), "only,");
}

TEST(ArrayTest, InsertOwnElementWhileGrowing) {
    Array<String> a = Make({String("a"), String("b"), String("c")});
    ASSERT_EQ(a.Capacity(), 3);
    // The value refers to a slot that is both moved and reallocated during the call. The array is
    // full again after it, so the second insertion meets the same situation with a slot in the
    // middle.
    EXPECT_TRUE(a.InsertAt(a[2], 0));
    EXPECT_EQ(Join(a), "c,a,b,c,");
    EXPECT_TRUE(a.InsertAt(a[1], 1));
    EXPECT_EQ(Join(a), "c,a,a,b,c,");
}

TEST(ArrayTest, IndexOf) {
    Array<String> names = Make({String("x"), String("y"), String("x")});
    EXPECT_EQ(names.IndexOf(String("x")), 0);  // by content, first occurrence
    EXPECT_EQ(names.IndexOf(String("y")), 1);
    EXPECT_EQ(names.IndexOf(String("z")), -1);
    EXPECT_EQ(names.IndexOf(String()), -1);
    EXPECT_EQ(Array<String>().IndexOf(String("x")), -1);

    String first("same");
    String second("same");
    // Both strings hold the same text, so a comparison by content would find index 0.
    Array<String*> pointers = Make({&first, &second});
    EXPECT_EQ(pointers.IndexOf(&second), 1);  // pointers compare by address
}

TEST(ArrayTest, AssignCopiesEverything) {
    Array<String> source = Make({String("a"), String("b")}, 32);
    // Leaves one element in 32 slots, so the copy shows that capacity and step are taken over
    // along with the count.
    source.RemoveAt(1, 1);
    Array<String> copy = Make({String("old"), String("old"), String("old")});
    EXPECT_TRUE(copy.Assign(source));
    EXPECT_EQ(copy.Count(), 1);
    EXPECT_EQ(copy.Capacity(), 32);
    EXPECT_EQ(copy.GrowBy(), 32);
    EXPECT_EQ(Join(copy), "a,");
    EXPECT_NE(copy[0].Data(), source[0].Data());

    // Assigning to itself must not free the elements before they are read.
    EXPECT_TRUE(copy.Assign(copy));
    EXPECT_EQ(Join(copy), "a,");

    Array<String> nothing;
    EXPECT_TRUE(copy.Assign(nothing));
    EXPECT_EQ(copy.Data(), nullptr);
    EXPECT_EQ(copy.Count(), 0);
}

TEST(ArrayTest, CopyAndMoveConstruction) {
    Array<int> a = Make({1, 2, 3}, 8);
    Array<int> b(a);
    EXPECT_NE(b.Data(), a.Data());
    EXPECT_EQ(Values(b), Values(a));
    const int* block = a.Data();
    // The move takes over the block and the step without copying, and leaves the source empty.
    Array<int> c(std::move(a));
    EXPECT_EQ(c.Data(), block);
    EXPECT_EQ(c.GrowBy(), 8);
    EXPECT_EQ(a.Data(), nullptr);  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(a.Count(), 0);       // NOLINT(bugprone-use-after-move)
    b = std::move(c);
    EXPECT_EQ(b.Data(), block);
}

TEST(ArrayTest, CheckedAccess) {
    Array<int> a = Make({5, 6});
    a.SetCapacity(4, true);
    EXPECT_EQ(*a.At(1), 6);
    EXPECT_EQ(a.At(2), nullptr);  // a slot of the storage, but not in use
    EXPECT_EQ(a.At(-1), nullptr);
    EXPECT_EQ(Array<int>().At(0), nullptr);
}

// The name ends in DeathTest because GoogleTest runs such suites before the others. The statements
// run in a child process, so the array here is not changed. Slot 2 exists in the storage of four
// but is not counted, and it must abort all the same.
TEST(ArrayDeathTest, IndexOutsideCountAborts) {
    Array<int> a = Make({5, 6});
    a.SetCapacity(4, true);
    EXPECT_DEATH(a[2] = 1, "Array: index 2 out of range \\(size 2\\)");
    EXPECT_DEATH(a[-1] = 1, "Array: index -1");
    const Array<int> empty;
    EXPECT_DEATH((void)empty[0], "Array: index 0");
}

// Growth that cannot be had reports false and leaves count, capacity, storage and elements as
// they were, for plain and for class elements.
TEST(ArrayTest, FailedGrowthChangesNothing) {
    struct Case {
        const char* name;
        int allowed;  // nothrow allocations that succeed before the failures start
        std::function<bool(Array<String>&)> grow;
    };
    const Case cases[] = {
        {"Add, copy of the value fails", 0, [](Array<String>& a) { return a.Add(String("x")); }},
        {"Add, storage fails", 1, [](Array<String>& a) { return a.Add(String("x")); }},
        {"Add own element", 1, [](Array<String>& a) { return a.Add(a[0]); }},
        {"AddDefault", 0, [](Array<String>& a) { return a.AddDefault() >= 0; }},
        {"InsertAt", 1, [](Array<String>& a) { return a.InsertAt(String("x"), 0); }},
        {"SetCapacity keep", 0, [](Array<String>& a) { return a.SetCapacity(10, true); }},
    };
    for (const Case& c : cases) {
        Array<String> a = Make({String("p"), String("q"), String("r")});
        const String* block = a.Data();
        bool result;
        {
            // The array is built before this scope and checked after it, so the allowance is spent
            // by the call under test alone.
            ScopedAllocationFailure failure(c.allowed);
            result = c.grow(a);
            // Shows that an allocation was really refused; without it, a call that returned false
            // for another reason would pass.
            EXPECT_GT(failure.Refused(), 0) << c.name;
        }
        EXPECT_FALSE(result) << c.name;
        EXPECT_EQ(a.Data(), block) << c.name;
        EXPECT_EQ(a.Count(), 3) << c.name;
        EXPECT_EQ(a.Capacity(), 3) << c.name;
        EXPECT_EQ(Join(a), "p,q,r,") << c.name;
    }

    Array<int> ints = Make({1, 2});
    {
        ScopedAllocationFailure failure;
        // The two slots are full, so this needs new storage; plain elements take the same rule as
        // strings.
        EXPECT_FALSE(ints.Add(3));
        EXPECT_EQ(ints.AddDefault(), -1);
    }
    EXPECT_EQ(Values(ints), (std::vector<int>{1, 2}));
    EXPECT_EQ(ints.Capacity(), 2);
}

// Growing, shifting and inserting move the texts: once the new storage is had, nothing else can
// run out of memory halfway and leave empty or duplicated names behind.
TEST(ArrayTest, StringShuffleNeedsNoTextAllocations) {
    Array<String> a = Make({String("p"), String("q"), String("r")});
    {
        ScopedAllocationFailure failure(1);  // only the new storage
        EXPECT_TRUE(a.SetCapacity(8, true));
    }
    EXPECT_EQ(Join(a), "p,q,r,");
    // Lengths differ, so a copy from slot to slot would need a new block every time.
    Array<String> b = Make({String("p"), String("qq"), String("rrr"), String("ssss")});
    {
        // The array drops from four elements to two before the insertion, so it needs no new
        // storage. The order goes from qq, rrr, ssss to ssss, rrr, and then a copy of rrr goes in
        // front.
        ScopedAllocationFailure failure(1);  // only the inserted text's copy
        EXPECT_TRUE(b.RemoveAt(0, 1));
        int index = 0;
        EXPECT_TRUE(b.RemoveSwap(index));
        EXPECT_TRUE(b.InsertAt(b[1], 0));
        EXPECT_EQ(failure.Refused(), 0);
    }
    EXPECT_EQ(Join(b), "rrr,ssss,rrr,");
}

TEST(ArrayTest, AddReportsTextThatCouldNotBeCopied) {
    Array<String> a = Make({String("p")});
    // Spare slots mean that the failure can come just from copying the text, not from growing.
    a.SetCapacity(4, true);
    const String name("name");
    {
        ScopedAllocationFailure failure;
        EXPECT_FALSE(a.Add(name));
        // A refused insertion must not have shifted "p" or counted an empty slot.
        EXPECT_FALSE(a.InsertAt(name, 0));
    }
    EXPECT_EQ(Join(a), "p,");
    EXPECT_EQ(a.Capacity(), 4);
}

TEST(ArrayTest, FailedReallocationWithoutKeepLeavesArrayFreed) {
    Array<int> a = Make({1, 2, 3});
    {
        ScopedAllocationFailure failure;
        // When the elements need not be kept, a failure gives up the old block too, unlike a
        // failed growth that keeps them. The count must then be 0, or later reads would go through
        // null storage.
        EXPECT_FALSE(a.SetCapacity(8, false));
    }
    EXPECT_EQ(a.Data(), nullptr);
    EXPECT_EQ(a.Count(), 0);
    EXPECT_EQ(a.Capacity(), 0);
    EXPECT_EQ(a.At(0), nullptr);
    EXPECT_TRUE(a.Add(4));  // sized again by the next growth
    EXPECT_EQ(Values(a), (std::vector<int>{4}));
}

TEST(ArrayTest, FailedAssignLeavesNoPartialCopy) {
    Array<String> source = Make({String("a"), String("b"), String("c")});
    for (int allowed : {0, 1, 2}) {  // the storage, the first or the second text fails
        Array<String> copy = Make({String("old")});
        {
            ScopedAllocationFailure failure(allowed);
            EXPECT_FALSE(copy.Assign(source)) << allowed;
        }
        // The earlier content "old" is not restored: a failed Assign leaves an empty array, not a
        // mixture of copied and missing texts.
        EXPECT_EQ(copy.Count(), 0) << allowed;
        EXPECT_EQ(copy.Data(), nullptr) << allowed;
    }
}

}  // namespace
