// The date-range names the selection dialogs list: all 27 in the formula
// language's order, choosable, without the caret mark, after what the list held.
#include "designer/formula/VDateRangeNameList.h"

#include "fields/lists/VFieldListItem.h"
#include "foundation/containers/CSObArray.h"

#include <gtest/gtest.h>

namespace {

TEST(VDateRangeNameListTest, TheTwentySevenNamesFollowWhatTheListHeld)
{
    CSObArray list;
    auto* kept = new VDialogListItem(u"kept");
    ASSERT_TRUE(list.add(kept));
    ASSERT_EQ(FillDateRangeNameList(list), 1);
    ASSERT_EQ(list.getSize(), 28);
    EXPECT_EQ(list.getAt(0), kept);
    auto text = [&list](int32_t index) { return static_cast<VDialogListItem*>(list.getAt(index))->getText(); };
    EXPECT_EQ(text(1), CString(u"WeekToDateFromSun"));
    EXPECT_EQ(text(12), CString(u"Aged0To30Days"));
    EXPECT_EQ(text(27), CString(u"LastYearYTD"));
    for (int32_t i = 1; i < list.getSize(); ++i) {
        EXPECT_EQ(text(i).Find(u'!'), -1) << text(i).ToUtf8();
        EXPECT_TRUE(static_cast<VDialogListItem*>(list.getAt(i))->isChoosable());
    }
    list.deleteAll();
}

} // namespace
