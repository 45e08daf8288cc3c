// The formula expert clicked and typed through the driver on a report
// whose formula already calls a custom function: a constant typed into the
// Value drop-down and OK write the call as one undoable step; a text that
// is no number is refused with its message and Cancel leaves the formula
// alone; Reset Values and OK with a required argument unbound are refused;
// a repository function chosen with the keys is added to the report once
// the user agrees, and not at all when the user declines; a range entered
// in the Supply Value dialog is written in each syntax's form, and a field
// chosen through Choose Other Field... is bound.
#include "designer/formula/FormulaExpertDialog.h"

#include "designer/formula/ComplexTypeEditor.h"
#include "designer/formula/VChooseFieldDialog.h"
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "platform/user/InputDriver.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/Windows.h"
#include "tests/designer/format/FormatDialogFixture.h"
#include "tests/designer/formula/FormulaExpertTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace formatdialogtest;

namespace {

// Answers every message box with one answer and keeps what was asked.
class NotedMessages : public IHostMessageSink {
public:
    explicit NotedMessages(int answer = IDOK) : m_answer(answer), m_previous(SetHostMessageSink(this)) {}
    ~NotedMessages() override { SetHostMessageSink(m_previous); }
    NotedMessages(const NotedMessages&) = delete;
    NotedMessages& operator=(const NotedMessages&) = delete;
    int showMessageBox(const MessageBoxRequest& request) override
    {
        asked.push_back(request.text);
        return m_answer;
    }
    std::vector<std::u16string> asked;

private:
    int m_answer;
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

class FormulaExpertDialogTest : public formulaexperttest::ExpertReportTest {
protected:
    void SetUp() override
    {
        ExpertReportTest::SetUp();
        target->setFormulaText(u"Scaled (5)", 0);
    }
    void TearDown() override
    {
        CWnd::DeleteTempMap();
        ExpertReportTest::TearDown();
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

    FormatDialogResources resources;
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

TEST_F(FormulaExpertDialogTest, ARangeEnteredInTheSupplyValueDialogGoesIntoTheCallInEachSyntax)
{
    function(u"Within", u"Function (numberVar range r) 1");
    const struct {
        uint32_t syntax;
        const char16_t* opened;
        const char16_t* written;
    } cases[] = {
        {0, u"Within (2 To 3)", u"Within (1 To_ 5)\r\n"},
        {1, u"formula = Within (2 To 3)", u"formula = Within (1 To_ 5)\r\n"},
    };
    for (const auto& c : cases) {
        target->setFormulaText(c.opened, c.syntax);
        NotedMessages messages;
        const INT_PTR result = run([](InputDriver& driver, ShownExpert& shown) {
            driver.clickAt(shown.valuePoint(0));
            driver.pick(FormulaExpertDialog::ValueChooser, u"Enter Constant Value...");
            // The Supply Value dialog: 1 up to 5, 5 itself left out.
            driver.pick(ComplexTypeEditor::RangeKindList, u"is between, excluding right endpoint");
            // The editors start from the call's 2 To 3.
            for (const int edit : {ComplexTypeEditor::FirstEdit, ComplexTypeEditor::SecondEdit}) {
                driver.click(edit);
                driver.key(VK_HOME);
                driver.key(VK_DELETE);
                driver.type(edit == ComplexTypeEditor::FirstEdit ? u"1" : u"5");
            }
            driver.click(IDOK);
            driver.click(IDOK);
        });
        EXPECT_EQ(result, IDOK) << c.syntax;
        EXPECT_TRUE(messages.asked.empty()) << CString(messages.asked.empty() ? u"" : messages.asked.front()).ToUtf8();
        EXPECT_EQ(target->getFormulaText().ToUtf8(), CString(c.written).ToUtf8()) << c.syntax;
    }
}

TEST_F(FormulaExpertDialogTest, AFieldChosenThroughChooseOtherFieldIsBound)
{
    // The Choose Field dialog lists the fields the report uses.
    RDFieldDefinition* price = report.fields->findDatabaseField(u"Orders", u"Price");
    ASSERT_NE(price, nullptr);
    price->addUse();
    NotedMessages messages;
    const INT_PTR result = run([](InputDriver& driver, ShownExpert& shown) {
        driver.clickAt(shown.valuePoint(0));
        driver.pick(FormulaExpertDialog::ValueChooser, u"Choose Other Field...");
        // The Choose Field dialog offers the number field only.
        driver.pick(VChooseFieldDialog::FieldTree, u"Orders.Price");
        driver.click(IDOK);
        driver.click(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(target->getFormulaText().ToUtf8(), "Scaled ({Orders.Price})\r\n");
    price->releaseUse();
}

// The tree walked with the keys down to the repository's Halved.
void chooseRepositoryFunction(InputDriver& driver)
{
    driver.click(FormulaExpertDialog::FunctionTree);
    driver.key(VK_HOME);
    for (int key : {VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RIGHT, VK_DOWN})
        driver.key(key);
}

TEST_F(FormulaExpertDialogTest, ARepositoryFunctionIsAddedToTheReportOnlyWhenTheUserAgrees)
{
    repositorytest::InstalledRepository installed;
    formulaexperttest::storeOneArgumentFunction(*installed.handle(), u"Halved", u"Function (numberVar x) x / 2");
    const auto steps = [](InputDriver& driver, ShownExpert& shown) {
        chooseRepositoryFunction(driver);
        driver.clickAt(shown.valuePoint(0));
        driver.pick(FormulaExpertDialog::ValueChooser, u"Enter Constant Value");
        driver.type(u"8");
        driver.key(VK_RETURN);
        driver.click(IDOK);
        driver.click(IDCANCEL);
    };
    const std::u16string question = u"This action will add the selected custom function to the report, which will "
                                    u"not be undoable.\n\nAre you sure you want to continue?";
    {
        NotedMessages declined(IDNO);
        EXPECT_EQ(run(steps), IDCANCEL);
        EXPECT_EQ(declined.asked, (std::vector<std::u16string>{question}));
        EXPECT_EQ(report.fields->findCustomFunctionField(u"Halved"), nullptr);
        EXPECT_EQ(target->getFormulaText(), CString(u"Scaled (5)"));
    }
    NotedMessages agreed(IDYES);
    EXPECT_EQ(run(steps), IDOK);
    EXPECT_EQ(agreed.asked, (std::vector<std::u16string>{question}));
    const RDCustomFunctionFieldDefinition* added = report.fields->findCustomFunctionField(u"Halved");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->getFormulaText(), CString(u"Function (numberVar x) x / 2"));
    EXPECT_EQ(target->getFormulaText(), CString(u"Halved (8)\r\n"));
}

} // namespace
