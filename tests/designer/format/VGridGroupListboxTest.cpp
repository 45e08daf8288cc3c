// The grid group list's items: colours and aliases by position, the alias
// check with its message, and emptying.
#include "designer/format/VGridGroupListbox.h"

#include "tests/designer/format/FormatDialogFixture.h"

namespace {

using namespace formatdialogtest;

class VGridGroupListboxTest : public ::testing::Test {
protected:
    VGridGroupListboxTest()
    {
        list.addItem(u"Country", 0xFF0000, u"Country");
        list.addItem(u"Region", VGridGroupListbox::NoColour, u"Region");
    }

    FormatDialogResources resources;
    VGridGroupListbox list;
};

TEST_F(VGridGroupListboxTest, AnAliasInUseIsRefusedExactlyWithItsMessage)
{
    EXPECT_FALSE(list.isAliasInUse(u"country")) << "case counts";
    EXPECT_TRUE(ShownMessageTexts().empty());
    EXPECT_TRUE(list.isAliasInUse(u"Region"));
    ASSERT_EQ(ShownMessageTexts().size(), 1u);
    EXPECT_EQ(ShownMessageTexts()[0], u"The alias \"Region\" is in use in the grid.  Please enter a unique alias.");
}

TEST_F(VGridGroupListboxTest, ColoursAndAliasesByPositionAndNoneForNoItem)
{
    list.setItemColour(1, 0x00FF00);
    EXPECT_EQ(list.getItemColour(1), 0x00FF00u);
    EXPECT_EQ(list.getItemColour(0), 0xFF0000u);
    list.setItemColour(5, 0x1);
    EXPECT_EQ(list.getItemColour(5), VGridGroupListbox::NoColour);
    EXPECT_EQ(list.getItemColour(-1), VGridGroupListbox::NoColour);
    list.setItemAlias(0, u"Land");
    CString alias;
    list.getItemAlias(0, alias);
    EXPECT_EQ(alias, u"Land");
    list.getItemAlias(2, alias);
    EXPECT_TRUE(alias.IsEmpty());
    EXPECT_EQ(list.getItem(2), nullptr);
    list.deleteAllItems();
    EXPECT_EQ(list.getItem(0), nullptr);
    EXPECT_FALSE(list.isAliasInUse(u"Land"));
}

} // namespace
