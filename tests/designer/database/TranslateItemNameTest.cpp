#include "database/explorer/TranslateItemName.h"

#include "foundation/strings/CSString.h"

#include <gtest/gtest.h>

#include <set>

// The designer's tests carry the module's string table, which the names
// come from.
TEST(DbItemNames, EveryFixedNameTranslatesAndAnotherCaseStaysAsItIs)
{
    const auto names = ExplorerItemNames();
    ASSERT_EQ(names.size(), 49u);
    std::set<uint32_t> ids;
    for (const ExplorerItemName& row : names) {
        ids.insert(row.stringId);
        CSString expected;
        ASSERT_TRUE(expected.loadStringSafe(row.stringId)) << row.stringId;
        EXPECT_EQ(translateItemName(row.name), expected);
        CString lowered(row.name);
        lowered.MakeLower();
        if (lowered != CString(row.name)) {
            EXPECT_EQ(translateItemName(lowered), lowered);
        }
        if (row.stringId != 22803) {
            EXPECT_EQ(expected, CString(row.name));
        }
    }
    EXPECT_EQ(ids.size(), 49u);
    EXPECT_EQ(translateItemName(u"Metadata / Query"), CString(u"Lens View / Query"));
    EXPECT_EQ(translateItemName(u"Orders"), CString(u"Orders"));
}
