// The formula expert as the workshop's editor pane, driven through keys and
// clicks: Alt+X on a report formula's editor puts the pane in its place with
// the workshop titled after it; a function and a value chosen there are
// written into the formula by Ctrl+S as one undoable step; Alt+X goes back
// to the formula editor with the unsaved call as its modified text; Enter in
// the Value drop-down takes a typed constant; Escape
// with unsaved choices asks whether to save, and Cancel keeps the pane.
// While the pane is shown only its own change reaches the report's views;
// Tab walks its controls; its Help button asks for the pane's topic.
#include "commands/formulas/RDChangeFormulaTextCommand.h"
#include "designer/formula/ExpressionEditorBase.h"
#include "designer/formula/FormulaExpertDialog.h"
#include "designer/formula/VFieldNameDialog.h"
#include "designer/formula/VFormulaEditor.h"
#include "designer/formula/VGeneralEditorController.h"
#include "platform/user/InputDriver.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "report/document/FormulaWorkshopRequest.h"
#include "tests/designer/format/FormatDialogFixture.h"
#include "tests/designer/formula/FormulaExpertTestSupport.h"
#include "tests/report/editing/EditingTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

// Answers the boxes in turn (the last answer repeats) and keeps their texts.
class AnsweredMessages : public IHostMessageSink {
public:
    explicit AnsweredMessages(std::vector<int> answers)
        : m_answers(std::move(answers)), m_previous(SetHostMessageSink(this))
    {
    }
    ~AnsweredMessages() override { SetHostMessageSink(m_previous); }
    AnsweredMessages(const AnsweredMessages&) = delete;
    AnsweredMessages& operator=(const AnsweredMessages&) = delete;
    int showMessageBox(const MessageBoxRequest& request) override
    {
        asked.push_back(request.text);
        const int answer = m_answers.empty() ? IDCANCEL : m_answers.front();
        if (m_answers.size() > 1)
            m_answers.erase(m_answers.begin());
        return answer;
    }
    std::vector<std::u16string> asked;

private:
    std::vector<int> m_answers;
    IHostMessageSink* m_previous;
};

// The workshop whose Escapes first go to the test's steps in turn (each may
// add driver steps, once the windows have their places); later Escapes are
// the workshop's own.
class PaneWorkshop : public VGeneralEditorController {
public:
    using VGeneralEditorController::VGeneralEditorController;

    void onCancel() override
    {
        if (!steps.empty()) {
            const std::function<void(PaneWorkshop&)> step = std::move(steps.front());
            steps.pop_front();
            step(*this);
            return;
        }
        VGeneralEditorController::onCancel();
    }

    FormulaExpertDialog* expert() { return getEditorView().getExpert(); }
    // The middle of the pane's Value cell of `row`, in the workshop's client coordinates.
    POINT valuePoint(int32_t row)
    {
        RECT rect{};
        EXPECT_TRUE(expert()->getGrid().getCellRect(row, FormulaExpertDialog::ValueColumn, rect));
        POINT point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        ::MapWindowPoints(expert()->getGrid().m_hWnd, m_hWnd, &point, 1);
        return point;
    }

    std::deque<std::function<void(PaneWorkshop&)>> steps;
    InputDriver* driver = nullptr;
};

class FormulaExpertPaneTest : public formulaexperttest::ExpertReportTest {
protected:
    void TearDown() override
    {
        CWnd::DeleteTempMap();
        ExpertReportTest::TearDown();
    }
    // The workshop on Target in the formula editor: Alt+X, then `steps` at each Escape.
    int run(std::deque<std::function<void(PaneWorkshop&)>> steps)
    {
        return open(VGeneralEditorController::FormulaEditorChoice, true, std::move(steps));
    }
    // The workshop on Target opened with `choice`, Alt+X first when asked, then `steps` at each Escape.
    int open(uint32_t choice, bool altX, std::deque<std::function<void(PaneWorkshop&)>> steps)
    {
        FormulaWorkshopRequest request(target, report.fields, nullptr, 0, 0);
        PaneWorkshop workshop(request, report.document);
        workshop.setup(VGeneralEditorController::GeneralMode, target, nullptr, choice);
        InputDriver driver;
        workshop.driver = &driver;
        workshop.steps = std::move(steps);
        if (altX)
            driver.key('X', false, false, true);
        driver.key(VK_ESCAPE);
        EventSource* previous = SetEventSource(&driver);
        const int result = workshop.doModal();
        SetEventSource(previous);
        EXPECT_TRUE(workshop.steps.empty()) << "every step ran";
        return result;
    }
    // Scaled picked in the pane's tree, then its first argument bound to Orders.Price.
    static void pickScaled(PaneWorkshop& workshop)
    {
        ASSERT_NE(workshop.expert(), nullptr) << "Alt+X showed the pane";
        workshop.driver->pick(FormulaExpertDialog::FunctionTree, u"Scaled");
        workshop.driver->key(VK_ESCAPE);
    }
    static void bindPrice(PaneWorkshop& workshop)
    {
        ASSERT_NE(workshop.expert(), nullptr);
        ASSERT_EQ(workshop.expert()->getGrid().getRowCount(), 2);
        workshop.driver->clickAt(workshop.valuePoint(0));
        workshop.driver->pick(FormulaExpertDialog::ValueChooser, u"Orders.Price");
        workshop.driver->key(VK_ESCAPE);
    }

    formatdialogtest::FormatDialogResources resources;
};

TEST_F(FormulaExpertPaneTest, AltXShowsThePaneAndCtrlSWritesTheChosenCall)
{
    const int32_t steps = undoSteps();
    AnsweredMessages messages({IDCANCEL});
    CString title;
    bool editorGone = false;
    run({pickScaled, bindPrice, [&](PaneWorkshop& workshop) {
             title = workshop.getTitle();
             editorGone = workshop.getEditorView().getEditor() == nullptr;
             workshop.driver->key('S', false, true);
         }});
    EXPECT_TRUE(messages.asked.empty());
    EXPECT_EQ(title, CString(u"Formula Workshop - Formula Expert - Target"));
    EXPECT_TRUE(editorGone);
    EXPECT_EQ(target->getFormulaText(), CString(u"Scaled ({Orders.Price})\r\n"));
    EXPECT_EQ(undoSteps(), steps + 1);
}

TEST_F(FormulaExpertPaneTest, EnterInThePanesDropDownTakesTheTypedConstant)
{
    AnsweredMessages messages({IDCANCEL});
    run({pickScaled, [](PaneWorkshop& workshop) {
             ASSERT_NE(workshop.expert(), nullptr);
             workshop.driver->clickAt(workshop.valuePoint(0));
             workshop.driver->pick(FormulaExpertDialog::ValueChooser, u"Enter Constant Value");
             workshop.driver->type(u"4");
             workshop.driver->key(VK_RETURN);
             workshop.driver->key('S', false, true);
         }});
    EXPECT_TRUE(messages.asked.empty());
    EXPECT_EQ(target->getFormulaText(), CString(u"Scaled (4)\r\n"));
}

TEST_F(FormulaExpertPaneTest, AltXInThePaneGoesBackToTheEditorWithTheUnsavedCall)
{
    AnsweredMessages messages({IDYES});
    CString shown;
    bool modified = false;
    bool expertGone = false;
    run({pickScaled, bindPrice,
        [](PaneWorkshop& workshop) {
            workshop.driver->key('X', false, false, true);
            workshop.driver->key(VK_ESCAPE);
        },
        [&](PaneWorkshop& workshop) {
            expertGone = workshop.expert() == nullptr;
            auto* editor = dynamic_cast<VFormulaEditor*>(workshop.getEditorView().getEditor());
            ASSERT_NE(editor, nullptr) << "the formula editor is back";
            shown = editor->getCodeEditorText();
            modified = editor->isModified();
            workshop.driver->key(VK_ESCAPE);
        }});
    EXPECT_TRUE(expertGone);
    EXPECT_EQ(shown, CString(u"Scaled ({Orders.Price})\r\n"));
    EXPECT_TRUE(modified);
    // The editor's own save question, answered Yes, wrote the call.
    EXPECT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(target->getFormulaText().Find(u"Scaled ({Orders.Price})"), 0);
}

TEST_F(FormulaExpertPaneTest, EscapeWithUnsavedChoicesAsksAndCancelKeepsThePane)
{
    const int32_t steps = undoSteps();
    // Cancel keeps the workshop on the pane; then No closes it unsaved.
    AnsweredMessages messages({IDCANCEL, IDNO});
    bool stillShown = false;
    run({pickScaled, bindPrice,
        [&](PaneWorkshop& workshop) {
            // The workshop's own Escape: asked, cancelled; the next one is answered No.
            workshop.VGeneralEditorController::onCancel();
            stillShown = workshop.expert() != nullptr;
            workshop.driver->key(VK_ESCAPE);
        }});
    ASSERT_EQ(messages.asked.size(), 2u);
    EXPECT_EQ(messages.asked[0], u"Do you want to save your changes?");
    EXPECT_EQ(messages.asked[1], u"Do you want to save your changes?");
    EXPECT_TRUE(stillShown);
    EXPECT_EQ(target->getFormulaText(), CString(u""));
    EXPECT_EQ(undoSteps(), steps);
}

// With the editor choice 0 a report formula the expert can show opens in
// the pane, any other in the formula editor; the choice 1 always gives the
// editor. Either way the choice is then back at 0.
TEST_F(FormulaExpertPaneTest, TheEditorChoiceDecidesWhetherAFormulaOpensInThePane)
{
    struct Case {
        const char16_t* text;
        uint32_t choice;
        bool pane;
    };
    const Case cases[] = {
        {u"Scaled (4)", VGeneralEditorController::ChooseFromFormula, true},
        {u"", VGeneralEditorController::ChooseFromFormula, true},
        {u"2 + 3", VGeneralEditorController::ChooseFromFormula, false},
        {u"Scaled (4)", VGeneralEditorController::FormulaEditorChoice, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << CString(c.text).ToUtf8() << " choice " << c.choice);
        target->setFormulaText(c.text, 0);
        AnsweredMessages messages({IDNO});
        bool pane = false;
        bool editor = false;
        uint32_t choice = 99;
        open(c.choice, false, {[&](PaneWorkshop& workshop) {
            pane = workshop.expert() != nullptr;
            editor = dynamic_cast<VFormulaEditor*>(workshop.getEditorView().getEditor()) != nullptr;
            choice = workshop.getEditorChoice();
            workshop.driver->key(VK_ESCAPE);
        }});
        EXPECT_EQ(pane, c.pane);
        EXPECT_EQ(editor, !c.pane);
        EXPECT_EQ(choice, VGeneralEditorController::ChooseFromFormula);
        EXPECT_EQ(target->getFormulaText(), CString(c.text)) << "nothing was written";
    }
}

// A report formula opened with the choice 0 in the pane takes a new value
// there, and Ctrl+S writes the changed call.
TEST_F(FormulaExpertPaneTest, AFormulaTheExpertCanShowOpensInThePaneAndCtrlSWritesIt)
{
    target->setFormulaText(u"Scaled (4)", 0);
    AnsweredMessages messages({IDCANCEL});
    open(VGeneralEditorController::ChooseFromFormula, false, {bindPrice, [](PaneWorkshop& workshop) {
        workshop.driver->key('S', false, true);
    }});
    EXPECT_TRUE(messages.asked.empty());
    EXPECT_EQ(target->getFormulaText(), CString(u"Scaled ({Orders.Price})\r\n"));
}

// New formula (Ctrl+N on the formula nodes): "Use Expert" opens the new
// formula in the pane, where a chosen call is saved into it; "Use Editor"
// opens it in the formula editor.
TEST_F(FormulaExpertPaneTest, NewFormulaWithUseExpertOpensThePane)
{
    for (const bool useExpert : {true, false}) {
        SCOPED_TRACE(useExpert ? "Use Expert" : "Use Editor");
        AnsweredMessages messages({IDNO});
        const char16_t* name = useExpert ? u"Rate" : u"Share";
        bool pane = false;
        bool editor = false;
        open(VGeneralEditorController::FormulaEditorChoice, false,
            {[&](PaneWorkshop& workshop) {
                 workshop.driver->click(VGeneralEditorController::TreeId);
                 workshop.driver->key('N', false, true);
                 workshop.driver->click(17385);
                 workshop.driver->type(name);
                 workshop.driver->click(useExpert ? VFieldNameWExpertDialog::ExpertButton : IDOK);
                 workshop.driver->key(VK_ESCAPE);
             },
                [&](PaneWorkshop& workshop) {
                    pane = workshop.expert() != nullptr;
                    editor = dynamic_cast<VFormulaEditor*>(workshop.getEditorView().getEditor()) != nullptr;
                    if (pane)
                        pickScaled(workshop);
                    else
                        workshop.driver->key(VK_ESCAPE);
                },
                [&](PaneWorkshop& workshop) {
                    if (pane)
                        bindPrice(workshop);
                    else
                        workshop.driver->key(VK_ESCAPE);
                },
                [&](PaneWorkshop& workshop) {
                    workshop.driver->key('S', false, true);
                    workshop.driver->key(VK_ESCAPE);
                }});
        const RDFieldDefinitionInterface* made = report.fields->findFormulaField(name);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(pane, useExpert);
        EXPECT_EQ(editor, !useExpert);
        EXPECT_EQ(made->getFormulaText(), useExpert ? CString(u"Scaled ({Orders.Price})\r\n") : CString());
    }
}

// While the pane is shown a change to the report reaches none of its views;
// the pane's own save does, and once the workshop is closed changes reach
// them again.
TEST_F(FormulaExpertPaneTest, WhileThePaneIsShownOnlyItsOwnChangeReachesTheViews)
{
    RDFormulaFieldDefinition* other = report.addFormula(u"Other");
    reporttest::ChangeView view;
    report.document->m_bAutoDelete = FALSE;
    report.document->AddView(&view);
    const auto changeOther = [&](const char16_t* text) {
        view.heard.clear();
        EXPECT_EQ(report.document->executeCommand(new RDChangeFormulaTextCommand(report.document, other, text, 0)), 0u);
        EXPECT_EQ(other->getFormulaText(), CString(text)) << "the change itself was made";
        return view.hints();
    };
    const std::vector<int32_t> before = changeOther(u"1 + 1");
    ASSERT_FALSE(before.empty()) << "a change reaches the views without the pane";
    AnsweredMessages messages({IDCANCEL});
    std::vector<int32_t> whileShown{-1};
    std::vector<int32_t> ownSave;
    bool shownAfterSave = false;
    run({pickScaled, bindPrice,
        [&](PaneWorkshop& workshop) {
            whileShown = changeOther(u"2 + 2");
            view.heard.clear();
            workshop.driver->key('S', false, false, true);
            workshop.driver->key(VK_ESCAPE);
        },
        [&](PaneWorkshop& workshop) {
            ownSave = view.hints();
            shownAfterSave = workshop.expert() != nullptr;
            workshop.driver->key(VK_ESCAPE);
        }});
    const std::vector<int32_t> after = changeOther(u"3 + 3");
    report.document->RemoveView(&view);
    EXPECT_TRUE(whileShown.empty()) << "nothing reaches them while the pane is shown";
    EXPECT_TRUE(shownAfterSave);
    EXPECT_NE(std::find(ownSave.begin(), ownSave.end(), before.front()), ownSave.end())
        << "the pane's own save reaches them";
    EXPECT_EQ(after, before) << "after the pane changes reach them again";
    EXPECT_EQ(target->getFormulaText(), CString(u"Scaled ({Orders.Price})\r\n"));
    EXPECT_EQ(report.document->getSuppressViewUpdates(), 0);
}

// Tab walks the pane's controls in the template's order and round to the
// tree; Shift+Tab walks back; a constant typed where Tab went lands in the
// argument's Value cell.
TEST_F(FormulaExpertPaneTest, TabWalksThePanesControlsInTheTemplatesOrder)
{
    AnsweredMessages messages({IDCANCEL});
    std::vector<int> reached;
    const auto focused = [&](PaneWorkshop&) { reached.push_back(::GetDlgCtrlID(::GetFocus())); };
    std::deque<std::function<void(PaneWorkshop&)>> steps{pickScaled};
    for (int n = 0; n < 7; ++n)
        steps.push_back([&](PaneWorkshop& workshop) {
            focused(workshop);
            workshop.driver->tab();
            workshop.driver->key(VK_ESCAPE);
        });
    for (int n = 0; n < 2; ++n)
        steps.push_back([&](PaneWorkshop& workshop) {
            focused(workshop);
            workshop.driver->tab(true);
            workshop.driver->key(VK_ESCAPE);
        });
    steps.push_back([&](PaneWorkshop& workshop) {
        focused(workshop);
        // Shift+Tab left the focus on the grid, whose current cell is the first Value.
        workshop.driver->type(u"4");
        workshop.driver->key(VK_RETURN);
        workshop.driver->key('S', false, true);
    });
    run(std::move(steps));
    const std::vector<int> expected = {FormulaExpertDialog::FunctionTree, FormulaExpertDialog::SummaryEdit,
        FormulaExpertDialog::ReturnTypeEdit, FormulaExpertDialog::ResetValuesButton, FormulaExpertDialog::MoreInfoButton,
        FormulaExpertDialog::ArgumentGrid, ID_HELP, FormulaExpertDialog::FunctionTree, ID_HELP,
        FormulaExpertDialog::ArgumentGrid};
    EXPECT_EQ(reached, expected);
    EXPECT_TRUE(messages.asked.empty());
    EXPECT_EQ(target->getFormulaText(), CString(u"Scaled (4)\r\n"));
}

// A constant typed into the Value drop-down is taken when the user clicks
// elsewhere in the pane; while the application is inactive the edit goes on,
// so the typing after it adds to the same constant.
TEST_F(FormulaExpertPaneTest, AClickOutsideTheDropDownTakesTheTypedConstant)
{
    AnsweredMessages messages({IDCANCEL});
    bool choosing = true;
    CString cell;
    run({pickScaled,
        [](PaneWorkshop& workshop) {
            ASSERT_NE(workshop.expert(), nullptr);
            workshop.driver->clickAt(workshop.valuePoint(0));
            workshop.driver->pick(FormulaExpertDialog::ValueChooser, u"Enter Constant Value");
            workshop.driver->type(u"4");
            workshop.driver->deactivate();
            workshop.driver->activate();
            workshop.driver->type(u"2");
            workshop.driver->click(FormulaExpertDialog::SummaryEdit);
            workshop.driver->key(VK_ESCAPE);
        },
        [&](PaneWorkshop& workshop) {
            choosing = workshop.expert()->isChoosing();
            cell = workshop.expert()->getGrid().getCellText(0, FormulaExpertDialog::ValueColumn);
            workshop.driver->key('S', false, true);
        }});
    EXPECT_TRUE(messages.asked.empty());
    EXPECT_FALSE(choosing) << "the click ended the edit";
    EXPECT_EQ(cell, CString(u"42"));
    EXPECT_EQ(target->getFormulaText(), CString(u"Scaled (42)\r\n"));
}

std::vector<DWORD> g_helpContexts;

void keepHelpContext(DWORD context)
{
    g_helpContexts.push_back(context);
}

// The pane's Help button lies inside the pane, clear of every other control
// and of the workshop's size grip, and a click on it asks for the pane's
// help topic.
TEST_F(FormulaExpertPaneTest, HelpIsAButtonInsideThePaneAndAsksForThePanesTopic)
{
    g_helpContexts.clear();
    const VExpressionEditorBase::HelpHandler previous = VExpressionEditorBase::setHelpHandler(keepHelpContext);
    AnsweredMessages messages({IDNO});
    run({pickScaled, [](PaneWorkshop& workshop) {
        FormulaExpertDialog* expert = workshop.expert();
        ASSERT_NE(expert, nullptr);
        const HWND help = expert->GetDlgItem(ID_HELP);
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(::IsWindowVisible(help));
        RECT helpRect{};
        ::GetWindowRect(help, &helpRect);
        RECT paneRect{};
        ::GetWindowRect(expert->m_hWnd, &paneRect);
        EXPECT_TRUE(helpRect.left >= paneRect.left && helpRect.top >= paneRect.top && helpRect.right <= paneRect.right
            && helpRect.bottom <= paneRect.bottom)
            << "Help lies wholly inside the pane";
        // No other shown window of the pane (a size grip among them) lies over it.
        for (HWND window = ::GetWindow(expert->m_hWnd, GW_CHILD); window; window = ::GetWindow(window, GW_HWNDNEXT)) {
            RECT rect{};
            ::GetWindowRect(window, &rect);
            const bool overlaps = rect.left < helpRect.right && helpRect.left < rect.right && rect.top < helpRect.bottom
                && helpRect.top < rect.bottom;
            EXPECT_FALSE(window != help && ::IsWindowVisible(window) && overlaps) << ::GetDlgCtrlID(window);
        }
        RECT middle = helpRect;
        ::MapWindowPoints(nullptr, workshop.m_hWnd, reinterpret_cast<POINT*>(&middle), 2);
        workshop.driver->clickAt(POINT{(middle.left + middle.right) / 2, (middle.top + middle.bottom) / 2});
        workshop.driver->key(VK_ESCAPE);
    }, [](PaneWorkshop& workshop) { workshop.driver->key(VK_ESCAPE); }});
    VExpressionEditorBase::setHelpHandler(previous);
    EXPECT_EQ(g_helpContexts, std::vector<DWORD>{HID_BASE_RESOURCE + FormulaExpertDialog::TemplateId});
}

} // namespace
