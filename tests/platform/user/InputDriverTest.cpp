/*
 * Runs InputDriver against real windows and controls and checks the selections, notifications,
 * pointer messages and key states that result. Steps are queued from script text or by direct
 * calls, and the driver hands them out as events once SetEventSource has installed it and a
 * message loop asks for more. The parent window's procedure writes what it hears to two global
 * lists, which the fixture clears before each test. The last test uses a modal dialog, whose own
 * loop draws the steps while DialogBoxIndirectParamW blocks.
 */
#include "platform/user/InputDriver.h"

#include "platform/controls/ControlPainting.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/user/Dialogs.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"
#include "tests/support/DialogTemplateBytes.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Each pair is a control id and its notification code, in the order heard. It is global because a
// window procedure has no fixture object to write to.
std::vector<std::pair<int, WORD>> inputDriverTestNotices;
// The left button's presses, moves and releases the parent heard, as "down X,Y", "move X,Y", "up X,Y".
std::vector<std::string> inputDriverTestPointer;

LRESULT inputDriverTestParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND)
        inputDriverTestNotices.push_back({LOWORD(static_cast<DWORD>(wParam)), HIWORD(static_cast<DWORD>(wParam))});
    if (message == WM_LBUTTONDOWN || message == WM_MOUSEMOVE || message == WM_LBUTTONUP) {
        const char* name = message == WM_LBUTTONDOWN ? "down " : message == WM_MOUSEMOVE ? "move " : "up ";
        // The halves of lParam are signed: without the cast to SHORT a point left of or above the
        // window, say x = -1, would be logged as 65535.
        inputDriverTestPointer.push_back(name + std::to_string(static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam))))
            + "," + std::to_string(static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam)))));
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// A list box four lines high of "item 0" ... "item 9" (id 5) and a combo box of colours (id 6).
class InputDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        inputDriverTestNotices.clear();
        inputDriverTestPointer.clear();
        // The earlier source is kept so that TearDown can put it back; the driver is a member and
        // goes away with the fixture.
        previous = SetEventSource(&driver);
        WNDCLASSEXW parentClass;
        parentClass.lpfnWndProc = inputDriverTestParent;
        parentClass.lpszClassName = u"LumoraInputDriverTestParent";
        ASSERT_NE(RegisterClassExW(&parentClass), 0);
        parent = CreateWindowExW(0, u"LumoraInputDriverTestParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200,
                                 nullptr, nullptr, nullptr, nullptr);
        // For a child window the menu argument carries the control id, here 5, which is the number
        // that "pick 5" and WM_COMMAND use.
        list = CreateWindowExW(0, u"ListBox", u"", WS_CHILD | WS_VISIBLE, 10, 10, 100, 4 * ControlLineHeight, parent,
                               reinterpret_cast<HMENU>(static_cast<intptr_t>(5)), nullptr, nullptr);
        for (int i = 0; i < 10; ++i) {
            std::u16string text = u"item " + std::u16string(1, static_cast<char16_t>(u'0' + i));
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
        combo = CreateWindowExW(0, u"ComboBox", u"", WS_CHILD | WS_VISIBLE, 150, 10, 100, 20, parent,
                                reinterpret_cast<HMENU>(static_cast<intptr_t>(6)), nullptr, nullptr);
        for (LPCWSTR colour : {u"Red", u"Green", u"Blue"})
            SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(colour));
    }
    void TearDown() override
    {
        // The source goes back first, so nothing asks this driver for events while the windows are
        // torn down. The class can be unregistered only once its last window is gone, so
        // DestroyWindow has to come before it; that call takes the children along.
        SetEventSource(previous);
        DestroyWindow(parent);
        EXPECT_TRUE(UnregisterClassW(u"LumoraInputDriverTestParent", nullptr));
    }
    // Queues the script and then dispatches until PeekMessageW finds neither a message nor a
    // further event. The ASSERT leaves only this helper when a script is refused, so the calling
    // test still runs on to its own checks.
    void runScript(const char* text)
    {
        std::istringstream script(text);
        std::string error;
        ASSERT_TRUE(driver.readScript(script, error)) << error;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }
    InputDriver driver;
    EventSource* previous = nullptr;
    HWND parent = nullptr;
    HWND list = nullptr;
    HWND combo = nullptr;
};

// Control+S that closes its window leaves the releases of both keys waiting
// in the driver; once the driver is gone the next one must not find Control
// held.
TEST_F(InputDriverTest, KeysWhoseReleasesWereNeverHandedOutAreUpOnceTheirDriverIsGone)
{
    {
        // This driver is not installed as the event source. The test takes its events by hand,
        // which lets it stop between the presses and the releases.
        InputDriver pressing;
        pressing.key('S', false, true);
        InputEvent event;
        // The key step starts with two presses, Control and then S. Taking just these two leaves
        // the releases in the driver when the block ends.
        for (int down = 0; down < 2; ++down) {
            ASSERT_TRUE(pressing.nextEvent(event));
            ASSERT_EQ(event.kind, InputEventKind::KeyDown);
            DeliverInputEvent(event);
        }
        // The high bit, 0x8000, is the one that says the key is down.
        EXPECT_NE(GetKeyState(VK_CONTROL) & 0x8000, 0);
        EXPECT_NE(GetKeyState('S') & 0x8000, 0);
    }
    // Nothing delivered a release, so the end of the driver's life has to be what lets go of both
    // keys.
    EXPECT_EQ(GetKeyState(VK_CONTROL) & 0x8000, 0);
    EXPECT_EQ(GetKeyState('S') & 0x8000, 0);
    MSG msg;
    // Empties the queue so that whatever the two presses left there doesn't turn up in a later
    // test.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
}

TEST_F(InputDriverTest, PickingAListItemScrollsToItAndClicksItWithTheNotification)
{
    runScript("pick 5 ITEM 7\n"); // the text compares without case
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 7);
    // Four lines are visible, so item 7 becomes the last one shown when the top is 7 - 3 = 4.
    EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 4); // scrolled just far enough to show it
    EXPECT_EQ(GetFocus(), list);                             // as a click gives it
    EXPECT_EQ(inputDriverTestNotices, (std::vector<std::pair<int, WORD>>{{5, LBN_SELCHANGE}}));
    runScript("pick 5 item 1\n");
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 1);
    // No such item, no such control: nothing happens.
    inputDriverTestNotices.clear();
    runScript("pick 5 item 12\npick 9 item 3\n");
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);
    EXPECT_TRUE(inputDriverTestNotices.empty());
    // Steps that find nothing are still used up; one that stayed in the queue would hold back
    // those behind it.
    EXPECT_TRUE(driver.exhausted());
}

TEST_F(InputDriverTest, PickingAComboBoxItemSelectsItAndTellsTheParentOnceItChanged)
{
    runScript("pick 6 Blue\n");
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(ControlText(combo), u"Blue");
    EXPECT_EQ(GetFocus(), combo);
    // Blue is already selected, and the text compares without case, so this pick changes nothing
    // and sends no second CBN_SELCHANGE. Purple matches no item and leaves the selection alone.
    runScript("pick 6 blue\npick 6 Purple\n");
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2);
    // The combo box tells of the focus it took, then of the one change and its end, as a click on the item does.
    EXPECT_EQ(inputDriverTestNotices,
              (std::vector<std::pair<int, WORD>>{{6, CBN_SETFOCUS}, {6, CBN_SELCHANGE}, {6, CBN_SELENDOK}}));
}

TEST_F(InputDriverTest, PickAndPointerStepsAreReadFromScripts)
{
    struct Case {
        const char* script;
        const char* error;
    };
    // "pick 5 " with its trailing blank still lacks an item text, and "five" is no id, so both get
    // the same message as a bare "pick 5".
    const Case cases[] = {
        {"pick 5\n", "line 1: \"pick\" needs a control id and an item's text"},
        {"pick five item\n", "line 1: \"pick\" needs a control id and an item's text"},
        {"pick 5 \n", "line 1: \"pick\" needs a control id and an item's text"},
        {"press 3\n", "line 1: \"press\" needs X,Y"},
        {"move\n", "line 1: \"move\" needs X,Y"},
        {"release a,b\n", "line 1: \"release\" needs X,Y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::istringstream script(c.script);
        std::string error;
        EXPECT_FALSE(driver.readScript(script, error));
        EXPECT_EQ(error, c.error);
    }
    // A press and a release in the list with a move between select as the click would.
    runScript("press 20,45\nmove 20,60\nrelease 20,60\n");
    // Script points are in the parent's coordinates. The list starts at 10,10, so the press lands
    // at 10,35 inside it and the release at 10,50.
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 2);
}

TEST_F(InputDriverTest, ADragLookedAtOnItsWayHasHadItsPressAndMovesWithTheButtonStillDown)
{
    std::vector<std::string> seen;
    bool held = false;
    // Three moves over a distance of 60 give steps of 20 in each direction. The look runs after
    // the last of them, and copies the log because the release will add to it. Its captures are
    // locals, so the queue has to be pumped before the test returns.
    driver.dragAndLook(POINT{200, 100}, POINT{260, 160}, 3, [&seen, &held] {
        seen = inputDriverTestPointer;
        held = (GetKeyState(VK_LBUTTON) & 0x8000) != 0;
    });
    // The drag leaves the button down, so the release is a step of its own. All the points lie
    // clear of the list and the combo box, which is why the parent hears them.
    driver.releaseAt(POINT{260, 160});
    // An empty script adds no step; the call is there for its message loop, which plays the queued
    // drag.
    runScript("");
    EXPECT_EQ(seen, (std::vector<std::string>{"down 200,100", "move 220,120", "move 240,140", "move 260,160"}));
    EXPECT_TRUE(held);
    ASSERT_FALSE(inputDriverTestPointer.empty());
    EXPECT_EQ(inputDriverTestPointer.back(), "up 260,160");
    EXPECT_FALSE(GetKeyState(VK_LBUTTON) & 0x8000);
    EXPECT_TRUE(driver.exhausted());
}

TEST_F(InputDriverTest, AControlInsideAPaneIsPickedByItsIdWhenNoChildHasItAndAHiddenOneIsPassedOver)
{
    HWND pane = CreateWindowExW(0, u"LumoraInputDriverTestParent", u"", WS_CHILD | WS_VISIBLE, 0, 100, 300, 90,
                                parent, reinterpret_cast<HMENU>(static_cast<intptr_t>(7)), nullptr, nullptr);
    // Created first and without WS_VISIBLE, under the same id as the next one. A search that took
    // the first match would pick from this list.
    HWND hidden = CreateWindowExW(0, u"ListBox", u"", WS_CHILD, 10, 10, 100, 4 * ControlLineHeight, pane,
                                  reinterpret_cast<HMENU>(static_cast<intptr_t>(8)), nullptr, nullptr);
    HWND inner = CreateWindowExW(0, u"ListBox", u"", WS_CHILD | WS_VISIBLE, 10, 10, 100, 4 * ControlLineHeight, pane,
                                 reinterpret_cast<HMENU>(static_cast<intptr_t>(8)), nullptr, nullptr);
    // Both lists get the same items, so only visibility can decide which one is picked from.
    for (HWND box : {hidden, inner})
        for (LPCWSTR text : {u"north", u"south"})
            SendMessageW(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    runScript("pick 8 south\n");
    EXPECT_EQ(SendMessageW(inner, LB_GETCURSEL, 0, 0), 1);
    // LB_ERR means that no item is selected.
    EXPECT_EQ(SendMessageW(hidden, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(GetFocus(), inner);
    // A child of the window itself still comes first.
    runScript("pick 5 item 2\n");
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 2);
}

} // namespace

namespace {

constexpr int keyCharactersNotes = 1000;
constexpr int keyCharactersName = 1001;

// The text of both edits, copied while the dialog closes. The controls are gone by the time
// DialogBoxIndirectParamW returns, so the test can't ask them itself.
struct KeyCharactersSeen {
    std::u16string notes;
    std::u16string name;
};
KeyCharactersSeen keyCharactersSeen;

std::u16string keyCharactersText(HWND dialog, int id)
{
    // The limit of 64 includes the terminator, so at most 63 units arrive; the returned count then
    // cuts off the unused rest.
    std::u16string text(64, u'\0');
    text.resize(static_cast<size_t>(GetDlgItemTextW(dialog, id, text.data(), 64)));
    return text;
}

INT_PTR keyCharactersProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    // TRUE leaves the first focus to the dialog manager, which gives it to the first control with
    // a tab stop. That is the notes edit, where the scripts begin to type.
    if (message == WM_INITDIALOG)
        return TRUE;
    const int id = LOWORD(static_cast<DWORD>(wParam));
    if (message != WM_COMMAND || (id != IDOK && id != IDCANCEL))
        return FALSE;
    // Read before EndDialog, and for Cancel as well as OK, so the Escape case can check its text
    // too.
    keyCharactersSeen = {keyCharactersText(dialog, keyCharactersNotes), keyCharactersText(dialog, keyCharactersName)};
    EndDialog(dialog, id);
    return TRUE;
}

} // namespace

// A key press gives the character a display's translation gives: Enter in
// a multi-line edit that wants it breaks the line and Backspace deletes;
// in a one-line edit Enter still presses the default button, Escape Cancel.
TEST(InputDriverKeyCharactersTest, EnterBreaksAMultiLineEditsLineAndElsewherePressesTheDefaultButton)
{
    using dialogbytes::Item;
    dialogbytes::Dialog dialog;
    dialog.items = {
        Item{0x50811044, 7, 7, 120, 40, keyCharactersNotes, 0x0081, {}, u"", {}},
        Item{0x50810000, 7, 52, 120, 14, keyCharactersName, 0x0081, {}, u"", {}},
        Item{0x50010001, 77, 70, 50, 14, IDOK, 0x0080, {}, u"OK", {}},
        Item{0x50010000, 20, 70, 50, 14, IDCANCEL, 0x0080, {}, u"Cancel", {}},
    };
    const std::vector<uint8_t> bytes = dialogbytes::encode(dialog);
    // In the first case "ab", Enter, "cx" and Backspace leave "ab\r\nc"; after the tab, Enter in
    // the one-line edit ends the dialog with IDOK. The second shows that each Enter adds a full
    // "\r\n", and the third that Escape gives IDCANCEL.
    const struct {
        const char* steps;
        INT_PTR result;
        const char16_t* notes;
        const char16_t* name;
    } cases[] = {
        {"type ab\nkey Enter\ntype cx\nkey Back\ntab\ntype n\nkey Enter\n", IDOK, u"ab\r\nc", u"n"},
        {"type a\nkey Enter\nkey Enter\ntab\nkey Enter\n", IDOK, u"a\r\n\r\n", u""},
        {"type a\ntab\ntype b\nkey Escape\n", IDCANCEL, u"a", u"b"},
    };
    InstallStandardControls();
    for (const auto& c : cases) {
        // Reset so that text left from the case before can't satisfy this one.
        keyCharactersSeen = {};
        InputDriver driver;
        std::istringstream script(c.steps);
        std::string error;
        ASSERT_TRUE(driver.readScript(script, error)) << error;
        // Has to be in place before the dialog opens: the call below returns only after a scripted
        // step has led to EndDialog.
        EventSource* previous = SetEventSource(&driver);
        const INT_PTR result =
            DialogBoxIndirectParamW(nullptr, bytes.data(), bytes.size(), nullptr, keyCharactersProcedure, 0);
        SetEventSource(previous);
        EXPECT_EQ(result, c.result) << c.steps;
        EXPECT_EQ(keyCharactersSeen.notes, c.notes) << c.steps;
        EXPECT_EQ(keyCharactersSeen.name, c.name) << c.steps;
    }
}
