/*
 * Checks two services of the window classes on a dialog loaded from this module's resources:
 * turning dialog units into pixels, and reading and writing a child's placement. The fixture
 * switches the resource handle so that the template is found and restores it afterwards.
 */
#include "platform/mfc/windows/CWnd.h"

#include "platform/controls/StandardControls.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/windows/CDialog.h"
#include "platform/user/DialogUnits.h"
#include "platform/user/Dialogs.h"
#include "platform/user/WindowPlacement.h"
#include "resources/ModuleResources.h"

#include <gtest/gtest.h>

namespace {

class CWndPlacementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        previousResources = AfxGetResourceHandle();
        AfxSetResourceHandle(ModuleInstanceHandle());
    }
    void TearDown() override { AfxSetResourceHandle(previousResources); }
    HINSTANCE previousResources = nullptr;
};

TEST_F(CWndPlacementTest, DialogUnitsAreThePixelsOfTheDialogsOwnFont)
{
    CDialog dialog(u"SampleDialog");
    ASSERT_TRUE(dialog.Create());
    const DialogBaseUnits units = GetDialogBaseUnitsOf(dialog.m_hWnd);
    ASSERT_GT(units.cx, 0);
    // The room a resizable sheet makes for its grip.
    RECT grip{0, 0, 6, 5};
    dialog.MapDialogRect(&grip);
    // Horizontal units are quarters of the base width, vertical ones eighths of the base height,
    // and MulDiv rounds to the nearest pixel: at a base width of 7, 6 units are 10.5 and give 11.
    EXPECT_EQ(grip, (RECT{0, 0, MulDiv(6, units.cx, 4), MulDiv(5, units.cy, 8)}));
    RECT inner{4, 8, 10, 16};
    dialog.MapDialogRect(&inner);
    EXPECT_EQ(inner, (RECT{MulDiv(4, units.cx, 4), MulDiv(8, units.cy, 8), MulDiv(10, units.cx, 4),
                           MulDiv(16, units.cy, 8)}));

    CWnd edit;
    ASSERT_TRUE(edit.SubclassDlgItem(1000, &dialog));
    WINDOWPLACEMENT placement;
    ASSERT_TRUE(edit.GetWindowPlacement(&placement));
    // Widens the control by 30 pixels, so the second read differs from the first if the change
    // took effect.
    placement.rcNormalPosition.right += 30;
    ASSERT_TRUE(edit.SetWindowPlacement(&placement));
    WINDOWPLACEMENT again;
    ASSERT_TRUE(edit.GetWindowPlacement(&again));
    EXPECT_EQ(again.rcNormalPosition, placement.rcNormalPosition);
    dialog.DestroyWindow();
}

} // namespace
