// The clipboard of several objects as a host drives it through the
// designer interface: the blocks a copy puts on the clipboard, and a paste
// at the places the host computed, undone in one step.
#include "automation/designer/MultiObjectClipboard.h"
#include "platform/user/Clipboard.h"
#include "report/objects/RDObjectClipboard.h"
#include "tests/automation/designer/DesignerSelectionSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace designerclipboardtest {

using namespace designerselectiontest;

// Joins two bytes with the low one first, so 0x03 0x00 reads as 3. The index is not checked, so
// callers assert the block's size before they read from it.
uint16_t wordAt(const std::vector<uint8_t>& block, size_t at)
{
    return static_cast<uint16_t>(block[at] | block[at + 1] << 8);
}

// Collects the four bytes, lowest first, in an unsigned value, because shifting the top byte by 24
// could reach the sign bit of a signed one. The bytes 00 00 00 80 give 0x80000000, which is
// negative after the cast; the baseline checks cast it back to unsigned before comparing.
int32_t longAt(const std::vector<uint8_t>& block, size_t at)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(block[at + i]) << (8 * i);
    return static_cast<int32_t>(value);
}

// The clipboard outlives a single test, so it is emptied on both sides of each one. The check that
// refused copies leave no format at all depends on that empty start.
class DesignerClipboardTest : public DesignerMembersTest {
protected:
    void SetUp() override
    {
        DesignerMembersTest::SetUp();
        EmptyClipboard();
    }
    void TearDown() override
    {
        EmptyClipboard();
        DesignerMembersTest::TearDown();
    }
    // Each row of `offsets` holds two numbers for one object. The default is a single row however
    // many objects are given, and the tests that copy three or 99 objects with it still expect
    // S_OK.
    HRESULT copy(const std::vector<RDReportObject*>& objects, const std::vector<std::vector<LONG>>& offsets = {{0, 0}})
    {
        ObjectListArgument list(dispatchesOf(objects));
        ArrayVariant pairs;
        rowArray(pairs, offsets, 2);
        return designerReport->copyMultiObjectsToClipboard(list.get(), pairs.value);
    }
    // Pastes every copied object into `section` at the given rectangles,
    // ending where it starts; `undroppable` are passed over.
    HRESULT paste(RDSection* section, const std::vector<std::vector<LONG>>& rectangles,
        const std::vector<LONG>& undroppable = {})
    {
        ArrayVariant sections;
        // The section lists are sized by the rectangles and not by what was copied. A test that
        // passes too few rectangles therefore makes all three lists short together.
        sectionArray(sections, std::vector<RDSection*>(rectangles.size(), section));
        ArrayVariant ends;
        sectionArray(ends, std::vector<RDSection*>(rectangles.size(), section));
        ArrayVariant rects;
        rowArray(rects, rectangles, 4);
        ArrayVariant skipped;
        valueArray(skipped, undroppable);
        VARIANT x;
        VariantInit(&x);
        // Both trailing arguments go in as 32-bit zeros. The type matters: the same call with
        // VT_I2 values is refused with E_INVALIDARG further down.
        x.vt = VT_I4;
        x.lVal = 0;
        VARIANT y = x;
        return designerReport->pasteMultiObjectsFromClipboard(sections.value, ends.value, rects.value,
            skipped.value, x, y);
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
    // read the test goes on with whatever `bytes` holds.
    static std::vector<uint8_t> clipboardBlock(UINT format)
    {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(GetClipboardBytes(format, bytes));
        return bytes;
    }
    // The names come in the section's own object order, so comparing two lists also notices
    // objects that changed places.
    std::vector<std::u16string> namesIn(const RDSection& section)
    {
        std::vector<std::u16string> names;
        for (int32_t i = 0; i < section.getObjectCount(); ++i)
            names.push_back(section.getObject(i)->getName().GetString());
        return names;
    }
};

TEST_F(DesignerClipboardTest, ACopyOfThreeObjectsPutsTheirBlocksOnTheClipboard)
{
    RDReportObject* box = addBox(reportHeader(), RECT{100, 50, 1540, 350});
    const std::vector<RDReportObject*> objects{detailField(0), box, detailField(2)};
    // Six different numbers, so that a swapped row or column would show in the block.
    ASSERT_EQ(copy(objects, {{10, 20}, {30, 40}, {50, 60}}), S_OK);
    const std::vector<uint8_t> descriptors = clipboardBlock(RDObjectClipboard::multiObjectDescriptorsFormat());
    // The size is fixed whatever the count: 2 bytes for the count and 100 records of 50 bytes make
    // 5002.
    ASSERT_EQ(descriptors.size(), 5002u);
    EXPECT_EQ(wordAt(descriptors, 0), 3);
    // Three records end at 2 + 3 * 50 = 152; the unused records behind them must be zero.
    EXPECT_TRUE(std::all_of(descriptors.begin() + 152, descriptors.end(), [](uint8_t byte) { return byte == 0; }));
    // The box has no baseline; the field objects have theirs.
    EXPECT_EQ(static_cast<uint32_t>(longAt(descriptors, 2 + 50 + 34)), 0x80000000u);
    EXPECT_NE(static_cast<uint32_t>(longAt(descriptors, 2 + 34)), 0x80000000u);
    const std::vector<uint8_t> offsets = clipboardBlock(MultiObjectClipboard::sectionOffsetFormat());
    // 4 bytes of head, 100 pairs of 8 bytes and 100 rectangles of 16 bytes make 2404, so the
    // rectangles start at 804.
    ASSERT_EQ(offsets.size(), 2404u);
    EXPECT_EQ(wordAt(offsets, 0), 3);
    // The third pair starts at 4 + 8 * 2 = 20 and its second number at 24, which is the 60 passed
    // to the copy.
    EXPECT_EQ(longAt(offsets, 4 + 8 * 2 + 4), 60);
    for (size_t i = 0; i < 3; ++i) {
        const RECT bounds = objects[i]->getBounds();
        const size_t at = 804 + 16 * i;
        EXPECT_EQ(longAt(offsets, at), bounds.left) << at;
        EXPECT_EQ(longAt(offsets, at + 4), bounds.top) << at;
        EXPECT_EQ(longAt(offsets, at + 8), bounds.right) << at;
        EXPECT_EQ(longAt(offsets, at + 12), bounds.bottom) << at;
    }
    // 820 is 804 + 16, the left edge in the second rectangle. The literal 100 ties the block to
    // the box as it was added, independently of getBounds.
    EXPECT_EQ(longAt(offsets, 820), 100);
    // The copy changes nothing in the report.
    EXPECT_TRUE(undoName().empty());
    EXPECT_TRUE(heard.hints.empty());
}

TEST_F(DesignerClipboardTest, NinetyNineObjectsAreCopiedAHundredAreRefusedAndTheClipboardStaysAsItWas)
{
    std::vector<RDReportObject*> objects;
    for (LONG i = 0; i < 99; ++i)
        objects.push_back(addBox(reportHeader(), RECT{10 * i, 0, 10 * i + 200, 100}));
    ASSERT_EQ(copy(objects), S_OK);
    const std::vector<uint8_t> before = clipboardBlock(RDObjectClipboard::multiObjectsFormat());
    // One more object makes 100, the first count that is refused.
    objects.push_back(detailField(0));
    EXPECT_EQ(copy(objects), E_FAIL);
    // Comparing the bytes shows that the count is checked before the earlier copy is replaced.
    EXPECT_EQ(clipboardBlock(RDObjectClipboard::multiObjectsFormat()), before);
    EXPECT_EQ(copy({}), E_FAIL);
}

TEST_F(DesignerClipboardTest, BadCopyArgumentsAreRefused)
{
    ObjectListArgument list(dispatchesOf({detailField(0)}));
    ArrayVariant vector;
    // A plain list of two numbers is not a table of rows with two columns, so its shape is refused
    // even though it holds the right amount of numbers.
    valueArray(vector, {1, 2});
    EXPECT_EQ(designerReport->copyMultiObjectsToClipboard(list.get(), vector.value), E_INVALIDARG);
    ArrayVariant variants;
    // Here the element type is wrong, which gets a different error from a wrong shape.
    variants.value.vt = VT_ARRAY | VT_VARIANT;
    variants.value.parray = SafeArrayCreateVector(VT_VARIANT, 0, 2);
    EXPECT_EQ(designerReport->copyMultiObjectsToClipboard(list.get(), variants.value), DISP_E_TYPEMISMATCH);
    ObjectListArgument withNull(dispatchesOf({detailField(0), nullptr}));
    ArrayVariant pairs;
    rowArray(pairs, {{0, 0}}, 2);
    EXPECT_EQ(designerReport->copyMultiObjectsToClipboard(withNull.get(), pairs.value), E_INVALIDARG);
    EXPECT_EQ(CountClipboardFormats(), 0u);
}

TEST_F(DesignerClipboardTest, UndroppableIndexZeroPastesAllButTheFirstAndOneUndoTakesThePasteBack)
{
    RDSection* header = reportHeader();
    const std::vector<std::u16string> before = namesIn(*header);
    ASSERT_EQ(copy({detailField(0), detailField(2), detailField(3)}), S_OK);
    // The skipped object still needs its rectangle: the lists must match the three copied objects,
    // and index 0 then passes over the first of them.
    ASSERT_EQ(paste(header, {{0, 0, 900, 240}, {1000, 0, 2400, 240}, {2500, 60, 3300, 300}}, {0}), S_OK);
    const std::vector<std::u16string> after = namesIn(*header);
    ASSERT_EQ(after.size(), before.size() + 2);
    // Pasted objects are appended, so the old count is the index of the first new one. That is the
    // second copied object, placed by the second rectangle.
    const RDReportObject* pasted = header->getObject(static_cast<int32_t>(before.size()));
    EXPECT_EQ(pasted->getFieldDefinition(), detailField(2)->getFieldDefinition());
    EXPECT_EQ(pasted->getBounds().left, 1000);
    EXPECT_EQ(header->getObject(static_cast<int32_t>(before.size()) + 1)->getBounds().top, 60);
    EXPECT_EQ(undoName(), u"Insert Object");
    ASSERT_EQ(designerReport->performUndo(), S_OK);
    EXPECT_EQ(namesIn(*header), before);
    ASSERT_EQ(designerReport->performRedo(), S_OK);
    EXPECT_EQ(namesIn(*header).size(), before.size() + 2);
}

TEST_F(DesignerClipboardTest, APasteWhileTheReportPrintsIsRefusedAndACopyIsNot)
{
    document->beginPrinting();
    // This copy, made during printing, is also the one pasted once printing has ended.
    EXPECT_EQ(copy({detailField(0)}), S_OK);
    EXPECT_EQ(paste(reportHeader(), {{0, 0, 900, 240}}), E_ACCESSDENIED);
    document->endPrinting();
    EXPECT_EQ(paste(reportHeader(), {{0, 0, 900, 240}}), S_OK);
}

TEST_F(DesignerClipboardTest, APasteWhoseListsDoNotMatchTheCopyOrWhoseClipboardIsDamagedChangesNothing)
{
    ASSERT_EQ(copy({detailField(0), detailField(1)}), S_OK);
    // Taken once before all the attempts, so the comparison at the end covers every refused paste
    // together.
    const int32_t count = reportHeader()->getObjectCount();
    // One rectangle for two objects, and an index past the copy.
    EXPECT_EQ(paste(reportHeader(), {{0, 0, 900, 240}}), E_INVALIDARG);
    // Two objects were copied, so 0 and 1 are the valid indexes and 2 is the first one past them.
    EXPECT_EQ(paste(reportHeader(), {{0, 0, 900, 240}, {0, 300, 900, 540}}, {2}), E_INVALIDARG);
    VARIANT x;
    VariantInit(&x);
    x.vt = VT_I2;
    ArrayVariant sections;
    sectionArray(sections, {reportHeader(), reportHeader()});
    ArrayVariant rects;
    rowArray(rects, {{0, 0, 900, 240}, {0, 300, 900, 540}}, 4);
    ArrayVariant none;
    valueArray(none, {});
    EXPECT_EQ(designerReport->pasteMultiObjectsFromClipboard(sections.value, sections.value, rects.value, none.value,
                  x, x),
        E_INVALIDARG);
    // A count no copy writes.
    std::vector<uint8_t> archive = clipboardBlock(RDObjectClipboard::multiObjectsFormat());
    // Only the first byte is altered. 150 lies above the 99 objects a copy accepts, while the
    // block keeps its length and the rest of its content.
    archive[0] = 150;
    ASSERT_TRUE(SetClipboardBytes(RDObjectClipboard::multiObjectsFormat(), archive.data(), archive.size()));
    EXPECT_EQ(paste(reportHeader(), {{0, 0, 900, 240}, {0, 300, 900, 540}}), E_FAIL);
    EmptyClipboard();
    // With no block on the clipboard the paste fails with the same status as with a damaged one.
    EXPECT_EQ(paste(reportHeader(), {{0, 0, 900, 240}, {0, 300, 900, 540}}), E_FAIL);
    EXPECT_EQ(reportHeader()->getObjectCount(), count);
    EXPECT_TRUE(undoName().empty());
}

} // namespace designerclipboardtest
