#include "widgets/colours/CColourPopup.h"

#include "platform/user/ColourDialogs.h"

#include <gtest/gtest.h>

namespace {

// A host that answers the colour dialog with a colour of its own.
class ColourPopupDialogTestSink : public IHostColourDialogSink {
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

TEST(ColourPopupDialogTest, MoreAsksTheHostFullOpenForAnyColourStartingOnTheColourWithoutItsMarks)
{
    // The popup runs the colour dialog unless a test put another runner in.
    const CColourPopup::ColourDialogRunner runner = CColourPopup::setColourDialogRunner(nullptr);
    EXPECT_EQ(runner, &CColourPopup::runColourDialog);
    EXPECT_EQ(CColourPopup::setColourDialogRunner(nullptr), &CColourPopup::runColourDialog);
    ColourPopupDialogTestSink sink;
    IHostColourDialogSink* previous = SetHostColourDialogSink(&sink);
    COLORREF chosen = 0;
    EXPECT_TRUE(runner(nullptr, 0x2FF0000, chosen));
    EXPECT_EQ(chosen, 0x00FF00u);
    EXPECT_EQ(sink.asked.initial, 0xFF0000u);
    EXPECT_EQ(sink.asked.flags & (CC_FULLOPEN | CC_ANYCOLOR), CC_FULLOPEN | CC_ANYCOLOR);
    // The headless host cancels: the caller keeps its colour.
    SetHostColourDialogSink(nullptr);
    chosen = 0x111111;
    EXPECT_FALSE(runner(nullptr, 0x808080, chosen));
    EXPECT_EQ(chosen, 0x111111u);
    SetHostColourDialogSink(previous);
}
