/*
 * Builds dialogs from templates written in memory and checks their layout, keyboard navigation,
 * default button, idle calls and modal endings. The fixture registers a radio class, pins the font
 * units and writes the template bytes; a test then either creates the dialog and questions it, or
 * runs it modally on scripted input. The window procedures report into one global script, which a
 * test fills in before the dialog exists and reads afterwards. Input comes from a globally
 * installed EventSource, which has to be set before a modal run and cleared before the source
 * object dies.
 */
#include "platform/user/Dialogs.h"

#include "platform/user/DialogNavigation.h"
#include "platform/user/DialogTemplateLayout.h"
#include "platform/user/InputDriver.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Painting.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int dialogsTestEdit = 100;
// The three radio buttons take this id and the two after it, 201 to 203.
constexpr int dialogsTestFirstRadio = 201;
constexpr int dialogsTestDisabled = 300;

// What the dialog procedure saw and does.
struct DialogsTestScript {
    std::vector<UINT> messages;
    // The control WM_INITDIALOG offers for the first focus, taken from its wParam.
    HWND initFocus = nullptr;
    // The id made default during WM_INITDIALOG; 0 leaves the template's default button alone.
    int newDefault = 0;
    // How many WM_KICKIDLE calls are still answered with a wish for more idle time.
    int idleAnswers = 0;
    // Gets one entry for each WM_KICKIDLE; the tests use its length, not the values.
    std::vector<LPARAM> idleCounts;
    std::vector<HWND> clicked;
};
// Global because window procedures are plain functions that cannot reach the fixture. SetUp resets
// it for each test.
DialogsTestScript dialogsTestScript;

INT_PTR dialogsTestProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    DialogsTestScript& script = dialogsTestScript;
    script.messages.push_back(message);
    switch (message) {
    case WM_INITDIALOG:
        script.initFocus = reinterpret_cast<HWND>(wParam);
        if (script.newDefault)
            SendMessageW(dialog, DM_SETDEFID, static_cast<WPARAM>(script.newDefault), 0);
        // TRUE leaves it to the dialog manager to focus the control named in wParam.
        return TRUE;
    case WM_COMMAND:
        // The id ends the dialog and becomes the result of the modal call, so a test can tell
        // Enter from Escape by the value returned.
        if (LOWORD(static_cast<DWORD>(wParam)) == IDOK || LOWORD(static_cast<DWORD>(wParam)) == IDCANCEL) {
            EndDialog(dialog, LOWORD(static_cast<DWORD>(wParam)));
            return TRUE;
        }
        return FALSE;
    case WM_KICKIDLE:
        script.idleCounts.push_back(0);
        // The answer of a handled message goes through DWLP_MSGRESULT.
        SetWindowLongPtrW(dialog, DWLP_MSGRESULT, script.idleAnswers-- > 0);
        // With idleAnswers at 2 the first three calls answer 1, 1 and 0. The counter then runs
        // below zero and the answer stays 0.
        return TRUE;
    default:
        return FALSE;
    }
}

// A radio button stand-in: asks for the dialog's radio handling and records its clicks.
LRESULT dialogsTestRadioProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The dialog code is what makes the dialog's arrow keys treat this window as a radio button
    // and send it BM_CLICK; without it nothing would land in clicked.
    if (message == WM_GETDLGCODE)
        return DLGC_RADIOBUTTON | DLGC_BUTTON;
    if (message == BM_CLICK)
        dialogsTestScript.clicked.push_back(window);
    return DefWindowProcW(window, message, wParam, lParam);
}

// Takes the rectangle as left, top, right, bottom in dialog units and stores a position and a
// size: {7, 7, 107, 21} becomes a 100 x 14 item at 7, 7. The child and visible styles are added
// here, so callers pass just what differs.
DialogItem dialogsTestItem(DialogName windowClass, DWORD style, RECT rect, DWORD id, std::u16string title)
{
    DialogItem item;
    item.style = style | WS_CHILD | WS_VISIBLE;
    item.x = static_cast<SHORT>(rect.left);
    item.y = static_cast<SHORT>(rect.top);
    item.cx = static_cast<SHORT>(rect.right - rect.left);
    item.cy = static_cast<SHORT>(rect.bottom - rect.top);
    item.id = id;
    item.windowClass = windowClass;
    item.title = DialogName::fromText(std::move(title));
    return item;
}

std::vector<BYTE> dialogsTestTemplate()
{
    DialogTemplateDescription description;
    description.extended = true;
    description.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    description.x = 10;
    description.y = 20;
    description.cx = 200;
    description.cy = 100;
    description.title = u"Sample";
    description.font.pointSize = 8;
    // Face and size must match the pair pinned in SetUp; the pixel values the tests expect rest on
    // those 8 x 16 units.
    description.font.face = u"Lumora Dialogs Test Face";
    DialogName button = DialogName::fromOrdinal(0x0080);
    DialogName radio = DialogName::fromText(u"LumoraDialogsTestRadio");
    // The order of the items is the tab order. WS_GROUP opens a group that runs up to the next
    // item with WS_GROUP, so the three radios form one, closed by the disabled button. Only the
    // first radio is a tab stop.
    description.items = {
        dialogsTestItem(DialogName::fromOrdinal(0x0081), WS_TABSTOP | WS_GROUP, {7, 7, 107, 21}, dialogsTestEdit,
                        u"text"),
        dialogsTestItem(radio, WS_TABSTOP | WS_GROUP, {7, 30, 60, 40}, dialogsTestFirstRadio, u"One"),
        dialogsTestItem(radio, 0, {7, 42, 60, 52}, dialogsTestFirstRadio + 1, u"Two"),
        dialogsTestItem(radio, 0, {7, 54, 60, 64}, dialogsTestFirstRadio + 2, u"Three"),
        dialogsTestItem(button, WS_TABSTOP | WS_GROUP | WS_DISABLED, {7, 70, 57, 84}, dialogsTestDisabled, u"Off"),
        dialogsTestItem(button, WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, {90, 80, 140, 94}, IDOK, u"OK"),
        dialogsTestItem(button, WS_TABSTOP, {143, 80, 193, 94}, IDCANCEL, u"Cancel"),
    };
    std::vector<BYTE> bytes;
    // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile in a
    // function that returns a vector.
    EXPECT_TRUE(WriteDialogTemplate(description, bytes));
    return bytes;
}

// Gives each test a fresh script, template bytes and no event source. The radio class is
// registered and unregistered around each test, and unregistering fails while a window of the
// class lives, so a test has to destroy the dialogs it creates.
class DialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialogsTestScript = DialogsTestScript{};
        PinDialogFontBaseUnits(u"Lumora Dialogs Test Face", 8, DialogBaseUnits{8, 16});
        WNDCLASSEXW radio;
        radio.lpfnWndProc = dialogsTestRadioProcedure;
        radio.lpszClassName = u"LumoraDialogsTestRadio";
        ASSERT_NE(RegisterClassExW(&radio), 0);
        bytes = dialogsTestTemplate();
        // Kept so that TearDown can put back the source that was installed before the test.
        previousSource = SetEventSource(nullptr);
    }
    void TearDown() override
    {
        SetEventSource(previousSource);
        EXPECT_TRUE(UnregisterClassW(u"LumoraDialogsTestRadio", nullptr)); // every dialog is gone
    }
    // Makes the dialog without a modal loop. It starts hidden and belongs to the caller, who must
    // destroy it.
    HWND create() { return CreateDialogIndirectParamW(nullptr, bytes.data(), bytes.size(), nullptr,
                                                      dialogsTestProcedure, 0); }
    // Runs the dialog modally on the script's steps.
    INT_PTR run(const std::string& steps)
    {
        InputDriver driver;
        std::istringstream script(steps);
        std::string error;
        EXPECT_TRUE(driver.readScript(script, error)) << error;
        SetEventSource(&driver);
        INT_PTR result = DialogBoxIndirectParamW(nullptr, bytes.data(), bytes.size(), nullptr, dialogsTestProcedure,
                                                 0);
        // The driver is a local of this function, so the global pointer to it must be cleared
        // before it goes out of scope.
        SetEventSource(nullptr);
        return result;
    }
    std::vector<BYTE> bytes;
    EventSource* previousSource = nullptr;
};

TEST_F(DialogsTest, ADialogIsBuiltFromItsTemplateInThePinnedFontsUnits)
{
    HWND dialog = create();
    ASSERT_NE(dialog, nullptr);
    char16_t text[32];
    GetWindowTextW(dialog, text, 32);
    EXPECT_EQ(std::u16string(text), u"Sample");
    RECT rect;
    GetWindowRect(dialog, &rect);
    // The size is 200 * 8 / 4 = 400 by 100 * 16 / 8 = 200. Caption and frame add nothing to it
    // here.
    EXPECT_EQ(rect, (RECT{20, 40, 420, 240})); // x * 8 / 4, y * 16 / 8
    HWND edit = GetDlgItem(dialog, dialogsTestEdit);
    ASSERT_NE(edit, nullptr);
    GetWindowRect(edit, &rect);
    // 7, 7 in units is 14, 14 in pixels from the dialog's corner at 20, 40, which gives 34, 54.
    // The size 100 x 14 becomes 200 x 28.
    EXPECT_EQ(rect, (RECT{34, 54, 234, 82}));
    char16_t name[16];
    GetClassNameW(edit, name, 16);
    EXPECT_EQ(std::u16string(name), u"Edit");
    GetDlgItemTextW(dialog, IDCANCEL, text, 32);
    EXPECT_EQ(std::u16string(text), u"Cancel");
    // The edit is the first tab stop in the template, so it is the one offered in WM_INITDIALOG,
    // and it keeps the focus because the procedure answered TRUE.
    EXPECT_EQ(dialogsTestScript.initFocus, edit);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(SendMessageW(dialog, DM_GETDEFID, 0, 0), static_cast<LRESULT>(MAKELONG(IDOK, DC_HASDEFID)));
    RECT units{4, 8, 6, 12};
    ASSERT_TRUE(MapDialogRect(dialog, &units));
    // Left and right scale by 8 / 4, top and bottom by 16 / 8: 6 becomes 12 across and 12 becomes
    // 24 down.
    EXPECT_EQ(units, (RECT{8, 16, 12, 24}));
    EXPECT_FALSE(IsWindowVisible(dialog)); // the template has no WS_VISIBLE
    ASSERT_TRUE(DestroyWindow(dialog));

    // The fixed head of an extended template takes 26 bytes, so 20 bytes end before y, cx and cy.
    std::vector<BYTE> cut(bytes.begin(), bytes.begin() + 20);
    EXPECT_EQ(CreateDialogIndirectParamW(nullptr, cut.data(), cut.size(), nullptr, dialogsTestProcedure, 0), nullptr);
    // No event source is set here either, yet the answer is -1 and not IDCANCEL: a broken template
    // counts before a missing source.
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, cut.data(), cut.size(), nullptr, dialogsTestProcedure, 0), -1);
}

TEST_F(DialogsTest, WithoutAnEventSourceAModalDialogIsCancelledAtOnce)
{
    // With no source there is no input that could end the loop, so the call answers at once
    // instead of waiting.
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, bytes.data(), bytes.size(), nullptr, dialogsTestProcedure, 0),
              IDCANCEL);
    EXPECT_TRUE(dialogsTestScript.messages.empty()); // no dialog was made
}

TEST_F(DialogsTest, EnterEscapeAndCloseEndTheDialog)
{
    struct Case {
        const char* steps;
        int newDefault;
        INT_PTR expected;
    };
    const Case cases[] = {
        {"key Enter\n", 0, IDOK},
        {"key Escape\n", 0, IDCANCEL},
        {"close\n", 0, IDCANCEL},
        {"tab\nkey Enter\n", 0, IDOK},             // the default button answers wherever the focus is
        {"key Enter\n", IDCANCEL, IDCANCEL},       // DM_SETDEFID moved the default
        {"type abc\n", 0, IDCANCEL},               // the script ran out
        {"", 0, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        // run() does not reset the script; without this the default moved by one case would carry
        // over into the next.
        dialogsTestScript = DialogsTestScript{};
        dialogsTestScript.newDefault = c.newDefault;
        EXPECT_EQ(run(c.steps), c.expected);
    }
}

TEST_F(DialogsTest, SettingTheDefaultIdSwapsThePushButtonsLook)
{
    HWND dialog = create();
    HWND ok = GetDlgItem(dialog, IDOK);
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    // The button's kind shares the style word with bits such as WS_TABSTOP. The mask matters most
    // for BS_PUSHBUTTON, which is 0 and could not be found by testing a bit.
    EXPECT_EQ(GetWindowLongW(ok, GWL_STYLE) & BS_TYPEMASK, static_cast<LONG>(BS_DEFPUSHBUTTON));
    SendMessageW(dialog, DM_SETDEFID, IDCANCEL, 0);
    EXPECT_EQ(GetWindowLongW(ok, GWL_STYLE) & BS_TYPEMASK, static_cast<LONG>(BS_PUSHBUTTON));
    EXPECT_EQ(GetWindowLongW(cancel, GWL_STYLE) & BS_TYPEMASK, static_cast<LONG>(BS_DEFPUSHBUTTON));
    EXPECT_EQ(SendMessageW(dialog, DM_GETDEFID, 0, 0), static_cast<LRESULT>(MAKELONG(IDCANCEL, DC_HASDEFID)));
    DestroyWindow(dialog);
}

TEST_F(DialogsTest, TabVisitsTheEnabledTabStopsAndArrowsStayInTheGroup)
{
    HWND dialog = create();
    ShowWindow(dialog, SW_SHOW);
    HWND edit = GetDlgItem(dialog, dialogsTestEdit);
    HWND radios[3] = {GetDlgItem(dialog, dialogsTestFirstRadio), GetDlgItem(dialog, dialogsTestFirstRadio + 1),
                      GetDlgItem(dialog, dialogsTestFirstRadio + 2)};
    HWND ok = GetDlgItem(dialog, IDOK);
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    struct Case {
        HWND from;
        bool previous;
        HWND expected;
    };
    // The second and third radio are no tab stops, so Tab goes from the first one to OK. The
    // search wraps at both ends, and a null start gives the first tab stop.
    const Case tabs[] = {{edit, false, radios[0]}, {radios[0], false, ok}, // the disabled button is passed over
                         {cancel, false, edit},    {edit, true, cancel},   {nullptr, false, edit}};
    for (const Case& c : tabs)
        EXPECT_EQ(GetNextDlgTabItem(dialog, c.from, c.previous), c.expected);
    // The group wraps within itself: after the third radio comes the first, not the disabled
    // button that opens the next group.
    EXPECT_EQ(GetNextDlgGroupItem(dialog, radios[2], FALSE), radios[0]);
    EXPECT_EQ(GetNextDlgGroupItem(dialog, radios[0], TRUE), radios[2]);
    EXPECT_EQ(GetNextDlgGroupItem(dialog, edit, FALSE), edit); // alone in its group

    InputDriver driver;
    SetEventSource(&driver);
    // Tab moves the focus from the edit to the first radio, where the arrows start.
    driver.tab();
    driver.key(VK_DOWN);
    driver.key(VK_DOWN);
    driver.key(VK_DOWN);
    MSG msg;
    // Does the work of a modal loop. IsDialogMessageW has to see each message first, because Tab
    // and the arrows would otherwise go to the focused control as plain keys.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        if (!IsDialogMessageW(dialog, &msg))
            DispatchMessageW(&msg);
    SetEventSource(nullptr);
    EXPECT_EQ(GetFocus(), radios[0]); // round the group of three
    // Each arrow clicks the radio it reaches. Arriving by Tab clicks nothing, or radios[0] would
    // stand first as well.
    EXPECT_EQ(dialogsTestScript.clicked, (std::vector<HWND>{radios[1], radios[2], radios[0]}));
    DestroyWindow(dialog);
}

// A child dialog of two tab stops placed after the edit in the tab order.
HWND dialogsTestChildDialog(HWND host, DWORD exStyle)
{
    DialogTemplateDescription description;
    description.extended = true;
    description.style = WS_CHILD | WS_VISIBLE | DS_SETFONT;
    // Decides whether Tab enters the child at all; the two tests that use this function differ in
    // this value.
    description.exStyle = exStyle;
    description.cx = 100;
    description.cy = 30;
    description.font.pointSize = 8;
    description.font.face = u"Lumora Dialogs Test Face";
    DialogName button = DialogName::fromOrdinal(0x0080);
    description.items = {
        dialogsTestItem(button, WS_TABSTOP, {0, 0, 40, 14}, 401, u"In one"),
        dialogsTestItem(DialogName::fromOrdinal(0x0082), 0, {42, 0, 60, 14}, 402, u"label"),
        dialogsTestItem(button, WS_TABSTOP, {62, 0, 100, 14}, 403, u"In two"),
    };
    std::vector<BYTE> bytes;
    EXPECT_TRUE(WriteDialogTemplate(description, bytes));
    // The child uses the same procedure as its host, so its messages go into the same script.
    // Destroying the host destroys the child too.
    HWND child = CreateDialogIndirectParamW(nullptr, bytes.data(), bytes.size(), host, dialogsTestProcedure, 0);
    // The order of sibling windows is the tab order, so this puts the child between the edit and
    // the first radio. SWP_NOSIZE keeps the template's size and makes the two zeros meaningless.
    SetWindowPos(child, GetDlgItem(host, dialogsTestEdit), 0, 60, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    return child;
}

TEST_F(DialogsTest, TabStepsThroughAChildDialogsControlsAndBackOut)
{
    HWND dialog = create();
    ShowWindow(dialog, SW_SHOW);
    HWND child = dialogsTestChildDialog(dialog, WS_EX_CONTROLPARENT);
    ASSERT_NE(child, nullptr);
    HWND edit = GetDlgItem(dialog, dialogsTestEdit);
    HWND radio = GetDlgItem(dialog, dialogsTestFirstRadio);
    HWND inOne = GetDlgItem(child, 401);
    HWND inTwo = GetDlgItem(child, 403);
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    struct Case {
        const char* what;
        HWND from;
        bool previous;
        HWND expected;
    };
    // Going backwards from the radio enters the child at its last tab stop, not its first. Cancel
    // is the last stop of all and wraps to the edit.
    const Case tabs[] = {
        {"into the child", edit, false, inOne},
        {"past its label", inOne, false, inTwo},
        {"back out", inTwo, false, radio},
        {"back in from behind", radio, true, inTwo},
        {"out before it", inOne, true, edit},
        {"round to the first", cancel, false, edit},
    };
    for (const Case& c : tabs)
        EXPECT_EQ(GetNextDlgTabItem(dialog, c.from, c.previous), c.expected) << c.what;

    // The keys as a person presses them, through the dialog's own handling.
    SetFocus(edit);
    InputDriver driver;
    SetEventSource(&driver);
    // Feeds one Tab, handles messages until none is left, and returns where the focus ended up, so
    // the lines below read as one walk in and back out.
    const auto press = [&](bool shift) {
        driver.key(VK_TAB, shift);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            if (!IsDialogMessageW(dialog, &msg))
                DispatchMessageW(&msg);
        return GetFocus();
    };
    EXPECT_EQ(press(false), inOne);
    EXPECT_EQ(press(false), inTwo);
    EXPECT_EQ(press(false), radio);
    EXPECT_EQ(press(true), inTwo);
    EXPECT_EQ(press(true), inOne);
    EXPECT_EQ(press(true), edit);

    // Hidden, the child's controls are out of the order.
    ShowWindow(child, SW_HIDE);
    // The child's buttons keep their own WS_VISIBLE bit; the hidden parent is what takes them out.
    EXPECT_EQ(GetNextDlgTabItem(dialog, edit, FALSE), radio);
    SetEventSource(nullptr);
    DestroyWindow(dialog);
}

TEST_F(DialogsTest, AChildDialogWithoutTheControlParentStyleIsPassedOver)
{
    HWND dialog = create();
    ShowWindow(dialog, SW_SHOW);
    HWND child = dialogsTestChildDialog(dialog, 0);
    ASSERT_NE(child, nullptr);
    // The child holds the same two tab stops as in the test before, yet the step goes straight
    // from the edit to the radio.
    EXPECT_EQ(GetNextDlgTabItem(dialog, GetDlgItem(dialog, dialogsTestEdit), FALSE),
        GetDlgItem(dialog, dialogsTestFirstRadio));
    DestroyWindow(dialog);
}

TEST_F(DialogsTest, TheModalLoopKicksIdleHooksWhileNothingWaits)
{
    // Set before run(), which leaves the script as it finds it.
    dialogsTestScript.idleAnswers = 2;
    EXPECT_EQ(run("key Escape\n"), IDCANCEL);
    // Two idle calls asked for more, the third stopped idling until the next message.
    ASSERT_GE(dialogsTestScript.idleCounts.size(), 3u);
}

// A renderer and an event source of the test's own, in place of the headless ones.
class DialogsTestRenderer : public WindowRenderer {
public:
    HDC beginPaint(HWND window, const RECT&) override
    {
        // A set, so a window painted twice still counts once.
        painted.insert(window);
        return reinterpret_cast<HDC>(0x2000);
    }
    void endPaint(HWND, HDC) override {}
    void eraseBackground(HWND, HDC, const RECT&) override {}
    void windowChanged(HWND window) override
    {
        // Controls are left out; only the showing and hiding of top-level windows is followed.
        if (GetWindowLongW(window, GWL_STYLE) & WS_CHILD)
            return;
        // erase() reports whether the window had been shown, so a dialog that never appeared, or a
        // second notice while it is hidden, adds no entry.
        if (IsWindowVisible(window))
            shown.insert(window);
        else if (shown.erase(window))
            hiddenWithControls.push_back(GetWindow(window, GW_CHILD) != nullptr);
    }
    void windowDestroyed(HWND) override {}
    std::set<HWND> painted;
    std::set<HWND> shown;
    // For each top-level window shown and then hidden, whether its controls were still there.
    std::vector<bool> hiddenWithControls;
};

class DialogsTestSource : public EventSource {
public:
    bool nextEvent(InputEvent& event) override
    {
        // The event is addressed through the focused window, so nothing is handed out until there
        // is one. The step is not used up meanwhile, and exhausted() stays false.
        if (steps == 0 || !GetFocus())
            return false;
        --steps;
        event = InputEvent{};
        // steps has already been lowered: from 2 it is now 1, which gives the key press, and next
        // time 0, which gives the release.
        event.kind = steps % 2 ? InputEventKind::KeyDown : InputEventKind::KeyUp;
        event.key = VK_RETURN;
        event.window = GetAncestor(GetFocus(), GA_ROOT);
        handedOut.push_back(event.kind);
        return true;
    }
    bool exhausted() const override { return steps == 0; }
    int steps = 2;
    std::vector<InputEventKind> handedOut;
};

TEST_F(DialogsTest, ATestRendererAndEventSourceSeeTheWholeSession)
{
    DialogsTestRenderer renderer;
    DialogsTestSource source;
    // Installed before the dialog is made, so that its first showing and painting are seen too.
    WindowRenderer* previousRenderer = SetWindowRenderer(&renderer);
    SetEventSource(&source);
    INT_PTR result = DialogBoxIndirectParamW(nullptr, bytes.data(), bytes.size(), nullptr, dialogsTestProcedure, 0);
    SetEventSource(nullptr);
    SetWindowRenderer(previousRenderer);
    EXPECT_EQ(result, IDOK);
    // The press already ends the dialog, so the release is never asked for and steps stays at 1.
    EXPECT_EQ(source.handedOut, (std::vector<InputEventKind>{InputEventKind::KeyDown}));
    // The dialog and each shown control were painted before the key ended it.
    EXPECT_EQ(renderer.painted.size(), 8u);
}

TEST_F(DialogsTest, ADialogWhoseInputRunsOutIsHiddenWholeBeforeItGoes)
{
    // Whoever keeps the last picture of a dialog sees it go when it is hidden, as Cancel would hide it.
    for (const char* steps : {"type abc\n", "key Escape\n"}) {
        SCOPED_TRACE(steps);
        // A new renderer for each ending, so the list checked below holds this run alone.
        DialogsTestRenderer renderer;
        WindowRenderer* previousRenderer = SetWindowRenderer(&renderer);
        EXPECT_EQ(run(steps), IDCANCEL);
        SetWindowRenderer(previousRenderer);
        // One entry means the dialog was hidden once; true means a control still existed then.
        // Destroying the controls first would give false, and a dialog that went without being
        // hidden would leave the list empty.
        EXPECT_EQ(renderer.hiddenWithControls, std::vector<bool>{true});
    }
}

} // namespace
