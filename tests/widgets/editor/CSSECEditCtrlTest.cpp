/*
 * Drives a CSSECEditCtrl inside a small frame window and checks what a user or host would notice:
 * text, selection, colours, message boxes, beeps, scrolling and painted pixels. The fixture builds
 * frame and editor anew for each test. A test then calls the editor, its controller() or its
 * model() directly, or hands a script to run(), which turns it into input and dispatches the
 * messages that follow. Results are mostly read back through selection(), text() and
 * shownMessages(). The language registry and the message sink live outside the fixture, so SetUp
 * registers the languages and empties the sink before a test body runs.
 */
#include "widgets/editor/CSSECEditCtrl.h"

#include "platform/controls/StandardControls.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/HeadlessRenderer.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/windows/CFrameWnd.h"
#include "platform/mfc/windows/CMenu.h"
#include "platform/user/Accessibility.h"
#include "platform/user/ClipboardFormats.h"
#include "platform/user/Painting.h"
#include "platform/user/ScrollBars.h"
#include "platform/user/SystemColors.h"
#include "platform/controls/ControlMessages.h"
#include "platform/user/InputDriver.h"
#include "platform/user/Menus.h"
#include "platform/user/MessageBeep.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "resources/ModuleResources.h"
#include "widgets/editor/CSEditLangManager.h"
#include "widgets/editor/VEditLangConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Passed to controller()->command() to undo one step; the same number heads the item list expected
// of the context menu.
constexpr UINT codeEditorTestUndoId = 57643;
constexpr LPCWSTR codeEditorTestFrameClass = u"LumoraCodeEditorTestFrame";

// Gives the frame's window class default behaviour only. SubclassWindow in SetUp puts
// CodeEditorTestFrame in front of it, so a message comes here when the frame object leaves it to
// the window's former procedure.
LRESULT codeEditorTestFrameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

// The editor's frame: what the context-menu notice brought.
class CodeEditorTestFrame : public CFrameWnd {
public:
    // Counts every notice since the frame was built, while noticeController and noticeItems hold
    // the values of the latest one alone.
    int notices = 0;
    WPARAM noticeController = 0;
    std::vector<UINT> noticeItems;

protected:
    // Catches the notice before the normal MFC dispatch and records it without changing the menu,
    // so the editor goes on to show the items it built. Other messages take the base class's path.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (message == CSEditCtrlContextMenuMessage) {
            ++notices;
            noticeController = wParam;
            // The menu is read while the message is being handled and just its ids are copied out,
            // so the frame keeps no pointer to a menu it does not own.
            const auto* popup = reinterpret_cast<const CMenu*>(lParam);
            noticeItems.clear();
            for (int index = 0; index < popup->GetMenuItemCount(); ++index)
                noticeItems.push_back(GetMenuItemID(*popup, index));
            *result = 0;
            // TRUE marks the message as handled with the result 0, and the base class does not see
            // it.
            return TRUE;
        }
        return CFrameWnd::OnWndMsg(message, wParam, lParam, result);
    }
};

class CSSECEditCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        // The resource handle is application state that outlives the fixture, so the old value is
        // kept here for TearDown to put back.
        previousResources = AfxGetResourceHandle();
        AfxSetResourceHandle(ModuleInstanceHandle());
        (void)RegisterEditorLanguages(false);
        WNDCLASSEXW frameClass;
        frameClass.lpfnWndProc = codeEditorTestFrameProcedure;
        frameClass.lpszClassName = codeEditorTestFrameClass;
        RegisterClassExW(&frameClass);
        // A popup without a border at the screen's origin, with the editor at the frame's own
        // origin: screen, frame and editor coordinates therefore agree. Scripts that click at
        // editor coordinates and tests that read pixels from the frame's image depend on this.
        ASSERT_TRUE(frame.SubclassWindow(CreateWindowExW(0, codeEditorTestFrameClass, u"", WS_POPUP | WS_VISIBLE, 0, 0,
                                                         400, 300, nullptr, nullptr, nullptr, nullptr)));
        ASSERT_TRUE(editor.create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, RECT{0, 0, 400, 300}, &frame, CSEditCtrlPaneId));
        // Formula is the language a test starts with; tests about another one call setLanguage
        // again.
        editor.setLanguage(VEditLanguageFormula, nullptr, nullptr);
        // Key and type steps name no window, so they reach the editor only while it has the focus.
        editor.setFocus();
        // The sink is shared by all tests, and a box left from an earlier one would upset the
        // exact lists compared with shownMessages().
        GetHeadlessMessageSink().clear();
    }
    void TearDown() override
    {
        // The editor's window goes first because it is a child: destroying the frame first would
        // destroy it too, and this call would then work on a dead window.
        editor.getWnd()->DestroyWindow();
        frame.DestroyWindow();
        AfxSetResourceHandle(previousResources);
    }
    // Runs the driver's steps on the frame, the messages they make dispatched as they come.
    static void run(const std::string& steps)
    {
        InputDriver driver;
        std::istringstream script(steps);
        std::string error;
        // A script that can't be read fails here, before the event source is switched. The
        // assertion leaves run() only; the calling test carries on.
        ASSERT_TRUE(driver.readScript(script, error)) << error;
        EventSource* previous = SetEventSource(&driver);
        do {
            MSG msg;
            // The filter takes posted messages and leaves pending paints alone; tests that need
            // pixels ask for them with RedrawWindow.
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_POSTMESSAGE))
                DispatchMessageW(&msg);
        } while (DeliverNextInputEvent());
        // The call that ended the loop came after the loop's last look at the queue, so whatever
        // it posted is dispatched here.
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_POSTMESSAGE))
            DispatchMessageW(&msg);
        // The driver is a local object, so it must stop being the event source before this
        // function returns.
        SetEventSource(previous);
    }
    std::pair<int, int> selection()
    {
        // Starting from -1, which is no valid offset, makes a getSel that leaves its outputs alone
        // show up as a mismatch.
        int start = -1;
        int end = -1;
        editor.getSel(&start, &end);
        return {start, end};
    }
    std::u16string text()
    {
        CString whole;
        editor.getText(whole);
        return whole.str();
    }
    // Copies the texts of the boxes shown since the sink was last cleared, oldest first, so a test
    // can compare both the wording and the order.
    static std::vector<std::u16string> shownMessages()
    {
        std::vector<std::u16string> texts;
        for (const MessageBoxRequest& request : GetHeadlessMessageSink().shown())
            texts.push_back(request.text);
        return texts;
    }
    // Declared before the editor so that it is destroyed after it, as members go in reverse order.
    CodeEditorTestFrame frame;
    CSSECEditCtrl editor;
    HINSTANCE previousResources = nullptr;
};

TEST_F(CSSECEditCtrlTest, EqualOffsetsPlaceTheCaretAndOthersSelectTowardsTheSecond)
{
    EXPECT_EQ(selection(), (std::pair{0, 0}));
    editor.setText(u"0123456789\r\nabcdef");
    editor.setSel(5, 5);
    EXPECT_EQ(selection(), (std::pair{5, 5}));
    EXPECT_FALSE(editor.controller()->hasSelection());
    // The order of the arguments sets the caret, not the reported range: getSel still gives 3 then
    // 8, but the caret stands at 3, the second argument.
    editor.setSel(8, 3);
    EXPECT_EQ(selection(), (std::pair{3, 8}));
    EXPECT_EQ(editor.model()->offsetOf(editor.controller()->caret()), 3);
    // Offsets of the second line count the line break as two characters.
    editor.setSel(14, 14);
    EXPECT_EQ(editor.controller()->caret(), (SECEditPos{1, 2}));
    editor.setCaretPos(-2, -7);
    EXPECT_EQ(editor.controller()->caret(), (SECEditPos{0, 0}));
    EXPECT_EQ(selection(), (std::pair{0, 0}));
    editor.setCaretPos(1, 99);
    EXPECT_EQ(selection(), (std::pair{18, 18}));
    // With -1 for the line, column 3 is counted on the second line, where the caret is: 12 + 3 =
    // 15.
    EXPECT_EQ(editor.charOffset(-1, 3), 15);
    editor.selectOffsets(4, 4);
    EXPECT_EQ(editor.moveToStart(), 0);
    EXPECT_EQ(selection(), (std::pair{0, 0}));
}

TEST_F(CSSECEditCtrlTest, MovingToTheEndCountsTheLineBreak)
{
    editor.setText(u"ab\r\ncde");
    // The return value 0 is no offset; the new place is read from the selection, 2 + 2 + 3 = 7.
    EXPECT_EQ(editor.moveToEnd(), 0);
    EXPECT_EQ(selection(), (std::pair{7, 7}));
}

TEST_F(CSSECEditCtrlTest, TheWordAtTheCaretIsMadeOfLettersAndDigitsOnly)
{
    struct Case {
        const char16_t* text;
        int caret;
        const char16_t* word;
        int offset;
    };
    // The caret counts as being at a word when it touches either end, so "abcd" is found from 0
    // and from 4. An underscore splits words: in "ab_cd" caret 2 gives "ab" and caret 3 gives
    // "cd". Between spaces the word is empty and the offset is the caret's own. In the two-line
    // case the second line starts at 3, so "a1b" is reported at 6, counted from the start of the
    // whole text.
    const Case cases[] = {
        {u"x abcd y", 4, u"abcd", 2},  {u"abcd", 0, u"abcd", 0},  {u"abcd", 4, u"abcd", 0},
        {u"a   b", 2, u"", 2},          {u"ab_cd", 3, u"cd", 3},    {u"ab_cd", 2, u"ab", 0},
        {u"x\r\nif a1b", 7, u"a1b", 6}, {u"", 0, u"", 0},           {u"(ToText)", 1, u"ToText", 1},
    };
    for (const Case& c : cases) {
        editor.setText(c.text);
        editor.setSel(c.caret, c.caret);
        CString word;
        // Preset to a value no case expects, so an offset that is not written is noticed even
        // where 0 is right.
        int offset = -1;
        const int line = editor.getWordAtCaret(word, &offset);
        EXPECT_EQ(word, c.word) << CString(c.text).ToUtf8() << " at " << c.caret;
        EXPECT_EQ(offset, c.offset) << CString(c.text).ToUtf8() << " at " << c.caret;
        EXPECT_EQ(line, editor.controller()->caret().line);
    }
}

TEST_F(CSSECEditCtrlTest, ReplaceSearchesFromTheSelectionsEndAndSelectsTheNextMatch)
{
    // The words start at 0, 4, 8 and 12. With 0 to 3 selected the search begins at 3, so the word
    // at 4 is replaced, not the selected one, and the word at 8 is selected as the next match.
    editor.setText(u"cat cat cat cat");
    editor.setSel(0, 3);
    GetHeadlessMessageSink().clear();
    // The last two arguments are match case and search upwards, as the calls below show.
    EXPECT_TRUE(editor.replace(u"cat", u"dog", 0, 0));
    EXPECT_EQ(text(), u"cat dog cat cat");
    EXPECT_EQ(selection(), (std::pair{8, 11}));
    // Upwards from the selection's start, ignoring case.
    EXPECT_TRUE(editor.replace(u"CAT", u"cow", 0, 1));
    // Searching up from 8 passes over "dog" and reaches the word at 0. The replacement counts as a
    // success even though no further match follows and a box says so.
    EXPECT_EQ(text(), u"cow dog cat cat");
    // Nothing above it is left to select.
    EXPECT_EQ(shownMessages(), std::vector<std::u16string>{u"Finished searching for 'CAT'."});
    // Matching case, nothing is found and nothing changes.
    EXPECT_FALSE(editor.replace(u"CAT", u"cow", 1, 0));
    EXPECT_EQ(text(), u"cow dog cat cat");
    EXPECT_EQ(shownMessages().size(), 2u);
}

// Covers the two refusals, each of which leaves the text as it was and explains itself in a
// message box.
TEST_F(CSSECEditCtrlTest, ReplaceRefusesAReadOnlyTextAndALineThatWouldBeTooLong)
{
    editor.setText(u"x yy x");
    editor.moveToStart();
    // The line has 6 characters. Replacing "x" by "wxyz" would make it 6 - 1 + 4 = 9, over the
    // limit of 8, so the text stays and the match is left selected. Replacing "yy" by "y" gives 5
    // and is allowed.
    editor.model()->setMaxLineLength(8);
    EXPECT_FALSE(editor.replace(u"x", u"wxyz", 0, 0));
    EXPECT_EQ(text(), u"x yy x");
    EXPECT_EQ(selection(), (std::pair{0, 1}));
    // Within the length it goes.
    EXPECT_TRUE(editor.replace(u"yy", u"y", 0, 0));
    EXPECT_EQ(text(), u"x y x");
    editor.setReadOnly(TRUE);
    EXPECT_FALSE(editor.replace(u"x", u"z", 0, 0));
    EXPECT_EQ(text(), u"x y x");
    // The second text comes from the replacement that succeeded: it looks for a next "yy" and
    // there is none left anywhere. In the test above, where the word still occurs elsewhere, the
    // box says that searching has finished instead.
    EXPECT_EQ(shownMessages(), (std::vector<std::u16string>{u"Cannot replace text. Line would exceed 8 characters.",
                                                             u"Cannot find the string 'yy'.",
                                                             u"Text is read-only. Cannot perform replace."}));
    for (const MessageBoxRequest& request : GetHeadlessMessageSink().shown())
        EXPECT_EQ(request.style & MB_ICONMASK, MB_ICONEXCLAMATION);
}

TEST_F(CSSECEditCtrlTest, ReplaceAllRunsFromTheStartWhateverTheCaretAndCounts)
{
    editor.setText(u"a-a\r\na");
    // The caret is put at the end to show that it plays no part: all three matches are still
    // replaced, on both lines.
    editor.moveToEnd();
    // The result says whether anything was replaced, 1 or 0; the number of replacements appears
    // only in the message.
    EXPECT_EQ(editor.replaceAll(u"A", u"bb", 0), 1);
    EXPECT_EQ(text(), u"bb-bb\r\nbb");
    EXPECT_EQ(editor.replaceAll(u"q", u"r", 0), 0);
    EXPECT_EQ(shownMessages(), (std::vector<std::u16string>{
                                   u"The document has been searched and 3 replacements were made.",
                                   u"The document has been searched and 0 replacements were made."}));
}

TEST_F(CSSECEditCtrlTest, FindNextAndMarkAllSayWhenThereIsNoMatch)
{
    editor.setText(u"one two one");
    editor.moveToStart();
    // From the caret at 0 the first match is 0 to 3. Each further call starts behind the
    // selection, so the second finds 8 to 11 and the third finds nothing, without wrapping round
    // to the start.
    EXPECT_EQ(editor.findNext(u"one", 1, 0), 1);
    EXPECT_EQ(selection(), (std::pair{0, 3}));
    EXPECT_EQ(editor.findNext(u"one", 1, 0), 1);
    EXPECT_EQ(selection(), (std::pair{8, 11}));
    EXPECT_EQ(editor.findNext(u"one", 1, 0), 0);
    // Returns 1 for success, not the number of matches; the two marks are counted on the
    // controller.
    EXPECT_EQ(editor.markAll(u"ONE", 0), 1);
    EXPECT_EQ(editor.controller()->marks().size(), 2u);
    EXPECT_EQ(editor.markAll(u"six", 0), 0);
    // A search that runs out although the text contains the word reports the end of the search; a
    // word that occurs nowhere is reported as not found.
    EXPECT_EQ(shownMessages(), (std::vector<std::u16string>{u"Finished searching for 'one'.",
                                                             u"Cannot find the string 'six'."}));
    EXPECT_EQ(editor.findNext(u"six", 0, 1), 0);
    EXPECT_EQ(shownMessages().back(), u"Cannot find the string 'six'.");
}

TEST_F(CSSECEditCtrlTest, TypedTextUndoesAndAnUnundoableReplacementEmptiesTheHistory)
{
    run("type ab cd\n");
    EXPECT_EQ(text(), u"ab cd");
    EXPECT_TRUE(editor.isModified());
    // Typing is undone by the word, not by the character: one step takes away "cd" and leaves "ab
    // " with its space.
    run("key Control+Z\n");
    EXPECT_EQ(text(), u"ab ");
    run("key Control+Y\n");
    EXPECT_EQ(text(), u"ab cd");
    // FALSE makes the change one that can't be undone. Older steps would no longer fit the changed
    // text, so both the undo and the redo history are emptied.
    editor.replaceSel(u"!", FALSE);
    EXPECT_EQ(text(), u"ab cd!");
    EXPECT_FALSE(editor.model()->canUndo());
    EXPECT_FALSE(editor.model()->canRedo());
    // The beep count runs on from test to test, so only the difference is compared. Undo with an
    // empty history leaves the text alone and beeps once.
    const uint32_t beeps = MessageBeepCount();
    run("key Control+Z\n");
    EXPECT_EQ(text(), u"ab cd!");
    EXPECT_EQ(MessageBeepCount(), beeps + 1);
    // Setting the whole text starts a new history as well.
    editor.setText(u"fresh");
    EXPECT_FALSE(editor.model()->canUndo());
    editor.setModified(FALSE);
    EXPECT_FALSE(editor.isModified());
}

TEST_F(CSSECEditCtrlTest, TheUndoHistoryKeepsOnlyItsConfiguredCount)
{
    editor.model()->setUndoLimit(3);
    // Five separate steps with a limit of three: those for "a" and "b" are dropped, and undoing
    // "e", "d" and "c" ends at "ab". The undone steps move to the redo side, which therefore
    // counts three.
    for (const char16_t* added : {u"a", u"b", u"c", u"d", u"e"})
        editor.replaceSel(added, TRUE);
    EXPECT_EQ(editor.model()->undoCount(), 3u);
    for (int step = 0; step < 3; ++step)
        ASSERT_TRUE(editor.controller()->command(codeEditorTestUndoId));
    EXPECT_EQ(text(), u"ab");
    EXPECT_FALSE(editor.model()->canUndo());
    EXPECT_EQ(editor.model()->redoCount(), 3u);
}

TEST_F(CSSECEditCtrlTest, AReadOnlyTextRefusesTypingWithABeep)
{
    editor.setText(u"fixed");
    editor.setReadOnly(TRUE);
    const uint32_t beeps = MessageBeepCount();
    // Two refused keys, one that would insert and one that would delete, give one beep each.
    run("type x\nkey Back\n");
    EXPECT_EQ(text(), u"fixed");
    EXPECT_EQ(MessageBeepCount(), beeps + 2);
    EXPECT_FALSE(editor.controller()->commandEnabled(57637));
}

TEST_F(CSSECEditCtrlTest, TheKeyboardContextMenuOpensAtFiveFiveAfterTheFrameSawIt)
{
    editor.setText(u"abc");
    POINT expected{5, 5};
    ClientToScreen(editor.getWnd()->m_hWnd, &expected);
    // A point of (-1, -1) is how Windows marks a context menu asked for by keyboard. The
    // controller then answers with (5, 5) of the editor's client area, in screen coordinates.
    const POINT place = editor.controller()->contextMenuPoint(POINT{-1, -1});
    EXPECT_EQ(place.x, expected.x);
    EXPECT_EQ(place.y, expected.y);
    // Escape belongs to the same script, because the menu opened by the first key has to be closed
    // before run() can finish.
    run("key Shift+F10\nkey Escape\n");
    EXPECT_EQ(frame.notices, 1);
    EXPECT_EQ(frame.noticeController, reinterpret_cast<WPARAM>(editor.controller()));
    // The ids in menu order as the frame received them; an entry of 0 is an item without a
    // command, as a separator is.
    EXPECT_EQ(frame.noticeItems, (std::vector<UINT>{57643, 57644, 0, 57635, 57634, 57637, 0, 40267}));
    EXPECT_TRUE(editor.controller()->caretShown());
}

TEST_F(CSSECEditCtrlTest, ARightClickInsideTheSelectionKeepsIt)
{
    editor.setText(u"abcdefgh");
    editor.setSel(0, 6);
    // Column 2 lies within the selected 0 to 6, so this click keeps the selection. The second one
    // lands 20 pixels past the end of the text, drops the selection and puts the caret at 8.
    const POINT inside = editor.controller()->pointFromPosition(SECEditPos{0, 2});
    run("right-click " + std::to_string(inside.x) + "," + std::to_string(inside.y + 2) + "\nkey Escape\n");
    EXPECT_EQ(selection(), (std::pair{0, 6}));
    const POINT outside = editor.controller()->pointFromPosition(SECEditPos{0, 8});
    run("right-click " + std::to_string(outside.x + 20) + "," + std::to_string(outside.y + 2) + "\nkey Escape\n");
    EXPECT_EQ(selection(), (std::pair{8, 8}));
    EXPECT_EQ(frame.notices, 2);
}

TEST_F(CSSECEditCtrlTest, ABasicCommentEndingInTheContinuationColoursTheNextLine)
{
    editor.setLanguage(VEditLanguageBasic, nullptr, nullptr);
    const CSSECEditLangConfig* config = CSEditLangManager::instance().find(VEditLanguageBasic);
    const int comment = config->colorClassIndex(u"Comment");
    const int keyword = config->colorClassIndex(u"Keyword");
    // The first line has blanks after its " _" and still continues. The second continues again, so
    // "third" is a comment too, though it has no mark of its own, and ends the comment because it
    // has no continuation.
    editor.setText(u"rem first _  \r\nstill a comment _\r\nthird\r\nDim x ' note _x\r\nDim y");
    std::vector<CSEditColourRun> runs;
    for (int line : {0, 1, 2}) {
        editor.model()->colourLine(line, runs);
        ASSERT_EQ(runs.size(), 1u) << line;
        EXPECT_EQ(runs[0].colorClass, comment) << line;
        EXPECT_EQ(runs[0].length, editor.model()->lineLength(line));
    }
    // A continuation token followed by a letter ends the comment with its line.
    editor.model()->colourLine(3, runs);
    EXPECT_EQ(runs.front().colorClass, keyword);
    EXPECT_EQ(runs.back().colorClass, comment);
    editor.model()->colourLine(4, runs);
    EXPECT_EQ(runs.front().colorClass, keyword);
    // An edit that ends the first line's continuation uncolours the lines below.
    editor.setSel(10, 11);
    editor.replaceSel(u"", TRUE);
    editor.model()->colourLine(1, runs);
    EXPECT_NE(runs.front().colorClass, comment);
}

TEST_F(CSSECEditCtrlTest, TheFormulaSyntaxColoursKeywordsAndCommentsAndQuotedTextsAsText)
{
    const CSSECEditLangConfig* config = CSEditLangManager::instance().find(VEditLanguageFormula);
    run("type if x then 'a//b' else remainder // done\n");
    std::vector<CSEditColourRun> runs;
    editor.model()->colourLine(0, runs);
    std::vector<std::pair<std::u16string, std::u16string>> coloured;
    const std::u16string line = editor.model()->lineText(0);
    // Runs of the plain text group are left out, so the list compared below holds just the words
    // that stand out.
    for (const CSEditColourRun& run : runs)
        if (config->colorClass(run.colorClass)->name != u"Text")
            coloured.emplace_back(line.substr(static_cast<size_t>(run.column), static_cast<size_t>(run.length)),
                                  config->colorClass(run.colorClass)->name.str());
    EXPECT_EQ(coloured, (std::vector<std::pair<std::u16string, std::u16string>>{
                            {u"if", u"Keyword"}, {u"then", u"Keyword"}, {u"else", u"Keyword"},
                            {u"remainder", u"Keyword"}, {u"// done", u"Comment"}}));
    // The quoted text lies wholly in a run of the text group: the "//" inside it is no comment.
    const int quoted = static_cast<int>(line.find(u"'a//b'"));
    bool quotedAsText = false;
    for (const CSEditColourRun& run : runs)
        quotedAsText = quotedAsText || (run.column <= quoted && run.column + run.length >= quoted + 6
                                        && config->colorClass(run.colorClass)->name == u"Text");
    EXPECT_TRUE(quotedAsText);
}

TEST_F(CSSECEditCtrlTest, AClickInAWideGlyphLandsOnTheNearerEdge)
{
    // A proportional font is needed here, as "i" and "W" must differ in width. The configuration
    // is moved into the manager, so this pointer must not be used afterwards.
    auto proportional = std::make_unique<CSSECEditLangConfig>();
    proportional->addColorClass(u"Text", nullptr, 0, 0, 0, 0xFFFFFF, 0);
    proportional->setFont(u"Liberation Sans", 28, 0, 0);
    CSEditLangManager::instance().registerLanguage(u"EditorTestSans", std::move(proportional));
    editor.setLanguage(u"EditorTestSans", nullptr, nullptr);
    editor.setText(u"iWi");
    // The window object gives access to the measurements, textWidth and textOrigin, from which the
    // click points are worked out instead of being fixed in pixels.
    auto* window = static_cast<CSSECEditCtrlImpl*>(editor.getWnd());
    const int narrow = window->textWidth(0, 1);
    const int wide = window->textWidth(0, 2);
    // Makes sure that the font really is proportional; otherwise the clicks below would prove
    // little about wide glyphs.
    ASSERT_GT(wide - narrow, 3 * narrow);
    const int y = window->lineHeight() / 2;
    const int origin = window->textOrigin();
    // The click falls three tenths into the "W" and the next one seven tenths. For a glyph 20
    // pixels wide that is 6 and 14 pixels, on either side of its middle, so the caret goes before
    // it and then behind it.
    run("click " + std::to_string(origin + narrow + (wide - narrow) * 3 / 10) + "," + std::to_string(y) + "\n");
    EXPECT_EQ(editor.controller()->caret(), (SECEditPos{0, 1}));
    run("click " + std::to_string(origin + narrow + (wide - narrow) * 7 / 10) + "," + std::to_string(y) + "\n");
    EXPECT_EQ(editor.controller()->caret(), (SECEditPos{0, 2}));
    POINT point{};
    editor.pointFromChar(&point, 2);
    EXPECT_EQ(point.x, origin + wide);
    // Left of the text, and past its end.
    EXPECT_EQ(editor.controller()->positionFromPoint(POINT{0, y}), (SECEditPos{0, 0}));
    EXPECT_EQ(editor.controller()->positionFromPoint(POINT{390, y}), (SECEditPos{0, 3}));
}

TEST_F(CSSECEditCtrlTest, ADropIsTakenOnlyAsUnicodeTextAndOnlyInserted)
{
    editor.setText(u"ab");
    const std::string narrow = "http://example.invalid/x";
    const std::u16string wide = u"{run}";
    // The bytes include the terminating zero, as clipboard Unicode text does: 5 characters and the
    // zero make 6 units, or 12 bytes.
    std::vector<uint8_t> wideBytes(reinterpret_cast<const uint8_t*>(wide.c_str()),
                                   reinterpret_cast<const uint8_t*>(wide.c_str() + wide.size() + 1));
    const CSEditDropData ansiOnly{{CF_TEXT, std::vector<uint8_t>(narrow.begin(), narrow.end())}};
    // With both formats on offer the Unicode one is used, so the address in the other never
    // reaches the text. The braces arrive as plain characters: the dropped string is inserted, not
    // acted on.
    const CSEditDropData both{{CF_TEXT, std::vector<uint8_t>(narrow.begin(), narrow.end())},
                              {CF_UNICODETEXT, wideBytes}};
    EXPECT_FALSE(editor.controller()->canAcceptDrop(ansiOnly));
    EXPECT_FALSE(editor.controller()->drop(POINT{400, 5}, ansiOnly));
    EXPECT_EQ(text(), u"ab");
    EXPECT_TRUE(editor.controller()->drop(POINT{399, 5}, both));
    EXPECT_EQ(text(), u"ab{run}");
    editor.setReadOnly(TRUE);
    EXPECT_FALSE(editor.controller()->canAcceptDrop(both));
}

TEST_F(CSSECEditCtrlTest, ADraggedSelectionMovesWithinTheText)
{
    editor.setText(u"abc def");
    editor.setSel(0, 3);
    // The press lands inside the selection, which starts a move of the text and not a new
    // selection.
    const POINT from = editor.controller()->pointFromPosition(SECEditPos{0, 1});
    const POINT to = editor.controller()->pointFromPosition(SECEditPos{0, 7});
    const std::string y = "," + std::to_string(from.y + 2) + "\n";
    run("press " + std::to_string(from.x + 1) + y + "move " + std::to_string(to.x) + y + "release " +
        std::to_string(to.x) + y);
    EXPECT_EQ(text(), u" defabc");
    // The target was offset 7, but taking out the 3 characters before it moves it to 4, so the
    // moved text ends up selected from 4 to 7.
    EXPECT_EQ(selection(), (std::pair{4, 7}));
    // Over lines: the second line's end, taken to the first line's end.
    editor.setText(u"ab\r\ncd ef\r\ngh");
    editor.setSel(1, 6);
    const POINT start = editor.controller()->pointFromPosition(SECEditPos{0, 1});
    const POINT drop = editor.controller()->pointFromPosition(SECEditPos{1, 5});
    const std::string down = std::to_string(start.x + 1) + "," + std::to_string(start.y + 2) + "\n";
    const std::string over = std::to_string(drop.x) + "," + std::to_string(drop.y + 2) + "\n";
    run("press " + down + "move " + over + "release " + over);
    EXPECT_EQ(text(), u"a efb\r\ncd\r\ngh");
}

TEST_F(CSSECEditCtrlTest, AccessibilityGivesTheNameAndNeverTheText)
{
    editor.setText(u"secret := 'x'");
    editor.setAccessibleName(u"Formula text");
    AccessibleProperties properties;
    ASSERT_TRUE(GetAccessibleProperties(editor.getWnd()->m_hWnd, &properties));
    EXPECT_EQ(properties.name, u"Formula text");
    // The value stays empty although the editor has text, so assistive tools learn the editor's
    // name but not its content.
    EXPECT_EQ(properties.value, u"");
    EXPECT_EQ(properties.role, ROLE_SYSTEM_CLIENT);
    EXPECT_EQ(properties.state, 0x100006u);
    // Both setters write the same name, and the later call wins.
    editor.putAccessibleName(u"Other");
    ASSERT_TRUE(GetAccessibleProperties(editor.getWnd()->m_hWnd, &properties));
    EXPECT_EQ(properties.name, u"Other");
}

TEST_F(CSSECEditCtrlTest, CommandsTheFrameHandsBackRunInTheEditor)
{
    editor.setText(u"one");
    editor.controller()->setCaret(SECEditPos{0, 1});
    EXPECT_TRUE(editor.routeCommand(CSEditCtrlToggleBookmarkId, 0, nullptr, nullptr));
    EXPECT_TRUE(editor.model()->hasBookmark(0));
    EXPECT_FALSE(editor.routeCommand(12345, 0, nullptr, nullptr));
    EXPECT_TRUE(CSEditCtrlInterface::isSyntaxEditorAvailable());
    // The pointer returned by createEditor lasts only to the end of this statement, so nothing but
    // the object's type is looked at.
    EXPECT_NE(dynamic_cast<CSSECEditCtrl*>(CSEditCtrlInterface::createEditor().get()), nullptr);
}

TEST_F(CSSECEditCtrlTest, TheViewAndItsScrollBarFollowTheCaret)
{
    std::u16string lines;
    for (int line = 0; line < 100; ++line)
        lines += u"line " + std::u16string(1, static_cast<char16_t>(u'0' + line % 10)) + u"\r\n";
    editor.setText(lines.c_str());
    auto* window = static_cast<CSSECEditCtrlImpl*>(editor.getWnd());
    const int shown = window->visibleLineCount();
    run("key Control+Home\n");
    EXPECT_EQ(window->firstVisibleLine(), 0);
    EXPECT_EQ(GetScrollPos(window->m_hWnd, SB_VERT), 0);
    run("key PageDown\n");
    EXPECT_EQ(editor.controller()->caret().line, shown - 1);
    run("key Control+End\n");
    EXPECT_EQ(editor.controller()->caret(), (SECEditPos{100, 0}));
    EXPECT_EQ(window->firstVisibleLine(), 101 - shown);
    EXPECT_EQ(GetScrollPos(window->m_hWnd, SB_VERT), 101 - shown);
    int minimum = -1;
    int maximum = -1;
    GetScrollRange(window->m_hWnd, SB_VERT, &minimum, &maximum);
    EXPECT_EQ(maximum, 101 - shown);
    // SB_LEFT has the same value as SB_TOP, so in a vertical message it scrolls to the first line.
    window->SendMessage(WM_VSCROLL, SB_LEFT);
    EXPECT_EQ(window->firstVisibleLine(), 0);
    // Sideways: a long line scrolls the text origin left, and back.
    editor.setText((std::u16string(300, u'w') + u"\r\nshort").c_str());
    window->SendMessage(WM_HSCROLL, SB_RIGHT);
    int right = -1;
    GetScrollRange(window->m_hWnd, SB_HORZ, &minimum, &right);
    EXPECT_GT(right, 0);
    EXPECT_EQ(GetScrollPos(window->m_hWnd, SB_HORZ), right);
    // The text origin is the x of column 0, which goes below zero once the text is scrolled
    // sideways.
    EXPECT_LT(window->textOrigin(), 0);
    window->SendMessage(WM_HSCROLL, SB_LEFT);
    EXPECT_EQ(GetScrollPos(window->m_hWnd, SB_HORZ), 0);
    editor.setText(lines.c_str());
    // A click lands on the line shown there, not on the text's first lines.
    window->SendMessage(WM_VSCROLL, SB_PAGERIGHT);
    const SECEditPos clicked = editor.controller()->positionFromPoint(POINT{20, window->lineHeight() / 2});
    EXPECT_EQ(clicked.line, window->firstVisibleLine());
}

TEST_F(CSSECEditCtrlTest, BookmarksAreToggledAndVisitedByKey)
{
    editor.setText(u"a\r\nb\r\nc\r\nd");
    editor.setCaretPos(1, 0);
    run("key Control+F2\n");
    editor.setCaretPos(3, 0);
    run("key Control+F2\nkey F2\n");
    EXPECT_EQ(editor.controller()->caret().line, 1);
    run("key F2\n");
    EXPECT_EQ(editor.controller()->caret().line, 3);
    EXPECT_TRUE(editor.model()->hasBookmark(1));
    EXPECT_FALSE(editor.model()->hasBookmark(2));
    // Lines inserted above move the bookmark with its line.
    editor.setCaretPos(0, 0);
    editor.replaceSel(u"new\r\n", TRUE);
    EXPECT_TRUE(editor.model()->hasBookmark(2));
    EXPECT_FALSE(editor.model()->hasBookmark(1));
}

TEST_F(CSSECEditCtrlTest, PaintedLinesShowEachClassInItsColour)
{
    // Glyph edges are blended with the background; their cores keep the colour.
    auto codeEditorTestNear = [](COLORREF pixel, COLORREF colour) {
        int distance = 0;
        for (int shift : {0, 8, 16})
            distance += std::abs(static_cast<int>((pixel >> shift) & 0xFF) - static_cast<int>((colour >> shift) & 0xFF));
        return distance < 90;
    };
    HeadlessRenderer renderer;
    WindowRenderer* previous = SetWindowRenderer(&renderer);
    editor.setText(u"if x // note");
    editor.moveToStart();
    HDC image = renderer.imageOf(frame.m_hWnd);
    ASSERT_NE(image, nullptr);
    RedrawWindow(frame.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const VEditLangOptions& options = EditLangOptions();
    // Looks through every pixel of the first line between two columns for one near the colour. In
    // "if x // note" the columns 0 to 2 are the keyword, 3 to 4 the "x" and 5 to 12 the comment.
    auto found = [&](int fromColumn, int toColumn, COLORREF colour) {
        auto* window = static_cast<CSSECEditCtrlImpl*>(editor.getWnd());
        const int left = window->textOrigin() + window->textWidth(0, fromColumn);
        const int right = window->textOrigin() + window->textWidth(0, toColumn);
        for (int x = left; x < right; ++x)
            for (int y = 0; y < window->lineHeight(); ++y)
                if (codeEditorTestNear(GetPixel(image, x, y), colour))
                    return true;
        return false;
    };
    EXPECT_TRUE(found(0, 2, options.keywordColour));
    EXPECT_FALSE(found(0, 2, options.commentColour));
    EXPECT_TRUE(found(5, 12, options.commentColour));
    EXPECT_FALSE(found(3, 4, options.keywordColour));
    SetWindowRenderer(previous);
}

} // namespace

namespace {

// Each row holds one language with a keyword, an operator, a character that is no operator there,
// and a quoted part. The quoted parts contain words such as "else" and "Then" that must not be
// coloured as keywords. The operators differ on purpose: "%" is one for the formula language but
// not for Basic, and "^" is one for Basic but not for SQL.
TEST_F(CSSECEditCtrlTest, TypedKeywordsAndOperatorsAreThoseOfTheLanguageApplied)
{
    struct Case {
        const char16_t* language;
        const char* typed;
        std::u16string keyword;
        char16_t operatorCharacter;
        char16_t otherCharacter;
        std::u16string text;
    };
    const Case cases[] = {
        {VEditLanguageFormula, "type x := y mod 2 % 3 'else'", u"mod", u'%', u'(', u"'else'"},
        {VEditLanguageBasic, "type If x Then y ^ {t.Then}", u"If", u'^', u'%', u"{t.Then}"},
        {VEditLanguageSQL, "type UPPER(a) % 2 `FROM`", u"UPPER", u'%', u'^', u"`FROM`"},
    };
    for (const Case& c : cases) {
        editor.setLanguage(c.language, nullptr, nullptr);
        editor.setText(u"");
        run(c.typed);
        const CSSECEditLangConfig* config = editor.model()->languageConfig();
        ASSERT_NE(config, nullptr);
        const std::u16string line = editor.model()->lineText(0);
        std::vector<CSEditColourRun> runs;
        editor.model()->colourLine(0, runs);
        // The group of the run that holds the whole of the characters.
        auto classAt = [&](size_t column, size_t length) {
            for (const CSEditColourRun& each : runs) {
                if (static_cast<size_t>(each.column) <= column
                    && static_cast<size_t>(each.column + each.length) >= column + length)
                    return config->colorClass(each.colorClass)->name.str();
            }
            return std::u16string();
        };
        const CString name(c.language);
        EXPECT_EQ(classAt(line.find(c.keyword), c.keyword.size()), u"Keyword") << name.ToUtf8();
        EXPECT_EQ(classAt(line.find(c.text), c.text.size()), u"Text") << name.ToUtf8();
        const size_t typedOperator = line.find(c.operatorCharacter);
        ASSERT_NE(typedOperator, std::u16string::npos) << name.ToUtf8();
        EXPECT_TRUE(config->isOperator(line[typedOperator])) << name.ToUtf8();
        EXPECT_FALSE(config->isOperator(c.otherCharacter)) << name.ToUtf8();
    }
}

TEST_F(CSSECEditCtrlTest, AReadOnlyEditorShowsItsTextOnTheButtonFace)
{
    HeadlessRenderer renderer;
    WindowRenderer* previous = SetWindowRenderer(&renderer);
    editor.setText(u"x");
    // Paints everything anew and reads a pixel far from the single letter at the top left, so that
    // it shows background only. CLR_INVALID stands for a missing image and matches neither
    // expected colour.
    auto backgroundShown = [&] {
        RedrawWindow(frame.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        HDC image = renderer.imageOf(frame.m_hWnd);
        return image ? GetPixel(image, 300, 150) : CLR_INVALID;
    };
    // The flag chooses the background the languages are registered with. Registering alone is not
    // enough for the check: setLanguage is called again each time so that the editor takes up the
    // new configuration.
    ASSERT_TRUE(RegisterEditorLanguages(true));
    editor.setLanguage(VEditLanguageFormula, nullptr, nullptr);
    EXPECT_EQ(backgroundShown(), GetSysColor(COLOR_BTNFACE));
    ASSERT_TRUE(RegisterEditorLanguages(false));
    editor.setLanguage(VEditLanguageFormula, nullptr, nullptr);
    EXPECT_EQ(backgroundShown(), GetSysColor(COLOR_WINDOW));
    SetWindowRenderer(previous);
}

} // namespace
