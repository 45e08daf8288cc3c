/*
 * Tests the standard edit, list, combo box and button controls, mostly by sending window messages
 * straight to them and checking text, selection, check state and return values. The fixture's
 * parent window records the WM_COMMAND messages it receives in a file-level list, which tests read
 * to see what a control reported and in which order. The last test goes another way: it builds a
 * dialog template in memory and lets a scripted event source type and click while the modal dialog
 * runs.
 */
#include "platform/controls/StandardControls.h"

#include "platform/user/Clipboard.h"
#include "platform/user/ClipboardFormats.h"
#include "platform/user/DialogTemplateLayout.h"
#include "platform/user/InputDriver.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Kept outside the fixture because a window procedure is a plain function with no fixture to
// reach. SetUp empties it, so commands from one test can't count in the next.
std::vector<std::pair<int, WORD>> controlsTestCommands;

LRESULT controlsTestParentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The low word of wParam is the control's id and the high word its notification code, so a
    // click on button 30 is stored as {30, BN_CLICKED}.
    if (message == WM_COMMAND)
        controlsTestCommands.push_back({LOWORD(static_cast<DWORD>(wParam)), HIWORD(static_cast<DWORD>(wParam))});
    // Recorded commands still go on to the default procedure; recording changes nothing in how the
    // parent behaves.
    return DefWindowProcW(window, message, wParam, lParam);
}

class StandardControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        controlsTestCommands.clear();
        WNDCLASSEXW parentClass;
        parentClass.lpfnWndProc = controlsTestParentProcedure;
        parentClass.lpszClassName = u"LumoraControlsTestParent";
        ASSERT_NE(RegisterClassExW(&parentClass), 0);
        parent = CreateWindowExW(0, u"LumoraControlsTestParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                 nullptr, nullptr, nullptr);
    }
    // The window has to go before its class, since a class can't be unregistered while a window of
    // it exists. Destroying the parent also destroys its children, so tests don't destroy the
    // controls they make.
    void TearDown() override
    {
        DestroyWindow(parent);
        EXPECT_TRUE(UnregisterClassW(u"LumoraControlsTestParent", nullptr));
    }
    // Every control gets the same 100 by 20 rectangle at the parent's origin. The overlap does no
    // harm, as these tests send messages to a chosen window instead of hitting it by position. For
    // a child window the menu argument carries the control id.
    HWND make(LPCWSTR className, DWORD style, int id, LPCWSTR text = u"")
    {
        return CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 100, 20, parent,
                               reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
    }
    static std::pair<DWORD, DWORD> selection(HWND edit)
    {
        // 99 lies beyond any text used here, so an edit that left these variables unwritten would
        // fail the comparison.
        DWORD start = 99;
        DWORD end = 99;
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }
    HWND parent = nullptr;
};

TEST_F(StandardControlsTest, AnEditCountsItsSelectionInUtf16Units)
{
    HWND edit = make(u"Edit", WS_BORDER, 10);
    // The string is four UTF-16 units, as the emoji is a surrogate pair, so four WM_CHAR messages
    // are sent and the caret ends at 4.
    for (char16_t c : std::u16string(u"a\U0001F600b"))
        SendMessageW(edit, WM_CHAR, c, 1);
    EXPECT_EQ(ControlText(edit), u"a\U0001F600b");
    EXPECT_EQ(selection(edit), (std::pair<DWORD, DWORD>{4, 4}));
    // With null pointers the answer comes only in the return value, start in the low word and end
    // in the high word.
    EXPECT_EQ(SendMessageW(edit, EM_GETSEL, 0, 0), static_cast<LRESULT>(MAKELONG(4, 4)));
    SendMessageW(edit, WM_KEYDOWN, VK_LEFT, 0);
    SendMessageW(edit, WM_KEYDOWN, VK_LEFT, 0); // over the pair at once
    EXPECT_EQ(selection(edit), (std::pair<DWORD, DWORD>{1, 1}));
    // At caret 1, Delete removes both halves of the pair; taking one would leave a lone surrogate
    // between "a" and "b".
    SendMessageW(edit, WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(ControlText(edit), u"ab");
    // 0 to -1 selects the whole text, so the replacement that follows leaves only "xyz", with
    // Backspace then taking the "z".
    SendMessageW(edit, EM_SETSEL, 0, -1);
    EXPECT_EQ(selection(edit), (std::pair<DWORD, DWORD>{0, 2}));
    SendMessageW(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(u"xyz"));
    EXPECT_EQ(ControlText(edit), u"xyz");
    SendMessageW(edit, WM_CHAR, u'\b', 1);
    EXPECT_EQ(ControlText(edit), u"xy");
    SendMessageW(edit, EM_SETSEL, 5, 1); // kept within the text, the caret at the end given
    EXPECT_EQ(selection(edit), (std::pair<DWORD, DWORD>{1, 2}));
    // Seven changes: four typed units, each surrogate half counting as one, then Delete, the
    // replacement and Backspace. Moving the caret or the selection adds none.
    int changes = 0;
    for (const auto& [id, code] : controlsTestCommands)
        changes += id == 10 && code == EN_CHANGE;
    EXPECT_EQ(changes, 7);
}

TEST_F(StandardControlsTest, APasswordEditRefusesCopyAndCutAndShowsNoText)
{
    HWND plain = make(u"Edit", 0, 11, u"open");
    HWND password = make(u"Edit", ES_PASSWORD, 12, u"secret");
    // Starts with an empty clipboard, so text found there afterwards could only have come from the
    // password edit.
    EmptyClipboard();
    SendMessageW(password, EM_SETSEL, 0, -1);
    SendMessageW(password, WM_COPY, 0, 0);
    SendMessageW(password, WM_CUT, 0, 0);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_EQ(ControlText(password), u"secret"); // nothing was cut
    // Units 1 to 3 of "open" are "pe". Cutting them leaves "on" with the caret at 1 and puts "pe"
    // on the clipboard for the paste into the password.
    SendMessageW(plain, EM_SETSEL, 1, 3);
    SendMessageW(plain, WM_CUT, 0, 0);
    EXPECT_EQ(ControlText(plain), u"on");
    // A pasted text is taken up to its first line break, also into a password.
    SendMessageW(password, EM_SETSEL, 6, 6);
    SendMessageW(password, WM_PASTE, 0, 0);
    EXPECT_EQ(ControlText(password), u"secretpe");
    const char16_t twoLines[] = u"one\r\ntwo";
    SetClipboardBytes(CF_UNICODETEXT, twoLines, sizeof twoLines);
    SendMessageW(plain, WM_PASTE, 0, 0);
    EXPECT_EQ(ControlText(plain), u"oonen"); // in place of the empty selection after "o"
}

// The buffer a list or combo box fills holds whatever it held before: no
// text of it is read, though it has no end within it.
TEST_F(StandardControlsTest, AListFillsABufferWithoutReadingIt)
{
    HWND list = make(u"ListBox", 0, 22);
    HWND combo = make(u"ComboBox", 0, 23);
    for (HWND control : {list, combo}) {
        const UINT add = control == list ? LB_ADDSTRING : CB_ADDSTRING;
        const UINT get = control == list ? LB_GETTEXT : CB_GETLBTEXT;
        SendMessageW(control, add, 0, reinterpret_cast<LPARAM>(u"pear"));
        // Exactly "pear" and its terminator. Filled with 'x', it has no terminator until the
        // control writes one; the returned length, 4, leaves the terminator out.
        char16_t text[5];
        std::fill(std::begin(text), std::end(text), u'x');
        EXPECT_EQ(SendMessageW(control, get, 0, reinterpret_cast<LPARAM>(text)), 4);
        EXPECT_EQ(std::u16string(text), u"pear");
    }
}

TEST_F(StandardControlsTest, ListsFindItemsIgnoringCase)
{
    // Only the list sorts: it holds Apple, apricot, Banana, pear, while the combo box keeps the
    // order of adding, pear, Apple, apricot, Banana. The same word therefore has different indexes
    // in the two.
    HWND list = make(u"ListBox", LBS_SORT, 20);
    HWND combo = make(u"ComboBox", 0, 21);
    for (LPCWSTR item : {u"pear", u"Apple", u"apricot", u"Banana"}) {
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
    char16_t text[16];
    SendMessageW(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(std::u16string(text), u"Apple"); // sorted
    struct Case {
        UINT message;
        HWND control;
        LPCWSTR text;
        INT_PTR after;
        LRESULT expected;
    };
    // The search begins after the index given, and -1 begins at the top. "AP" after 0 finds
    // apricot at 1; "ap" after 1 passes Banana and pear and comes round to Apple at 0. The exact
    // form needs the whole text, so "app" finds nothing.
    const Case cases[] = {
        {LB_FINDSTRINGEXACT, list, u"APPLE", -1, 0},   {LB_FINDSTRINGEXACT, list, u"app", -1, LB_ERR},
        {LB_FINDSTRING, list, u"AP", 0, 1},            {LB_FINDSTRING, list, u"ap", 1, 0}, // going round
        {CB_FINDSTRINGEXACT, combo, u"banana", -1, 3}, {CB_FINDSTRING, combo, u"kiwi", -1, CB_ERR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.message));
        EXPECT_EQ(SendMessageW(c.control, c.message, static_cast<WPARAM>(c.after), reinterpret_cast<LPARAM>(c.text)),
                  c.expected);
    }
    EXPECT_EQ(SendMessageW(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"APR")), 2);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(ControlText(combo), u"apricot");
    EXPECT_EQ(SendMessageW(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"x")), CB_ERR);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2); // a failed search keeps the selection
    // An index past the end is refused and the four items stay.
    EXPECT_EQ(SendMessageW(list, LB_DELETESTRING, 7, 0), LB_ERR);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 4);
}

TEST_F(StandardControlsTest, ButtonsTellTheirParentAndAutomaticOnesCheckThemselves)
{
    HWND push = make(u"Button", BS_PUSHBUTTON, 30, u"Go");
    HWND check = make(u"Button", BS_AUTOCHECKBOX, 31);
    // WS_GROUP here and on button 34 bounds the radio group to 32 and 33, so clicking the second
    // clears the first.
    HWND first = make(u"Button", BS_AUTORADIOBUTTON | WS_GROUP, 32);
    HWND second = make(u"Button", BS_AUTORADIOBUTTON, 33);
    make(u"Button", BS_PUSHBUTTON | WS_GROUP, 34);
    SendMessageW(push, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(5, 5));
    SendMessageW(push, WM_LBUTTONUP, 0, MAKELONG(5, 5));
    SendMessageW(push, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(5, 5));
    SendMessageW(push, WM_LBUTTONUP, 0, MAKELONG(500, 5)); // released outside: no click
    SendMessageW(check, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
    SendMessageW(first, BM_CLICK, 0, 0);
    SendMessageW(second, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageW(first, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
    EXPECT_EQ(SendMessageW(second, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
    // Comparing the whole list also shows that the release at x 500, outside the 100 wide button,
    // sent nothing, and that clearing the first radio button sent no command of its own.
    EXPECT_EQ(controlsTestCommands, (std::vector<std::pair<int, WORD>>{{30, BN_CLICKED}, {31, BN_CLICKED},
                                                                        {32, BN_CLICKED}, {33, BN_CLICKED}}));
    // A disabled button ignores even BM_CLICK, so the count stays at four.
    EnableWindow(push, FALSE);
    SendMessageW(push, BM_CLICK, 0, 0);
    EXPECT_EQ(controlsTestCommands.size(), 4u);
}

TEST_F(StandardControlsTest, AnAutomaticThreeStateBoxGoesFromMixedToClearedThenChecked)
{
    HWND box = make(u"Button", 0x0006, 35); // BS_AUTO3STATE
    // Begins at 2, the mixed state; three clicks then lead through 0 and 1 back to 2.
    SendMessageW(box, BM_SETCHECK, 2, 0);
    SendMessageW(box, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
    SendMessageW(box, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
    SendMessageW(box, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), LRESULT{2});
}

// Puts the focus on the first control, ends on OK and Cancel, keeping the name typed.
std::u16string controlsTestTypedName;
INT_PTR controlsTestDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    // TRUE leaves the initial focus to the dialog, which is why the scripts can type without first
    // choosing the edit.
    if (message == WM_INITDIALOG)
        return TRUE;
    if (message != WM_COMMAND)
        return FALSE;
    WORD id = LOWORD(static_cast<DWORD>(wParam));
    // The name is read while the edit still exists, and only for OK; Cancel leaves it as it was.
    if (id == IDOK)
        controlsTestTypedName = ControlText(GetDlgItem(dialog, 40));
    if (id == IDOK || id == IDCANCEL)
        EndDialog(dialog, id);
    return id == IDOK || id == IDCANCEL;
}

TEST_F(StandardControlsTest, AScriptedDialogSessionTypesAndClicksItsControls)
{
    DialogTemplateDescription description;
    description.style = WS_POPUP | WS_CAPTION;
    description.cx = 120;
    description.cy = 60;
    // The rows start at 5, 25 and 42 and are 14 high, so none overlap and a click reaches the
    // intended control. WS_TABSTOP lets the script's tab move from the edit to OK.
    auto item = [](WORD classOrdinal, DWORD style, SHORT y, DWORD id, std::u16string title) {
        DialogItem made;
        made.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | style;
        made.x = 5;
        made.y = y;
        made.cx = 50;
        made.cy = 14;
        made.id = id;
        made.windowClass = DialogName::fromOrdinal(classOrdinal);
        made.title = DialogName::fromText(std::move(title));
        return made;
    };
    description.items = {item(0x0081, 0, 5, 40, u""), item(0x0080, BS_PUSHBUTTON, 25, IDOK, u"OK"),
                         item(0x0080, BS_PUSHBUTTON, 42, IDCANCEL, u"Cancel")};
    std::vector<BYTE> bytes;
    ASSERT_TRUE(WriteDialogTemplate(description, bytes));
    struct Case {
        const char* script;
        INT_PTR expected;
        std::u16string name;
    };
    const Case cases[] = {{"type Ann\nclick 1\n", IDOK, u"Ann"},
                          {"type Bo\ntab\nkey Space\n", IDOK, u"Bo"}, // Space presses the focused OK
                          {"type Cy\nclick 2\n", IDCANCEL, u""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Without this the cancelled case would still see "Bo" from the case before it.
        controlsTestTypedName.clear();
        InputDriver driver;
        std::istringstream script(c.script);
        std::string error;
        ASSERT_TRUE(driver.readScript(script, error)) << error;
        // Installed only after the script has been read, so a failed assertion can't leave the
        // event source pointing at a destroyed driver. For the same reason the former source is
        // put back before the driver goes out of scope.
        EventSource* previous = SetEventSource(&driver);
        INT_PTR result = DialogBoxIndirectParamW(nullptr, bytes.data(), bytes.size(), nullptr,
                                                 controlsTestDialogProcedure, 0);
        SetEventSource(previous);
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(controlsTestTypedName, c.name);
    }
}

} // namespace
