#pragma once
// What the tests of the workshop's editors share: a message sink that
// answers every box with one button and keeps the texts, the workshop
// frame with a look at its editor as it closes, and a fixture whose report
// holds its own formulas, running the workshop on a driver script.
#include "designer/formula/VFormulaEditor.h"
#include "designer/formula/VGeneralEditorController.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "formula/services/FormulaLanguageServices.h"
#include "foundation/containers/CSStringArray.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowGeometry.h"
#include "report/document/FormulaWorkshopRequest.h"
#include "report/formulas/FormulaServices.h"
#include "tests/designer/format/FormatEditorTestSupport.h"
#include "tests/report/ReportTestSupport.h"
#include "widgets/trees/CSTreeCtrl.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace workshopeditortest {

class EditorTestSink : public IHostMessageSink {
public:
    int showMessageBox(const MessageBoxRequest& request) override
    {
        texts.push_back(request.text);
        return answer;
    }
    int answer = IDCANCEL;
    std::vector<std::u16string> texts;
};

// The workshop with a look at its editor as it is closed (Escape, close box).
class EditorTestFrame : public VGeneralEditorController {
public:
    using VGeneralEditorController::VGeneralEditorController;

    void onCancel() override
    {
        if (atClose) {
            const std::function<void(EditorTestFrame&)> hook = std::move(atClose);
            atClose = nullptr;
            hook(*this);
            ++looks;
        }
        VGeneralEditorController::onCancel();
    }

    VFormulaEditor* editor() { return dynamic_cast<VFormulaEditor*>(getEditorView().getEditor()); }

    std::function<void(EditorTestFrame&)> atClose;
    // How many looks were taken.
    int looks = 0;
};

// The frame run modally on the script's steps.
inline int RunOnScript(EditorTestFrame& frame, const std::string& steps)
{
    InputDriver driver;
    std::istringstream script(steps);
    std::string error;
    EXPECT_TRUE(driver.readScript(script, error)) << error;
    EventSource* previous = SetEventSource(&driver);
    const int result = frame.doModal();
    SetEventSource(previous);
    return result;
}

// The workshop on `target` of the document run on the script's steps; the
// hook looks at it as it closes, which must be through its cancel.
inline int RunScriptedWorkshop(RDReportDocument* document, RDFieldManager* fields, RDFieldDefinitionInterface* target,
    const std::string& steps, std::function<void(EditorTestFrame&)> hook,
    uint32_t editorChoice = VGeneralEditorController::ChooseFromFormula)
{
    FormulaWorkshopRequest request(target, fields, nullptr, 0, 0);
    EditorTestFrame frame(request, document);
    frame.setup(VGeneralEditorController::GeneralMode, target, nullptr, editorChoice);
    frame.atClose = std::move(hook);
    const int result = RunOnScript(frame, steps);
    EXPECT_EQ(frame.looks, 1) << "the workshop closed through its cancel";
    return result;
}

// The workshop whose first Escape hands it to a hook that may add steps to
// the driver (points known only once the window is laid out); the next
// Escape closes it.
class WorkshopDragFrame : public VGeneralEditorController {
public:
    using VGeneralEditorController::VGeneralEditorController;

    void onCancel() override
    {
        if (prepare) {
            const std::function<void(WorkshopDragFrame&)> hook = std::move(prepare);
            prepare = nullptr;
            hook(*this);
            return;
        }
        VGeneralEditorController::onCancel();
    }

    std::function<void(WorkshopDragFrame&)> prepare;
};

// The middle of the item's text, in the frame's client coordinates.
inline POINT WorkshopItemPoint(VGeneralEditorController& frame, HTREEITEM item)
{
    CSTreeCtrl& tree = frame.getTree();
    RECT rect{};
    EXPECT_TRUE(tree.GetItemRect(item, &rect, TRUE));
    POINT point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    ::MapWindowPoints(tree.m_hWnd, frame.m_hWnd, &point, 1);
    return point;
}

// The driver's steps of a mouse drag of one tree item onto another.
inline void DragTreeItem(InputDriver& driver, VGeneralEditorController& frame, HTREEITEM from, HTREEITEM onto)
{
    frame.getTree().EnsureVisible(onto);
    frame.getTree().EnsureVisible(from);
    const POINT start = WorkshopItemPoint(frame, from);
    const POINT end = WorkshopItemPoint(frame, onto);
    driver.pressAt(start);
    driver.moveTo(POINT{start.x + 8, start.y + 8});
    driver.moveTo(end);
    driver.releaseAt(end);
}

class WorkshopEditorTest : public formateditortest::FormatEditorTest {
protected:
    void SetUp() override
    {
        FormatEditorTest::SetUp();
        m_previousServices = SetFormulaServices(&m_services);
        m_previousSink = SetHostMessageSink(&sink);
        sink.answer = IDNO;
        fields = workshopReport.fields;
    }
    void TearDown() override
    {
        SetHostMessageSink(m_previousSink);
        SetFormulaServices(m_previousServices);
        ClearCurrentError();
        FormatEditorTest::TearDown();
    }
    RDFormulaFieldDefinition* addFormula(const char16_t* name, const char16_t* text, uint32_t syntax)
    {
        RDFormulaFieldDefinition* formula = nullptr;
        EXPECT_EQ(fields->createFormulaField(name, formula, RDFieldDefinition::ReportFormula), 0u);
        if (formula)
            formula->setFormulaText(text, syntax);
        return formula;
    }
    // Runs the workshop on the target with the script's steps; the hook
    // looks at the workshop as it closes, which must be through its cancel.
    int runWorkshop(RDFieldDefinitionInterface* target, const std::string& steps,
        std::function<void(EditorTestFrame&)> hook,
        uint32_t editorChoice = VGeneralEditorController::ChooseFromFormula)
    {
        return RunScriptedWorkshop(document, fields, target, steps, std::move(hook), editorChoice);
    }
    int32_t undoCount()
    {
        CSStringArray names;
        return document->getUndoNames(names);
    }

    FormulaLanguageServices m_services;
    FormulaServices* m_previousServices = nullptr;
    IHostMessageSink* m_previousSink = nullptr;
    EditorTestSink sink;
    // A report of its own formulas only, so that the tree shows just them.
    reporttest::TestReport workshopReport;
    RDReportDocument* document = workshopReport.document;
    RDFieldManager* fields = nullptr;
};

} // namespace workshopeditortest
