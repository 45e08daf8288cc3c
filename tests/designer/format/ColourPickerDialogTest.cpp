/*
 * Checks the function that opens the full colour dialog from the colour popup, by calling it
 * directly with a test host in place of a real dialog. It covers what the host is asked for, and
 * what the caller's colour holds after an accepted and a cancelled dialog.
 */
#include "designer/format/ColourPickerDialog.h"

#include "platform/user/ColourDialogs.h"
#include "widgets/colours/CColourPopup.h"

#include <gtest/gtest.h>

namespace {

// A host that answers the colour dialog with a colour of its own.
class ColourPickerDialogTestSink : public IHostColourDialogSink {
public:
    bool showColourDialog(const ColourDialogRequest& request, DWORD& chosen) override
    {
        asked = request;
        chosen = 0x00FF00;
        return true;
    }
    ColourDialogRequest asked;
};

} // namespace

TEST(ColourPickerDialogTest, MoreAsksTheHostFullOpenForAnyColourStartingOnTheColourWithoutItsMarks)
{
    InstallColourPickerDialog();
    // Setting a runner returns the one before it, which is how the test gets hold of the installed
    // one.
    const CColourPopup::ColourDialogRunner runner = CColourPopup::setColourDialogRunner(nullptr);
    ASSERT_NE(runner, nullptr);
    ColourPickerDialogTestSink sink;
    IHostColourDialogSink* previous = SetHostColourDialogSink(&sink);
    COLORREF chosen = 0;
    // 0x2FF0000 is blue with a mark above the colour bits; the host is given 0xFF0000.
    EXPECT_TRUE(runner(nullptr, 0x2FF0000, chosen));
    EXPECT_EQ(chosen, 0x00FF00u);
    EXPECT_EQ(sink.asked.initial, 0xFF0000u);
    EXPECT_EQ(sink.asked.flags & (CC_FULLOPEN | CC_ANYCOLOR), CC_FULLOPEN | CC_ANYCOLOR);
    // The headless host cancels: the caller keeps its colour.
    SetHostColourDialogSink(nullptr);
    // A value unlike the other colours here shows that cancelling leaves the output untouched.
    chosen = 0x111111;
    EXPECT_FALSE(runner(nullptr, 0x808080, chosen));
    EXPECT_EQ(chosen, 0x111111u);
    SetHostColourDialogSink(previous);
}
