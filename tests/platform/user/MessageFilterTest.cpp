/*
 * Runs a modal dialog on scripted keys to show that its loop offers messages to the thread's
 * filter before the dialog handles them. The input driver supplies Enter and Escape, the filter
 * swallows the first Enter, and the dialog procedure records the commands that get through. The
 * dialog's result and the recorded commands together show which key had an effect.
 */
#include "platform/user/MessageFilter.h"

#include "platform/controls/StandardControls.h"
#include "platform/user/Dialogs.h"
#include "platform/user/InputDriver.h"
#include "platform/user/MessageBox.h"
#include "tests/support/DialogTemplateBytes.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Global because the dialog procedure is a plain function and can capture nothing. The test clears
// it before use.
std::vector<int> messageFilterClicks;

INT_PTR messageFilterProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG)
        return TRUE;
    if (message != WM_COMMAND)
        return FALSE;
    const int id = LOWORD(static_cast<DWORD>(wParam));
    messageFilterClicks.push_back(id);
    // Ending the dialog with the command's ID makes that ID the result of DialogBoxIndirectParamW,
    // so the test can tell OK from Cancel.
    if (id == IDOK || id == IDCANCEL)
        EndDialog(dialog, id);
    return TRUE;
}

TEST(MessageFilterTest, TheModalLoopOffersEachMessageToTheFilterFirst)
{
    InstallStandardControls();
    messageFilterClicks.clear();
    using dialogbytes::Item;
    dialogbytes::Dialog layout;
    layout.items = {Item{0x50010001, 75, 71, 50, 14, IDOK, 0x0080, {}, u"OK", {}}};
    std::vector<uint8_t> bytes = dialogbytes::encode(layout);
    InputDriver driver;
    std::istringstream script("key Enter\nkey Escape\n");
    std::string error;
    ASSERT_TRUE(driver.readScript(script, error)) << error;
    // The filter takes the first Enter; the dialog never hears of it, and Escape then cancels.
    std::vector<int> codes;
    int enters = 0;
    // Enter is counted only when the message is a key press of that key, so the first one is taken
    // and later ones would pass. Returning true means the message is dealt with and goes no
    // further.
    MessageFilter previous = SetThreadMessageFilter([&](int code, MSG& msg) {
        codes.push_back(code);
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN && enters++ == 0)
            return true;
        return false;
    });
    EventSource* previousSource = SetEventSource(&driver);
    // The call returns once the procedure ends the dialog. Escape gives IDCANCEL although the
    // layout has no Cancel button.
    INT_PTR result = DialogBoxIndirectParamW(nullptr, bytes.data(), bytes.size(), nullptr, messageFilterProcedure, 0);
    SetEventSource(previousSource);
    // The filter refers to locals of this test and the event source to the local driver, so both
    // are put back before they go out of scope.
    SetThreadMessageFilter(std::move(previous));
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(messageFilterClicks, std::vector<int>{IDCANCEL});
    ASSERT_FALSE(codes.empty());
    for (int code : codes)
        EXPECT_EQ(code, MSGF_DIALOGBOX);
    MSG nothing;
    EXPECT_FALSE(CallMsgFilterW(&nothing, MSGF_DIALOGBOX)); // no filter now
    EXPECT_FALSE(CallMsgFilterW(nullptr, MSGF_DIALOGBOX));
}

} // namespace
