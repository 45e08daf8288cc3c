// The masked combo box on a window of the layer: its edit child runs the
// mask, a list value is laid out under the mask on request, a read-only
// edit child refuses typing but still copies, and Escape takes typing back.
#include "widgets/masks/CMaskCombo.h"

#include "platform/controls/ControlMessages.h"
#include "platform/controls/ComboBoxEdit.h"
#include "platform/user/InputEvents.h"
#include "tests/widgets/masks/MaskFieldFixture.h"

namespace {

// An approval callback that refuses each request and counts the calls through its first argument,
// which must point to an int.
BOOL maskComboTestRefuse(void* context, void*)
{
    ++*static_cast<int*>(context);
    return FALSE;
}

class CMaskComboTest : public MaskFieldFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first because the combo window subclassed next comes from it. The
        // entries hold two raw numbers and one already formatted with a suffix, so both raw layout
        // and prefix matching can be tested.
        MaskFieldFixture::SetUp();
        ASSERT_TRUE(m_combo.SubclassWindow(m_comboWindow));
        ASSERT_TRUE(m_combo.attachWindow());
        for (LPCWSTR entry : {u"5551234567", u"4441239876", u"(444) 123-9876 office"})
            m_combo.AddString(entry);
        ASSERT_TRUE(m_combo.setMask(CString(u"(000) 000-0000")));
        m_editChild = ComboBoxEditOf(m_comboWindow);
        ASSERT_NE(m_editChild, nullptr);
    }
    void TearDown() override
    {
        // Both wrappers let go of their windows before the base fixture tears down, the edit
        // child's before the combo's.
        m_combo.m_edit.UnsubclassWindow();
        m_combo.UnsubclassWindow();
        MaskFieldFixture::TearDown();
    }
    void focusCombo()
    {
        // Focus goes to the parent first, so that the combo gains it anew even if it already had
        // it; the text that Escape restores is the one present at that moment.
        SetFocus(m_parent);
        SetFocus(m_comboWindow);
        pump();
    }
    CMaskCombo m_combo;
    HWND m_editChild = nullptr;
};

TEST_F(CMaskComboTest, TheEditChildIsSubclassedAndTypingFollowsTheMask)
{
    EXPECT_EQ(m_combo.m_edit.m_hWnd, m_editChild);
    EXPECT_EQ(m_combo.m_edit.m_editOwner, &m_combo);
    EXPECT_EQ(textOf(m_comboWindow), u"(___) ___-____");
    focusCombo();
    EXPECT_EQ(GetFocus(), m_editChild);
    type(u"5559876543");
    EXPECT_EQ(textOf(m_comboWindow), u"(555) 987-6543");
    CString value;
    m_combo.getText(value);
    EXPECT_EQ(value, CString(u"(555) 987-6543"));
}

TEST_F(CMaskComboTest, AListValueIsLaidOutUnderTheMaskOnTheReformatRequest)
{
    // Picking an entry puts its raw text in the field. The mask is applied only when the reformat
    // message is sent.
    m_driver.pick(ComboId, u"5551234567");
    pump();
    EXPECT_EQ(textOf(m_comboWindow), u"5551234567");
    EXPECT_EQ(m_combo.SendMessage(WM_MASK_REFORMAT), 0);
    EXPECT_EQ(textOf(m_comboWindow), u"(555) 123-4567");
    // An approval that refuses keeps the text and answers -1.
    int asked = 0;
    m_combo.m_reformatApproval = maskComboTestRefuse;
    // The callback gets this pointer as its first argument, so the count shows that it was asked
    // exactly once.
    m_combo.m_approvalContext1 = &asked;
    m_driver.pick(ComboId, u"4441239876");
    pump();
    EXPECT_EQ(m_combo.SendMessage(WM_MASK_REFORMAT), -1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(textOf(m_comboWindow), u"4441239876");
}

TEST_F(CMaskComboTest, SettingTheTextSelectsTheListEntryItStartsAndLaysARawValueOut)
{
    m_combo.setText(CString(u"(444) 123-9876"));
    // Entry 2 begins with this text and continues with " office". Entry 1 has the same digits but
    // no literals, so it does not match, and the field keeps the text as given.
    EXPECT_EQ(m_combo.GetCurSel(), 2);
    EXPECT_EQ(textOf(m_comboWindow), u"(444) 123-9876");
    // A value without the literals is laid out under the mask, not overwritten by them.
    m_combo.setText(CString(u"777"));
    EXPECT_EQ(textOf(m_comboWindow), u"(777) ___-____");
}

TEST_F(CMaskComboTest, AReadOnlyEditChildRefusesTypingDeletingAndPastingButCopies)
{
    m_combo.setText(CString(u"(555) 123-4567"));
    m_combo.setReadOnly(TRUE);
    EXPECT_FALSE(m_combo.canEdit());
    focusCombo();
    type(u"999");
    key(VK_BACK);
    key(VK_DELETE);
    putOnClipboard(u"111");
    key('V', false, true);
    EXPECT_EQ(textOf(m_comboWindow), u"(555) 123-4567");
    // Home, then Shift+End, selects the whole text. The clipboard held 111 from the refused paste,
    // so finding the number there proves the copy.
    key(VK_HOME);
    key(VK_END, true);
    key('C', false, true);
    EXPECT_EQ(clipboardText(), u"(555) 123-4567");
    m_combo.setReadOnly(FALSE);
    EXPECT_TRUE(m_combo.canEdit());
}

TEST_F(CMaskComboTest, EscapeAfterTypingRestoresTheTextTheFieldHadOnFocus)
{
    // The text is set before the focus arrives, which makes it the value Escape returns to. Typing
    // 321 then overwrites only the first three digits.
    m_combo.setText(CString(u"(555) 123-4567"));
    focusCombo();
    type(u"321");
    EXPECT_EQ(textOf(m_comboWindow), u"(321) 123-4567");
    key(VK_ESCAPE);
    EXPECT_EQ(textOf(m_comboWindow), u"(555) 123-4567");
}

TEST_F(CMaskComboTest, APasswordMaskPutsThePasswordStyleOnTheEditChildAndRefusesCopy)
{
    ASSERT_TRUE(m_combo.setMask(CString(u"password")));
    EXPECT_TRUE(GetWindowLongW(m_editChild, GWL_STYLE) & ES_PASSWORD);
    focusCombo();
    type(u"abc");
    // A known text is placed on the clipboard first, so a copy that got through, by Ctrl+C or by
    // the WM_COPY message, would replace it.
    putOnClipboard(u"kept");
    key(VK_HOME);
    key(VK_END, true);
    key('C', false, true);
    m_combo.SendMessage(WM_COPY);
    EXPECT_EQ(clipboardText(), u"kept");
}

} // namespace
