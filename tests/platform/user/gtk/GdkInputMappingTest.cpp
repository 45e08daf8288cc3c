// The desktop's input as the GTK display hands it over (GDK key values,
// modifier bits, pointer events, committed text) turned into the layer's
// input events, and those into the window messages the windows get.
#include "platform/user/gtk/GdkInputMapping.h"

#include "platform/user/MouseCapture.h"
#include "platform/user/MouseTracking.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

using namespace gdkinput;

// One message as the window procedure received it. The defaulted comparison lets a test compare
// whole sequences, so an additional or missing message fails it as well.
struct GdkInputMappingTestMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const GdkInputMappingTestMessage&) const = default;
};

// GoogleTest calls this to print a mismatch. The stream is set back to decimal, so that numbers
// printed after it read normally.
void PrintTo(const GdkInputMappingTestMessage& seen, std::ostream* out)
{
    *out << seen.window << " message 0x" << std::hex << seen.message << " wParam 0x" << seen.wParam << " lParam 0x"
         << seen.lParam << std::dec;
}

// Filled by the window procedure, which has no access to the fixture, and therefore emptied in
// SetUp and between the stages of a test.
std::vector<GdkInputMappingTestMessage> gdkInputMappingTestSeen;

LRESULT gdkInputMappingTestProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Focus changes and messages from WM_USER up are left out, so the expected lists need to name
    // only what the input itself causes.
    if (message != WM_SETFOCUS && message != WM_KILLFOCUS && message < WM_USER)
        gdkInputMappingTestSeen.push_back({window, message, wParam, lParam});
    return DefWindowProcW(window, message, wParam, lParam);
}

class GdkInputMappingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gdkInputMappingTestSeen.clear();
        WNDCLASSEXW windowClass;
        // Without this style the window would get a second WM_LBUTTONDOWN in place of
        // WM_LBUTTONDBLCLK, and the double click test relies on the latter.
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = gdkInputMappingTestProcedure;
        windowClass.lpszClassName = u"LumoraGdkInputMappingWindow";
        ASSERT_NE(RegisterClassExW(&windowClass), 0);
        // A popup without a frame, so the client area starts at 100, 100 on the screen. The child
        // at 10, 20 in it then starts at 110, 120.
        top = CreateWindowExW(0, u"LumoraGdkInputMappingWindow", u"Top", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100,
                              nullptr, nullptr, nullptr, nullptr);
        // The child's own messages: it tells its parent of no press.
        child = CreateWindowExW(WS_EX_NOPARENTNOTIFY, u"LumoraGdkInputMappingWindow", u"", WS_CHILD | WS_VISIBLE, 10,
                                20, 50, 30, top, nullptr, nullptr, nullptr);
        ASSERT_NE(child, nullptr);
        // The tests address their key events to the top-level window, but expect the messages at
        // the child, because it has the focus.
        SetFocus(child);
        handle();
        gdkInputMappingTestSeen.clear();
    }
    void TearDown() override
    {
        // A test that stops early may still hold the capture, so it is let go before the windows
        // are destroyed. The child goes with the top-level window.
        ReleaseCapture();
        DestroyWindow(top);
        handle();
        EXPECT_TRUE(UnregisterClassW(u"LumoraGdkInputMappingWindow", nullptr));
    }
    // Delivers the events and handles every message they made, with no paints.
    void deliver(const std::deque<InputEvent>& events)
    {
        for (const InputEvent& event : events)
            DeliverInputEvent(event);
        handle();
    }
    static void handle()
    {
        MSG msg;
        // The flag limits the loop to posted messages. A WM_PAINT would otherwise turn up in the
        // recorded lists, which are compared as a whole.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_POSTMESSAGE))
            DispatchMessageW(&msg);
    }
    HWND top = nullptr;
    HWND child = nullptr;
};

TEST_F(GdkInputMappingTest, KeyValuesGiveTheirVirtualKeys)
{
    // The second value is what the same key gives without modifiers, or 0 where that is not known.
    struct Case {
        unsigned keyval;
        unsigned unshifted;
        int key;
    };
    // For most shifted keys the unshifted value names the key: 0x21 with 0x31 gives '1'. The
    // keypad is the exception, where 0xffb7 with 0xff95 must give 0x67 and not VK_HOME. Keys
    // without a virtual key give 0.
    const Case cases[] = {
        {0x0061, 0x0061, 'A'},        // a
        {0x0041, 0x0061, 'A'},        // A with Shift
        {0x007a, 0, 'Z'},             // z, no translation known
        {0x0021, 0x0031, '1'},        // exclam is Shift+1
        {0x0030, 0x0030, '0'},
        {0xff0d, 0xff0d, VK_RETURN},  // Return
        {0xff8d, 0xff8d, VK_RETURN},  // KP_Enter
        {0xff1b, 0xff1b, VK_ESCAPE},
        {0xff09, 0xff09, VK_TAB},
        {0xfe20, 0xff09, VK_TAB},     // ISO_Left_Tab: Tab with Shift
        {0xff08, 0xff08, VK_BACK},
        {0x0020, 0x0020, VK_SPACE},
        {0xffe9, 0xffe9, VK_MENU},    // Alt_L
        {0xffea, 0xffea, VK_MENU},    // Alt_R
        {0xffe3, 0xffe3, VK_CONTROL}, // Control_L
        {0xffe2, 0xffe2, VK_SHIFT},   // Shift_R
        {0xff51, 0xff51, VK_LEFT},
        {0xff54, 0xff54, VK_DOWN},
        {0xff55, 0xff55, VK_PRIOR},
        {0xff56, 0xff56, VK_NEXT},
        {0xff50, 0xff50, VK_HOME},
        {0xff57, 0xff57, VK_END},
        {0xffff, 0xffff, VK_DELETE},
        {0xff63, 0xff63, 0x2D},       // Insert
        {0xffbe, 0xffbe, VK_F1},
        {0xffc9, 0xffc9, VK_F1 + 11}, // F12
        {0xffb7, 0xff95, 0x67},       // KP_7 with Num Lock: VK_NUMPAD7 (KP_Home without)
        {0xff95, 0xff95, VK_HOME},    // KP_Home
        {0x003a, 0x003b, 0xBA},       // colon is Shift+semicolon: VK_OEM_1
        {0x002c, 0x002c, 0xBC},       // comma
        {0x00e9, 0x00e9, 0},          // eacute: no key of its own
        {0x1008ff13, 0x1008ff13, 0},  // XF86AudioRaiseVolume
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.keyval);
        EXPECT_EQ(VirtualKeyOfKeyval(c.keyval, c.unshifted), c.key);
    }
}

TEST_F(GdkInputMappingTest, KeysGiveTheCharactersNoInputMethodCommits)
{
    struct Case {
        int key;
        unsigned state;
        char16_t character;
    };
    // With Control a letter gives its place in the alphabet, 'C' - 'A' + 1 = 3, with or without
    // Shift. With Alt it gives the letter itself, and Shift decides the case. A 0 means that the
    // key brings no character.
    const Case cases[] = {
        {'C', ControlMask, 3},
        {'V', ControlMask, 22},
        {'C', ControlMask | ShiftMask, 3},
        {'1', ControlMask, 0},
        {'N', AltMask, u'n'},
        {'N', AltMask | ShiftMask, u'N'},
        {'2', AltMask, u'2'},
        {'N', AltMask | ControlMask, 0}, // AltGr on some keyboards: the input method's
        {VK_BACK, 0, 8},
        {VK_RETURN, 0, 13},
        {VK_ESCAPE, 0, 27},
        {VK_TAB, ShiftMask, 9},
        {VK_RETURN, AltMask, 0},
        {'A', 0, 0},   // typed text comes from the input method
        {'A', ShiftMask, 0},
        {VK_LEFT, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " state " << c.state);
        EXPECT_EQ(CharacterOfKey(c.key, c.state), c.character);
    }
}

TEST_F(GdkInputMappingTest, KeysAndCommittedTextBecomeKeyAndCharacterMessages)
{
    std::deque<InputEvent> events;
    // Shift, then "A" committed by the input method for the key a.
    AppendKeyEvents(0xffe1, 0xffe1, 0, true, top, events);
    // The state is the one before the event. Shift's own press therefore carries 0, while its
    // release further down still carries ShiftMask.
    AppendKeyEvents(0x0041, 0x0061, ShiftMask, true, top, events);
    // Put between the press and the release, so that WM_CHAR is expected between WM_KEYDOWN and
    // WM_KEYUP. The order in the queue is the order of the messages.
    AppendCommittedText("A", top, events);
    AppendKeyEvents(0x0041, 0x0061, ShiftMask, false, top, events);
    AppendKeyEvents(0xffe1, 0xffe1, ShiftMask, false, top, events);
    // Alt+N: the system's key and character.
    AppendKeyEvents(0xffe9, 0xffe9, 0, true, top, events);
    // No text is committed for Alt+N. The WM_SYSCHAR expected below comes from this call itself,
    // along with the key.
    AppendKeyEvents(0x006e, 0x006e, AltMask, true, top, events);
    AppendKeyEvents(0x006e, 0x006e, AltMask, false, top, events);
    AppendKeyEvents(0xffe9, 0xffe9, AltMask, false, top, events);
    // A key without a virtual key gives nothing.
    AppendKeyEvents(0x1008ff13, 0x1008ff13, 0, true, top, events);
    deliver(events);
    // In lParam the low word is the repeat count 1. A release adds the two top bits, 0xC0000001,
    // and Alt adds 0x20000000, which together make 0xE0000001. The unmapped key at the end leaves
    // no entry.
    const std::vector<GdkInputMappingTestMessage> expected = {
        {child, WM_KEYDOWN, VK_SHIFT, 1},
        {child, WM_KEYDOWN, 'A', 1},
        {child, WM_CHAR, u'A', 1},
        {child, WM_KEYUP, 'A', static_cast<LPARAM>(0xC0000001u)},
        {child, WM_KEYUP, VK_SHIFT, static_cast<LPARAM>(0xC0000001u)},
        {child, WM_SYSKEYDOWN, VK_MENU, 0x20000001},
        {child, WM_SYSKEYDOWN, 'N', 0x20000001},
        {child, WM_SYSCHAR, u'n', 0x20000001},
        {child, WM_SYSKEYUP, 'N', static_cast<LPARAM>(0xE0000001u)},
        {child, WM_SYSKEYUP, VK_MENU, static_cast<LPARAM>(0xE0000001u)},
    };
    EXPECT_EQ(gdkInputMappingTestSeen, expected);
}

TEST_F(GdkInputMappingTest, CommittedTextIsCharactersOfUtf16)
{
    struct Case {
        std::string utf8;
        std::u16string characters;
    };
    // Malformed bytes are dropped and the text around them is kept. The literal with \xFF is split
    // in two because a following b would be read as part of the hexadecimal escape.
    const Case cases[] = {
        {"Ann", u"Ann"},
        {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"}, // a surrogate pair
        {"a\xFF" "b", u"ab"},                 // a byte that starts nothing
        {"a\xE2\x82", u"a"},                  // cut short
        {"\xC0\xAF", u""},                    // an overlong slash
        {"\xED\xA0\x80", u""},                // a surrogate written as UTF-8
        {"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        std::deque<InputEvent> events;
        AppendCommittedText(c.utf8, top, events);
        std::u16string characters;
        // Each event carries one UTF-16 unit, so a character outside the basic plane comes as two
        // events, and joining them gives the pair back.
        for (const InputEvent& event : events) {
            EXPECT_EQ(event.kind, InputEventKind::Character);
            characters += event.character;
        }
        EXPECT_EQ(characters, c.characters);
    }
}

TEST_F(GdkInputMappingTest, PointerEventsBecomeMouseMessagesOfTheWindowUnderThem)
{
    struct Case {
        PointerFacts facts;
        std::vector<GdkInputMappingTestMessage> messages;
        // The child asks to hear when the mouse leaves it.
        bool childTracks = false;
    };
    auto at = [](PointerKind kind, unsigned button, double x, double y) {
        PointerFacts facts;
        facts.kind = kind;
        facts.button = button;
        facts.x = x;
        facts.y = y;
        return facts;
    };
    // Points in the child (at 10,20 of the top-level) are given in its own coordinates.
    const LPARAM inChild = MAKELONG(5, 7);
    const LPARAM inTop = MAKELONG(150, 80);
    // The first row shows that fractions are cut off and not rounded: 15.6 less 10 becomes 5. The
    // button flags describe the state after the event, so a press includes its own button and a
    // release no longer does.
    const Case cases[] = {
        {at(PointerKind::Motion, 0, 15.6, 27.2), {{child, WM_MOUSEMOVE, 0, inChild}}},
        {at(PointerKind::Enter, 0, 150, 80), {{top, WM_MOUSEMOVE, 0, inTop}}},
        {at(PointerKind::Press, 1, 15, 27), {{child, WM_LBUTTONDOWN, MK_LBUTTON, inChild}}},
        {at(PointerKind::Release, 1, 15, 27), {{child, WM_LBUTTONUP, 0, inChild}}},
        {at(PointerKind::Press, 3, 150, 80), {{top, WM_RBUTTONDOWN, MK_RBUTTON, inTop}}},
        {at(PointerKind::Release, 3, 150, 80), {{top, WM_RBUTTONUP, 0, inTop}}},
        {at(PointerKind::Press, 2, 15, 27), {{child, WM_MBUTTONDOWN, MK_MBUTTON, inChild}}},
        {at(PointerKind::Release, 2, 15, 27), {{child, WM_MBUTTONUP, 0, inChild}}},
        // The back and forward buttons have no messages here.
        {at(PointerKind::Press, 8, 15, 27), {}},
        // Leaving the top-level tells a window that tracks the mouse's leave, once.
        {at(PointerKind::Leave, 0, -3, 40), {{child, 0x02A3, 0, 0}}, true},
        {at(PointerKind::Leave, 0, -3, 40), {}},
    };
    // One mapper serves all the rows, as for one window on the desktop. The rows are therefore a
    // sequence in which each press is released before the next button is tried.
    PointerMapper mapper;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.facts.kind) << " button " << c.facts.button);
        gdkInputMappingTestSeen.clear();
        // A request to track the leave is used up by the first leave. The row after it makes none
        // and so expects no message.
        if (c.childTracks) {
            TRACKMOUSEEVENT request;
            request.dwFlags = TME_LEAVE;
            request.hwndTrack = child;
            ASSERT_TRUE(_TrackMouseEvent(&request));
        }
        std::deque<InputEvent> events;
        mapper.append(c.facts, top, events);
        deliver(events);
        EXPECT_EQ(gdkInputMappingTestSeen, c.messages);
    }
}

TEST_F(GdkInputMappingTest, ADoubleClickIsTwoTimedPressesAndADragFollowsTheCapture)
{
    PointerMapper mapper;
    std::deque<InputEvent> events;
    // A time of 0 stands for an event without a time. The button is left at its default, which the
    // messages below show to be the left one.
    auto add = [&](PointerKind kind, double x, double y, uint32_t time = 0) {
        PointerFacts facts;
        facts.kind = kind;
        facts.x = x;
        facts.y = y;
        facts.time = time;
        mapper.append(facts, top, events);
    };
    // Hands over the messages seen so far and empties the record, so the next stage is compared
    // alone.
    auto pressesSeen = [] {
        std::vector<UINT> presses;
        for (const auto& seen : gdkInputMappingTestSeen)
            presses.push_back(seen.message);
        gdkInputMappingTestSeen.clear();
        return presses;
    };
    // The desktop's times make the second press a double click; presses
    // without times stay two presses.
    add(PointerKind::Press, 15, 27, 5000);
    add(PointerKind::Release, 15, 27, 5060);
    // 200 ms after the first press and one pixel off in both directions, which still counts as the
    // same spot.
    add(PointerKind::Press, 16, 28, 5200);
    add(PointerKind::Release, 16, 28, 5260);
    deliver(events);
    EXPECT_EQ(pressesSeen(), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
    // Delivering leaves the queue as it is, so without this the first four events would be
    // delivered a second time.
    events.clear();
    add(PointerKind::Press, 15, 27);
    add(PointerKind::Release, 15, 27);
    add(PointerKind::Press, 15, 27);
    add(PointerKind::Release, 15, 27);
    deliver(events);
    EXPECT_EQ(pressesSeen(), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}));

    // A drag started in the child and captured there follows the pointer out of the window.
    gdkInputMappingTestSeen.clear();
    events.clear();
    add(PointerKind::Press, 15, 27);
    deliver(events);
    // The press has to be delivered and handled before this, and the movement after it. From here
    // on mouse messages go to the child wherever the pointer is.
    SetCapture(child);
    events.clear();
    add(PointerKind::Motion, 250, -10);
    add(PointerKind::Leave, 250, -10);
    add(PointerKind::Release, 250, -10);
    deliver(events);
    ReleaseCapture();
    // The point 250, -10 less the child's corner 10, 20 gives 240, -30, and the cast keeps the
    // negative value in its own half of lParam. The leave in between has no entry, because the
    // drag goes on outside the window.
    const std::vector<GdkInputMappingTestMessage> expected = {
        {child, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(5, 7)},
        {child, WM_MOUSEMOVE, MK_LBUTTON, MAKELONG(240, static_cast<WORD>(-30))},
        {child, WM_LBUTTONUP, 0, MAKELONG(240, static_cast<WORD>(-30))},
    };
    EXPECT_EQ(gdkInputMappingTestSeen, expected);
}

TEST_F(GdkInputMappingTest, ScrollingTurnsTheWheelByWholeNotches)
{
    struct Case {
        ScrollDirection direction;
        double dy;
        std::vector<int> deltas;
    };
    // The rows build on one another, because part of a notch is kept. 0.5 gives nothing, and
    // another 0.5 completes one notch down. -2.25 gives two notches up and leaves -0.25, which
    // -0.75 fills up to one more.
    const Case cases[] = {
        {ScrollDirection::Up, 0, {WHEEL_DELTA}},
        {ScrollDirection::Down, 0, {-WHEEL_DELTA}},
        {ScrollDirection::Left, 0, {}},
        {ScrollDirection::Smooth, 0.5, {}},
        {ScrollDirection::Smooth, 0.5, {-WHEEL_DELTA}},
        {ScrollDirection::Smooth, -2.25, {2 * WHEEL_DELTA}},
        {ScrollDirection::Smooth, -0.75, {WHEEL_DELTA}},
    };
    // Made outside the loop, since the part of a notch carried from row to row lives in it.
    PointerMapper mapper;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.direction) << " " << c.dy);
        PointerFacts facts;
        facts.kind = PointerKind::Scroll;
        facts.direction = c.direction;
        facts.dy = c.dy;
        facts.x = 15;
        facts.y = 27;
        std::deque<InputEvent> events;
        mapper.append(facts, top, events);
        gdkInputMappingTestSeen.clear();
        deliver(events);
        std::vector<int> deltas;
        for (const auto& seen : gdkInputMappingTestSeen) {
            EXPECT_EQ(seen.window, child); // the focus window's
            EXPECT_EQ(seen.message, WM_MOUSEWHEEL);
            // The point is on the screen.
            EXPECT_EQ(seen.lParam, MAKELONG(115, 127));
            // The high word is signed. Without the cast to SHORT a turn of -120 would be read as
            // 65416.
            deltas.push_back(static_cast<SHORT>(HIWORD(static_cast<DWORD>(seen.wParam))));
        }
        EXPECT_EQ(deltas, c.deltas);
    }
}

} // namespace
