// The formula expert as the workshop's editor pane, driven through keys and
// clicks: Alt+X on a report formula's editor puts the pane in its place with
// the workshop titled after it; a function and a value chosen there are
// written into the formula by Ctrl+S as one undoable step; Alt+X goes back
// to the formula editor with the unsaved call as its modified text; Enter in
// the Value drop-down takes a typed constant; Escape
// with unsaved choices asks whether to save, and Cancel keeps the pane.
#include "designer/formula/FormulaExpertDialog.h"
#include "designer/formula/VFieldNameDialog.h"
#include "designer/formula/VFormulaEditor.h"
#include "designer/formula/VGeneralEditorController.h"
#include "platform/user/InputDriver.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowGeometry.h"
#include "report/document/FormulaWorkshopRequest.h"
#include "tests/designer/format/FormatDialogFixture.h"
#include "tests/designer/formula/FormulaExpertTestSupport.h"

#include <gtest/gtest.h>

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

} // namespace
