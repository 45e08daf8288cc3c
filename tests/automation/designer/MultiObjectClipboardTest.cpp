// The three blocks a copy of several objects offers: the objects' archive,
// the descriptor block and the offset block, byte for byte where the host
// reads them.
#include "automation/designer/ClipboardArguments.h"
#include "automation/designer/MultiObjectClipboard.h"
#include "platform/com/SafeArray.h"
#include "report/objects/RDObjectClipboard.h"
#include "tests/commands/formats/FormatCommandsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>
#include <memory>

namespace multiobjectclipboardtest {

using namespace formatcommandstest;

uint16_t wordAt(const RDClipboardBlock& block, size_t at)
{
    return static_cast<uint16_t>(block[at] | block[at + 1] << 8);
}

int32_t longAt(const RDClipboardBlock& block, size_t at)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(block[at + i]) << (8 * i);
    return static_cast<int32_t>(value);
}

class MultiObjectClipboardTest : public FormatCommandsTest {
protected:
    RDTextObject* words = placeText(report.detail(), RECT{100, 20, 1540, 260}, u"Words");
    RDReportObject* box = placeBox(report.detail(), RECT{2000, 300, 3440, 600});
    RDFieldObject* amount = numberField(report.detail(), RECT{4000, 40, 5440, 280}, u"quantity");
};

TEST_F(MultiObjectClipboardTest, ThreeObjectsFillThreeEntriesOfEachBlockAndLeaveTheRestZero)
{
    RDReportObjectList list;
    for (RDReportObject* object : {static_cast<RDReportObject*>(words), box, static_cast<RDReportObject*>(amount)})
        ASSERT_TRUE(list.add(object));
    RDClipboardData data;
    ASSERT_EQ(MultiObjectClipboard::copyObjects(list, {POINT{7, 8}, POINT{-9, 10}}, data), S_OK);

    const RDClipboardBlock* descriptors = data.getBlock(RDObjectClipboard::multiObjectDescriptorsFormat());
    ASSERT_NE(descriptors, nullptr);
    ASSERT_EQ(descriptors->size(), 5002u);
    EXPECT_EQ(wordAt(*descriptors, 0), 3);
    EXPECT_TRUE(std::all_of(descriptors->begin() + 152, descriptors->end(), [](uint8_t byte) { return byte == 0; }));
    for (size_t i = 0; i < 3; ++i) {
        const size_t entry = 2 + 50 * i;
        EXPECT_EQ(wordAt(*descriptors, entry), 50) << i;
        EXPECT_EQ(longAt(*descriptors, entry + 2), list.object(static_cast<int32_t>(i))->getWidth()) << i;
        // The size the copy does not fill.
        EXPECT_EQ(longAt(*descriptors, entry + 26), 0) << i;
        EXPECT_EQ(longAt(*descriptors, entry + 30), 0) << i;
    }
    // Text and field objects carry their baseline, a box none.
    int32_t baseline = 0;
    ASSERT_TRUE(words->getBaseline(baseline));
    EXPECT_EQ(longAt(*descriptors, 2 + 34), baseline);
    EXPECT_EQ(static_cast<uint32_t>(longAt(*descriptors, 52 + 34)), 0x80000000u);
    EXPECT_NE(static_cast<uint32_t>(longAt(*descriptors, 102 + 34)), 0x80000000u);
    EXPECT_EQ(wordAt(*descriptors, 102 + 46), 1);
    EXPECT_EQ(wordAt(*descriptors, 102 + 48), 8);
    EXPECT_EQ(wordAt(*descriptors, 52 + 48), 6);

    const RDClipboardBlock* offsets = data.getBlock(MultiObjectClipboard::sectionOffsetFormat());
    ASSERT_NE(offsets, nullptr);
    ASSERT_EQ(offsets->size(), 2404u);
    EXPECT_EQ(wordAt(*offsets, 0), 3);
    EXPECT_EQ(wordAt(*offsets, 2), 0);
    EXPECT_EQ(longAt(*offsets, 4), 7);
    EXPECT_EQ(longAt(*offsets, 8), 8);
    EXPECT_EQ(longAt(*offsets, 12), -9);
    // The third object has no pair of its own.
    EXPECT_EQ(longAt(*offsets, 20), 0);
    EXPECT_EQ(longAt(*offsets, 24), 0);
    for (size_t i = 0; i < 3; ++i) {
        const RECT bounds = list.object(static_cast<int32_t>(i))->getBounds();
        const LONG expected[4] = {bounds.left, bounds.top, bounds.right, bounds.bottom};
        for (size_t k = 0; k < 4; ++k)
            EXPECT_EQ(longAt(*offsets, 804 + 16 * i + 4 * k), expected[k]) << i << "," << k;
    }
    EXPECT_EQ(longAt(*offsets, 820), 2000);
    EXPECT_EQ(longAt(*offsets, 836 + 4), 40);
    EXPECT_TRUE(std::all_of(offsets->begin() + 852, offsets->end(), [](uint8_t byte) { return byte == 0; }));

}

TEST_F(MultiObjectClipboardTest, TheArchiveReadsBackAsTheObjectsInOrder)
{
    RDReportObjectList list;
    ASSERT_TRUE(list.add(amount));
    ASSERT_TRUE(list.add(words));
    RDClipboardData data;
    ASSERT_EQ(MultiObjectClipboard::copyObjects(list, {}, data), S_OK);
    RDObjectClipboard::MultiObjectReader reader;
    ASSERT_EQ(reader.open(data), Status::Ok);
    ASSERT_EQ(reader.getCount(), 2);
    for (uint16_t kind : {uint16_t(8), uint16_t(12)}) {
        RDReportObject* read = nullptr;
        ASSERT_EQ(reader.readNext(pageHeader(), read), Status::Ok) << kind;
        std::unique_ptr<RDReportObject> owned(read);
        EXPECT_EQ(read->getObjectTypeCode(), kind);
    }
}

TEST_F(MultiObjectClipboardTest, NinetyNineObjectsAreCopiedAndAHundredOrNoneAreRefused)
{
    RDReportObjectList list;
    for (int32_t i = 0; i < 99; ++i)
        ASSERT_TRUE(list.add(placeBox(report.detail(), RECT{10 * i, 700, 10 * i + 100, 800})));
    RDClipboardData data;
    ASSERT_EQ(MultiObjectClipboard::copyObjects(list, {}, data), S_OK);
    EXPECT_EQ(wordAt(*data.getBlock(RDObjectClipboard::multiObjectDescriptorsFormat()), 0), 99);
    // The hundredth entry stays zero.
    const RDClipboardBlock& offsets = *data.getBlock(MultiObjectClipboard::sectionOffsetFormat());
    EXPECT_EQ(longAt(offsets, 804 + 16 * 98), 980);
    ASSERT_TRUE(list.add(box));
    RDClipboardData refused;
    EXPECT_EQ(MultiObjectClipboard::copyObjects(list, {}, refused), E_FAIL);
    EXPECT_FALSE(refused.offers(RDObjectClipboard::multiObjectsFormat()));
    RDReportObjectList none;
    EXPECT_EQ(MultiObjectClipboard::copyObjects(none, {}, refused), E_FAIL);
}

// A VARIANT owning a new array of `type` with the given bounds (left-most
// dimension first); freed with the holder.
class ArrayArgument {
public:
    ArrayArgument(VARTYPE type, std::initializer_list<SAFEARRAYBOUND> bounds, VARTYPE variantType = 0)
    {
        std::vector<SAFEARRAYBOUND> list(bounds);
        VariantInit(&value);
        value.parray = SafeArrayCreate(type, static_cast<UINT>(list.size()), list.data());
        value.vt = static_cast<VARTYPE>(VT_ARRAY | (variantType ? variantType : type));
    }
    ~ArrayArgument() { SafeArrayDestroy(value.parray); }
    ArrayArgument(const ArrayArgument&) = delete;
    ArrayArgument& operator=(const ArrayArgument&) = delete;
    void put(std::initializer_list<LONG> indexes, LONG element)
    {
        std::vector<LONG> at(indexes);
        EXPECT_EQ(SafeArrayPutElement(value.parray, at.data(), &element), S_OK);
    }
    VARIANT value;
};

TEST(ClipboardArgumentsTest, ListsOfTheWrongTypeOrShapeAreRefusedBeforeAnyElementIsRead)
{
    std::vector<POINT> pairs;
    ArrayArgument vector(VT_I4, {{3, 0}});
    EXPECT_EQ(OffsetPairsFromVariant(vector.value, pairs), E_INVALIDARG);
    ArrayArgument variants(VT_VARIANT, {{3, 0}, {2, 0}});
    EXPECT_EQ(OffsetPairsFromVariant(variants.value, pairs), DISP_E_TYPEMISMATCH);
    // An array that says it holds integers but holds strings.
    ArrayArgument strings(VT_BSTR, {{1, 0}, {2, 0}}, VT_I4);
    EXPECT_EQ(OffsetPairsFromVariant(strings.value, pairs), E_INVALIDARG);
    VARIANT nullArray;
    VariantInit(&nullArray);
    nullArray.vt = VT_ARRAY | VT_I4;
    EXPECT_EQ(OffsetPairsFromVariant(nullArray, pairs), E_INVALIDARG);
    std::vector<int32_t> indexes;
    ArrayArgument grid(VT_I4, {{1, 0}, {1, 0}});
    EXPECT_EQ(IndexesFromVariant(grid.value, indexes), E_INVALIDARG);
    std::vector<std::optional<RECT>> rectangles;
    EXPECT_EQ(RectanglesFromVariant(vector.value, rectangles), E_INVALIDARG);
}

TEST(ClipboardArgumentsTest, RowsAreReadFromTheLowerBoundsAndFourNoValuesGiveNoRectangle)
{
    ArrayArgument rows(VT_I4, {{2, 1}, {4, 3}});
    const LONG none = static_cast<LONG>(0x80000000);
    for (LONG c = 3; c < 7; ++c) {
        rows.put({1, c}, 10 * c);
        rows.put({2, c}, none);
    }
    std::vector<std::optional<RECT>> rectangles;
    ASSERT_EQ(RectanglesFromVariant(rows.value, rectangles), S_OK);
    ASSERT_EQ(rectangles.size(), 2u);
    ASSERT_TRUE(rectangles[0].has_value());
    EXPECT_EQ(rectangles[0]->left, 30);
    EXPECT_EQ(rectangles[0]->bottom, 60);
    EXPECT_FALSE(rectangles[1].has_value());
    std::vector<POINT> pairs;
    ASSERT_EQ(OffsetPairsFromVariant(rows.value, pairs), S_OK);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].x, 30);
    EXPECT_EQ(pairs[0].y, 40);

    ArrayArgument list(VT_I4, {{3, -1}});
    list.put({-1}, 4);
    list.put({1}, 9);
    std::vector<int32_t> indexes;
    ASSERT_EQ(IndexesFromVariant(list.value, indexes), S_OK);
    EXPECT_EQ(indexes, (std::vector<int32_t>{4, 0, 9}));
}

} // namespace multiobjectclipboardtest
