/*
 * Tests the copy-on-write list CowList using an element type that counts its copy constructions
 * and copy assignments. A copied list shares its body and every element until a write. A mutable
 * access detaches the body but copies only the element it reaches, and structural edits, swaps and
 * sorts on a copy leave the source intact. Const reads, algorithms on const ranges and equality
 * copy no element, and element addresses tell shared elements from detached ones.
 */
#include "model/core/CowList.h"

#include <algorithm>
#include <numeric>
#include <ranges>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace kavren {
namespace cow_list_tests {

// An element that counts its copies, to tell what a write detached.
struct Item {
    int value = 0;
    // Each test resets this just before the step it measures.
    static inline int copies = 0;
    Item(int v) : value(v) {}  // NOLINT(google-explicit-constructor)
    Item(const Item& o) : value(o.value) { ++copies; }
    Item& operator=(const Item& o) {
        value = o.value;
        ++copies;
        return *this;
    }
    // Defaulted moves leave the counter alone, so a count of zero shows elements were moved, not
    // copied.
    Item(Item&&) = default;
    Item& operator=(Item&&) = default;
    friend bool operator==(const Item&, const Item&) = default;
};

std::vector<int> values(const CowList<Item>& list) {
    std::vector<int> out;
    for (const Item& item : list) out.push_back(item.value);
    return out;
}

// The copies made while building the vector happen before any test resets the counter.
CowList<Item> oneToFour() { return CowList<Item>(std::vector<Item>{1, 2, 3, 4}); }

TEST(CowList, ACopySharesEveryElementUntilAWrite) {
    const CowList<Item> a = oneToFour();
    Item::copies = 0;
    CowList<Item> b = a;
    EXPECT_EQ(Item::copies, 0);
    EXPECT_TRUE(b.sharesBody(a));
    // Identical addresses show the copy reads the source's storage; as_const keeps operator[] off
    // its writing path.
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(&std::as_const(b)[i], &a[i]);
}

// Each mutable accessor detaches the body but copies exactly one element, the one it returns.
// Every other element of the copy keeps the original's address.
TEST(CowList, AWriteDetachesOnlyTheElementItReaches) {
    struct Case {
        const char* name;
        void (*write)(CowList<Item>&);
        std::vector<int> expected;
        std::size_t touched;
    };
    const std::vector<Case> cases{
        {"operator[]", [](CowList<Item>& l) { l[1].value = 20; }, {1, 20, 3, 4}, 1},
        {"at", [](CowList<Item>& l) { l.at(2).value = 30; }, {1, 2, 30, 4}, 2},
        {"front", [](CowList<Item>& l) { l.front().value = 10; }, {10, 2, 3, 4}, 0},
        {"back", [](CowList<Item>& l) { l.back().value = 40; }, {1, 2, 3, 40}, 3},
        {"iterator", [](CowList<Item>& l) { (l.begin() + 3)->value = 41; }, {1, 2, 3, 41}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CowList<Item> original = oneToFour();
        CowList<Item> copy = original;
        Item::copies = 0;
        c.write(copy);
        EXPECT_EQ(Item::copies, 1);
        EXPECT_EQ(values(copy), c.expected);
        EXPECT_EQ(values(original), (std::vector<int>{1, 2, 3, 4}));
        EXPECT_FALSE(copy.sharesBody(original));
        for (std::size_t i = 0; i < original.size(); ++i)
            EXPECT_EQ(&std::as_const(copy)[i] == &original[i], i != c.touched) << i;
    }
}

// A list sharing with no other writes through operator[] without any copy, and the element keeps
// its address.
TEST(CowList, AListOfItsOwnWritesInPlace) {
    CowList<Item> list = oneToFour();
    const Item* second = &std::as_const(list)[1];
    Item::copies = 0;
    list[1].value = 7;
    EXPECT_EQ(Item::copies, 0);
    EXPECT_EQ(&std::as_const(list)[1], second);
}

// Every structural edit on a copy changes only the copy, and size and empty must agree with the
// new contents.
TEST(CowList, StructuralChangesLeaveTheCopyAlone) {
    struct Case {
        const char* name;
        void (*change)(CowList<Item>&);
        std::vector<int> expected;
    };
    const std::vector<Case> cases{
        {"push_back", [](CowList<Item>& l) { l.push_back(5); }, {1, 2, 3, 4, 5}},
        {"emplace_back", [](CowList<Item>& l) { l.emplace_back(6); }, {1, 2, 3, 4, 6}},
        {"insert", [](CowList<Item>& l) { l.insert(l.cbegin() + 1, Item(9)); }, {1, 9, 2, 3, 4}},
        {"erase one", [](CowList<Item>& l) { l.erase(l.cbegin() + 2); }, {1, 2, 4}},
        {"erase range", [](CowList<Item>& l) { l.erase(l.cbegin(), l.cbegin() + 3); }, {4}},
        {"erase_if", [](CowList<Item>& l) { erase_if(l, [](const Item& i) { return i.value % 2 == 0; }); }, {1, 3}},
        {"pop_back", [](CowList<Item>& l) { l.pop_back(); }, {1, 2, 3}},
        {"clear", [](CowList<Item>& l) { l.clear(); }, {}},
        {"ranges::reverse", [](CowList<Item>& l) { std::ranges::reverse(l); }, {4, 3, 2, 1}},
        {"assign from vector", [](CowList<Item>& l) { l = std::vector<Item>{8}; }, {8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CowList<Item> original = oneToFour();
        CowList<Item> copy = original;
        c.change(copy);
        EXPECT_EQ(values(copy), c.expected);
        EXPECT_EQ(values(original), (std::vector<int>{1, 2, 3, 4}));
        EXPECT_EQ(copy.size(), c.expected.size());
        EXPECT_EQ(copy.empty(), c.expected.empty());
    }
}

// Reverse and iter_swap exchange elements by moves, so no Item is copied, and the copy's first
// element is still the original's third object.
TEST(CowList, SwapsMoveElementsWithoutCopyingThem) {
    const CowList<Item> original(std::vector<Item>{3, 1, 4, 2});
    CowList<Item> copy = original;
    Item::copies = 0;
    std::ranges::reverse(copy);
    std::ranges::iter_swap(copy.begin(), copy.begin() + 1);
    EXPECT_EQ(Item::copies, 0);
    EXPECT_EQ(values(copy), (std::vector<int>{4, 2, 1, 3}));
    EXPECT_EQ(&std::as_const(copy)[0], &original[2]);
    EXPECT_EQ(values(original), (std::vector<int>{3, 1, 4, 2}));
    // A sort moves values and so detaches what it moves; the copy still stays whole.
    std::ranges::sort(copy, {}, &Item::value);
    EXPECT_EQ(values(copy), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(values(original), (std::vector<int>{3, 1, 4, 2}));
}

// Lists compare by element values. A copy, a list built separately, and a copy whose first element
// was detached but rewritten to the same value all compare equal. A changed value or a shorter
// list does not.
TEST(CowList, EqualityComparesValuesAndSkipsSharedElements) {
    const CowList<Item> a = oneToFour();
    CowList<Item> sameValues = oneToFour();
    CowList<Item> copy = a;
    EXPECT_EQ(a, copy);
    EXPECT_EQ(a, sameValues);
    copy[0].value = 1;  // detached, equal value
    EXPECT_EQ(a, copy);
    copy[0].value = 9;
    EXPECT_NE(a, copy);
    copy.pop_back();
    EXPECT_NE(a, copy);
    EXPECT_EQ(CowList<Item>(), CowList<Item>(std::vector<Item>{}));
}

// Through a const reference, find, accumulate, count_if and indexOf read without copying and the
// body stays shared. indexOf of an address not in the list, here null, returns the size, 4.
TEST(CowList, ConstReadsAndAlgorithmsNeverDetach) {
    const CowList<Item> original = oneToFour();
    CowList<Item> copy = original;
    const CowList<Item>& reader = copy;
    Item::copies = 0;
    EXPECT_EQ(std::ranges::find(reader, 3, &Item::value) - reader.begin(), 2);
    EXPECT_EQ(std::accumulate(reader.begin(), reader.end(), 0, [](int s, const Item& i) { return s + i.value; }), 10);
    EXPECT_EQ(std::ranges::count_if(reader, [](const Item& i) { return i.value > 1; }), 3);
    EXPECT_EQ(reader.indexOf(&original[3]), 3u);
    EXPECT_EQ(reader.indexOf(nullptr), 4u);
    EXPECT_EQ(Item::copies, 0);
    const std::vector<Item> plain = reader.toVector();
    EXPECT_EQ(Item::copies, 4);  // the vector's own copies only
    EXPECT_EQ(plain, (std::vector<Item>{1, 2, 3, 4}));
    EXPECT_TRUE(copy.sharesBody(original));
}

}  // namespace cow_list_tests
}  // namespace kavren
