// The formats an OLAP grid keeps of a field object while it is rebuilt: the
// border, object format, font and colour and highlighting go back to the
// new object; the highlighting handed to the holder is cloned.
#include "analysis/olap/style/VOlapGroupCellFormat.h"

#include "analysis/grid/RDGridCell.h"
#include "fields/objects/RDFieldObject.h"
#include "fields/objects/RDFieldObjectFormats.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "tests/analysis/crosstabobject/CrossTabTestSupport.h"

#include <gtest/gtest.h>

namespace {

class VOlapGroupCellFormatTest : public crosstabtest::CrossTabReport {
protected:
    // Each call goes through make() and adds one summary, so two calls serve as the field before
    // and the field after a rebuild. Null comes back when the cell is missing or its summary
    // object is of another type, and the test asserts on that before using the result.
    RDFieldObject* newCellField()
    {
        RDCrossTabObject* grid = make();
        EXPECT_NE(grid, nullptr);
        EXPECT_EQ(grid->getCrossTabDefinition()->addSummary(amount, 0, nullptr, 0, 0, 0), Status::Ok);
        RDGridCell* cell = grid->getCell(0, 0);
        return cell ? dynamic_cast<RDFieldObject*>(cell->getSummaryObject(0)) : nullptr;
    }
    static int32_t bottomLineOf(const RDReportObject& object)
    {
        return dynamic_cast<const RDAdornmentType*>(object.getAdornmentType())->getBottomLineStyle();
    }
};

TEST_F(VOlapGroupCellFormatTest, AKeptFieldGivesItsBorderColourAndHighlightingToTheRebuiltField)
{
    RDFieldObject* before = newCellField();
    ASSERT_NE(before, nullptr);
    RDAdornmentType border(*dynamic_cast<const RDAdornmentType*>(before->getAdornmentType()), false);
    border.setBottomLineStyle(2);
    ASSERT_EQ(before->setAdornmentType(border), Status::Ok);
    ASSERT_EQ(before->setTextColour(0x0000FF), Status::Ok);
    // The field's list keeps this very pointer, as the last check of the test compares it, so the
    // test does not delete the item itself.
    auto* item = new CurrentFieldHighlightingItem();
    item->operatorCode = 6;
    ASSERT_EQ(before->addHighlightingItem(item), Status::Ok);

    VOlapGroupCellFormat kept;
    ASSERT_EQ(kept.copyFrom(*before), Status::Ok);
    RDFieldObject* after = newCellField();
    ASSERT_NE(after, nullptr);
    // The new field has to start with another line style, or the check after giveTo would pass
    // without anything having been handed over.
    ASSERT_NE(bottomLineOf(*after), 2);
    ASSERT_EQ(kept.giveTo(*after), Status::Ok);
    EXPECT_EQ(bottomLineOf(*after), 2);
    EXPECT_EQ(after->getFontColour()->getColour(), 0x0000FFu);
    ASSERT_EQ(after->getHighlightingItemList().getSize(), 1);
    EXPECT_EQ(after->getHighlightingItemList().item(0)->operatorCode, 6);
    // The source keeps its own item.
    EXPECT_EQ(before->getHighlightingItemList().item(0), item);
}

TEST_F(VOlapGroupCellFormatTest, SetHighlightingItemsAppendsACloneOfEachItem)
{
    HighlightingItemList items;
    for (int32_t code : {0, 7}) {
        auto* item = new CurrentFieldHighlightingItem();
        item->operatorCode = code;
        item->backgroundColour = 0x102030;
        ASSERT_TRUE(items.add(item));
    }
    VOlapGroupCellFormat kept;
    ASSERT_EQ(kept.setHighlightingItems(items), Status::Ok);
    // The same two items are given a second time, and the count of four shows that a call appends
    // to what is held and does not replace it.
    ASSERT_EQ(kept.setHighlightingItems(items), Status::Ok);
    ASSERT_EQ(kept.highlighting.getSize(), 4);
    for (int32_t i = 0; i < 4; ++i) {
        // Entries 0 and 2 come from the first item, 1 and 3 from the second, hence i % 2. Another
        // address with equal values is what makes each a clone.
        EXPECT_NE(kept.highlighting.item(i), items.item(i % 2));
        EXPECT_EQ(kept.highlighting.item(i)->operatorCode, items.item(i % 2)->operatorCode);
        EXPECT_EQ(kept.highlighting.item(i)->backgroundColour, 0x102030u);
    }
    EXPECT_EQ(items.getSize(), 2);
    // The holder has clones, so the two originals are still the test's to delete.
    items.deleteAll();
}

} // namespace
