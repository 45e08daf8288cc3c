/*
 * Drives a real list box window through the CListBox wrapper and checks what the control answers.
 * The fixture creates a multiple-selection window and subclasses it, so member calls reach that
 * control. The test is one long sequence in which later indexes and counts depend on earlier
 * insertions, selections and the deletion, so its steps cannot be reordered.
 */
#include "platform/mfc/windows/CListBox.h"

#include "platform/controls/ControlPainting.h"
#include "platform/controls/StandardControls.h"

#include <gtest/gtest.h>

namespace {

class CListBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        // Without a sort style AddString appends, which the expected indexes rely on.
        window = CreateWindowExW(0, u"ListBox", u"", WS_POPUP | LBS_MULTIPLESEL, 0, 0, 100, 3 * ControlLineHeight,
                                 nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(list.SubclassWindow(window));
    }
    void TearDown() override { DestroyWindow(window); }
    HWND window = nullptr;
    CListBox list;
};

TEST_F(CListBoxTest, TheMembersReachTheControl)
{
    EXPECT_EQ(list.AddString(u"alpha"), 0);
    EXPECT_EQ(list.AddString(u"beta"), 1);
    EXPECT_EQ(list.InsertString(0, u"first"), 0);
    EXPECT_EQ(list.GetCount(), 3);
    CString text(u"kept");
    EXPECT_EQ(list.GetText(2, text), 4);
    EXPECT_EQ(text, CString(u"beta"));
    EXPECT_EQ(list.GetText(3, text), LB_ERR);
    EXPECT_EQ(text, CString(u"beta"));
    EXPECT_EQ(list.GetTextLen(0), 5);
    // The search ignores case; alpha moved from 0 to 1 when first was inserted before it.
    EXPECT_EQ(list.FindStringExact(-1, u"ALPHA"), 1);

    EXPECT_EQ(list.SelItemRange(TRUE, 0, 1), 0);
    EXPECT_EQ(list.SelItemRange(TRUE, 0, 0x10000), LB_ERR); // more than the message can carry
    EXPECT_EQ(list.SelItemRange(TRUE, -1, 1), LB_ERR);
    EXPECT_EQ(list.GetSelCount(), 2);
    INT items[4] = {-1, -1, -1, -1};
    EXPECT_EQ(list.GetSelItems(1, items), 1); // no more than asked for
    EXPECT_EQ(items[0], 0);
    EXPECT_EQ(items[1], -1);
    EXPECT_EQ(list.SetSel(1, FALSE), 0);
    EXPECT_EQ(list.GetSel(1), 0);
    EXPECT_EQ(list.GetSel(0), 1);
    // Item 0 was the one still selected, so two items remain and the selection is empty.
    EXPECT_EQ(list.DeleteString(0), 2);
    EXPECT_EQ(list.GetSelCount(), 0);

    // Starts as TRUE so that the FALSE below shows the call wrote it.
    BOOL outside = TRUE;
    EXPECT_EQ(list.ItemFromPoint(POINT{3, ControlLineHeight + 1}, outside), 1u);
    EXPECT_FALSE(outside);
    EXPECT_EQ(list.ItemFromPoint(POINT{3, -5}, outside), 0u);
    EXPECT_TRUE(outside);
    RECT rect;
    EXPECT_EQ(list.GetItemRect(1, &rect), 0);
    EXPECT_EQ(rect.top, ControlLineHeight);
    EXPECT_EQ(list.GetItemHeight(0), ControlLineHeight);
    EXPECT_EQ(list.GetTopIndex(), 0);
    list.ResetContent();
    EXPECT_EQ(list.GetCount(), 0);
}

} // namespace
