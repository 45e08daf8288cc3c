// Looking up the kind of an opening record and making its object.
#include "foundation/records/RecordKindTable.h"

#include "foundation/object/CSObject.h"

#include <gtest/gtest.h>

namespace {

// sides() differs for each concrete shape, so the number it returns shows which table entry made
// the object.
struct Shape : CSObject {
    virtual int sides() const = 0;
};
struct Triangle : Shape {
    int sides() const override { return 3; }
};
struct Square : Shape {
    int sides() const override { return 4; }
};
struct Pentagon : Shape {
    int sides() const override { return 5; }
};

// Stands in for a factory that finds its tag but gets no object, which the lookup must report
// differently from an unknown tag.
Shape* makeNothing()
{
    return nullptr;
}

// Tags ascend with gaps between them, so a lookup can miss below the first, inside a gap and above
// the last.
constexpr std::array<RecordKind<Shape>, 4> kShapes = {{
    {3, MakeRecordKind<Shape, Triangle>},
    {40, MakeRecordKind<Shape, Square>},
    {41, MakeRecordKind<Shape, Pentagon>},
    {900, makeNothing},
}};
static_assert(IsRecordKindTableSorted(kShapes));
static_assert(FindRecordKind(kShapes, 40) == &kShapes[1]);
// 39 lies right before an entry; a search returning the nearest following kind would fail here.
static_assert(FindRecordKind(kShapes, 39) == nullptr);

// The check catches tables out of order or with a tag twice.
constexpr std::array<RecordKind<Shape>, 2> kReversed = {{{5, nullptr}, {4, nullptr}}};
// Equal neighbours must fail too, so the order required is strictly ascending.
constexpr std::array<RecordKind<Shape>, 2> kRepeated = {{{4, nullptr}, {4, nullptr}}};
constexpr std::array<RecordKind<Shape>, 0> kEmpty = {};
static_assert(!IsRecordKindTableSorted(kReversed));
static_assert(!IsRecordKindTableSorted(kRepeated));
static_assert(IsRecordKindTableSorted(kEmpty) && FindRecordKind(kEmpty, 0) == nullptr);

TEST(RecordKindTableTest, EveryTagMakesItsKindAndOthersAreRefused)
{
    struct Case {
        uint16_t tag;
        uint32_t status;
        int sides;
    };
    // Tag 900 is in the table but its factory returns null, hence MemoryFull; absent tags give
    // NotSupported.
    const Case cases[] = {
        {3, Status::Ok, 3},
        {40, Status::Ok, 4},
        {41, Status::Ok, 5},
        {0, Status::NotSupported, 0},
        {4, Status::NotSupported, 0},
        {42, Status::NotSupported, 0},
        {901, Status::NotSupported, 0},
        {900, Status::MemoryFull, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        std::unique_ptr<Shape> made;
        EXPECT_EQ(MakeObjectOfRecordKind(kShapes, c.tag, made), c.status);
        // A refused tag must leave the pointer empty, which counts as 0 sides.
        EXPECT_EQ(made ? made->sides() : 0, c.sides);
    }
}

} // namespace
