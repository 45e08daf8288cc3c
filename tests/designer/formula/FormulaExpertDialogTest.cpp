// The formula expert clicked and typed through the driver on a report
// whose formula already calls a custom function: a constant typed into the
// Value drop-down and OK write the call as one undoable step; a text that
// is no number is refused with its message and Cancel leaves the formula
// alone; Reset Values and OK with a required argument unbound are refused.
#include "designer/formula/FormulaExpertDialog.h"

#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "formula/services/FormulaLanguageServices.h"
#include "platform/user/InputDriver.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/Windows.h"
#include "report/formulas/FormulaServices.h"
#include "tests/designer/format/FormatDialogFixture.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace formatdialogtest;
using namespace reporttest;

namespace {

// Answers every message box with OK and keeps what was asked.
class NotedMessages : public IHostMessageSink {
public:
    NotedMessages() : m_previous(SetHostMessageSink(this)) {}
    ~NotedMessages() override { SetHostMessageSink(m_previous); }
    NotedMessages(const NotedMessages&) = delete;
    NotedMessages& operator=(const NotedMessages&) = delete;
    int showMessageBox(const MessageBoxRequest& request) override
    {
        asked.push_back(request.text);
        return IDOK;
    }
    std::vector<std::u16string> asked;

private:
    IHostMessageSink* m_previous;
};

// The dialog running the steps a test gives once its controls have their places.
class ShownExpert : public FormulaExpertDialog {
public:
    using FormulaExpertDialog::FormulaExpertDialog;
    BOOL OnInitDialog() override
    {
        const BOOL result = FormulaExpertDialog::OnInitDialog();
        if (onShown)
            onShown(*this);
        return result;
    }
    // The middle of a Value cell in the dialog's client coordinates.
    POINT valuePoint(int32_t row)
    {
        RECT rect{};
        EXPECT_TRUE(getGrid().getCellRect(row, ValueColumn, rect));
        POINT point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        ::MapWindowPoints(getGrid().m_hWnd, m_hWnd, &point, 1);
        return point;
    }

    std::function<void(ShownExpert&)> onShown;
};

class FormulaExpertDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = SetFormulaServices(&m_services);
        report.definition->setChangingStructure(false);
        ASSERT_EQ(report.document->createDefaultFormulaInterface(), 0u);
        report.addDatabaseField(u"Orders", u"Price", RDFieldDefinition::NumberType);
        RDCustomFunctionFieldDefinition* scaled = nullptr;
        ASSERT_EQ(report.fields->createCustomFunctionField(u"Scaled", scaled), 0u);
        scaled->setFormulaText(u"Function (numberVar x, optional numberVar by := 3) x * by", 0);
        target = report.addFormula(u"Target", u"Scaled (5)");
    }
    void TearDown() override
    {
        CWnd::DeleteTempMap();
        SetFormulaServices(m_previous);
        ClearCurrentError();
    }
    int32_t undoSteps()
    {
        CSStringArray names;
        return report.document->getUndoNames(names);
    }
    // Runs the expert on Target with the steps `more` gives once it is shown.
    INT_PTR run(const std::function<void(InputDriver&, ShownExpert&)>& more)
    {
        FormulaExpertModel model(*report.fields, *report.document, *target);
        ShownExpert dialog(model, *report.document, nullptr);
        InputDriver driver;
        dialog.onShown = [&driver, &more](ShownExpert& shown) { more(driver, shown); };
        EventSource* previous = SetEventSource(&driver);
        const INT_PTR result = dialog.DoModal();
        SetEventSource(previous);
        return result;
    }

    TestModule module;
    FormatDialogResources resources;
    FormulaLanguageServices m_services;
    FormulaServices* m_previous = nullptr;
    TestReport report;
    RDFormulaFieldDefinition* target = nullptr;
};

TEST_F(FormulaExpertDialogTest, AConstantTypedIntoTheValueDropDownGoesIntoTheCall)
{
    const int32_t steps = undoSteps();
    NotedMessages messages;
    const INT_PTR result = run([](InputDriver& driver, ShownExpert& shown) {
        driver.clickAt(shown.valuePoint(1));
        driver.pick(FormulaExpertDialog::ValueChooser, u"Enter Constant Value");
        driver.type(u"4");
        driver.key(VK_RETURN);
        driver.click(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(messages.asked.empty());
    EXPECT_EQ(target->getFormulaText(), CString(u"Scaled (5, 4)\r\n"));
    EXPECT_EQ(undoSteps(), steps + 1);
}

TEST_F(FormulaExpertDialogTest, ATextThatIsNoNumberIsRefusedAndCancelKeepsTheFormula)
{
    const int32_t steps = undoSteps();
    NotedMessages messages;
    const INT_PTR result = run([](InputDriver& driver, ShownExpert& shown) {
        driver.clickAt(shown.valuePoint(0));
        driver.pick(FormulaExpertDialog::ValueChooser, u"Enter Constant Value");
        driver.type(u"abc");
        driver.key(VK_RETURN);
        driver.click(IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(messages.asked, (std::vector<std::u16string>{u"Please enter a number."}));
    EXPECT_EQ(target->getFormulaText(), CString(u"Scaled (5)"));
    EXPECT_EQ(undoSteps(), steps);
}

TEST_F(FormulaExpertDialogTest, ResetValuesLeavesARequiredArgumentThatOkRefuses)
{
    NotedMessages messages;
    const INT_PTR result = run([](InputDriver& driver, ShownExpert&) {
        driver.click(FormulaExpertDialog::ResetValuesButton);
        driver.click(IDOK);
        driver.click(IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(messages.asked, (std::vector<std::u16string>{u"Please specify values for all required arguments."}));
    EXPECT_EQ(target->getFormulaText(), CString(u"Scaled (5)"));
}

} // namespace
