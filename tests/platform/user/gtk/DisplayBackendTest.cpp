// The window layer on a real display, through the display seam with a fake
// display in place of GTK: top-level windows become the display's windows
// with their properties, the screen gets the pixels the picture holds, the
// queue waits in the display's loop, timers are its timeouts, cursors its
// named ones, and the desktop's closing, sizing and going away reach the
// dialogs.
#include "platform/controls/StandardControls.h"
#include "platform/gdi/DisplaySession.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/ImagePixels.h"
#include "platform/gdi/Drawing.h"
#include "platform/kernel/Threads.h"
#include "platform/user/Cursors.h"
#include "platform/user/DialogTemplateLayout.h"
#include "platform/user/Dialogs.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Painting.h"
#include "platform/user/Timers.h"
#include "platform/user/TopLevelWindows.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <thread>
#include <vector>

namespace {

// The display of the tests: it keeps what it is told, composes what it is
// shown into screens of its own, and runs the test's step whenever the
// queue waits in its loop.
class DisplayBackendTestFake : public DisplayConnection {
public:
    // What one top-level window shows at the moment, one 32-bit value for each pixel, row after
    // row without padding. The pixel at x, y is therefore pixels[y * width + x].
    struct Screen {
        int width = 0;
        int height = 0;
        std::vector<uint32_t> pixels;
    };

    explicit DisplayBackendTestFake(DisplayHost& host) : host(host) {}

    // One call adds to the history in told and overwrites the window's entry in current. Tests
    // read told for order and earlier states, and current for what the display holds now.
    void showTopLevel(HWND window, const TopLevelProperties& properties) override
    {
        told.push_back({window, properties});
        current[window] = properties;
    }
    // The entry leaves current, while told keeps its lines. A handle found in told may therefore
    // belong to a window that is gone, which is why shownDialog asks IsWindow.
    void destroyTopLevel(HWND window) override
    {
        destroyed.push_back(window);
        current.erase(window);
    }
    void present(HWND window, const DisplayImage& image, const RECT& changed) override
    {
        Screen& screen = screens[window];
        // A picture of another size starts a fresh, zeroed screen. Only the changed rectangle is
        // copied below, so after a resize the parts outside that rectangle stay zero until they
        // are presented too.
        if (screen.width != image.width || screen.height != image.height)
            screen = Screen{image.width, image.height, std::vector<uint32_t>(size_t(image.width) * image.height)};
        // The changed rectangle is clipped to the image, so one that reaches past an edge copies
        // only what exists. The source row is found by stride and the target row by width, because
        // the image's rows may be longer than its pixels.
        for (LONG y = std::max<LONG>(changed.top, 0); y < std::min<LONG>(changed.bottom, image.height); ++y)
            for (LONG x = std::max<LONG>(changed.left, 0); x < std::min<LONG>(changed.right, image.width); ++x)
                std::memcpy(&screen.pixels[size_t(y) * image.width + x], image.data + y * image.stride + x * 4, 4);
        presented.push_back({window, changed});
    }
    void setCursor(DisplayCursor cursor) override { cursors.push_back(cursor); }
    void startTimer(UINT_PTR key, UINT elapse) override
    {
        timeouts[key] = elapse;
        // The log holds the elapse and not the key, so a test can state the expected order of
        // starts and stops without knowing how the layer forms its keys.
        timeoutLog.push_back("start " + std::to_string(elapse));
    }
    void stopTimer(UINT_PTR key) override
    {
        // The elapse is looked up before the entry is erased, so that a stop can be matched with
        // its start. A key that was not running would be logged as "stop 0".
        timeoutLog.push_back("stop " + std::to_string(timeouts[key]));
        timeouts.erase(key);
    }
    bool nextEvent(InputEvent& event) override
    {
        // Once the display is lost no event is handed out, even if some are still queued, so
        // whatever runs afterwards is driven by the loss alone.
        if (events.empty() || !lost.empty())
            return false;
        event = events.front();
        events.pop_front();
        return true;
    }
    void waitForEvents() override
    {
        ++waits;
        // A step that never ends the wait is a test that hangs: lose the display instead.
        if (steps.empty() || waits > 100) {
            lose();
            return;
        }
        // The step is moved out and removed before it runs, so the queue is already in order if
        // the step adds further steps or loses the display. Each wait uses up exactly one step.
        auto step = std::move(steps.front());
        steps.pop_front();
        step();
    }
    // Posts from other threads lead here, so this touches nothing but the atomic counter.
    void wake() override { ++wakes; }
    std::string lostReason() const override { return lost; }
    // Each present counts as one frame, so a test that clears presented also sets this count back
    // to zero.
    unsigned long long framesDrawn() const override { return presented.size(); }

    void lose()
    {
        // The reason is set before the host hears of the loss, because the host may ask for
        // lostReason while it handles displayLost, and nextEvent has to refuse events from that
        // moment on.
        lost = "the fake display went";
        host.displayLost();
    }
    // Fills the fields these tests need and leaves the event's size at its default. A test that
    // needs a size builds its InputEvent itself.
    void queue(InputEventKind kind, HWND window, POINT point = POINT{}, int key = 0, char16_t character = 0)
    {
        InputEvent event;
        event.kind = kind;
        event.window = window;
        event.point = point;
        event.key = key;
        event.character = character;
        events.push_back(event);
    }

    // The session's side of the seam, held by reference: it has to outlive this fake.
    DisplayHost& host;
    std::vector<std::pair<HWND, TopLevelProperties>> told;
    std::map<HWND, TopLevelProperties> current;
    std::vector<HWND> destroyed;
    std::map<HWND, Screen> screens;
    std::vector<std::pair<HWND, RECT>> presented;
    std::vector<DisplayCursor> cursors;
    std::map<UINT_PTR, UINT> timeouts;
    std::vector<std::string> timeoutLog;
    std::deque<InputEvent> events;
    std::deque<std::function<void()>> steps;
    // Counted on the thread that waits, so a plain int is enough, unlike wakes.
    int waits = 0;
    std::atomic<int> wakes{0};
    std::string lost;
};

constexpr int displayBackendTestEdit = 100;
constexpr int displayBackendTestNested = 300;
constexpr int displayBackendTestDestroyer = 400;

LRESULT displayBackendTestPaintProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        // BeginPaint and EndPaint have to run even for a plain fill: they mark the area as
        // painted. Without them WM_PAINT would stay pending and the loop in handleWaiting would
        // not come to an end.
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        // Each window its own colour, from its id, so that the screen shows whose pixels went where.
        HBRUSH brush = CreateSolidBrush(RGB(40 * GetDlgCtrlID(window), 200, 90));
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        EndPaint(window, &paint);
        return 0;
    }
    // A control that takes its whole dialog with it when pressed.
    if (message == WM_LBUTTONDOWN && GetDlgCtrlID(window) == displayBackendTestDestroyer) {
        // The root is destroyed from inside the handling of its own child's message. When the call
        // returns, this window is gone as well, so the procedure returns at once and does not go
        // on to DefWindowProcW.
        DestroyWindow(GetAncestor(window, GA_ROOT));
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Results of the nested dialogs, in the order in which they ended. They are kept outside the
// fixture because a dialog procedure has no access to it; SetUp empties them for each test.
std::vector<INT_PTR> displayBackendTestInnerResults;
// What the edit held when the last dialog ended.
std::u16string displayBackendTestEndText;

INT_PTR displayBackendTestDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM);

// The rectangle gives two corners in dialog units, while the template wants a corner and a size:
// {7, 7, 107, 21} becomes x 7, y 7, cx 100, cy 14. Every item is made a visible child, so callers
// pass only the styles that differ.
DialogItem displayBackendTestItem(DialogName windowClass, DWORD style, RECT rect, DWORD id, std::u16string title)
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

// Builds the one dialog all the tests use, with the caller's window style. The font face is the
// one SetUp pins base units for, so the layout does not depend on the fonts installed on the
// machine.
std::vector<BYTE> displayBackendTestTemplate(DWORD style)
{
    DialogTemplateDescription description;
    description.extended = true;
    description.style = style | DS_SETFONT;
    description.cx = 200;
    description.cy = 100;
    description.title = u"Display Sample";
    description.font.pointSize = 8;
    description.font.face = u"Lumora Display Test Face";
    DialogName button = DialogName::fromOrdinal(0x0080);
    // The order is the tab order. The edit comes first among the tab stops, so it has the focus
    // when the dialog opens and receives the typed text. OK carries BS_DEFPUSHBUTTON, which makes
    // Enter end the dialog with IDOK.
    description.items = {
        displayBackendTestItem(DialogName::fromOrdinal(0x0081), WS_TABSTOP | WS_GROUP | WS_BORDER, {7, 7, 107, 21},
                               displayBackendTestEdit, u""),
        displayBackendTestItem(button, WS_TABSTOP, {7, 30, 57, 44}, displayBackendTestNested, u"More"),
        displayBackendTestItem(DialogName::fromText(u"LumoraDisplayBackendPaint"), 0, {7, 50, 57, 64},
                               displayBackendTestDestroyer, u""),
        displayBackendTestItem(button, WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, {90, 80, 140, 94}, IDOK, u"OK"),
        displayBackendTestItem(button, WS_TABSTOP, {143, 80, 193, 94}, IDCANCEL, u"Cancel"),
    };
    std::vector<BYTE> bytes;
    // A failed write is reported but does not stop the helper: it still returns the bytes, and the
    // test goes on with them.
    EXPECT_TRUE(WriteDialogTemplate(description, bytes));
    return bytes;
}

INT_PTR displayBackendTestDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    // TRUE leaves the first focus to the dialog manager, which gives it to the first tab stop.
    if (message == WM_INITDIALOG)
        return TRUE;
    if (message != WM_COMMAND)
        return FALSE;
    // Only the low word, the control's id, is looked at. Notifications from the edit arrive here
    // too, with id 100, and fall through to FALSE.
    const WORD id = LOWORD(static_cast<DWORD>(wParam));
    if (id == IDOK || id == IDCANCEL) {
        // The text is read before EndDialog, while the edit certainly still exists. A nested
        // dialog writes to the same variable, so it holds the text of whichever dialog ended last.
        displayBackendTestEndText = ControlText(GetDlgItem(dialog, displayBackendTestEdit));
        EndDialog(dialog, id);
        return TRUE;
    }
    if (id == displayBackendTestNested) {
        const std::vector<BYTE> inner = displayBackendTestTemplate(WS_POPUP | WS_CAPTION | DS_MODALFRAME);
        // The call returns only when the inner dialog has ended, so its result is stored after the
        // whole inner loop has run. The outer dialog is passed as owner, and the inner one uses
        // this same procedure, so its own More button could nest once more.
        displayBackendTestInnerResults.push_back(DialogBoxIndirectParamW(
            nullptr, inner.data(), inner.size(), dialog, displayBackendTestDialogProcedure, 0));
        return TRUE;
    }
    return FALSE;
}

class DisplayBackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        // Fixed base units make the controls' pixel positions the same on every machine, which
        // centreOf and the clicks built from it rely on.
        PinDialogFontBaseUnits(u"Lumora Display Test Face", 8, DialogBaseUnits{8, 16});
        displayBackendTestInnerResults.clear();
        WNDCLASSEXW paintClass;
        paintClass.lpfnWndProc = displayBackendTestPaintProcedure;
        paintClass.lpszClassName = u"LumoraDisplayBackendPaint";
        ASSERT_NE(RegisterClassExW(&paintClass), 0);
        // The session asks this function for its display. The raw pointer is taken before
        // ownership passes to the session, so fake is valid only until session.reset() in
        // TearDown.
        session = std::make_unique<DisplaySession>([this](DisplayHost& host, std::string&) {
            auto made = std::make_unique<DisplayBackendTestFake>(host);
            fake = made.get();
            return made;
        });
        // An ASSERT, because every test goes on to use fake, which stays null if the function
        // above was not run.
        ASSERT_TRUE(session->opened());
    }
    void TearDown() override
    {
        // The list may hold windows that the test destroyed itself or that went with their owner
        // or parent. Destroying such a handle merely fails, so tests need not take windows off the
        // list.
        for (HWND window : made)
            DestroyWindow(window);
        // The order matters: messages left by the destruction are handled while the session still
        // exists, then the session goes and takes the fake with it. The class comes last, since it
        // can be unregistered only when no window of it is left.
        handleWaiting();
        session.reset();
        EXPECT_TRUE(UnregisterClassW(u"LumoraDisplayBackendPaint", nullptr));
    }
    // Takes corners and passes on a size: {10, 20, 410, 320} makes a window of 400 by 300. For a
    // WS_CHILD style the owner argument is the parent. The window is remembered for TearDown.
    HWND window(DWORD exStyle, DWORD style, HWND owner, const char16_t* title, RECT rect)
    {
        HWND made_ = CreateWindowExW(exStyle, u"LumoraDisplayBackendPaint", title, style, rect.left, rect.top,
                                     rect.right - rect.left, rect.bottom - rect.top, owner, nullptr, nullptr, nullptr);
        made.push_back(made_);
        return made_;
    }
    // Runs until the queue is empty, paints included, and does not wait. Tests use it to get rid
    // of the messages of creation and focus before they count or compare anything.
    static void handleWaiting()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }
    // Blocks until the dialog has ended, so the steps that drive it have to be queued before the
    // call. The template bytes are a local that lives through the whole modal loop.
    INT_PTR runDialog(DWORD style)
    {
        const std::vector<BYTE> bytes = displayBackendTestTemplate(style);
        return DialogBoxIndirectParamW(nullptr, bytes.data(), bytes.size(), nullptr,
                                       displayBackendTestDialogProcedure, 0);
    }
    // The shown top-level window that is a dialog, the one DialogBox made.
    HWND shownDialog() const
    {
        // The search runs from the newest entry back, so with nested dialogs it finds the inner
        // one. Entries of destroyed windows from earlier in the test are passed over.
        for (auto it = fake->told.rbegin(); it != fake->told.rend(); ++it)
            if (it->second.kind == TopLevelKind::Dialog && it->second.shown && IsWindow(it->first))
                return it->first;
        return nullptr;
    }
    // The control's rectangle comes in screen coordinates; its centre is turned into the dialog's
    // client coordinates, which is what a queued pointer event carries.
    POINT centreOf(HWND dialog, int id) const
    {
        RECT rect;
        GetWindowRect(GetDlgItem(dialog, id), &rect);
        POINT point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        ScreenToClient(dialog, &point);
        return point;
    }

    std::unique_ptr<DisplaySession> session;
    DisplayBackendTestFake* fake = nullptr;
    std::vector<HWND> made;
};

TEST_F(DisplayBackendTest, TopLevelStylesBecomeTheDisplaysWindowProperties)
{
    HWND owner = window(0, WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE, nullptr, u"Owner",
                        {10, 20, 410, 320});
    // Serves two checks: as the owner named in the "owned by a child" row, and at the end as proof
    // that a child window is not told to the display.
    HWND child = window(0, WS_CHILD | WS_VISIBLE, owner, u"", {0, 0, 20, 20});
    struct Case {
        const char* what;
        DWORD exStyle;
        DWORD style;
        HWND owner;
        bool ownerDisabled;
        TopLevelKind kind;
        bool resizable;
        bool decorated;
        bool modal;
    };
    // Each row isolates one rule. WS_THICKFRAME alone decides resizable and WS_CAPTION decorated,
    // while WS_BORDER gives no decoration. The "modal" row has the styles of "caption popup" and
    // differs only in its disabled owner.
    const Case cases[] = {
        {"overlapped", 0, WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME, nullptr, false, TopLevelKind::Overlapped, true,
         true, false},
        {"caption popup", 0, WS_POPUP | WS_CAPTION, owner, false, TopLevelKind::Popup, false, true, false},
        {"bare popup", 0, WS_POPUP | WS_BORDER, owner, false, TopLevelKind::Popup, false, false, false},
        {"sizing popup", 0, WS_POPUP | WS_CAPTION | WS_THICKFRAME, owner, false, TopLevelKind::Popup, true, true,
         false},
        {"tool window", 0x80, WS_POPUP | WS_CAPTION, owner, false, TopLevelKind::ToolWindow, false, true, false},
        {"owned by a child", 0, WS_POPUP | WS_CAPTION, child, false, TopLevelKind::Popup, false, true, false},
        {"modal", 0, WS_POPUP | WS_CAPTION, owner, true, TopLevelKind::Popup, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the window is shown, because modal is derived from whether the owner is
        // disabled at the time the properties are taken.
        EnableWindow(owner, c.ownerDisabled ? FALSE : TRUE);
        HWND shown = window(c.exStyle, c.style, c.owner, u"Shown Title", {50, 60, 250, 160});
        ShowWindow(shown, SW_SHOW);
        // An ASSERT, since the index on the following line would otherwise create an empty entry
        // and hide that the display was told nothing.
        ASSERT_TRUE(fake->current.count(shown));
        const TopLevelProperties& properties = fake->current[shown];
        EXPECT_EQ(properties.kind, c.kind);
        EXPECT_EQ(properties.title, u"Shown Title");
        EXPECT_EQ(properties.rect, (RECT{50, 60, 250, 160}));
        // For the row owned by a child the expected owner is still the top-level window: an owner
        // that is a child is replaced by the top-level window it lies in.
        EXPECT_EQ(properties.owner, c.owner ? owner : nullptr);
        EXPECT_TRUE(properties.shown);
        EXPECT_EQ(properties.modal, c.modal);
        EXPECT_EQ(properties.resizable, c.resizable);
        EXPECT_EQ(properties.decorated, c.decorated);
        EXPECT_EQ(properties, TopLevelPropertiesOf(shown));
        // Hiding keeps the window known to the display with shown set to false; destroying is what
        // removes the entry. The reference properties is not used after this, as it dies with that
        // entry.
        ShowWindow(shown, SW_HIDE);
        EXPECT_FALSE(fake->current[shown].shown);
        DestroyWindow(shown);
        EXPECT_FALSE(fake->current.count(shown));
    }
    // The last row left the owner disabled, which would carry over into the checks below.
    EnableWindow(owner, TRUE);
    // A combo box's drop-down list is one of the display's windows without a frame, even with a caption style.
    HWND dropped = CreateWindowExW(0, u"ComboLBox", u"", WS_POPUP | WS_CAPTION, 50, 60, 150, 200, owner, nullptr,
                                   nullptr, nullptr);
    ASSERT_NE(dropped, nullptr);
    made.push_back(dropped);
    ShowWindow(dropped, SW_SHOW);
    EXPECT_EQ(fake->current[dropped].kind, TopLevelKind::DropDownList);
    EXPECT_FALSE(fake->current[dropped].decorated);
    EXPECT_EQ(fake->current[dropped].owner, owner);
    // Children are no windows of the display.
    EXPECT_FALSE(fake->current.count(child));
    // A title set later reaches the display with the next paint.
    SetWindowTextW(owner, u"Renamed");
    // RDW_UPDATENOW paints within the call, so the new title can be checked without running the
    // message loop.
    RedrawWindow(owner, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(fake->current[owner].title, u"Renamed");
}

TEST_F(DisplayBackendTest, TheScreenShowsThePixelsThePictureOfTheWindowHolds)
{
    HWND top = window(0, WS_POPUP | WS_CAPTION | WS_VISIBLE, nullptr, u"Top", {30, 40, 230, 140});
    // The menu argument carries the child's id, 1 here and 2 for the other child, and the paint
    // procedure makes the colour from it. Both children go with the top-level window, so they are
    // not put on the list for TearDown.
    HWND left = CreateWindowExW(0, u"LumoraDisplayBackendPaint", u"", WS_CHILD | WS_VISIBLE, 10, 10, 60, 40, top,
                                reinterpret_cast<HMENU>(1), nullptr, nullptr);
    HWND right = CreateWindowExW(0, u"LumoraDisplayBackendPaint", u"", WS_CHILD | WS_VISIBLE, 100, 30, 80, 50, top,
                                 reinterpret_cast<HMENU>(2), nullptr, nullptr);
    ASSERT_NE(right, nullptr);
    handleWaiting();
    ASSERT_TRUE(fake->screens.count(top));
    // Compares row by row, because the picture's stride may be larger than width * 4. The result
    // starts as false, so a picture that cannot be read counts as a mismatch, and the sizes are
    // compared before any row is touched.
    auto screenMatchesPicture = [&] {
        bool same = false;
        EXPECT_TRUE(WithImagePixels(session->renderer()->imageOf(top), [&](const unsigned char* data, int width,
                                                                            int height, int stride) {
            const auto& screen = fake->screens[top];
            same = screen.width == width && screen.height == height;
            for (int y = 0; same && y < height; ++y)
                same = std::memcmp(&screen.pixels[size_t(y) * width], data + y * stride, size_t(width) * 4) == 0;
        }));
        return same;
    };
    EXPECT_EQ(fake->screens[top].width, 200);
    EXPECT_EQ(fake->screens[top].height, 100);
    EXPECT_TRUE(screenMatchesPicture());
    // The children's colours are where they lie in the top-level window.
    const auto& screen = fake->screens[top];
    // The index is y * width + x, so this is the point 20, 20, inside the first child, and the
    // next line reads 150, 50, inside the second. The mask drops the top byte, which holds no
    // colour.
    EXPECT_EQ(screen.pixels[20 * 200 + 20] & 0xFFFFFF, 0x28C85Au);  // RGB(40, 200, 90)
    EXPECT_EQ(screen.pixels[50 * 200 + 150] & 0xFFFFFF, 0x50C85Au); // RGB(80, 200, 90)

    // A child painted again hands over its own rectangle, in the top-level window's coordinates.
    fake->presented.clear();
    InvalidateRect(left, nullptr, TRUE);
    UpdateWindow(left);
    ASSERT_EQ(fake->presented.size(), 1u);
    EXPECT_EQ(fake->presented[0].first, top);
    // The child lies at 10, 10 and is 60 by 40, hence 70 and 50 for the far corner. The check
    // after this one shows that the rest of the screen was left as it was.
    EXPECT_EQ(fake->presented[0].second, (RECT{10, 10, 70, 50}));
    EXPECT_TRUE(screenMatchesPicture());
}

TEST_F(DisplayBackendTest, TheLayersTimersAreTimeoutsOfTheDisplaysLoop)
{
    DWORD now = 1000;
    // Timers read this variable instead of the real time, so the test makes one due by adding to
    // now and does not have to sleep.
    TimerClock previous = SetTimerClock([&now] { return now; });
    HWND top = window(0, WS_POPUP, nullptr, u"", {0, 0, 10, 10});
    EXPECT_EQ(SetTimer(top, 7, 50, nullptr), 7u);
    EXPECT_EQ(SetTimer(top, 7, 80, nullptr), 7u); // restarted: the old timeout goes
    // A timer without a window gets its id from the call. Its 2 ms are raised to a minimum of 10,
    // which is why the log shows "start 10".
    const UINT_PTR threadTimer = SetTimer(nullptr, 0, 2, nullptr);
    EXPECT_EQ(fake->timeoutLog, (std::vector<std::string>{"start 50", "stop 50", "start 80", "start 10"}));
    fake->timeoutLog.clear();
    // Taking a due WM_TIMER starts its timeout again, so that it comes when the timer is next due.
    now += 80;
    MSG msg;
    // The filter on the window matters: the thread's timer, due since 1010, is due as well at
    // 1080, and must not be the one that is taken.
    ASSERT_TRUE(PeekMessageW(&msg, top, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_EQ(fake->timeoutLog, (std::vector<std::string>{"stop 80", "start 80"}));
    fake->timeoutLog.clear();
    EXPECT_TRUE(KillTimer(nullptr, threadTimer));
    // Killing a timer that does not exist fails and tells the display nothing, so the log below
    // holds only the stop of the thread's timer.
    EXPECT_FALSE(KillTimer(top, 9));
    EXPECT_EQ(fake->timeoutLog, (std::vector<std::string>{"stop 10"}));
    // A window's timers end with it.
    fake->timeoutLog.clear();
    DestroyWindow(top);
    // Looks into the queue once after the destruction, so the log is complete whether the timeout
    // stops with the window or at the next look. Whether a message is found does not matter.
    PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE);
    EXPECT_EQ(fake->timeoutLog, (std::vector<std::string>{"stop 80"}));
    EXPECT_TRUE(fake->timeouts.empty());
    // The clock installed above refers to the local variable now, so the earlier one has to be
    // back before the test returns.
    SetTimerClock(previous);
}

TEST_F(DisplayBackendTest, AWaitingQueueRunsTheDisplaysLoopAndOtherThreadsWakeIt)
{
    HWND top = window(0, WS_POPUP | WS_VISIBLE, nullptr, u"", {0, 0, 100, 100});
    SetFocus(top);
    // The queue has to be empty here, otherwise GetMessageW below would return an old message
    // without waiting, and the steps would run at the wrong call.
    handleWaiting();
    fake->waits = 0;
    // The first wait brings a key from the desktop; the second a message another thread posts.
    fake->steps.push_back([&] { fake->queue(InputEventKind::KeyDown, top, POINT{}, 'Q'); });
    // Taken here and not in the step's thread, where the call would give that thread's own id.
    const DWORD thread = GetCurrentThreadId();
    // The join inside the step makes sure the message is posted before the wait returns, so the
    // result does not depend on how the threads are scheduled.
    fake->steps.push_back([&] {
        std::thread([thread] { PostThreadMessageW(thread, WM_USER + 5, 0, 0); }).join();
    });
    MSG msg;
    ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_KEYDOWN);
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>('Q'));
    DispatchMessageW(&msg);
    // The first step alone was enough: a queued event ends the wait, and the second step is still
    // there for the next GetMessageW.
    EXPECT_EQ(fake->waits, 1);
    const int wakesBefore = fake->wakes.load();
    ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_USER + 5);
    EXPECT_EQ(fake->waits, 2);
    EXPECT_EQ(fake->wakes.load(), wakesBefore + 1);
    // A post of the display's own thread needs no wake.
    PostThreadMessageW(thread, WM_USER + 6, 0, 0);
    EXPECT_EQ(fake->wakes.load(), wakesBefore + 1);
    handleWaiting();
}

TEST_F(DisplayBackendTest, AnotherThreadsQueueTakesNoneOfTheDisplaysEvents)
{
    HWND top = window(0, WS_POPUP | WS_VISIBLE, nullptr, u"", {0, 0, 100, 100});
    SetFocus(top);
    handleWaiting();
    fake->queue(InputEventKind::KeyDown, top, POINT{}, 'Q');
    // Starts as true, so the check fails too if the thread did not write its result. Joining
    // before the read means the variable needs no lock.
    bool found = true;
    std::thread([&found] {
        MSG msg;
        found = PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) != FALSE;
    }).join();
    EXPECT_FALSE(found);
    // Checks the display's queue itself: the event must not have been taken and dropped by the
    // other thread either.
    EXPECT_EQ(fake->events.size(), 1u);
    // The display's own thread gets it.
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>('Q'));
    handleWaiting();
}

TEST_F(DisplayBackendTest, SetCursorShowsTheDesktopsNamedCursor)
{
    // Brings the cursor into a known state, since the rows below depend on what was shown before,
    // and then forgets what that caused.
    SetCursor(nullptr);
    fake->cursors.clear();
    struct Case {
        HCURSOR cursor;
        std::vector<DisplayCursor> shown;
    };
    // The rows run in order, each against the cursor of the row before. Setting the same cursor
    // twice tells the display nothing. A name without a cursor hides the pointer, and null after
    // that changes nothing more.
    const Case cases[] = {
        {LoadCursorW(nullptr, IDC_WAIT), {DisplayCursor::Wait}},
        {LoadCursorW(nullptr, IDC_WAIT), {}}, // no change
        {LoadCursorW(nullptr, IDC_IBEAM), {DisplayCursor::IBeam}},
        {LoadCursorW(nullptr, IDC_ARROW), {DisplayCursor::Arrow}},
        {LoadCursorW(nullptr, u"MoveCursor"), {DisplayCursor::Move}},
        {LoadCursorW(nullptr, u"DragDropCursor"), {DisplayCursor::Copy}},
        {LoadCursorW(nullptr, u"DragRemoveCursor"), {DisplayCursor::NoDrop}},
        {LoadCursorW(nullptr, u"NoSuchCursor"), {DisplayCursor::Hidden}},
        {nullptr, {}},
    };
    for (const Case& c : cases) {
        fake->cursors.clear();
        SetCursor(c.cursor);
        EXPECT_EQ(fake->cursors, c.shown);
    }
}

TEST_F(DisplayBackendTest, ADialogIsTypedIntoAndClosedFromTheDesktop)
{
    struct Case {
        const char* what;
        bool closeFromDesktop;
        INT_PTR result;
    };
    const Case cases[] = {{"Enter", false, IDOK}, {"the desktop's close", true, IDCANCEL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake->steps.push_back([&] {
            HWND dialog = shownDialog();
            // A failed ASSERT leaves only this step. Nothing is queued then, the next wait finds
            // no step and loses the display, and that ends the dialog, so the test fails without
            // hanging.
            ASSERT_NE(dialog, nullptr);
            fake->queue(InputEventKind::Activate, dialog);
            for (char16_t character : std::u16string(u"Ann"))
                fake->queue(InputEventKind::Character, dialog, POINT{}, 0, character);
            if (c.closeFromDesktop) {
                // The close comes after the three characters, so the text they typed must already
                // be in the edit when the dialog ends with IDCANCEL.
                fake->queue(InputEventKind::Close, dialog);
                return;
            }
            fake->queue(InputEventKind::KeyDown, dialog, POINT{}, VK_RETURN);
            fake->queue(InputEventKind::KeyUp, dialog, POINT{}, VK_RETURN);
        });
        displayBackendTestEndText.clear();
        EXPECT_EQ(runDialog(WS_POPUP | WS_CAPTION | DS_MODALFRAME), c.result);
        EXPECT_EQ(displayBackendTestEndText, u"Ann");
        // Running out of steps would also end the dialog with IDCANCEL. An empty reason shows that
        // the queued events ended it.
        EXPECT_TRUE(fake->lost.empty());
        // The dialog was the display's, with its title, and went with it.
        ASSERT_FALSE(fake->told.empty());
        EXPECT_EQ(fake->told.front().second.title, u"Display Sample");
        EXPECT_EQ(fake->told.front().second.kind, TopLevelKind::Dialog);
        EXPECT_EQ(fake->destroyed.back(), fake->told.front().first);
        EXPECT_TRUE(fake->current.empty());
        // The next case reads told.front() as its own dialog, so the entries of this one have to
        // go.
        fake->told.clear();
        fake->steps.clear();
    }
}

TEST_F(DisplayBackendTest, LosingTheDisplayCancelsEveryOpenModalLoop)
{
    fake->steps.push_back([&] {
        HWND dialog = shownDialog();
        ASSERT_NE(dialog, nullptr);
        // The press and the release at the same point click More, whose command opens the inner
        // dialog from inside the outer one's message handling. The next wait then belongs to the
        // inner loop.
        const POINT more = centreOf(dialog, displayBackendTestNested);
        fake->queue(InputEventKind::ButtonDown, dialog, more);
        fake->queue(InputEventKind::ButtonUp, dialog, more);
    });
    // The inner dialog is up, owned by the outer one, and modal over it.
    fake->steps.push_back([&] {
        HWND inner = shownDialog();
        ASSERT_NE(inner, nullptr);
        EXPECT_TRUE(fake->current[inner].modal);
        EXPECT_NE(fake->current[inner].owner, nullptr);
        // The loss comes while two modal loops are nested. The inner one has to end first and
        // return into the outer procedure before the outer one can end.
        fake->lose();
    });
    EXPECT_EQ(runDialog(WS_POPUP | WS_CAPTION | DS_MODALFRAME), IDCANCEL);
    EXPECT_EQ(displayBackendTestInnerResults, (std::vector<INT_PTR>{IDCANCEL}));
    EXPECT_TRUE(session->lost());
    EXPECT_EQ(session->lostReason(), "the fake display went");
    EXPECT_TRUE(session->events().exhausted());
    // One wait for each step: after the loss neither loop waits for the display again.
    EXPECT_EQ(fake->waits, 2);
}

TEST_F(DisplayBackendTest, AWindowDestroyedWhileItsMessageIsHandledTakesItsLaterEventsWithIt)
{
    fake->steps.push_back([&] {
        HWND dialog = shownDialog();
        ASSERT_NE(dialog, nullptr);
        const POINT destroyer = centreOf(dialog, displayBackendTestDestroyer);
        // The press alone destroys the dialog, since the painted control acts on the button going
        // down. The events queued after it name a window that no longer exists by the time they
        // are delivered.
        fake->queue(InputEventKind::ButtonDown, dialog, destroyer);
        // What the desktop had already sent for the window it destroys.
        fake->queue(InputEventKind::ButtonUp, dialog, destroyer);
        fake->queue(InputEventKind::MouseMove, dialog, destroyer);
        fake->queue(InputEventKind::KeyDown, dialog, POINT{}, 'X');
        fake->queue(InputEventKind::Character, dialog, POINT{}, 0, u'x');
        fake->queue(InputEventKind::Size, dialog, POINT{}, 0, 0);
        fake->queue(InputEventKind::Activate, dialog);
        fake->queue(InputEventKind::Leave, dialog);
        fake->queue(InputEventKind::Close, dialog);
    });
    // Nothing called EndDialog here. The modal loop notices that its window is gone and gives
    // IDCANCEL.
    EXPECT_EQ(runDialog(WS_POPUP | WS_CAPTION | DS_MODALFRAME), IDCANCEL);
    EXPECT_TRUE(fake->current.empty());
    EXPECT_EQ(fake->destroyed.size(), 1u);
    // The modal loop ended with the window; what the desktop sent for it still comes, and finds no window.
    EXPECT_FALSE(fake->events.empty());
    // Delivers what is left one event at a time and handles the messages each one makes. The
    // checks that follow show that all of them were used up and that none brought a window back.
    while (DeliverNextInputEvent())
        handleWaiting();
    EXPECT_TRUE(fake->events.empty());
    EXPECT_TRUE(fake->current.empty());
}

TEST_F(DisplayBackendTest, TheDesktopSizingAResizableWindowSizesItWithinItsLimits)
{
    HWND top = window(0, WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE, nullptr, u"Sizable",
                      {10, 10, 210, 110});
    handleWaiting();
    // Built by hand because the fake's queue helper takes no size.
    InputEvent sized;
    sized.kind = InputEventKind::Size;
    sized.window = top;
    sized.size = SIZE{320, 240};
    fake->events.push_back(sized);
    // Forgets the first paint, so that what is found later was presented because of the sizing.
    fake->presented.clear();
    while (DeliverNextInputEvent())
        handleWaiting();
    handleWaiting();
    // The position stays and the size comes from the event: 10 + 320 gives 330 and 10 + 240 gives
    // 250.
    EXPECT_EQ(fake->current[top].rect, (RECT{10, 10, 330, 250}));
    // The screen gets the whole window again, in its new size.
    ASSERT_FALSE(fake->presented.empty());
    EXPECT_EQ(fake->screens[top].width, 320);
    EXPECT_EQ(fake->screens[top].height, 240);
}

} // namespace
