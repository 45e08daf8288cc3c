// The masked edit on a window of the layer, driven by keys, characters and
// clicks: what the mask shows, what typing, deleting, the clipboard and the
// arrow keys make of it, the password masks and Escape.
#include "widgets/masks/CMaskEdit.h"

#include "platform/controls/ControlMessages.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MessageBeep.h"
#include "platform/user/WindowGeometry.h"
#include "tests/widgets/masks/MaskFieldFixture.h"

namespace {

const std::u16string maskEditTestPhone = u"(000) 000-0000";

class CMaskEditTest : public MaskFieldFixture {
protected:
    void SetUp() override
    {
        MaskFieldFixture::SetUp();
        ASSERT_TRUE(m_edit.SubclassWindow(m_editWindow));
    }
    void TearDown() override
    {
        m_edit.UnsubclassWindow();
        MaskFieldFixture::TearDown();
    }
    // The mask set, then the focus moved into the edit, as tabbing into it does.
    void masked(const std::u16string& mask)
    {
        ASSERT_TRUE(m_edit.setMask(CString(mask.c_str())));
        focusEdit();
    }
    void focusEdit()
    {
        SetFocus(m_parent);
        SetFocus(m_editWindow);
        pump();
    }
    // Home, then Shift+End: the whole text selected.
    void selectAll()
    {
        key(VK_HOME);
        key(VK_END, true);
    }
    std::u16string value()
    {
        CString text;
        m_edit.getText(text);
        return std::u16string(text.GetString(), static_cast<size_t>(text.GetLength()));
    }
    CMaskEdit m_edit;
};

TEST_F(CMaskEditTest, ThePhoneMaskShowsPromptsAndTypingFillsThePlaceholdersPastTheLiterals)
{
    masked(maskEditTestPhone);
    EXPECT_EQ(textOf(m_editWindow), u"(___) ___-____");
    // Focus put the caret, one character wide, on the first placeholder.
    EXPECT_EQ(selectionOf(m_editWindow), (std::pair<DWORD, DWORD>{1, 2}));
    selectAll();
    EXPECT_EQ(selectionOf(m_editWindow), (std::pair<DWORD, DWORD>{0, 14}));
    type(u"5551234567");
    EXPECT_EQ(textOf(m_editWindow), u"(555) 123-4567");
    EXPECT_EQ(value(), u"(555) 123-4567");
    // At the end of the mask every further character is refused.
    const uint32_t beeps = MessageBeepCount();
    type(u"8");
    EXPECT_EQ(textOf(m_editWindow), u"(555) 123-4567");
    EXPECT_EQ(MessageBeepCount(), beeps + 1);
}

TEST_F(CMaskEditTest, PastingLinesDigitsUpWithTheLiteralsAndPromptsWhatDoesNotFit)
{
    struct Case {
        const char16_t* pasted;
        const char16_t* shown;
    };
    const Case cases[] = {
        {u"5551234567", u"(555) 123-4567"},
        // The dash meets a digit position and becomes a prompt.
        {u"555-123", u"(555) _12-3___"},
        {u"(555) 987-6543", u"(555) 987-6543"},
    };
    masked(maskEditTestPhone);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pasted, c.pasted + std::char_traits<char16_t>::length(c.pasted)));
        m_edit.setText(CString());
        key(VK_HOME);
        putOnClipboard(c.pasted);
        key('V', false, true);
        EXPECT_EQ(textOf(m_editWindow), c.shown);
    }
    // Shift+Insert pastes too.
    m_edit.setText(CString());
    key(VK_HOME);
    putOnClipboard(u"12");
    key(VK_INSERT, true);
    EXPECT_EQ(textOf(m_editWindow), u"(12_) ___-____");
}

TEST_F(CMaskEditTest, ALiteralTypedWhereItComesNextJumpsPastItWithoutWriting)
{
    masked(u"00-00");
    key(VK_RIGHT); // from the first position to the second
    EXPECT_EQ(selectionOf(m_editWindow), (std::pair<DWORD, DWORD>{1, 2}));
    const uint32_t beeps = MessageBeepCount();
    type(u"-");
    EXPECT_EQ(textOf(m_editWindow), u"__-__");
    EXPECT_EQ(selectionOf(m_editWindow), (std::pair<DWORD, DWORD>{3, 4}));
    EXPECT_EQ(MessageBeepCount(), beeps);
    type(u"7");
    EXPECT_EQ(textOf(m_editWindow), u"__-7_");
}

TEST_F(CMaskEditTest, EachPlaceholderTakesWhatItsClassAllowsInTheCaseTheMaskAsks)
{
    struct Case {
        const char16_t* mask;
        const char16_t* typed;
        const char16_t* shown;
        uint32_t beeps;
    };
    const Case cases[] = {
        {u"0", u"x", u"_", 1},
        {u"0", u"7", u"7", 0},
        {u">L", u"b", u"B", 0},
        {u"<L", u"Q", u"q", 0},
        {u"L", u"5", u"_", 1},
        {u"9#", u" +", u" +", 0},
        {u"A", u"%", u"_", 1},
        {u"a?", u"7z", u"7z", 0},
        {u"&C", u"%!", u"%!", 0},
        // Only 0 to 9 are digits, typed as validated.
        {u"0", u"\u0663", u"_", 1},
        // An escaped placeholder is a literal: only the last two positions are editable.
        {u"\\A\\0-A0", u"b5", u"A0-b5", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mask, c.mask + std::char_traits<char16_t>::length(c.mask)));
        m_edit.setText(CString());
        masked(c.mask);
        const uint32_t beeps = MessageBeepCount();
        type(c.typed);
        EXPECT_EQ(textOf(m_editWindow), c.shown);
        EXPECT_EQ(MessageBeepCount() - beeps, c.beeps);
    }
    m_edit.setText(CString());
    ASSERT_TRUE(m_edit.setMask(CString(u"\\A\\0-A0")));
    EXPECT_EQ(textOf(m_editWindow), u"A0-__");
}

TEST_F(CMaskEditTest, ACharacterBeyondTheBasicPlaneIsOnePositionAcceptedByAnyCharacterAndRefusedByADigit)
{
    masked(u"&0");
    type(u"\U0001F600");
    EXPECT_EQ(textOf(m_editWindow), u"\U0001F600_");
    // The caret is the one character after the pair, in units 2 to 3.
    EXPECT_EQ(selectionOf(m_editWindow), (std::pair<DWORD, DWORD>{2, 3}));
    const uint32_t beeps = MessageBeepCount();
    type(u"\U0001F600");
    EXPECT_EQ(textOf(m_editWindow), u"\U0001F600_");
    EXPECT_EQ(MessageBeepCount(), beeps + 1);
    // Backspace takes the pair away whole.
    key(VK_BACK);
    EXPECT_EQ(textOf(m_editWindow), u"__");
    EXPECT_EQ(value(), u"  "); // a space for each empty position
}

TEST_F(CMaskEditTest, DeletingResetsPositionsToPromptsAndLiteralsAndNeverShortensTheText)
{
    masked(u"(00)-00");
    type(u"1234");
    EXPECT_EQ(textOf(m_editWindow), u"(12)-34");
    // Backspace from the end clears the last digit; Delete on a literal
    // leaves the text and moves to the next placeholder.
    key(VK_BACK);
    EXPECT_EQ(textOf(m_editWindow), u"(12)-3_");
    key(VK_HOME);
    key(VK_DELETE);
    EXPECT_EQ(textOf(m_editWindow), u"(12)-3_");
    EXPECT_EQ(selectionOf(m_editWindow), (std::pair<DWORD, DWORD>{1, 2}));
    // On the first placeholder Backspace does nothing.
    key(VK_BACK);
    EXPECT_EQ(textOf(m_editWindow), u"(12)-3_");
    key(VK_DELETE);
    EXPECT_EQ(textOf(m_editWindow), u"(_2)-3_");
    // A selection deleted becomes prompts and its literals.
    selectAll();
    key(VK_DELETE);
    EXPECT_EQ(textOf(m_editWindow), u"(__)-__");
}

TEST_F(CMaskEditTest, HomeGoesToALeadingLiteralWhereTypingWritesTheLiteralAgain)
{
    masked(u"(0)");
    key(VK_HOME);
    EXPECT_EQ(selectionOf(m_editWindow), (std::pair<DWORD, DWORD>{0, 1}));
    type(u"5");
    EXPECT_EQ(textOf(m_editWindow), u"(_)");
    EXPECT_EQ(selectionOf(m_editWindow), (std::pair<DWORD, DWORD>{1, 2}));
    type(u"5");
    EXPECT_EQ(textOf(m_editWindow), u"(5)");
}

TEST_F(CMaskEditTest, ArrowsStepOverLiteralsAndShiftGrowsTheSelection)
{
    masked(u"00-00");
    key(VK_RIGHT);
    key(VK_RIGHT);
    EXPECT_EQ(selectionOf(m_editWindow), (std::pair<DWORD, DWORD>{3, 4}));
    key(VK_LEFT);
    EXPECT_EQ(selectionOf(m_editWindow), (std::pair<DWORD, DWORD>{1, 2}));
    key(VK_RIGHT, true);
    EXPECT_EQ(selectionOf(m_editWindow), (std::pair<DWORD, DWORD>{1, 3}));
    key(VK_RIGHT, true);
    EXPECT_EQ(selectionOf(m_editWindow), (std::pair<DWORD, DWORD>{1, 4}));
    key(VK_END, true);
    EXPECT_EQ(selectionOf(m_editWindow), (std::pair<DWORD, DWORD>{1, 5}));
    // Up and Down change nothing; End puts an empty caret at the end.
    key(VK_UP);
    EXPECT_EQ(selectionOf(m_editWindow), (std::pair<DWORD, DWORD>{1, 5}));
    key(VK_END);
    EXPECT_EQ(selectionOf(m_editWindow), (std::pair<DWORD, DWORD>{5, 5}));
}

TEST_F(CMaskEditTest, ChangingTheMaskLaysTheTypedCharactersOutUnderTheNewOne)
{
    masked(u"000-000");
    type(u"123456");
    ASSERT_TRUE(m_edit.setMask(CString(u"00/00/00")));
    EXPECT_EQ(textOf(m_editWindow), u"12/34/56");
    // Text typed before any mask is laid out by the first one.
    CMaskEdit fresh;
    HWND other = CreateWindowExW(0, u"Edit", u"9876", WS_CHILD | WS_VISIBLE, 10, 100, 100, 22, m_parent, nullptr,
                                 nullptr, nullptr);
    ASSERT_TRUE(fresh.SubclassWindow(other));
    ASSERT_TRUE(fresh.setMask(CString(u"00-00")));
    EXPECT_EQ(textOf(other), u"98-76");
    fresh.UnsubclassWindow();
    DestroyWindow(other);
}

TEST_F(CMaskEditTest, PasswordMasksSwitchToThePasswordStyleAndRefuseCopyAndCut)
{
    for (const char16_t* mask : {u"Password", u"pASSWORD", u"*"}) {
        SCOPED_TRACE(std::string(mask, mask + std::char_traits<char16_t>::length(mask)));
        m_edit.setText(CString(u"old"));
        masked(mask);
        EXPECT_TRUE(m_edit.GetStyle() & ES_PASSWORD);
        EXPECT_EQ(m_edit.GetPasswordChar(), u'*');
        EXPECT_EQ(textOf(m_editWindow), u"");
        EXPECT_FALSE(m_edit.isMaskActive());
        type(u"secret");
        EXPECT_EQ(textOf(m_editWindow), u"secret");
        putOnClipboard(u"kept");
        key(VK_HOME);
        key(VK_END, true);
        key('C', false, true);
        key('X', false, true);
        key(VK_INSERT, false, true);
        m_edit.SendMessage(WM_COPY);
        m_edit.SendMessage(WM_CUT);
        EXPECT_EQ(clipboardText(), u"kept");
        EXPECT_EQ(textOf(m_editWindow), u"secret");
    }
    ASSERT_TRUE(m_edit.setMask(CString(u"000")));
    EXPECT_FALSE(m_edit.GetStyle() & ES_PASSWORD);
    EXPECT_EQ(m_edit.GetPasswordChar(), 0);
    EXPECT_TRUE(m_edit.isMaskActive());
}

TEST_F(CMaskEditTest, CopyAndCutOfAMaskedFieldKeepTheLiteralsAndCutLeavesPrompts)
{
    masked(u"00-00");
    type(u"1234");
    selectAll();
    key('C', false, true);
    EXPECT_EQ(clipboardText(), u"12-34");
    key('X', false, true);
    EXPECT_EQ(clipboardText(), u"12-34");
    EXPECT_EQ(textOf(m_editWindow), u"__-__");
}

TEST_F(CMaskEditTest, EscapeRestoresTheValueTheFieldHadWhenItGainedTheFocus)
{
    ASSERT_TRUE(m_edit.setMask(CString(maskEditTestPhone.c_str())));
    m_edit.setText(CString(u"(555) 123-4567"));
    focusEdit();
    type(u"999");
    EXPECT_EQ(textOf(m_editWindow), u"(999) 123-4567");
    key(VK_ESCAPE);
    EXPECT_EQ(textOf(m_editWindow), u"(555) 123-4567");
    EXPECT_FALSE(m_edit.GetModify());
    // Unmodified, Escape changes nothing.
    key(VK_ESCAPE);
    EXPECT_EQ(textOf(m_editWindow), u"(555) 123-4567");
}

TEST_F(CMaskEditTest, AReadOnlyFieldRefusesTypingDeletingAndPasting)
{
    masked(u"000");
    type(u"12");
    m_edit.SetReadOnly(TRUE);
    type(u"9");
    key(VK_BACK);
    key(VK_DELETE);
    putOnClipboard(u"777");
    key('V', false, true);
    EXPECT_EQ(textOf(m_editWindow), u"12_");
    // Copying still works.
    key(VK_HOME);
    key(VK_END, true);
    key('C', false, true);
    EXPECT_EQ(clipboardText(), u"12_");
}

TEST_F(CMaskEditTest, AClickSelectsTheOneCharacterUnderIt)
{
    masked(u"0000");
    RECT rect;
    GetWindowRect(m_editWindow, &rect);
    m_driver.clickAt(POINT{rect.left + 4, rect.top + 8});
    pump();
    EXPECT_EQ(selectionOf(m_editWindow), (std::pair<DWORD, DWORD>{0, 1}));
}

TEST_F(CMaskEditTest, ALongerMaskThanTheLimitIsRefusedAndTheFieldKeepsItsMask)
{
    masked(u"00");
    MaskPatternLimits limits;
    limits.maxMaskUnits = 8;
    EXPECT_FALSE(m_edit.setMask(CString(u"000000000"), limits));
    EXPECT_EQ(m_edit.getMask(), CString(u"00"));
    EXPECT_EQ(textOf(m_editWindow), u"__");
}

} // namespace
