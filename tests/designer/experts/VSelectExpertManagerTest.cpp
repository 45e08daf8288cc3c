// The wizard select page's condition editing on a page that routes its
// controls to it, as the wizard's page does, driven as a person would:
// Enter adds a typed value to the list once, Remove moves the selection to
// the entry before, and the operator list of a string field has no
// "formula:"; the conditioned fields of a record selection are collected
// and a shown condition reads back from the controls.
#include "designer/experts/VSelectExpertManager.h"

#include "formula/services/FormulaLanguageServices.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/windows/CDialog.h"
#include "platform/user/InputDriver.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/formulas/FormulaServices.h"
#include "resources/ModuleResources.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

namespace Op = FieldRangeOperator;

// A page with the eight controls, handing their notifications on.
class SelectManagerTestPage : public CDialog, public VSelectExpertManager {
public:
    // The condition given here is what the page opens with. It is copied, so a test can't follow
    // later changes through the object it passed in. Results come back through the public fields
    // below.
    explicit SelectManagerTestPage(FieldRange condition) : CDialog(u"SampleDialog"), m_condition(condition) {}

    // Runs the set-up in the order the manager needs: the child windows first, then attaching,
    // then the two drop-down lists, and last the values of the condition. Showing values before
    // the lists are filled would leave the operator list with nothing to select.
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // Hidden, the template's own controls drop out of the tab order and can't take a click
        // meant for the page's controls.
        for (int id : {1000, 1001, 1002})
            ::ShowWindow(GetDlgItem(id), SW_HIDE);
        make(u"ComboBox", OperatorList, 5, 5, 120, 200, 0x0003 | WS_VSCROLL);
        make(u"ComboBox", PeriodList, 5, 60, 120, 200, 0x0003 | WS_VSCROLL);
        make(u"ComboBox", FirstValue, 130, 5, 120, 200, 0x0002);
        make(u"ComboBox", SecondValue, 130, 100, 120, 200, 0x0002);
        // LBS_NOTIFY makes the list report LBN_SELCHANGE, which OnCmdMsg needs to keep the list
        // buttons in step with the selection.
        make(u"ListBox", ValueList, 130, 30, 120, 64, LBS_NOTIFY | WS_BORDER);
        make(u"Static", AndNote, 5, 90, 40, 14, 0);
        make(u"Button", AddButton, 5, 30, 50, 20, 0);
        make(u"Button", RemoveButton, 60, 30, 60, 20, 0);
        attached = attachControls(*this);
        fillPeriodList();
        fillOperatorList(m_condition);
        updateValueControls(&m_condition);
        showConditionValues(m_condition);
        // Counted while the page is up, because the list window no longer exists once DoModal has
        // returned.
        operatorCount = static_cast<int>(::SendMessageW(GetDlgItem(OperatorList), CB_GETCOUNT, 0, 0));
        return TRUE;
    }
    // Enter arrives here as the default command. When the manager takes it for the value box the
    // dialog stays open, so a script can press Enter several times and still has to end with a
    // cancel.
    void OnOK() override
    {
        if (!onEnterInValueBox())
            CDialog::OnOK();
    }
    // The scripts end with "click 2", the id of IDCANCEL, which leads here. The state of the
    // controls is copied into the public fields before the base closes the dialog; afterwards
    // there would be no windows to ask.
    void OnCancel() override
    {
        const HWND list = GetDlgItem(ValueList);
        for (int at = 0; at < ::SendMessageW(list, LB_GETCOUNT, 0, 0); ++at) {
            // LB_GETTEXT is told no buffer size, so the entries used in a test have to fit in 63
            // characters and the terminator.
            char16_t text[64] = {};
            ::SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
            entries.emplace_back(text);
        }
        // With nothing selected this is LB_ERR, which is -1, the same as the field's initial
        // value.
        selected = static_cast<int>(::SendMessageW(list, LB_GETCURSEL, 0, 0));
        removeEnabled = ::IsWindowEnabled(GetDlgItem(RemoveButton)) != FALSE;
        secondShown = ::IsWindowVisible(GetDlgItem(SecondValue)) != FALSE;
        CString refused;
        // The copy brings the field and the current operator; the values are then read from the
        // controls. A page opened on "one of" with no values therefore reads back the entries
        // typed since.
        read = m_condition;
        readOk = readConditionValues(read, refused);
        CDialog::OnCancel();
    }

    // Filled in while the dialog runs and checked after it has closed. A script that never reaches
    // OnCancel leaves the fields from `entries` on at these defaults.
    bool attached = false;
    int operatorCount = 0;
    std::vector<std::u16string> entries;
    int selected = -1;
    bool removeEnabled = true;
    bool secondShown = false;
    FieldRange read;
    bool readOk = false;

protected:
    // Stands in for the routing of the wizard's page. The two buttons and the operator list are
    // dealt with here and end with TRUE, while a changed selection or typed text refreshes the
    // buttons and still goes on to the base.
    BOOL OnCmdMsg(UINT id, int code) override
    {
        if (code == BN_CLICKED && id == AddButton) {
            addListValue(true);
            return TRUE;
        }
        if (code == BN_CLICKED && id == RemoveButton) {
            removeListValue();
            return TRUE;
        }
        if (code == CBN_SELCHANGE && id == OperatorList) {
            // The new condition keeps the field but takes no values along. What was typed stays in
            // the controls, so changing Between 5 and 9 to "is less than" reads back as the single
            // value 5.
            m_condition = FieldRange(m_condition.getField(), selectedOperatorCode());
            updateValueControls(&m_condition);
            return TRUE;
        }
        if ((code == LBN_SELCHANGE && id == ValueList) || (code == CBN_EDITCHANGE && id == FirstValue))
            updateListButtons();
        return CDialog::OnCmdMsg(id, code);
    }

private:
    void make(const char16_t* className, int id, int x, int y, int width, int height, DWORD style)
    {
        ::CreateWindowExW(0, className, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, x, y, width, height, m_hWnd,
            reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
    }

    // Follows the operator list while the page is open, so it can differ from the condition the
    // page was built with.
    FieldRange m_condition;
};

class VSelectExpertManagerTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        InstallStandardControls();
        m_previousResources = AfxGetResourceHandle();
        AfxSetResourceHandle(ModuleInstanceHandle());
        GetHeadlessMessageSink().clear();
        // The services belong to the fixture, so the earlier pointer is kept and put back in
        // TearDown before this object goes away.
        m_previousServices = SetFormulaServices(&m_services);
        amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        region = m_report.addDatabaseField(u"Orders", u"Region", RDFieldDefinition::StringType);
        ASSERT_EQ(m_report.fields->createFormulaField(u"record", record, RDFieldDefinition::RecordSelection), 0u);
        m_report.definition->setSelectionFormula(RDFieldDefinition::RecordSelection, record);
    }
    void TearDown() override
    {
        SetFormulaServices(m_previousServices);
        CWnd::DeleteTempMap();
        AfxSetResourceHandle(m_previousResources);
        ReportTest::TearDown();
    }
    // Runs the page modally with the script as its source of input, then puts the earlier source
    // back, since the driver lives only as long as this call. The script must close the dialog
    // itself.
    static INT_PTR runPage(SelectManagerTestPage& page, const char* steps)
    {
        InputDriver driver;
        std::istringstream script(steps);
        std::string error;
        EXPECT_TRUE(driver.readScript(script, error)) << error;
        EventSource* previous = SetEventSource(&driver);
        const INT_PTR result = page.DoModal();
        SetEventSource(previous);
        return result;
    }

    FormulaLanguageServices m_services;
    FormulaServices* m_previousServices = nullptr;
    HINSTANCE m_previousResources = nullptr;
    reporttest::TestReport m_report;
    RDDatabaseFieldDefinition* amount = nullptr;
    RDDatabaseFieldDefinition* region = nullptr;
    RDFormulaFieldDefinition* record = nullptr;
};

// "b" is added, the second Enter adds nothing, and Home with Shift+End marks the old text so that
// typing "a" replaces it. Entering "b" again adds no third entry but moves the selection from
// index 1 back to 0. The list keeps the order of entry, not the alphabet.
TEST_F(VSelectExpertManagerTest, EnterAddsATypedValueOnceAndSelectsItAgain)
{
    SelectManagerTestPage page(FieldRange(region, Op::OneOf));
    runPage(page, "click 4404\ntype b\nkey Enter\nkey Enter\nkey Home\nkey Shift+End\ntype a\nkey Enter\n"
                  "key Home\nkey Shift+End\ntype b\nkey Enter\nclick 2\n");
    ASSERT_TRUE(page.attached);
    EXPECT_EQ(page.operatorCount, 15) << "no \"formula:\" on the wizard's page";
    EXPECT_EQ(page.entries, (std::vector<std::u16string>{u"b", u"a"}));
    EXPECT_EQ(page.selected, 0) << "the existing entry is selected again";
    ASSERT_TRUE(page.readOk);
    EXPECT_EQ(page.read.getOperator(), Op::OneOf);
    EXPECT_EQ(page.read.getValues(), (FieldValueList{FieldRangeValue::ofString(u"b"), FieldRangeValue::ofString(u"a")}));
}

// With x, y, z the selection starts on z at index 2; removing it leaves y at index 1 selected and
// Remove enabled. With x alone the list ends up empty and the button disabled.
TEST_F(VSelectExpertManagerTest, RemovingTheLastEntrySelectsTheOneBeforeAndTheOnlyOneDisablesRemove)
{
    SelectManagerTestPage page(FieldRange(region, Op::NoneOf,
        {FieldRangeValue::ofString(u"x"), FieldRangeValue::ofString(u"y"), FieldRangeValue::ofString(u"z")}));
    // The last value is selected when the condition is shown.
    runPage(page, "click 1066\nclick 2\n");
    EXPECT_EQ(page.entries, (std::vector<std::u16string>{u"x", u"y"}));
    EXPECT_EQ(page.selected, 1);
    EXPECT_TRUE(page.removeEnabled);

    SelectManagerTestPage only(FieldRange(region, Op::NoneOf, {FieldRangeValue::ofString(u"x")}));
    runPage(only, "click 1066\nclick 2\n");
    EXPECT_TRUE(only.entries.empty());
    EXPECT_FALSE(only.removeEnabled);
}

TEST_F(VSelectExpertManagerTest, ARangeShownReadsBackAndTheOperatorChangesTheControls)
{
    SelectManagerTestPage page(FieldRange(amount, Op::Between, {FieldRangeValue::ofNumber(5), FieldRangeValue::ofNumber(9)}));
    runPage(page, "click 2\n");
    EXPECT_TRUE(page.secondShown);
    ASSERT_TRUE(page.readOk);
    EXPECT_EQ(page.read.getValues(), (FieldValueList{FieldRangeValue::ofNumber(5), FieldRangeValue::ofNumber(9)}));

    SelectManagerTestPage changed(FieldRange(amount, Op::Between, {FieldRangeValue::ofNumber(5), FieldRangeValue::ofNumber(9)}));
    runPage(changed, "pick 4402 is less than\nclick 2\n");
    EXPECT_FALSE(changed.secondShown);
    ASSERT_TRUE(changed.readOk);
    EXPECT_EQ(changed.read.getOperator(), Op::LessThan);
    EXPECT_EQ(changed.read.getValues(), FieldValueList{FieldRangeValue::ofNumber(5)});
}

TEST_F(VSelectExpertManagerTest, TheConditionedFieldsOfTheSelectionAreCollectedAndHeld)
{
    ASSERT_EQ(SetFormulaTextAndCompile(record, u"{Orders.Amount} < 5 and {Orders.Region} startsWith 'A'", 0), 0u);
    SelectionFormulaContext context;
    context.formula = record;
    context.showErrors = false;
    ASSERT_EQ(ParseSelectionFormula(record, context.tree), 0u);
    // Read after compiling, since the formula may hold uses of its own; what counts is the one use
    // that collecting adds and releaseFields gives back.
    const uint16_t uses = amount->getUseCount();
    VSelectExpertManager manager;
    manager.collectConditionedFields(m_report.definition->getFieldManager(), context);
    EXPECT_EQ(manager.getFields(), (std::vector<RDFieldDefinitionInterface*>{amount, region}));
    EXPECT_EQ(amount->getUseCount(), uses + 1u);
    manager.releaseFields();
    EXPECT_EQ(amount->getUseCount(), uses);
}

} // namespace
