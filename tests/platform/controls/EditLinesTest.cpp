// A multi-line edit's lines (their count, first offsets and lengths), Enter
// breaking a line, pasting several lines, and the one-step undo.
#include "platform/controls/ControlMessages.h"
#include "platform/controls/StandardControls.h"

#include "platform/user/Clipboard.h"
#include "platform/user/ClipboardFormats.h"
#include "platform/user/DialogNavigation.h"
#include "platform/user/InputDriver.h"
#include "platform/user/WindowState.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Holds one multi-line edit (id 7) that has the focus. Tests that need a single-line edit, or one
// that leaves Enter to the dialog, rewrite this window's style instead of making another.
class EditLinesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        previous = SetEventSource(&driver);
        WNDCLASSEXW parentClass;
        parentClass.lpfnWndProc = DefWindowProcW;
        parentClass.lpszClassName = u"LumoraEditLinesTestParent";
        ASSERT_NE(RegisterClassExW(&parentClass), 0);
        parent = CreateWindowExW(0, u"LumoraEditLinesTestParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200,
                                 nullptr, nullptr, nullptr, nullptr);
        edit = CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN, 0, 0, 200, 100,
                               parent, reinterpret_cast<HMENU>(static_cast<intptr_t>(7)), nullptr, nullptr);
        SetFocus(edit);
        // The clipboard outlives a test, so it is emptied here and again in TearDown to keep one
        // test's text out of the next.
        EmptyClipboard();
    }
    void TearDown() override
    {
        SetEventSource(previous);
        DestroyWindow(parent);
        EXPECT_TRUE(UnregisterClassW(u"LumoraEditLinesTestParent", nullptr));
        EmptyClipboard();
    }
    void pump()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // TranslateMessage can post a character message for a key; the loop also dispatches
            // that one, as it runs until the queue is empty.
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    std::u16string text() const
    {
        // Room for 255 units and the terminator; a longer text would come back cut.
        char16_t buffer[256] = {};
        GetWindowTextW(edit, buffer, 256);
        return buffer;
    }
    LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return SendMessageW(edit, message, wParam, lParam);
    }

    InputDriver driver;
    EventSource* previous = nullptr;
    HWND parent = nullptr;
    HWND edit = nullptr;
};

TEST_F(EditLinesTest, LinesBreakAtCarriageReturnLineFeed)
{
    struct Case {
        std::u16string text;
        LRESULT count;
        // EM_LINEINDEX of lines 0 to 2 and EM_LINELENGTH at offsets 0, 3 and the text's end.
        LRESULT index[3];
        // An offset on a break counts for the line before it: in "ab\r\ncde" offset 3 is the line
        // feed, so the answer is 2, the length of "ab".
        LRESULT length[3];
    };
    // Offsets count both units of a break, so the second line of "ab\r\ncde" starts at 4. A text
    // that ends in a break has one more, empty line, an empty text still has one line, and a line
    // that doesn't exist answers -1.
    const Case cases[] = {
        {u"", 1, {0, -1, -1}, {0, 0, 0}},
        {u"ab\r\ncde", 2, {0, 4, -1}, {2, 2, 3}},
        {u"ab\r\n", 2, {0, 4, -1}, {2, 2, 0}},
        {u"a\r\n\r\nxyz", 3, {0, 3, 5}, {1, 0, 3}},
    };
    for (const Case& c : cases) {
        SetWindowTextW(edit, c.text.c_str());
        EXPECT_EQ(send(EM_GETLINECOUNT), c.count);
        for (WPARAM line = 0; line < 3; ++line)
            EXPECT_EQ(send(EM_LINEINDEX, line), c.index[line]) << "line " << line;
        const WPARAM offsets[] = {0, 3, c.text.size()};
        for (size_t at = 0; at < 3; ++at)
            EXPECT_EQ(send(EM_LINELENGTH, offsets[at]), c.length[at]) << "offset " << offsets[at];
    }
}

TEST_F(EditLinesTest, TheCaretsLineAnswersForMinusOne)
{
    SetWindowTextW(edit, u"ab\r\ncde\r\nf");
    // Offset 6 is just before the "e", with nothing selected, so the caret's line is "cde": it
    // starts at 4 and is 3 long.
    send(EM_SETSEL, 6, 6);
    EXPECT_EQ(send(EM_LINEINDEX, static_cast<WPARAM>(-1)), 4);
    EXPECT_EQ(send(EM_LINELENGTH, static_cast<WPARAM>(-1)), 3);
}

TEST_F(EditLinesTest, EnterBreaksTheLineAndTheDialogLeavesItToTheEdit)
{
    SetWindowTextW(edit, u"abcd");
    send(EM_SETSEL, 2, 2);
    driver.type(u"\r"); // Enter's character, as the display gives it
    pump();
    EXPECT_EQ(text(), u"ab\r\ncd");
    EXPECT_EQ(send(EM_GETLINECOUNT), 2);
    // A dialog asks with the key in wParam before it acts on it. Claiming Return keeps Enter for
    // the text, while Escape stays the dialog's.
    EXPECT_TRUE(send(WM_GETDLGCODE, VK_RETURN) & DLGC_WANTMESSAGE);
    EXPECT_FALSE(send(WM_GETDLGCODE, VK_ESCAPE) & DLGC_WANTMESSAGE);
    // The style is written whole, here without ES_WANTRETURN: the edit still has several lines but
    // no longer claims Enter.
    SetWindowLongPtrW(edit, GWL_STYLE, WS_CHILD | WS_VISIBLE | ES_MULTILINE);
    EXPECT_FALSE(send(WM_GETDLGCODE, VK_RETURN) & DLGC_WANTMESSAGE);
}

TEST_F(EditLinesTest, ASingleLineEditKeepsOneLine)
{
    // Without ES_MULTILINE a paste stops at the first break and Enter's character adds nothing.
    SetWindowLongPtrW(edit, GWL_STYLE, WS_CHILD | WS_VISIBLE);
    const std::u16string lines = u"one\r\ntwo";
    // The size is in bytes and includes the terminator: 8 units and the null make 18 bytes.
    SetClipboardBytes(CF_UNICODETEXT, lines.c_str(), (lines.size() + 1) * sizeof(char16_t));
    send(WM_PASTE);
    driver.type(u"\r");
    pump();
    EXPECT_EQ(text(), u"one");
    // The clipboard still holds both lines, so the same paste now gives the whole text.
    SetWindowLongPtrW(edit, GWL_STYLE, WS_CHILD | WS_VISIBLE | ES_MULTILINE);
    SetWindowTextW(edit, u"");
    send(WM_PASTE);
    EXPECT_EQ(text(), u"one\r\ntwo");
}

TEST_F(EditLinesTest, UndoTakesTheLastChangeBackAndAgainRedoesIt)
{
    SetWindowTextW(edit, u"abc");
    // A text set by SetWindowTextW leaves no step to undo.
    EXPECT_FALSE(send(EM_CANUNDO));
    send(EM_SETSEL, 3, 3);
    driver.type(u"d");
    pump();
    EXPECT_TRUE(send(EM_CANUNDO));
    EXPECT_TRUE(send(EM_UNDO));
    EXPECT_EQ(text(), u"abc");
    DWORD from = 0;
    DWORD to = 0;
    // Undo puts the caret back too: typing moved it to 4, and it returns to 3.
    send(EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 3u);
    EXPECT_EQ(to, 3u);
    // The undo has itself become the step to take back, so a second one restores the "d".
    EXPECT_TRUE(send(EM_UNDO));
    EXPECT_EQ(text(), u"abcd");
}

TEST_F(EditLinesTest, AReplacementThatCannotBeUndoneEmptiesTheUndoStep)
{
    SetWindowTextW(edit, u"abc");
    send(EM_SETSEL, 0, 1);
    // wParam says whether the change can be undone. This one turns "abc" into "xbc" with the caret
    // after the "x", so the next replacement inserts there.
    send(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"x"));
    EXPECT_TRUE(send(EM_CANUNDO));
    // FALSE discards the earlier step as well as its own; keeping the earlier one would leave an
    // undo that no longer fits the text.
    send(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u"y"));
    EXPECT_FALSE(send(EM_CANUNDO));
    EXPECT_FALSE(send(EM_UNDO));
    EXPECT_EQ(text(), u"xybc");
    send(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"z"));
    send(EM_EMPTYUNDOBUFFER);
    EXPECT_FALSE(send(EM_UNDO));
    EXPECT_EQ(text(), u"xyzbc");
}

TEST_F(EditLinesTest, AReadOnlyEditUndoesNothing)
{
    SetWindowTextW(edit, u"abc");
    send(EM_SETSEL, 3, 3);
    send(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"d"));
    // A step to undo exists by now, so the refusal comes from the read-only state and not from an
    // empty undo step.
    send(EM_SETREADONLY, TRUE);
    EXPECT_FALSE(send(EM_UNDO));
    EXPECT_EQ(text(), u"abcd");
}

} // namespace
