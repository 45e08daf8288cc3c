// Our rich-text control driven by keys, clicks and the clipboard as a
// person would: typing, moving and selecting, deleting, undo, and a
// formatted copy pasted into another control.
#include "widgets/richtext/CSRichEditCtrl.h"

#include "platform/mfc/windows/CWnd.h"
#include "platform/user/Clipboard.h"
#include "platform/user/ClipboardFormats.h"
#include "platform/user/InputDriver.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

#include <gtest/gtest.h>

namespace {

constexpr LPCWSTR richEditTestParentClass = u"LumoraRichEditTestParent";

// A control without embedded fields that keeps what it tells its owner.
class RichEditTestControl : public CSRichEditCtrl {
public:
    CString addEmbeddedField(RDFieldDefinition*, const RDFieldFormat&, const RDFontColour&) override
    {
        return CString();
    }
    bool setEmbeddedFieldRange(const CString&, int32_t, int32_t) override { return false; }
    bool lookupEmbeddedField(const CString&, RDFieldDefinition*&, const RDFieldFormat*&,
        const RDFontColour*&) const override
    {
        return false;
    }

    // Both lists only grow during a test, in the order the notifications came. Nothing clears
    // them, so a test that wants the effect of one step has to clear them itself first.
    std::vector<RECT> resizes;
    std::vector<std::pair<int32_t, int32_t>> selections;

protected:
    void onRequestResize(const RECT& rect) override { resizes.push_back(rect); }
    void onSelectionChanged(int32_t start, int32_t end) override { selections.emplace_back(start, end); }
};

class CSRichEditCtrlTest : public ::testing::Test {
protected:
    // Runs before each test. The result of RegisterClassExW goes unchecked because the class may
    // still be registered from an earlier test; the ASSERT_TRUE on create is what stops a test
    // without a control.
    void SetUp() override
    {
        m_previousSource = SetEventSource(&m_driver);
        WNDCLASSEXW parentClass;
        parentClass.lpfnWndProc = DefWindowProcW;
        parentClass.lpszClassName = richEditTestParentClass;
        RegisterClassExW(&parentClass);
        m_parent = CreateWindowExW(0, richEditTestParentClass, u"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr,
            nullptr, nullptr, nullptr);
        ASSERT_TRUE(m_control.create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 300}, m_parent, 7));
        // Keys go to the window with the focus, so without this the typed text would not reach the
        // control.
        m_control.SetFocus();
        EmptyClipboard();
    }
    // The driver is a member and dies with the fixture, so the previous event source is put back
    // before that. Destroying the parent also destroys the control's window, which is its child,
    // while m_control is still alive to hear of it.
    void TearDown() override
    {
        SetEventSource(m_previousSource);
        DestroyWindow(m_parent);
        EmptyClipboard();
        CWnd::DeleteTempMap();
    }
    // Handles what is queued and returns once the queue is empty instead of waiting. Each message
    // is offered to the windows' pre-translation first, as in an MFC message loop, and is
    // dispatched only if none of them took it.
    void pump()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            if (!CWnd::WalkPreTranslateTree(msg))
                DispatchMessageW(&msg);
    }
    // Pumps before returning, so a test can read the text or the selection on the very next line.
    void key(int virtualKey, bool shift = false, bool control = false)
    {
        m_driver.key(virtualKey, shift, control);
        pump();
    }
    void type(const std::u16string& text)
    {
        m_driver.type(text);
        pump();
    }
    // The text up to getTextLength, which leaves out the paragraph mark that ends every story.
    // That is why the tests expect "hello\rworld" with no "\r" at the end.
    std::u16string shown() { return m_control.story().getText(0, m_control.getTextLength()).str(); }
    std::pair<int32_t, int32_t> selection()
    {
        int32_t start = 0;
        int32_t end = 0;
        m_control.getSel(start, end);
        return {start, end};
    }

    InputDriver m_driver;
    EventSource* m_previousSource = nullptr;
    HWND m_parent = nullptr;
    RichEditTestControl m_control;
};

TEST_F(CSRichEditCtrlTest, TypingMovingAndDeletingWorkAsOnAnyEdit)
{
    type(u"hello");
    key(VK_RETURN);
    type(u"world");
    EXPECT_EQ(shown(), u"hello\rworld");
    key(VK_HOME);
    // "hello" takes 0 to 5 and the break is character 5, so the second line starts at 6 and, with
    // five letters, ends at 11.
    EXPECT_EQ(selection(), (std::pair{6, 6}));
    key(VK_END, true);
    EXPECT_EQ(selection(), (std::pair{6, 11}));
    // With 6 to 11 selected, Backspace removes just the selection. The break goes with the second
    // Backspace, when nothing is selected.
    key(VK_BACK);
    EXPECT_EQ(shown(), u"hello\r");
    key(VK_BACK);
    EXPECT_EQ(shown(), u"hello") << "Backspace takes the paragraph break";
    key(VK_LEFT, true);
    key(VK_LEFT, true);
    // The caret went backwards from 5 to 3, yet getSel gives the lower position first. The text
    // typed next replaces the selected "lo".
    EXPECT_EQ(selection(), (std::pair{3, 5}));
    type(u"p!");
    EXPECT_EQ(shown(), u"help!");
    // Control+Home goes to the start of the whole text, so Delete takes the "h".
    key(VK_HOME, false, true);
    key(VK_DELETE);
    EXPECT_EQ(shown(), u"elp!");
    // Undo brings back the "h" alone; the typing before it is a separate step and stays.
    key('Z', false, true);
    EXPECT_EQ(shown(), u"help!");
    key('Y', false, true);
    EXPECT_EQ(shown(), u"elp!");
    EXPECT_FALSE(m_control.selections.empty());
    EXPECT_FALSE(m_control.resizes.empty()) << "each change asks for the size its content needs";
}

TEST_F(CSRichEditCtrlTest, AClickPutsTheCaretAtTheNearestCharacter)
{
    type(u"abcdef");
    const POINT third = m_control.posFromChar(3);
    // The parent and the control both sit at 0,0 without a border style, so a position inside the
    // control serves as a screen position too. One pixel right of character 3 is still nearer to
    // its left edge than to the next character.
    m_driver.clickAt(POINT{third.x + 1, third.y + 2});
    pump();
    EXPECT_EQ(selection(), (std::pair{3, 3}));
    // Inside the 400 by 300 control, but to the right of the text and below its only line.
    m_driver.clickAt(POINT{390, 290});
    pump();
    EXPECT_EQ(selection(), (std::pair{6, 6})) << "past the text: its end";
}

TEST_F(CSRichEditCtrlTest, LinesBreakAtSpacesWithinTheTargetWidth)
{
    m_control.setTargetWidth(720);
    type(u"alpha beta gamma");
    const POINT alpha = m_control.posFromChar(0);
    // "alpha " with its space is six characters, so 6 is the "b" of beta. The space stays at the
    // end of the first line.
    const POINT beta = m_control.posFromChar(6);
    EXPECT_GT(beta.y, alpha.y) << "beta starts the next line";
    EXPECT_EQ(beta.x, alpha.x);
    m_control.setSel(1, 1);
    key(VK_DOWN);
    EXPECT_EQ(m_control.posFromChar(selection().first).y, beta.y) << "Down goes to the next line";
    m_control.setTargetWidth(14400);
    // Typed where Down left the caret, so the check also covers an edit made after the width
    // changed. Character 6 is now back on the first line.
    type(u"!");
    EXPECT_EQ(m_control.posFromChar(6).y, alpha.y) << "a wide line holds all of it";
}

TEST_F(CSRichEditCtrlTest, TheZoomScalesTheLayout)
{
    type(u"abcdef");
    // The position after the last of the six characters, so it measures the width of the whole
    // text. One pixel is taken off each position below because that offset does not grow with the
    // zoom: 41 at normal size should give 81, give or take 6.
    const POINT plain = m_control.posFromChar(6);
    m_control.setZoom(2, 1);
    const POINT doubled = m_control.posFromChar(6);
    // Each glyph rounds to whole pixels at its own size: a pixel a character either way.
    EXPECT_NEAR(doubled.x - 1, 2 * (plain.x - 1), 6);
    m_control.setZoom(1, 1);
    EXPECT_EQ(m_control.posFromChar(6).x, plain.x);
}

TEST_F(CSRichEditCtrlTest, AFormattedCopyPastesWithItsFormatAndPlainTextReachesOtherWindows)
{
    type(u"plain bold");
    m_control.setSel(6, 10);
    RichCharFormat bold;
    // The mask names the members that count, so only the weight of "bold", characters 6 to 10, is
    // changed.
    bold.mask = RichCharFormat::Weight;
    bold.weight = 700;
    m_control.setSelectionCharFormat(bold);
    m_control.setSel(0, 10);
    key('C', false, true);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(GetClipboardBytes(CF_UNICODETEXT, bytes));
    // The clipboard text ends with a null character, which is where this string stops reading.
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(bytes.data())), u"plain bold");

    RichEditTestControl other;
    ASSERT_TRUE(other.create(WS_CHILD, RECT{0, 0, 100, 100}, m_parent, 8));
    // The same call pastes formatted text here and plain text further down, so the control goes by
    // what the clipboard holds.
    other.paste(0);
    EXPECT_EQ(other.story().getText(0, other.getTextLength()).str(), u"plain bold");
    RichCharFormat read;
    other.story().getCharFormat(6, 10, read);
    EXPECT_EQ(read.weight, 700);
    other.story().getCharFormat(0, 5, read);
    EXPECT_EQ(read.weight, 400);

    // Text another program put there afterwards is pasted as text.
    const std::u16string foreign = u"from\r\nelsewhere";
    ASSERT_TRUE(OpenClipboard(nullptr));
    // Drops the formatted copy from above, which could otherwise still be pasted in place of the
    // new text.
    EmptyClipboard();
    // The size is in bytes and includes the closing null: 15 characters and the null make 32
    // bytes.
    ASSERT_TRUE(SetClipboardBytes(CF_UNICODETEXT, foreign.c_str(), (foreign.size() + 1) * sizeof(char16_t)));
    CloseClipboard();
    // An end of -1 selects to the end of the text, so the paste replaces the first one. The pair
    // "\r\n" arrives as a single "\r", the story's paragraph break.
    other.setSel(0, -1);
    other.paste(0);
    EXPECT_EQ(other.story().getText(0, other.getTextLength()).str(), u"from\relsewhere");
}

} // namespace
