/*
 * Checks how message boxes are answered without a user, and how a thread's message queue hands out
 * its messages. A box goes to the installed host sink or, with none installed, to the headless
 * sink, which records it and answers with the default button. The queue test posts to its own
 * thread, then peeks, takes and dispatches in turn. The sink and the dispatch handler are settings
 * that outlast a test, so each test puts the previous one back.
 */
#include "platform/user/MessageBox.h"
#include "platform/user/Messages.h"

#include "platform/kernel/Threads.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageBoxTest, HeadlessSinkAnswersTheDefaultButton)
{
    struct Case {
        UINT style;
        int expected;
    };
    // The MB_DEFBUTTON bits pick a button by its place in the set: the third of abort, retry,
    // ignore is IDIGNORE. Without such bits the first button counts, as with MB_YESNOCANCEL and
    // IDYES.
    const Case cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
        {MB_YESNOCANCEL, IDYES},
        {MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION, IDNO},
        {MB_RETRYCANCEL, IDRETRY},
        {MB_CANCELTRYCONTINUE | MB_DEFBUTTON3, IDCONTINUE},
        {MB_YESNO | MB_DEFBUTTON4, IDYES}, // no fourth button: the first
    };
    for (const Case& c : cases)
        EXPECT_EQ(DefaultButtonOf(c.style), c.expected) << std::hex << c.style;
}

TEST(MessageBoxTest, BoxesReachTheInstalledSinkOrAreRecorded)
{
    HeadlessMessageSink& headless = GetHeadlessMessageSink();
    // The headless sink is shared, so boxes recorded earlier would spoil the count of one below.
    headless.clear();
    EXPECT_EQ(MessageBoxW(nullptr, u"Saved data dropped.", u"Lumora", MB_YESNO | MB_DEFBUTTON2), IDNO);
    ASSERT_EQ(headless.shown().size(), 1u);
    EXPECT_EQ(headless.shown()[0].text, u"Saved data dropped.");
    EXPECT_EQ(headless.shown()[0].caption, u"Lumora");

    struct AlwaysYes : IHostMessageSink {
        int showMessageBox(const MessageBoxRequest&) override { return IDYES; }
    } host;
    IHostMessageSink* previous = SetHostMessageSink(&host);
    // The style asks for the second button, No, so IDYES can only have come from the host's sink.
    EXPECT_EQ(MessageBoxW(nullptr, u"Question?", nullptr, MB_YESNO | MB_DEFBUTTON2), IDYES);
    // The host object is local and must be uninstalled before it goes out of scope. The headless
    // count is still 1 because the second box never reached that sink.
    SetHostMessageSink(previous);
    EXPECT_EQ(headless.shown().size(), 1u);
    headless.clear();
}

TEST(MessageQueueTest, ThreadMessagesArePeekedTakenAndDispatched)
{
    DWORD thread = GetCurrentThreadId();
    MSG msg;
    // Messages left by earlier tests would otherwise be taken in place of the ones posted below.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    PostThreadMessageW(thread, 0x400, 7, 8);
    PostThreadMessageW(thread, 0x401, 9, 0);
    // The filter range skips 0x400, which is ahead in the queue, and PM_NOREMOVE leaves both
    // messages where they are. GetMessageW below therefore still gets 0x400 first.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0x401, 0x401, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, 9u);

    UINT dispatched = 0;
    // The handler writes to a local through a reference, so it must be replaced again before the
    // test returns.
    MessageDispatchHandler previous = SetThreadDispatchHandler([&](const MSG& m) {
        dispatched = m.message;
        return 0;
    });
    ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, 0x400u);
    EXPECT_EQ(msg.lParam, 8);
    DispatchMessageW(&msg);
    EXPECT_EQ(dispatched, 0x400u);
    ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, 0x401u);

    PostQuitMessage(3);
    // GetMessageW answers FALSE for the quit message and passes the exit code in wParam. Taking it
    // uses it up, so the peek that follows finds nothing.
    EXPECT_FALSE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    SetThreadDispatchHandler(std::move(previous));
}

} // namespace
