// An edit's modified flag, text limit, read-only switch, password character
// and clipboard keys, and the edit part of a drop-down combo box, driven by
// the input driver.
#include "platform/controls/ComboBoxEdit.h"
#include "platform/controls/StandardControls.h"

#include "platform/user/Clipboard.h"
#include "platform/user/ClipboardFormats.h"
#include "platform/user/InputDriver.h"
#include "platform/user/WindowState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Holds a single-line edit (id 7) that has the focus. The type and key helpers pump after their
// input, so a test can check the result on its next line, and the clipboard helpers go to the
// clipboard directly rather than through the edit.
class EditOptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        previous = SetEventSource(&driver);
        WNDCLASSEXW parentClass;
        parentClass.lpfnWndProc = DefWindowProcW;
        parentClass.lpszClassName = u"LumoraEditOptionsTestParent";
        ASSERT_NE(RegisterClassExW(&parentClass), 0);
        parent = CreateWindowExW(0, u"LumoraEditOptionsTestParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200,
                                 nullptr, nullptr, nullptr, nullptr);
        edit = CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, parent,
                               reinterpret_cast<HMENU>(static_cast<intptr_t>(7)), nullptr, nullptr);
        SetFocus(edit);
        EmptyClipboard();
    }
    void TearDown() override
    {
        SetEventSource(previous);
        DestroyWindow(parent);
        EXPECT_TRUE(UnregisterClassW(u"LumoraEditOptionsTestParent", nullptr));
        EmptyClipboard();
    }
    void pump()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }
    void type(const std::u16string& text)
    {
        driver.type(text);
        pump();
    }
    void key(int virtualKey, bool shift = false, bool control = false)
    {
        driver.key(virtualKey, shift, control);
        pump();
    }
    static void putOnClipboard(const std::u16string& text)
    {
        // The size is in bytes and takes in the terminating null.
        SetClipboardBytes(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(char16_t));
    }
    static std::u16string clipboardText()
    {
        std::vector<uint8_t> bytes;
        // A clipboard without text reads as an empty string, so callers can't tell the two apart.
        if (!GetClipboardBytes(CF_UNICODETEXT, bytes))
            return u"";
        // The division keeps whole units only, so an odd last byte is dropped.
        std::u16string text(bytes.size() / sizeof(char16_t), u'\0');
        std::copy_n(bytes.data(), text.size() * sizeof(char16_t), reinterpret_cast<uint8_t*>(text.data()));
        // Cuts at the first null, since the block may be longer than its text. Without a null,
        // find gives npos and substr keeps everything.
        return text.substr(0, text.find(u'\0'));
    }
    InputDriver driver;
    EventSource* previous = nullptr;
    HWND parent = nullptr;
    HWND edit = nullptr;
};

TEST_F(EditOptionsTest, TheModifiedFlagFollowsTheUsersChangesAndANewTextClearsIt)
{
    EXPECT_EQ(SendMessageW(edit, EM_GETMODIFY, 0, 0), FALSE);
    type(u"ab");
    EXPECT_EQ(SendMessageW(edit, EM_GETMODIFY, 0, 0), TRUE);
    // A text set by the program isn't a user's change, so it clears the flag that typing raised.
    SetWindowTextW(edit, u"new");
    EXPECT_EQ(SendMessageW(edit, EM_GETMODIFY, 0, 0), FALSE);
    SendMessageW(edit, EM_SETMODIFY, TRUE, 0);
    EXPECT_EQ(SendMessageW(edit, EM_GETMODIFY, 0, 0), TRUE);
}

TEST_F(EditOptionsTest, TheLimitCutsTypingAndPastingAndNeverSplitsAPair)
{
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), EditDefaultTextLimit);
    // The limit counts UTF-16 units, so a surrogate pair uses up two of it.
    SendMessageW(edit, EM_LIMITTEXT, 3, 0);
    type(u"abcdef");
    EXPECT_EQ(ControlText(edit), u"abc");
    SetWindowTextW(edit, u"x");
    // Moves the caret behind the "x" so that the paste is added after it.
    key(VK_END);
    // The "x" leaves room for two units. The "y" takes one and the pair needs two, so the paste
    // ends after the "y"; the "z" is not taken either, though it alone would fit.
    putOnClipboard(u"y\U0001F600z");
    key('V', false, true);
    EXPECT_EQ(ControlText(edit), u"xy"); // the pair would pass the limit by one unit
    // A new text is not held to the limit, and the limit stays with the edit.
    SetWindowTextW(edit, u"longer");
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 3);
}

TEST_F(EditOptionsTest, AReadOnlyEditRefusesTypingUntilItIsWritableAgain)
{
    // TRUE here says the request was carried out, not what the state was before.
    EXPECT_EQ(SendMessageW(edit, EM_SETREADONLY, TRUE, 0), TRUE);
    EXPECT_TRUE(GetWindowLongW(edit, GWL_STYLE) & ES_READONLY);
    type(u"a");
    EXPECT_EQ(ControlText(edit), u"");
    SendMessageW(edit, EM_SETREADONLY, FALSE, 0);
    type(u"a");
    EXPECT_EQ(ControlText(edit), u"a");
}

TEST_F(EditOptionsTest, APasswordCharacterTurnsThePasswordStyleOnAndNoneTurnsItOff)
{
    EXPECT_EQ(SendMessageW(edit, EM_GETPASSWORDCHAR, 0, 0), 0);
    SendMessageW(edit, EM_SETPASSWORDCHAR, u'#', 0);
    EXPECT_TRUE(GetWindowLongW(edit, GWL_STYLE) & ES_PASSWORD);
    EXPECT_EQ(SendMessageW(edit, EM_GETPASSWORDCHAR, 0, 0), u'#');
    type(u"pw");
    // Home and then Shift+End select the whole text, so the clipboard stays empty because of the
    // password style and not for want of a selection.
    key(VK_HOME);
    key(VK_END, true);
    key('C', false, true);
    EXPECT_EQ(clipboardText(), u""); // a password is never copied
    // A character of 0 means none: it takes the style off again, and the edit then reports 0 as it
    // did at first.
    SendMessageW(edit, EM_SETPASSWORDCHAR, 0, 0);
    EXPECT_FALSE(GetWindowLongW(edit, GWL_STYLE) & ES_PASSWORD);
    EXPECT_EQ(SendMessageW(edit, EM_GETPASSWORDCHAR, 0, 0), 0);
}

TEST_F(EditOptionsTest, TheClipboardKeysCutCopyAndPaste)
{
    struct Case {
        int key;
        bool shift;
        bool control;
        // The clipboard before and after, and the edit's text after, all of "abc" selected.
        const char16_t* before;
        const char16_t* text;
        const char16_t* after;
    };
    // Each action appears with both of its keys: Ctrl+C and Ctrl+Insert copy, Ctrl+X and
    // Shift+Delete cut, Ctrl+V and Shift+Insert paste. Starting from "old" shows that copying and
    // cutting replace the clipboard, while the pasting rows show it left as it was.
    const Case cases[] = {
        {'C', false, true, u"old", u"abc", u"abc"},
        {VK_INSERT, false, true, u"old", u"abc", u"abc"},
        {'X', false, true, u"old", u"", u"abc"},
        {VK_DELETE, true, false, u"old", u"", u"abc"},
        {'V', false, true, u"pasted", u"pasted", u"pasted"},
        {VK_INSERT, true, false, u"pasted", u"pasted", u"pasted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Text and clipboard are set afresh for each row, so unlike a chain of steps the rows
        // don't depend on their order.
        SetWindowTextW(edit, u"abc");
        putOnClipboard(c.before);
        key(VK_HOME);
        key(VK_END, true);
        key(c.key, c.shift, c.control);
        EXPECT_EQ(ControlText(edit), c.text);
        EXPECT_EQ(clipboardText(), c.after);
    }
}

TEST_F(EditOptionsTest, ADropDownComboBoxTypesItsTextInItsEditPart)
{
    HWND combo = CreateWindowExW(0, u"ComboBox", u"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 0, 40, 120, 100, parent,
                                 reinterpret_cast<HMENU>(static_cast<intptr_t>(8)), nullptr, nullptr);
    HWND list = CreateWindowExW(0, u"ComboBox", u"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 0, 80, 120, 100,
                                parent, reinterpret_cast<HMENU>(static_cast<intptr_t>(9)), nullptr, nullptr);
    // A CBS_DROPDOWNLIST box has no edit part, and callers of ComboBoxEditOf must allow for null.
    EXPECT_EQ(ComboBoxEditOf(list), nullptr);
    HWND part = ComboBoxEditOf(combo);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(GetDlgCtrlID(part), ComboBoxEditId);
    WCHAR className[16] = {};
    GetClassNameW(part, className, 16);
    EXPECT_EQ(std::u16string(className), u"Edit");
    // The focus goes to the edit part, where typing lands.
    SetFocus(combo);
    EXPECT_EQ(GetFocus(), part);
    type(u"Blue");
    // The combo box answers with its edit part's text, though the typing went to the part.
    EXPECT_EQ(ControlText(combo), u"Blue");
    // A chosen item shows in the edit part; the edit selection is the part's.
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Green"));
    // Index 0 is the "Green" just added, the only item in the list.
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    EXPECT_EQ(ControlText(part), u"Green");
    // The low word is the start and the high word the end, which is not included: 1 to 3 in
    // "Green" is "re".
    SendMessageW(combo, CB_SETEDITSEL, 0, MAKELONG(1, 3));
    EXPECT_EQ(SendMessageW(combo, CB_GETEDITSEL, 0, 0), MAKELONG(1, 3));
    // The copy is sent to the combo box, yet it is the edit part's selection that reaches the
    // clipboard.
    SendMessageW(combo, WM_COPY, 0, 0);
    EXPECT_EQ(clipboardText(), u"re");
    // The limit is set through the combo box and holds for typing in its part, which still has the
    // focus: "Magenta" stops after five units.
    SendMessageW(combo, CB_LIMITTEXT, 5, 0);
    SetWindowTextW(combo, u"");
    type(u"Magenta");
    EXPECT_EQ(ControlText(combo), u"Magen");
}

} // namespace
