/*
 * Checks how the report view options travel between the registry and memory. A test plants texts
 * or numbers in the store, takes the group through getInstance, which reads them on its first
 * call, and compares the members. Some tests then change a member and call shutDown to see what is
 * written back. Values must therefore be stored before getInstance, and a second read needs the
 * groups deleted first.
 */
#include "automation/shared/ReportViewOptions.h"

#include "tests/automation/shared/OptionGroupsFixture.h"

#include <gtest/gtest.h>

namespace {

class ReportViewOptionsTest : public OptionGroupsFixture {};

TEST_F(ReportViewOptionsTest, AGridSizeBelowFifteenTwipsIsReadAsTheDefault)
{
    // The limit itself is kept: 14 becomes 120 while 15 stays 15. The stored DWORD of -5 is
    // 4294967291, yet it also gives 120, so the comparison is made on the signed number.
    const std::pair<std::optional<DWORD>, int32_t> cases[] = {
        {10, 120}, {14, 120}, {15, 15}, {240, 240}, {0, 120}, {static_cast<DWORD>(-5), 120}, {std::nullopt, 120}};
    for (const auto& [stored, read] : cases) {
        if (stored)
            setUserNumber(u"ReportView", u"GridSize", *stored);
        ReportViewOptions* view = ReportViewOptions::getInstance();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->gridSize, read) << (stored ? static_cast<int64_t>(*stored) : -1);
        // Drops the cached group, so that the next round reads the number it has just stored.
        GetOptionGroups().deleteAllGroups();
    }
}

TEST_F(ReportViewOptionsTest, TheNewReportValuesLiveUnderTheirOwnKey)
{
    setUserText(u"NewReportOptions", u"UseFrontEndDialog", u"No");
    setMachineNumber(u"NewReportOptions", u"DefaultDataType", 3);
    // Under the group's own subkey they are not the group's.
    setUserText(u"ReportView", u"UseFrontEndDialog", u"Yes");
    ReportViewOptions* view = ReportViewOptions::getInstance();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->useFrontEndDialog, 0);
    EXPECT_EQ(view->defaultDataType, 3);
    // The 3 came from the machine's key; the changed 4 is written to the user's key.
    view->defaultDataType = 4;
    shutDown();
    EXPECT_EQ(userNumber(u"NewReportOptions", u"DefaultDataType"), 4u);
    EXPECT_EQ(userText(u"NewReportOptions", u"UseFrontEndDialog"), u"No");
}

TEST_F(ReportViewOptionsTest, ColoursAreTextsAndFlagsYesOrNo)
{
    setUserText(u"ReportView", u"SuppressedFieldTextColour", u"0x123456");
    setUserText(u"ReportView", u"ShowFields", u"No");
    // The texts are matched by case: "No" turns showFields off, but "no" leaves snapToGrid at 1.
    setUserText(u"ReportView", u"SnapToGrid", u"no");
    setMachineText(u"ReportView", u"SaveThumbnail", u"Yes");
    ReportViewOptions* view = ReportViewOptions::getInstance();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->suppressedFieldTextColour, 0x123456u);
    EXPECT_EQ(view->suppressedFieldBackColour, 0xFFFFFFu);
    EXPECT_EQ(view->showFields, 0);
    EXPECT_EQ(view->snapToGrid, 1);
    EXPECT_EQ(view->saveThumbnail, 1);
    // Code below the groups sees the group's values.
    EXPECT_EQ(GetOptionColour(u"ReportView", u"SuppressedFieldTextColour", 0), 0x123456u);
    view->suppressedFieldBackColour = 0xC0C0C0;
    shutDown();
    EXPECT_EQ(userText(u"ReportView", u"SuppressedFieldBackColour"), u"0xc0c0c0");
    EXPECT_FALSE(userHas(u"ReportView", u"SaveThumbnail")) << "a machine default is not copied to the user";
}

TEST_F(ReportViewOptionsTest, TheDatabaseLayerTakesTheRepositoryFlag)
{
    setUserText(u"ReportView", u"UpdateRepositoryObjects", u"Yes");
    ASSERT_NE(ReportViewOptions::getInstance(), nullptr);
    // Taking the instance is enough to hand the flag on; no further call is made.
    EXPECT_TRUE(DBDatabaseOptions::getUpdateRepositoryObjects());
}

TEST_F(ReportViewOptionsTest, TheInMemoryValuesStartAsGiven)
{
    ReportViewOptions* view = ReportViewOptions::getInstance();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->previewStart, 0);
    EXPECT_EQ(view->createGroupTree, 1);
    EXPECT_EQ(view->boundedNumber, 300);
    EXPECT_EQ(view->viewFlags[ReportViewOptions::InsertSubreportFlag], 0);
    EXPECT_EQ(view->viewFlags[ReportViewOptions::DisplayAlertsOnRefreshFlag], 1);
    // A change that must leave no trace: after the save the user has no ReportView key at all, so
    // neither this value nor untouched defaults are stored.
    view->previewStart = 2;
    shutDown();
    EXPECT_FALSE(registrytest::exists(HKEY_CURRENT_USER, userPath(u"ReportView")));
}

} // namespace
