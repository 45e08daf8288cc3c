/*
 * Checks the colour dialog against a scripted chooser. DoModal passes a request to the installed
 * sink, which records it and hands out the next answer; the result code and GetColor then show
 * what the dialog made of it. Colours may carry bits above the red, green and blue bytes, and
 * these must not pass in either direction. The last test installs no script and reads the headless
 * sink instead.
 */
#include "widgets/fonts/CSColourDialog.h"

#include "platform/user/MessageBox.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <vector>

namespace {

// The host's chooser as a script: each request takes the next answer (a
// colour, or none for Cancel); a request with no answer left fails the test.
class ColourDialogTestScript : public IHostColourDialogSink {
public:
    std::deque<std::optional<DWORD>> answers;
    std::vector<ColourDialogRequest> asked;

    bool showColourDialog(const ColourDialogRequest& request, DWORD& chosen) override
    {
        asked.push_back(request);
        if (answers.empty()) {
            ADD_FAILURE() << "the colour dialog was opened with no answer scripted";
            return false;
        }
        std::optional<DWORD> answer = answers.front();
        answers.pop_front();
        if (answer)
            chosen = *answer;
        // On Cancel the caller's colour is not written.
        return answer.has_value();
    }
};

class CSColourDialogTest : public ::testing::Test {
protected:
    // The earlier sink is kept and put back in TearDown, as the script dies with the fixture.
    void SetUp() override { previous = SetHostColourDialogSink(&script); }
    void TearDown() override
    {
        SetHostColourDialogSink(previous);
        EXPECT_TRUE(script.answers.empty()) << "every scripted answer is taken";
    }
    ColourDialogTestScript script;
    IHostColourDialogSink* previous = nullptr;
};

TEST_F(CSColourDialogTest, TheChooserStartsOnTheRedGreenAndBlueBytesAndAnswersThroughTheHost)
{
    script.answers = {DWORD{0x0000FF}, std::nullopt};
    // The top byte 0x02 is dropped, so the chooser starts on 0x123456.
    CSColourDialog designerColour(0x02123456);
    ASSERT_EQ(designerColour.DoModal(), IDOK);
    EXPECT_EQ(designerColour.GetColor(), 0x0000FFu);

    CSColourDialog cancelled(0xFF00FF00, CC_FULLOPEN);
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);

    ASSERT_EQ(script.asked.size(), 2u);
    EXPECT_EQ(script.asked[0].initial, 0x123456u);
    EXPECT_EQ(script.asked[1].initial, 0x00FF00u);
    EXPECT_EQ(script.asked[1].flags & CC_FULLOPEN, CC_FULLOPEN);
    // Set though the caller passed only CC_FULLOPEN; without it the standard chooser ignores the
    // initial colour.
    EXPECT_EQ(script.asked[1].flags & CC_RGBINIT, CC_RGBINIT);
}

TEST_F(CSColourDialogTest, AChosenColourLosesAnyFlagBitsTheHostGives)
{
    script.answers = {DWORD{0x04ABCDEF}};
    CSColourDialog dialog(0);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetColor(), 0xABCDEFu);
}

TEST(CSColourDialogHeadless, WithNoHostChooserTheDialogIsRecordedAndCancelled)
{
    // This sink is shared, so earlier requests would upset the count below.
    GetHeadlessColourDialogSink().clear();
    CSColourDialog dialog(0x00336699);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(GetHeadlessColourDialogSink().shown().size(), 1u);
    EXPECT_EQ(GetHeadlessColourDialogSink().shown()[0].initial, 0x336699u);
    EXPECT_EQ(dialog.GetColor(), 0x336699u) << "cancel leaves the colour it started on";
}

} // namespace
