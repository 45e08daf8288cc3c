// The condition panel hosted by a dialog of its own, as another dialog
// hosts it with a fixed field: made over the host's placeholder, it shows
// the condition set, enables the host's OK only while the values typed
// make a condition, and hands back what was typed; in Japanese and Korean
// the value controls stand before the operator.
#include "designer/experts/ConditionPanel.h"

#include "designer/format/SwapControlGroups.h"

#include "platform/controls/StandardControls.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/windows/CDialog.h"
#include "platform/user/InputDriver.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"
#include "resources/ModuleResources.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/Windows.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

namespace Op = FieldRangeOperator;

// The select expert's template, whose placeholder (4400) the panel's size is made for, as a plain host.
class ConditionPanelTestHost : public CDialog {
public:
    // The panel is only constructed here, with the dialog, the placeholder's id and the field. Its
    // window has to wait for OnInitDialog, when the dialog's own controls exist. The condition is
    // copied, so the caller may pass a temporary.
    ConditionPanelTestHost(RDFieldDefinition& field, const FieldRange& condition)
        : CDialog(16689), m_panel(*this, 4400, &field, field.getValueType()), m_condition(condition)
    {
    }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        made = m_panel.create();
        placeholderHidden = !::IsWindowVisible(GetDlgItem(4400));
        m_panel.setCondition(m_condition);
        // Read after setCondition, since the state of OK depends on the values the panel has been
        // given.
        okAtStart = ::IsWindowEnabled(GetDlgItem(IDOK)) != FALSE;
        const HWND operators = m_panel.GetDlgItem(ConditionPanel::OperatorList);
        const HWND value = m_panel.GetDlgItem(ConditionPanel::FirstValue);
        RECT operatorPlace{};
        RECT valuePlace{};
        ::GetWindowRect(operators, &operatorPlace);
        ::GetWindowRect(value, &valuePlace);
        // Both rectangles are in screen coordinates, so they compare directly. Controls that just
        // touch still count as side by side.
        valueLeftOfOperator = valuePlace.right <= operatorPlace.left;
        // Walks the siblings that follow the operator list in window order, which is also the tab
        // order. Other controls may stand between the two, so any later match is enough.
        for (HWND next = ::GetWindow(operators, GW_HWNDNEXT); next; next = ::GetWindow(next, GW_HWNDNEXT))
            valueAfterOperator = valueAfterOperator || next == value;
        return TRUE;
    }
    void OnOK() override
    {
        // The dialog closes only when the panel gives a condition. An IDOK from DoModal therefore
        // means that the result was read, while a refused value leaves the dialog open.
        if (m_panel.getCondition(result, rawText))
            CDialog::OnOK();
    }
    void OnCancel() override
    {
        // Taken before the base class ends the dialog, while the button can still be asked for its
        // state.
        okAtEnd = ::IsWindowEnabled(GetDlgItem(IDOK)) != FALSE;
        CDialog::OnCancel();
    }

    bool made = false;
    bool placeholderHidden = false;
    bool okAtStart = false;
    // Starts as true, unlike the other flags, so a false at the end proves that OnCancel ran and
    // found OK disabled.
    bool okAtEnd = true;
    bool valueLeftOfOperator = false;
    bool valueAfterOperator = false;
    FieldRange result;
    CString rawText;

private:
    ConditionPanel m_panel;
    FieldRange m_condition;
};

class ConditionPanelTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        InstallStandardControls();
        // Kept so that TearDown can put it back; the handle is shared state and would otherwise
        // stay changed for later tests.
        m_previousResources = AfxGetResourceHandle();
        AfxSetResourceHandle(ModuleInstanceHandle());
        GetHeadlessMessageSink().clear();
        amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
    }
    void TearDown() override
    {
        // Drops the temporary CWnd objects that were made for window handles during the test, so
        // none is carried into the next one.
        CWnd::DeleteTempMap();
        AfxSetResourceHandle(m_previousResources);
        ReportTest::TearDown();
    }
    // Plays the steps, one to a line, into the modal dialog and returns what DoModal gives. The
    // driver is a local object, so the previous event source must be back in place before the
    // function returns, or a pointer to a dead driver would remain.
    static INT_PTR runHost(ConditionPanelTestHost& host, const char* steps)
    {
        InputDriver driver;
        std::istringstream script(steps);
        std::string error;
        // An EXPECT, because the fatal ASSERT form cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(driver.readScript(script, error)) << error;
        EventSource* previous = SetEventSource(&driver);
        const INT_PTR result = host.DoModal();
        SetEventSource(previous);
        return result;
    }

    HINSTANCE m_previousResources = nullptr;
    reporttest::TestReport m_report;
    RDDatabaseFieldDefinition* amount = nullptr;
};

TEST_F(ConditionPanelTest, TheHostGetsBackTheConditionTyped)
{
    ConditionPanelTestHost host(*amount,
        FieldRange(amount, Op::Between, {FieldRangeValue::ofNumber(1), FieldRangeValue::ofNumber(2)}));
    // Home and Shift+End select the whole text of the second value, so typing 30 replaces the 2.
    // Without the selection the digits would be added to it. The last click is on OK, whose id is
    // 1.
    ASSERT_EQ(runHost(host, "click 4405\nkey Home\nkey Shift+End\ntype 30\nclick 1\n"), IDOK);
    EXPECT_TRUE(host.made);
    EXPECT_TRUE(host.placeholderHidden);
    EXPECT_TRUE(host.okAtStart);
    EXPECT_EQ(host.result.getOperator(), Op::Between);
    EXPECT_EQ(host.result.getField(), amount);
    EXPECT_EQ(host.result.getValues(), (FieldValueList{FieldRangeValue::ofNumber(1), FieldRangeValue::ofNumber(30)}));
}

TEST_F(ConditionPanelTest, OkWaitsWhileARangeLacksItsSecondValue)
{
    ConditionPanelTestHost host(*amount, FieldRange(amount, Op::EqualTo, {FieldRangeValue::ofNumber(4)}));
    // "is between" after "is equal to" clears the first value; one value is not enough.
    runHost(host, "pick 4402 is between\nclick 4404\ntype 3\nclick 2\n");
    // The script leaves through Cancel, id 2, because OK is expected to be disabled; OnCancel
    // records that state on the way out.
    EXPECT_FALSE(host.okAtEnd);
    ConditionPanelTestHost kept(*amount, FieldRange(amount, Op::EqualTo, {FieldRangeValue::ofNumber(4)}));
    // "is not equal to" keeps it.
    ASSERT_EQ(runHost(kept, "pick 4402 is not equal to\nclick 1\n"), IDOK);
    EXPECT_EQ(kept.result.getOperator(), Op::NotEqualTo);
    EXPECT_EQ(kept.result.getValues(), FieldValueList{FieldRangeValue::ofNumber(4)});
}

TEST_F(ConditionPanelTest, WhenTheOperatorsListClosesTheValueIsTypedNext)
{
    ConditionPanelTestHost host(*amount, FieldRange(amount, Op::EqualTo));
    // The click opens the list and F4 closes it. No step clicks the value control, so the 5
    // arrives there only if closing the list moved the focus.
    ASSERT_EQ(runHost(host, "click 4402\nkey F4\ntype 5\nclick 1\n"), IDOK);
    EXPECT_EQ(host.result.getValues(), FieldValueList{FieldRangeValue::ofNumber(5)});
}

TEST_F(ConditionPanelTest, JapaneseAndKoreanPutTheValuesBeforeTheOperator)
{
    for (const char* locale : {"ja_JP.UTF-8", "ko_KR.UTF-8", "en_US.UTF-8"}) {
        // Set before the host is made, because the order of the controls is decided while the
        // panel is being created. English is the counterexample that keeps the usual order.
        ScopedEnvironment language("LC_ALL", locale);
        const bool swapped = std::string(locale) != "en_US.UTF-8";
        EXPECT_EQ(IsJapaneseOrKoreanUI(), swapped) << locale;
        ConditionPanelTestHost host(*amount, FieldRange(amount, Op::EqualTo, {FieldRangeValue::ofNumber(4)}));
        // Cancel is enough here: the positions were recorded in OnInitDialog, so the dialog's
        // result is not looked at.
        runHost(host, "click 2\n");
        EXPECT_EQ(host.valueLeftOfOperator, swapped) << locale;
        // In the tab order the values still follow the operator.
        EXPECT_TRUE(host.valueAfterOperator) << locale;
    }
}

} // namespace
