// Page locators and group paths: when a locator names a drill on a page,
// how a list becomes the data engine's fixed 25-level path and back, and
// the group paths automation hands over as VARIANTs.
#include "automation/pages/CMPageLocator.h"

#include "platform/com/SafeArray.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// All three conditions must hold. Page 0 means no containing page, while an offset of 0 is a valid
// point, so only NoPoint marks a missing coordinate.
TEST(PageLocatorTest, ADrillPositionNeedsAContainingPageAndAPoint)
{
    struct Case {
        const char* name;
        uint32_t page;
        int32_t x;
        int32_t y;
        bool drill;
    };
    const Case cases[] = {
        {"the page's origin", 5, 0, 0, true},
        {"a point inside the page", 1, 720, 1440, true},
        {"no containing page", 0, 720, 1440, false},
        {"no x", 5, CMPageLocator::NoPoint, 0, false},
        {"no y", 5, 0, CMPageLocator::NoPoint, false},
    };
    for (const Case& c : cases) {
        CMPageLocator locator;
        locator.containingPageNumber = c.page;
        locator.xOffset = c.x;
        locator.yOffset = c.y;
        EXPECT_EQ(locator.isDrillPosition(), c.drill) << c.name;
    }
    // A new locator starts at drill-down level 1 and not 0, and it names no drill until a page and
    // a point are set.
    const CMPageLocator fresh;
    EXPECT_EQ(fresh.drillDownLevel, 1);
    EXPECT_FALSE(fresh.isDrillPosition());
    const CMDrillTarget target;
    EXPECT_EQ(target.xOffset, CMPageLocator::NoPoint);
    EXPECT_EQ(target.yOffset, CMPageLocator::NoPoint);
}

// The list holds 100 to 125. Levels count from 1, so level 25 is list index 24 with the value 124,
// and the last entry, 125, is dropped without an error.
TEST(PageLocatorTest, APathOfTwentySixLevelsIsCutToTwentyFive)
{
    std::vector<uint32_t> list;
    for (uint32_t i = 0; i < 26; ++i)
        list.push_back(100 + i);
    const DSGroupPath path = GroupPathOfList(list);
    EXPECT_EQ(path.depth, 25);
    EXPECT_EQ(path.getLevel(1), 100u);
    EXPECT_EQ(path.getLevel(25), 124u);
    // Level 0 and a level past the count read 0.
    EXPECT_EQ(path.getLevel(0), 0u);
    EXPECT_EQ(path.getLevel(26), 0u);
    // Without its 26th entry the list equals what the path kept, so the way back must give exactly
    // that.
    list.pop_back();
    EXPECT_EQ(ListOfGroupPath(path), list);

    // The drill-down path counts its entries from 1 as well, so entry 25 is again 124.
    const GroupPath drill = DrillDownPathOf(path);
    EXPECT_EQ(drill.getCount(), 25);
    EXPECT_EQ(drill.getEntry(25), 124u);
}

// A count of 40 is cut to 25. Writes to levels 0 and 26 are ignored, so they neither fail nor
// touch a neighbouring level.
TEST(PageLocatorTest, TheLevelsOfAPathAreKeptOnlyFromOneToTwentyFive)
{
    DSGroupPath path;
    path.setLevelCount(40);
    EXPECT_EQ(path.depth, 25);
    path.setLevelCount(2);
    path.setLevel(0, 7);
    path.setLevel(26, 7);
    path.setLevel(2, 9);
    EXPECT_EQ(path.getLevel(2), 9u);
    EXPECT_EQ(path.getLevel(3), 0u);
    // Level 1 was never set and reads 0, but it still belongs to the path because the count is 2.
    EXPECT_EQ(ListOfGroupPath(path), (std::vector<uint32_t>{0, 9}));
}

// A one-dimensional array of `type` holding `values`, owned by the VARIANT.
VARIANT locatorArrayOf(VARTYPE type, const std::vector<int32_t>& values)
{
    VARIANT variant;
    VariantInit(&variant);
    // The element type decides which branch below is used. Anything other than VT_I2 and VT_I4 is
    // filled with VARIANT elements, so VT_VARIANT is the only other type to pass.
    SAFEARRAY* array = SafeArrayCreateVector(type, 0, static_cast<ULONG>(values.size()));
    for (LONG i = 0; i < static_cast<LONG>(values.size()); ++i) {
        if (type == VT_I2) {
            const SHORT value = static_cast<SHORT>(values[static_cast<size_t>(i)]);
            (void)SafeArrayPutElement(array, &i, &value);
        } else if (type == VT_I4) {
            const LONG value = values[static_cast<size_t>(i)];
            (void)SafeArrayPutElement(array, &i, &value);
        } else {
            VARIANT element;
            VariantInit(&element);
            element.vt = VT_I4;
            element.lVal = values[static_cast<size_t>(i)];
            (void)SafeArrayPutElement(array, &i, &element);
        }
    }
    variant.vt = static_cast<VARTYPE>(VT_ARRAY | type);
    variant.parray = array;
    return variant;
}

// The value -1 becomes 0xFFFFFFFF for all three element types. A 16-bit element is therefore
// widened with its sign and does not end up as 0xFFFF.
TEST(PageLocatorTest, GroupPathsComeFromArraysOfIntegersOrOfVariants)
{
    for (VARTYPE type : {VARTYPE(VT_I2), VARTYPE(VT_I4), VARTYPE(VT_VARIANT)}) {
        VARIANT value = locatorArrayOf(type, {3, -1, 0});
        std::vector<uint32_t> list;
        EXPECT_EQ(GroupPathFromVariant(value, list, 0), S_OK) << type;
        EXPECT_EQ(list, (std::vector<uint32_t>{3, 0xFFFFFFFFu, 0})) << type;

        // The same array by reference.
        VARIANT reference;
        VariantInit(&reference);
        // The reference only points at `value`, which keeps owning the array, so just `value` is
        // cleared.
        reference.vt = VT_VARIANT | VT_BYREF;
        reference.pvarVal = &value;
        EXPECT_EQ(GroupPathFromVariant(reference, list, 0), S_OK) << type;
        // The list still held three entries from the first read. A size of 3 and not 6 shows that
        // a read replaces the old content.
        EXPECT_EQ(list.size(), 3u) << type;
        (void)VariantClear(&value);
    }
}

TEST(PageLocatorTest, AnotherTypeIsAMismatchAndAMissingPathIsEmptyOnlyWhenAllowed)
{
    struct Case {
        const char* name;
        VARTYPE type;
        uint16_t allowMissing;
        HRESULT result;
    };
    // allowMissing excuses only VT_EMPTY and VT_ERROR; a number or a string is refused even when
    // it is set.
    const Case cases[] = {
        {"empty, allowed", VT_EMPTY, 1, S_OK},
        {"missing, allowed", VT_ERROR, 1, S_OK},
        {"empty, not allowed", VT_EMPTY, 0, DISP_E_TYPEMISMATCH},
        {"a number", VT_I4, 1, DISP_E_TYPEMISMATCH},
        {"a string", VT_BSTR, 1, DISP_E_TYPEMISMATCH},
    };
    for (const Case& c : cases) {
        VARIANT value;
        VariantInit(&value);
        // Only the type is set, as it alone decides these cases. No string or array is allocated,
        // so there is nothing to clear.
        value.vt = c.type;
        // The list starts with one entry, so finding it empty shows that it is cleared on success
        // and on a mismatch alike.
        std::vector<uint32_t> list{1};
        EXPECT_EQ(GroupPathFromVariant(value, list, c.allowMissing), c.result) << c.name;
        EXPECT_TRUE(list.empty()) << c.name;
    }
    // An array of strings is no group path either.
    VARIANT strings;
    VariantInit(&strings);
    strings.vt = VT_ARRAY | VT_BSTR;
    strings.parray = SafeArrayCreateVector(VT_BSTR, 0, 1);
    std::vector<uint32_t> list;
    EXPECT_EQ(GroupPathFromVariant(strings, list, 1), DISP_E_TYPEMISMATCH);
    (void)VariantClear(&strings);

    // A VARIANT element that is not an integer ends the read.
    VARIANT mixed = locatorArrayOf(VT_VARIANT, {4, 5});
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = nullptr;
    const LONG second = 1;
    (void)SafeArrayPutElement(mixed.parray, &second, &text);
    EXPECT_EQ(GroupPathFromVariant(mixed, list, 0), DISP_E_TYPEMISMATCH);
    // The entries read before the bad element stay in the list, so after a failure its content is
    // not a usable path.
    EXPECT_EQ(list, (std::vector<uint32_t>{4}));
    (void)VariantClear(&mixed);
}

} // namespace
