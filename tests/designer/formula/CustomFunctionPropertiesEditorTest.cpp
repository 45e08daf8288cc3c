// The custom function properties dialog typed into and clicked through the
// driver: the values it stores through one undoable command, Cancel with and
// without a change, a connected function shown read-only, the argument
// grid's in-place description edit and the help text dialog.
#include "designer/formula/CustomFunctionPropertiesEditor.h"

#include "designer/formula/CustomFunctionHelpTextEditor.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/controls/StandardControls.h"
#include "platform/user/InputDriver.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/formulas/FLCustomFunctionInfo.h"
#include "tests/designer/format/FormatDialogFixture.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace formatdialogtest;
using namespace reporttest;

namespace {

// Answers every message box with one answer and keeps what was asked.
class AnsweringSink : public IHostMessageSink {
public:
    // The sink installs itself and remembers the one before it. Members are built in the order of
    // their declaration, so asked and m_answer are ready when SetHostMessageSink gets the pointer.
    explicit AnsweringSink(int answer) : m_answer(answer), m_previous(SetHostMessageSink(this)) {}
    // Putting the previous sink back works for nested sinks only if the last one made is destroyed
    // first, as local variables are.
    ~AnsweringSink() override { SetHostMessageSink(m_previous); }
    // A copy would put the previous sink back when it is destroyed, while the first one is still
    // in use, so copying is ruled out.
    AnsweringSink(const AnsweringSink&) = delete;
    AnsweringSink& operator=(const AnsweringSink&) = delete;
    int showMessageBox(const MessageBoxRequest& request) override
    {
        asked.push_back(request.text);
        return m_answer;
    }
    // One entry for each message box, in order; its size is the number of questions asked.
    std::vector<std::u16string> asked;

private:
    int m_answer;
    IHostMessageSink* m_previous;
};

// The dialog with what a test looks at while it is open, and more steps
// that a test adds once the controls have their places.
class ShownPropertiesEditor : public CustomFunctionPropertiesEditor {
public:
    using CustomFunctionPropertiesEditor::CustomFunctionPropertiesEditor;
    BOOL OnInitDialog() override
    {
        // The base class must fill the dialog first: the styles, the button text and the grid
        // cells used by onShown are final only after it.
        const BOOL result = CustomFunctionPropertiesEditor::OnInitDialog();
        okShown = styled(IDOK);
        cancelText = ControlText(GetDlgItem(IDCANCEL));
        comboShown = styled(CategoryCombo);
        // The hook runs last and is empty unless run was given more steps.
        if (onShown)
            onShown(*this);
        return result;
    }
    // Shown once the dialog is: the dialog itself is not shown yet.
    bool styled(int id) const { return (::GetWindowLongW(GetDlgItem(id), GWL_STYLE) & WS_VISIBLE) != 0; }
    // The middle of a grid cell in the dialog's client coordinates.
    POINT cellPoint(int32_t row, int32_t column)
    {
        // The cell's rectangle is in the grid's client coordinates, while the driver clicks in the
        // dialog's, so the middle is mapped from one window to the other. A cell from 10 to 110
        // across gives 60 before the mapping.
        RECT rect{};
        EXPECT_TRUE(getGrid().getCellRect(row, column, rect));
        POINT point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        ::MapWindowPoints(getGrid().m_hWnd, m_hWnd, &point, 1);
        return point;
    }

    // Set by run for the length of one DoModal; it refers to the driver there and must not be
    // called later.
    std::function<void(ShownPropertiesEditor&)> onShown;
    bool okShown = false;
    bool comboShown = false;
    std::u16string cancelText;
};

class CustomFunctionPropertiesEditorTest : public ::testing::Test {
protected:
    // The report is a member and already exists here. The test that makes its own reports repeats
    // this call on each of them.
    CustomFunctionPropertiesEditorTest() { report.definition->setChangingStructure(false); }
    void TearDown() override
    {
        // MFC frees the temporary CWnd objects made by calls such as GetDlgItem when its message
        // loop is idle. A test has no such loop of its own, so they are deleted by hand, and an
        // error left over is cleared so that it can't reach the next test.
        CWnd::DeleteTempMap();
        ClearCurrentError();
    }

    // Makes a function with two arguments. A fromRepository of 1 makes it a connected one, which
    // the dialog only shows.
    RDCustomFunctionFieldDefinition* function(const char16_t* name, int16_t fromRepository = 0)
    {
        RDCustomFunctionFieldDefinition* made = nullptr;
        EXPECT_EQ(report.fields->createCustomFunctionField(name, made), 0u);
        made->setFormulaText(u"Function (amount, rate) amount * rate", 0);
        // The properties are copied, changed in one field and set as a whole, so the others keep
        // the values they were created with.
        CustomFunctionProperties properties = made->getProperties();
        properties.fromRepository = fromRepository;
        made->setProperties(properties);
        return made;
    }
    static std::unique_ptr<FLCustomFunctionInfo> signature()
    {
        // The arguments have the names and the order of those in the formula text above. The order
        // decides the grid rows: amount is row 0 and rate is row 1.
        auto info = std::make_unique<FLCustomFunctionInfo>(FLType::Number);
        EXPECT_TRUE(info->addArgument(u"amount", FLType::Number));
        EXPECT_TRUE(info->addArgument(u"rate", FLType::Number));
        return info;
    }
    int32_t undoSteps()
    {
        CSStringArray names;
        // The returned count is the number of steps that can be undone; the names are not used.
        return report.document->getUndoNames(names);
    }
    // Runs the dialog on `steps`, then on what `more` adds once it is shown.
    INT_PTR run(ShownPropertiesEditor& dialog, const std::string& steps,
        const std::function<void(InputDriver&, ShownPropertiesEditor&)>& more = nullptr)
    {
        // The scripted steps are read before the dialog opens and so come first. What more adds
        // from OnInitDialog follows them, because cell positions are known only once the grid has
        // its place.
        InputDriver driver;
        std::istringstream script(steps);
        std::string error;
        EXPECT_TRUE(driver.readScript(script, error)) << error;
        // The hook holds references to the driver and to more. Both last until DoModal has
        // returned, and the hook is emptied before run ends.
        if (more)
            dialog.onShown = [&driver, &more](ShownPropertiesEditor& shown) { more(driver, shown); };
        // The source before this one is put back as soon as the dialog ends, because the driver
        // dies with this call.
        EventSource* previous = SetEventSource(&driver);
        const INT_PTR result = dialog.DoModal();
        SetEventSource(previous);
        dialog.onShown = nullptr;
        return result;
    }

    // The module is declared first, so it is built before the resources and the report and
    // destroyed after them.
    TestModule module;
    FormatDialogResources resources;
    TestReport report;
};

TEST_F(CustomFunctionPropertiesEditorTest, OkStoresWhatWasTypedAsOneCommand)
{
    RDCustomFunctionFieldDefinition* tax = function(u"Tax");
    const auto info = signature();
    CustomFunctionPropertiesModel model(*tax, info.get(), true, nullptr, true);
    ShownPropertiesEditor dialog(model, nullptr);
    const INT_PTR result = run(dialog, "click 17774\ntype Accounts\nclick 18010\ntype Finance/Rates\nclick 17770\n",
        [](InputDriver& driver, ShownPropertiesEditor& shown) {
            // Row 1 is the rate argument. The click opens the cell for editing and Return finishes
            // the text before OK is clicked.
            driver.clickAt(shown.cellPoint(1, CustomFunctionPropertiesEditor::DescriptionColumn));
            driver.type(u"The rate");
            driver.key(VK_RETURN);
            driver.click(IDOK);
        });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(dialog.okShown);
    EXPECT_FALSE(dialog.comboShown);
    // The values are read from the function, not from the model, so they show what the command
    // wrote.
    const CustomFunctionProperties& stored = tax->getProperties();
    EXPECT_EQ(stored.author, CString(u"Accounts"));
    EXPECT_EQ(stored.category, CString(u"Finance/Rates"));
    EXPECT_EQ(stored.exposedInExperts, 0);
    ASSERT_EQ(stored.arguments.getSize(), 2);
    // The first argument was not touched; a description written to the wrong row, or to both,
    // would show here.
    EXPECT_EQ(stored.arguments.entry(0)->description, CString());
    EXPECT_EQ(stored.arguments.entry(1)->description, CString(u"The rate"));
    // Author, category and description make one step together. Making the function adds none of
    // its own, as the count of 0 for the connected function shows.
    ASSERT_EQ(undoSteps(), 1);
    CString undo;
    ASSERT_TRUE(report.document->getUndoCommandName(undo));
    EXPECT_EQ(undo, CString(u"Edit Custom Function Properties"));
}

TEST_F(CustomFunctionPropertiesEditorTest, CancelAsksOnlyAboutAChange)
{
    // The fields are the steps, the answer given to every question, the dialog's result, the
    // number of questions and the author stored afterwards.
    struct Case {
        const char* steps;
        int answer;
        INT_PTR result;
        size_t questions;
        const char16_t* author;
    };
    // The answer decides how a changed dialog ends: Yes saves and ends as OK would, No drops the
    // change and ends as cancelled. In the last row the first Cancel leaves the dialog open, so
    // the second click brings question number two.
    const Case cases[] = {
        // Nothing changed: no question, and the dialog ends as cancelled.
        {"click 2\n", IDYES, IDCANCEL, 0, u""},
        {"click 17774\ntype Me\nclick 2\n", IDYES, IDOK, 1, u"Me"},
        {"click 17774\ntype Me\nclick 2\n", IDNO, IDCANCEL, 1, u""},
        // Cancel on the question keeps the dialog open: a second Cancel asks again.
        {"click 17774\ntype Me\nclick 2\nclick 2\n", IDCANCEL, IDCANCEL, 2, u""},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.steps);
        // A report of its own for each row, so the author saved in the second row can't be found
        // by the third.
        TestReport own;
        own.definition->setChangingStructure(false);
        RDCustomFunctionFieldDefinition* tax = nullptr;
        ASSERT_EQ(own.fields->createCustomFunctionField(u"Tax", tax), 0u);
        tax->setFormulaText(u"Function () 1", 0);
        // The sink is local to the pass: its list of questions starts empty, and the sink before
        // it is back when the pass ends.
        AnsweringSink sink(each.answer);
        CustomFunctionPropertiesModel model(*tax, nullptr, true, nullptr, true);
        ShownPropertiesEditor dialog(model, nullptr);
        const INT_PTR result = run(dialog, each.steps);
        EXPECT_EQ(result, each.result);
        ASSERT_EQ(sink.asked.size(), each.questions);
        // The rows without a question have no first entry to read.
        if (each.questions) {
            EXPECT_EQ(sink.asked[0], u"Do you want to save your changes?");
        }
        EXPECT_EQ(tax->getProperties().author, CString(each.author));
        // TearDown runs once for the whole test, but this loop opens a dialog in each pass, so the
        // temporary windows are cleared here too.
        CWnd::DeleteTempMap();
    }
}

TEST_F(CustomFunctionPropertiesEditorTest, AConnectedFunctionIsShownOnly)
{
    RDCustomFunctionFieldDefinition* shared = function(u"Shared", 1);
    const auto info = signature();
    // Yes is the telling answer: if a question did come up, it would save the typed text and the
    // checks on the author and the undo steps would fail too.
    AnsweringSink sink(IDYES);
    CustomFunctionPropertiesModel model(*shared, info.get(), true, nullptr, true);
    ShownPropertiesEditor dialog(model, nullptr);
    // Both ways of changing something are tried, the author's edit and a description in the grid,
    // before the dialog is closed.
    const INT_PTR result = run(dialog, "click 17774\ntype Someone\n",
        [](InputDriver& driver, ShownPropertiesEditor& shown) {
            driver.clickAt(shown.cellPoint(0, CustomFunctionPropertiesEditor::DescriptionColumn));
            driver.type(u"Ignored");
            driver.key(VK_RETURN);
            driver.click(IDCANCEL);
        });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(dialog.okShown);
    EXPECT_EQ(dialog.cancelText, u"Close");
    EXPECT_TRUE(sink.asked.empty());
    EXPECT_EQ(shared->getProperties().author, CString());
    // The model is checked as well as the function, because a description that got into the model
    // without being saved would leave the function and the undo steps unchanged.
    EXPECT_EQ(model.arguments[0].description, CString());
    EXPECT_EQ(undoSteps(), 0);
}

TEST_F(CustomFunctionPropertiesEditorTest, TheHelpTextDialogEditsTheHelpText)
{
    RDCustomFunctionFieldDefinition* tax = function(u"Tax");
    CustomFunctionPropertiesModel model(*tax, nullptr, true, nullptr, true);
    ShownPropertiesEditor dialog(model, nullptr);
    // The steps first open the help text dialog and click into its edit. The typing is added while
    // the outer dialog opens, but it comes after those steps and so goes to the inner one. The
    // first OK closes the help text, the second the properties dialog, and only then is the text
    // stored.
    const INT_PTR result = run(dialog, "click 17768\nclick 17772\n", [](InputDriver& driver, ShownPropertiesEditor&) {
        // A carriage return typed into the multi-line edit starts a line.
        driver.type(u"Adds the tax\rRounded");
        driver.click(IDOK);
        driver.click(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    // The typed carriage return is stored as a single line feed.
    EXPECT_EQ(tax->getProperties().helpText, CString(u"Adds the tax\nRounded"));
}

TEST_F(CustomFunctionPropertiesEditorTest, ShownOnlyTheHelpTextCannotChange)
{
    // With false as the third argument the text is only shown: "More" is typed into the edit, and
    // the text held must still be the one passed in.
    CustomFunctionHelpTextEditor editor(u"Kept", u"Tax", false, nullptr);
    EXPECT_EQ(RunFormatDialog(editor, "click 17772\ntype More\nclick 2\n"), IDCANCEL);
    EXPECT_EQ(editor.getHelpText(), CString(u"Kept"));
}

} // namespace
