/*
 * Checks the explorer's fixed item names against the module's string table: the fixture points the
 * resource handle at the module and restores it afterwards, and the test walks the name table,
 * comparing each translation with the string its id loads. Names outside the table must come back
 * unchanged.
 */
#include "database/explorer/TranslateItemName.h"

#include "foundation/strings/CSString.h"
#include "platform/mfc/core/AfxState.h"
#include "resources/ModuleResources.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The names' texts come from the module's string table.
class DbItemNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = AfxGetResourceHandle();
        AfxSetResourceHandle(ModuleInstanceHandle());
    }
    void TearDown() override { AfxSetResourceHandle(m_previous); }

private:
    HINSTANCE m_previous = nullptr;
};

} // namespace

TEST_F(DbItemNames, EveryFixedNameTranslatesAndAnotherCaseStaysAsItIs)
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
        // A name that is already all lower case would still match and be translated, so it is
        // skipped.
        if (lowered != CString(row.name)) {
            EXPECT_EQ(translateItemName(lowered), lowered);
        }
        // This one row's text may differ from its name.
        if (row.stringId != 22803) {
            EXPECT_EQ(expected, CString(row.name));
        }
    }
    // As many distinct ids as rows means no two names share a string.
    EXPECT_EQ(ids.size(), 49u);
    EXPECT_EQ(translateItemName(u"Metadata / Query"), CString(u"Lens View / Query"));
    EXPECT_EQ(translateItemName(u"Orders"), CString(u"Orders"));
}
