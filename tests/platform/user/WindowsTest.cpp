/*
 * Checks a window's life from registering its class through creation, sent, posted and dispatched
 * messages, text and subclassing to its destruction, along with the error codes of failing calls.
 * The fixture's class records each message in a static list and gives an answer worked out from
 * wParam, so a test can tell both that the procedure ran and in what order. Windows created
 * through make are destroyed in TearDown before that class is unregistered. Tests that need a
 * procedure with other behaviour register a class of their own and remove it again themselves.
 */
#include "platform/user/Windows.h"

#include "platform/user/Messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace {

// What the recording procedure saw, in order.
struct Seen {
    HWND window;
    UINT message;
};
std::vector<Seen>& seen()
{
    static std::vector<Seen> messages;
    return messages;
}

// The answer is odd for any wParam, so it can't be mistaken for the 0 that a destroyed window
// gives. WM_CREATE has to be answered apart, with 0, to let the creation go on. Nothing is passed
// to the default handling.
LRESULT recordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM)
{
    seen().push_back({window, message});
    return message == WM_CREATE ? 0 : static_cast<LRESULT>(wParam * 2 + 1);
}

// Answering -1 to WM_CREATE makes the creation fail.
LRESULT refusingProcedure(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_CREATE ? -1 : 0;
}

class WindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        seen().clear();
        WNDCLASSEXW windowClass;
        windowClass.lpfnWndProc = recordingProcedure;
        windowClass.lpszClassName = u"LumoraRecordingWindow";
        recording = RegisterClassExW(&windowClass);
        ASSERT_NE(recording, 0);
    }
    void TearDown() override
    {
        // A test may have destroyed some of these already. Since handles are not reused, an old
        // one can't name a newer window here.
        for (HWND window : made)
            if (IsWindow(window))
                DestroyWindow(window);
        EXPECT_TRUE(UnregisterClassW(u"LumoraRecordingWindow", nullptr));
    }
    // Keeps only windows that were really created, and returns null otherwise. The defaults ask
    // for a child without a parent, which many tests here rely on being accepted.
    HWND make(LPCWSTR className, HWND parent = nullptr, DWORD style = WS_CHILD)
    {
        HWND window = CreateWindowExW(0, className, u"", style, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
        if (window)
            made.push_back(window);
        return window;
    }
    ATOM recording = 0;
    std::vector<HWND> made;
};

TEST_F(WindowsTest, ClassNamesAreCopiedCutToTheBuffer)
{
    // The name is given in lower case, yet the class is found and later reports its registered
    // spelling.
    HWND client = make(u"mdiclient");
    ASSERT_NE(client, nullptr);
    struct Case {
        int capacity;
        std::u16string expected;
    };
    // The capacity includes the terminating null. The name has nine letters, so 10 holds it whole,
    // 9 cuts it to eight and 1 leaves room for the null alone.
    const Case cases[] = {{64, u"MDICLIENT"}, {10, u"MDICLIENT"}, {9, u"MDICLIEN"}, {2, u"M"}, {1, u""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capacity);
        // One unit more than the stated capacity, filled with a marker that must survive the call.
        std::vector<char16_t> buffer(static_cast<size_t>(c.capacity) + 1, u'#');
        int length = GetClassNameW(client, buffer.data(), c.capacity);
        EXPECT_EQ(length, static_cast<int>(c.expected.size()));
        EXPECT_EQ(std::u16string(buffer.data()), c.expected);
        EXPECT_EQ(buffer[static_cast<size_t>(c.capacity)], u'#'); // nothing written past the buffer
    }
    char16_t buffer[8] = u"keep";
    // With no capacity not even a terminating null is written, so the old content stays.
    EXPECT_EQ(GetClassNameW(client, buffer, 0), 0);
    EXPECT_EQ(std::u16string(buffer), u"keep");
}

TEST_F(WindowsTest, WindowsAreMadeByNameOrAtomAndKnowTheirParent)
{
    HWND top = make(u"LUMORARECORDINGWINDOW", nullptr, WS_POPUP | WS_VISIBLE);
    ASSERT_NE(top, nullptr);
    // The atom from the registration stands in for the name and leads to the same class.
    HWND child = make(MAKEINTATOM(recording), top);
    ASSERT_NE(child, nullptr);
    EXPECT_NE(top, child);
    EXPECT_EQ(GetParent(child), top);
    EXPECT_EQ(GetParent(top), nullptr);
    EXPECT_EQ(GetWindowLongW(top, GWL_STYLE), static_cast<LONG>(WS_POPUP | WS_VISIBLE));
    char16_t name[64];
    ASSERT_GT(GetClassNameW(child, name, 64), 0);
    EXPECT_EQ(std::u16string(name), u"LumoraRecordingWindow"); // the registered spelling
    // Creation sends each window one recorded message, and its handle is already the one the
    // caller gets back afterwards.
    ASSERT_EQ(seen().size(), 2u);
    EXPECT_EQ(seen()[0].window, top);
    EXPECT_EQ(seen()[0].message, WM_CREATE);
    EXPECT_EQ(seen()[1].window, child);
}

TEST_F(WindowsTest, CreationFailures)
{
    WNDCLASSEXW refusing;
    refusing.lpfnWndProc = refusingProcedure;
    refusing.lpszClassName = u"LumoraRefusingWindow";
    ASSERT_NE(RegisterClassExW(&refusing), 0);

    HWND gone = make(u"Button");
    ASSERT_NE(gone, nullptr);
    // Destroyed at once to get a handle that was valid once, for the case of a parent that is
    // gone.
    ASSERT_TRUE(DestroyWindow(gone));

    struct Case {
        const char* what;
        LPCWSTR className;
        HWND parent;
        DWORD error;
    };
    const Case cases[] = {
        {"unknown class", u"NoSuchClass", nullptr, ERROR_CANNOT_FIND_WND_CLASS},
        {"unknown atom", MAKEINTATOM(0xBFFF), nullptr, ERROR_CANNOT_FIND_WND_CLASS},
        {"destroyed parent", u"Button", gone, ERROR_INVALID_WINDOW_HANDLE},
        {"made-up parent", u"Button", reinterpret_cast<HWND>(0x12345), ERROR_INVALID_WINDOW_HANDLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset for each case, so that an error left by the case before can't pass for this one's.
        SetLastError(0);
        EXPECT_EQ(make(c.className, c.parent), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
    // A procedure that refuses WM_CREATE leaves no window behind, so its
    // class can go at once.
    EXPECT_EQ(make(u"LumoraRefusingWindow"), nullptr);
    EXPECT_TRUE(UnregisterClassW(u"LumoraRefusingWindow", nullptr));
}

TEST_F(WindowsTest, ClassRegistrationRules)
{
    WNDCLASSEXW again;
    // Differs from the fixture's class only in its case, which is enough to be the same name.
    again.lpszClassName = u"lumorarecordingwindow";
    SetLastError(0);
    EXPECT_EQ(RegisterClassExW(&again), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);

    WNDCLASSEXW system;
    // A built-in class can be neither registered again nor removed.
    system.lpszClassName = u"MdiClient";
    EXPECT_EQ(RegisterClassExW(&system), 0);
    EXPECT_FALSE(UnregisterClassW(u"MDICLIENT", nullptr));

    WNDCLASSEXW wrongSize;
    // A size that doesn't match the structure is refused even though the name is free.
    wrongSize.cbSize = 12;
    wrongSize.lpszClassName = u"LumoraWrongSize";
    EXPECT_EQ(RegisterClassExW(&wrongSize), 0);
    WNDCLASSEXW noName;
    EXPECT_EQ(RegisterClassExW(&noName), 0);
    EXPECT_EQ(RegisterClassExW(nullptr), 0);

    // One live window keeps the class registered. It is left to TearDown, which destroys it before
    // unregistering.
    HWND window = make(u"LumoraRecordingWindow");
    ASSERT_NE(window, nullptr);
    SetLastError(0);
    EXPECT_FALSE(UnregisterClassW(u"LumoraRecordingWindow", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
    EXPECT_FALSE(UnregisterClassW(u"NoSuchClass", nullptr));
}

TEST_F(WindowsTest, MessagesReachTheClassProcedureOnlyWhileTheWindowLives)
{
    HWND window = make(u"LumoraRecordingWindow");
    HWND plain = make(u"Static");
    ASSERT_NE(window, nullptr);
    ASSERT_NE(plain, nullptr);
    // 20 * 2 + 1 is 41, which shows that the class procedure gave the answer.
    EXPECT_EQ(SendMessageW(window, 0x0400, 20, 0), 41);
    EXPECT_EQ(SendMessageW(plain, 0x0400, 20, 0), 0);
    ASSERT_TRUE(DestroyWindow(window));
    // Counted after the destruction, because DestroyWindow itself sends messages that are
    // recorded.
    size_t before = seen().size();
    EXPECT_EQ(SendMessageW(window, 0x0400, 20, 0), 0);
    EXPECT_EQ(seen().size(), before);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(DestroyWindow(window));
    char16_t name[16] = u"x";
    EXPECT_EQ(GetClassNameW(window, name, 16), 0);
    EXPECT_EQ(GetParent(window), nullptr);
}

TEST_F(WindowsTest, DispatchingAWindowsMessageCallsItsProcedureAndOthersGoToTheThreadHandler)
{
    HWND window = make(u"LumoraRecordingWindow");
    ASSERT_NE(window, nullptr);
    std::vector<UINT> handled;
    // The handler holds a reference to a local list, so the previous one has to be put back before
    // the test returns.
    MessageDispatchHandler previous = SetThreadDispatchHandler([&handled](const MSG& msg) {
        handled.push_back(msg.message);
        return LRESULT{99};
    });
    MSG forWindow{};
    forWindow.hwnd = window;
    forWindow.message = 0x0401;
    forWindow.wParam = 3;
    // 3 * 2 + 1 is 7: the window's procedure answered, not the thread's handler with its 99.
    EXPECT_EQ(DispatchMessageW(&forWindow), 7);
    MSG forThread{};
    forThread.message = 0x0402;
    EXPECT_EQ(DispatchMessageW(&forThread), 99);
    ASSERT_TRUE(DestroyWindow(window));
    // A message left for a window that is gone is the thread's.
    EXPECT_EQ(DispatchMessageW(&forWindow), 99);
    SetThreadDispatchHandler(std::move(previous));
    // 0x0401 is in the list once, from the dispatch after the window was destroyed. The first
    // dispatch of it went to the window.
    EXPECT_EQ(handled, (std::vector<UINT>{0x0402, 0x0401}));
    EXPECT_TRUE(std::any_of(seen().begin(), seen().end(),
        [&](const Seen& s) { return s.window == window && s.message == 0x0401; }));
}

TEST_F(WindowsTest, DestroyingAParentDestroysItsChildrenInOrder)
{
    HWND parent = make(u"LumoraRecordingWindow", nullptr, WS_POPUP);
    HWND child = make(u"LumoraRecordingWindow", parent);
    HWND grandchild = make(u"LumoraRecordingWindow", child);
    HWND other = make(u"LumoraRecordingWindow");
    ASSERT_NE(grandchild, nullptr);
    // Drops the messages of the four creations, so that only the destruction is compared.
    seen().clear();
    ASSERT_TRUE(DestroyWindow(parent));
    // WM_DESTROY runs from the parent down, while WM_NCDESTROY runs from the deepest child back
    // up, so a parent's last message comes after those of its children.
    const Seen expected[] = {{parent, WM_DESTROY},       {child, WM_DESTROY},     {grandchild, WM_DESTROY},
                             {grandchild, WM_NCDESTROY}, {child, WM_NCDESTROY},   {parent, WM_NCDESTROY}};
    ASSERT_EQ(seen().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen()[i].window, expected[i].window);
        EXPECT_EQ(seen()[i].message, expected[i].message);
    }
    for (HWND window : {parent, child, grandchild})
        EXPECT_FALSE(IsWindow(window));
    // It has no parent, so destroying the others must leave it alone.
    EXPECT_TRUE(IsWindow(other));
}

TEST_F(WindowsTest, HandlesAreNeverReused)
{
    std::vector<HWND> handles;
    for (int i = 0; i < 50; ++i) {
        HWND window = make(u"Button");
        ASSERT_NE(window, nullptr);
        // Each window is destroyed before the next is made, so a table that gave a freed handle
        // out again would be caught here.
        for (HWND earlier : handles)
            ASSERT_NE(window, earlier);
        handles.push_back(window);
        ASSERT_TRUE(DestroyWindow(window));
    }
}

TEST_F(WindowsTest, ThreadsShareTheTable)
{
    constexpr int perThread = 100;
    std::vector<std::vector<HWND>> madeBy(4);
    std::vector<std::thread> threads;
    // Each thread fills a list of its own, so the lists need no lock and only the window table is
    // shared. They are read after all threads have been joined.
    for (auto& list : madeBy)
        threads.emplace_back([&list] {
            for (int i = 0; i < perThread; ++i)
                list.push_back(CreateWindowExW(0, u"Edit", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
        });
    for (std::thread& thread : threads)
        thread.join();
    std::vector<HWND> all;
    for (const auto& list : madeBy)
        all.insert(all.end(), list.begin(), list.end());
    // Sorting brings equal handles side by side, so one pass over neighbours finds any duplicate
    // among the 400.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    for (HWND window : all) {
        // The threads that made these windows have ended, and their windows must still be there
        // and be destroyable from this thread.
        EXPECT_TRUE(IsWindow(window));
        EXPECT_TRUE(DestroyWindow(window));
    }
}

TEST_F(WindowsTest, TextIsKeptByTheDefaultHandlingAndCutToTheBuffer)
{
    HWND edit = CreateWindowExW(0, u"Edit", u"start", WS_CHILD, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    made.push_back(edit);
    EXPECT_EQ(GetWindowTextLengthW(edit), 5);
    // Four letters and a space take one unit each and the emoji takes a surrogate pair, so the
    // length is 4 + 1 + 2 = 7.
    ASSERT_TRUE(SetWindowTextW(edit, u"d\u00e9j\u00e0 \U0001F600"));
    EXPECT_EQ(GetWindowTextLengthW(edit), 7); // UTF-16 units
    struct Case {
        int capacity;
        std::u16string expected;
    };
    // A capacity of 4 leaves three letters and the null.
    const Case cases[] = {{64, u"d\u00e9j\u00e0 \U0001F600"}, {4, u"d\u00e9j"}, {1, u""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capacity);
        std::vector<char16_t> buffer(static_cast<size_t>(c.capacity) + 1, u'#');
        EXPECT_EQ(GetWindowTextW(edit, buffer.data(), c.capacity), static_cast<int>(c.expected.size()));
        EXPECT_EQ(std::u16string(buffer.data()), c.expected);
    }
    // Null text is accepted and empties the window's text.
    ASSERT_TRUE(SetWindowTextW(edit, nullptr));
    EXPECT_EQ(GetWindowTextLengthW(edit), 0);
    ASSERT_TRUE(DestroyWindow(edit));
    EXPECT_FALSE(SetWindowTextW(edit, u"gone"));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

// The subclass: doubles the answers of user messages and hands the rest on.
WNDPROC windowsTestOriginal = nullptr;
LRESULT windowsTestSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The saved procedure runs first and its answer is then changed, so the window behaves as
    // before for messages below WM_USER.
    LRESULT answer = CallWindowProcW(windowsTestOriginal, window, message, wParam, lParam);
    return message >= WM_USER ? answer * 2 : answer;
}

TEST_F(WindowsTest, SubclassingPutsAProcedureBeforeTheClasssOne)
{
    HWND window = make(u"LumoraRecordingWindow");
    ASSERT_NE(window, nullptr);
    windowsTestOriginal = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(windowsTestSubclass)));
    // Setting a new procedure returns the old one, which the subclass needs to pass messages on.
    EXPECT_EQ(windowsTestOriginal, recordingProcedure);
    EXPECT_EQ(GetWindowLongPtrW(window, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(windowsTestSubclass));
    // The class procedure gives 41 for 20, and the subclass doubles it.
    EXPECT_EQ(SendMessageW(window, WM_USER, 20, 0), 82);
    HWND other = make(u"LumoraRecordingWindow");
    EXPECT_EQ(SendMessageW(other, WM_USER, 20, 0), 41); // the class is left as it was

    // The user data starts at 0, and each call returns the value it replaces.
    EXPECT_EQ(SetWindowLongPtrW(window, GWLP_USERDATA, 1234), 0);
    EXPECT_EQ(SetWindowLongPtrW(window, GWLP_USERDATA, 5), 1234);
    EXPECT_EQ(GetWindowLongPtrW(window, GWLP_USERDATA), 5);
    // 0 is also a valid old value, so only the error code tells a failed call from a good one.
    SetLastError(0);
    EXPECT_EQ(SetWindowLongPtrW(window, -1000, 5), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
    EXPECT_EQ(SetWindowLongPtrW(reinterpret_cast<HWND>(0x55), GWLP_USERDATA, 5), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

// A window that destroys itself in its own handler, and records what it sees meanwhile.
struct WindowsTestSelfDestroy {
    std::vector<std::string> steps;
};
// Kept outside the test because the procedure is a plain function. The test clears it before it
// sends the first message.
WindowsTestSelfDestroy windowsTestSelfDestroy;
LRESULT windowsTestSelfDestroying(HWND window, UINT message, WPARAM, LPARAM)
{
    std::vector<std::string>& steps = windowsTestSelfDestroy.steps;
    if (message == WM_DESTROY)
        steps.push_back("destroy");
    if (message == WM_NCDESTROY)
        steps.push_back("last message");
    if (message == WM_USER) {
        steps.push_back("handler starts");
        // WM_DESTROY comes back into this same procedure before the call returns, so its step
        // lands in the middle of the handler's own.
        DestroyWindow(window);
        steps.push_back(IsWindow(window) ? "still a window" : "no window");
        // The handle is dead already, although the handler is still running on it: the message
        // must answer 0 and never add the step for a stale handle.
        EXPECT_EQ(SendMessageW(window, WM_USER + 1, 0, 0), 0);
        steps.push_back("handler ends");
    }
    if (message == WM_USER + 1)
        steps.push_back("stale handle reached");
    return 0;
}

TEST_F(WindowsTest, AWindowDestroyedInItsOwnHandlerGetsItsLastMessageAfterTheHandler)
{
    WNDCLASSEXW selfDestroying;
    selfDestroying.lpfnWndProc = windowsTestSelfDestroying;
    selfDestroying.lpszClassName = u"LumoraSelfDestroying";
    ASSERT_NE(RegisterClassExW(&selfDestroying), 0);
    HWND window = make(u"LumoraSelfDestroying", nullptr, WS_POPUP);
    ASSERT_NE(window, nullptr);
    windowsTestSelfDestroy.steps.clear();
    SendMessageW(window, WM_USER, 0, 0);
    // The window stops being one within the handler, but its last message is held back until the
    // handler has returned.
    EXPECT_EQ(windowsTestSelfDestroy.steps,
              (std::vector<std::string>{"handler starts", "destroy", "no window", "handler ends", "last message"}));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(UnregisterClassW(u"LumoraSelfDestroying", nullptr)); // nothing of it is left
}

TEST_F(WindowsTest, SentMessagesRunAtOncePostedOnesWaitInOrder)
{
    HWND window = make(u"LumoraRecordingWindow", nullptr, WS_POPUP);
    HWND child = make(u"LumoraRecordingWindow", window);
    HWND other = make(u"LumoraRecordingWindow", nullptr, WS_POPUP);
    seen().clear();
    ASSERT_TRUE(PostMessageW(window, WM_USER + 1, 0, 0));
    ASSERT_TRUE(PostMessageW(other, WM_USER + 2, 0, 0));
    ASSERT_TRUE(PostMessageW(child, WM_USER + 3, 0, 0));
    // Sent after three messages were posted, yet it is the only one recorded so far, because
    // sending does not go through the queue.
    SendMessageW(window, WM_USER + 4, 0, 0);
    ASSERT_EQ(seen().size(), 1u);
    EXPECT_EQ(seen()[0].message, WM_USER + 4);
    MSG msg;
    // A window filter takes the window's and its children's messages, in the order they came.
    std::vector<UINT> taken;
    // The loop ends while the message for the other window is still queued, since the filter
    // passes it over.
    while (PeekMessageW(&msg, window, 0, 0, PM_REMOVE)) {
        taken.push_back(msg.message);
        DispatchMessageW(&msg);
    }
    EXPECT_EQ(taken, (std::vector<UINT>{WM_USER + 1, WM_USER + 3}));
    // GetMessageW waits when the queue is empty. Here the other window's message is known to be
    // left.
    ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.hwnd, other);
    DispatchMessageW(&msg);
    // One sent message and three dispatched ones.
    ASSERT_EQ(seen().size(), 4u);
    EXPECT_EQ(seen()[1].window, window);
    EXPECT_EQ(seen()[2].window, child);
    EXPECT_EQ(seen()[3].message, WM_USER + 2);

    SetLastError(0);
    ASSERT_TRUE(DestroyWindow(other));
    EXPECT_FALSE(PostMessageW(other, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

LRESULT windowsTestDestroyedWhileMade(HWND window, UINT message, WPARAM, LPARAM)
{
    // The procedure then answers 0, so it does not refuse the creation. The window is simply gone
    // by the time creation goes on.
    if (message == WM_CREATE)
        DestroyWindow(window);
    return 0;
}

TEST_F(WindowsTest, AWindowItsProcedureDestroysWhileItIsMadeIsNoWindow)
{
    WNDCLASSEXW windowClass;
    windowClass.lpfnWndProc = windowsTestDestroyedWhileMade;
    windowClass.lpszClassName = u"LumoraDestroyedWhileMade";
    ASSERT_NE(RegisterClassExW(&windowClass), 0);
    // The caller must get null, not the handle of a destroyed window. That the class can be
    // unregistered next shows that no window still counts for it.
    EXPECT_EQ(make(u"LumoraDestroyedWhileMade", nullptr, WS_POPUP), nullptr);
    EXPECT_TRUE(UnregisterClassW(u"LumoraDestroyedWhileMade", nullptr));
}

} // namespace
