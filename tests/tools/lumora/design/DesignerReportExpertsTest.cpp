// The automation interface's expert requests answered by the designer's
// dialogs: a group moved in the group expert becomes the report's order
// through the interface's command, the indent given in the hierarchical
// group options reaches the report with the rest, a running total made in
// the running total expert becomes the report's, a summary changed in Edit
// Summary through the field object's designer interface, and a chart made
// or changed in the chart expert, whose choices outlast the template that
// a change of colour mode brings.
#include "designer/experts/VDesignerReportExperts.h"

#include "automation/designer/DesignerReportInserts.h"
#include "analysis/chart/RDChartObject.h"
#include "analysis/chart/RDChartStyle.h"
#include "analysis/valuegrid/RDStandardValueGridDefinition.h"
#include "automation/reportobjects/ReportObjectDesignerHost.h"
#include "designer/experts/ChartExperts.h"
#include "designer/experts/SummaryDialogs.h"
#include "designer/experts/VRTotalEditDialog.h"
#include "designer/experts/VRptWizGroupsPage.h"
#include "designer/experts/VSummaryDialog.h"
#include "designer/format/TwipsEditExchange.h"
#include "designer/format/VDesignerEditorFactory.h"
#include "designer/format/VDesignerHost.h"
#include "fields/objects/RDFieldObject.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "platform/com/ComPtr.h"
#include "platform/user/InputDriver.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "tests/tools/lumora/design/GroupSheetTestSupport.h"
#include "tools/lumora/report/HistoryStepWords.h"
#include "typelib/Lumora/IDFieldObject.h"
#include "typelib/Lumora/IDReportObject.h"

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace groupsheettest;

class DesignerReportExpertsTest : public GroupSheetReportTest {
protected:
    DesignerReportExpertsTest() : m_previous(&GetDesignerReportExperts()) { InstallDesignerReportExperts(); }
    ~DesignerReportExpertsTest() override { SetDesignerReportExperts(m_previous); }

    // Runs `request` with the steps as the person's input.
    HRESULT withSteps(const std::string& steps, const std::function<HRESULT()>& request)
    {
        InputDriver driver;
        std::istringstream script(steps);
        std::string error;
        EXPECT_TRUE(driver.readScript(script, error)) << error;
        EventSource* previous = SetEventSource(&driver);
        const HRESULT result = request();
        SetEventSource(previous);
        return result;
    }
    std::vector<std::string> groupFields()
    {
        std::vector<std::string> fields;
        for (int32_t i = 0; i < definition().getNGroups(); ++i)
            fields.push_back(
                definition().getGroupAreaPair(i)->getGroupOptions().getConditionField()->getFormulaName().ToUtf8());
        return fields;
    }

    IDesignerReportExperts* m_previous;
};

TEST_F(DesignerReportExpertsTest, AGroupMovedInTheGroupExpertBecomesTheReportsOrder)
{
    const std::string steps = "pick " + std::to_string(VRptWizGroupsPage::GroupList) + " customers.company\nclick "
        + std::to_string(VRptWizGroupsPage::UpButton) + "\nclick 1\n";
    ASSERT_EQ(withSteps(steps, [&] { return DesignerReportInserts::changeGroups(*m_document, nullptr); }), S_OK);
    EXPECT_EQ(groupFields(), (std::vector<std::string>{"customers.company", "customers.country"}));
    ASSERT_EQ(m_document->undoCommand(), 0u);
    EXPECT_EQ(groupFields(), (std::vector<std::string>{"customers.country", "customers.company"}));
    // The same move cancelled leaves the groups as they are.
    const std::string cancelled = steps.substr(0, steps.size() - std::string("click 1\n").size()) + "click 2\n";
    ASSERT_EQ(withSteps(cancelled, [&] { return DesignerReportInserts::changeGroups(*m_document, nullptr); }),
        S_OK);
    EXPECT_EQ(groupFields(), (std::vector<std::string>{"customers.country", "customers.company"}));
}

TEST_F(DesignerReportExpertsTest, TheIndentOfTheHierarchicalOptionsReachesTheReport)
{
    // The group shown first sorted by its parent, indented one and a half units.
    const std::string steps = "click 17669\npick 16928    customers.company\nclick 17670\n"
                              "key Home\nkey Shift+End\ntype 1.5\nclick 1\n";
    ASSERT_EQ(withSteps(steps, [&] { return DesignerReportInserts::changeReportHierarchicalOptions(*m_document); }),
        S_OK);
    const int32_t unit = TwipsPerMeasurementUnit(GetMeasurementUnit());
    int32_t sorted = 0;
    for (int32_t i = 0; i < definition().getNGroups(); ++i) {
        const RDGroupAreaPair* pair = definition().getGroupAreaPair(i);
        if (pair->getGroupOptions().getHierarchicalSorting() == 0)
            continue;
        ++sorted;
        EXPECT_EQ(pair->getGroupIndent(), unit * 3 / 2) << "group " << i;
    }
    EXPECT_EQ(sorted, 1);
}

TEST_F(DesignerReportExpertsTest, ARunningTotalMadeInTheExpertBecomesTheReportsAndCancelMakesNone)
{
    const int32_t before = m_manager->getNRunningTotalFields();
    const std::string chosen = "pick " + std::to_string(VRTotalEditDialog::FieldList) + " order_lines.quantity\n"
        + "click " + std::to_string(VRTotalEditDialog::SummarizedButton) + "\npick "
        + std::to_string(VRTotalEditDialog::OperationList) + " maximum\n";
    ASSERT_EQ(withSteps(chosen + "click 2\n",
                  [&] { return DesignerReportInserts::newRunningTotalField(*m_document, nullptr); }),
        S_OK);
    EXPECT_EQ(m_manager->getNRunningTotalFields(), before);
    ASSERT_EQ(withSteps(chosen + "click 1\n",
                  [&] { return DesignerReportInserts::newRunningTotalField(*m_document, nullptr); }),
        S_OK);
    ASSERT_EQ(m_manager->getNRunningTotalFields(), before + 1);
    const RDRunningTotalFieldDefinition* made = m_manager->getRunningTotalField(before);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getName().ToUtf8(), "RTotal" + std::to_string(before));
    EXPECT_EQ(made->getOperation(), 4);
    ASSERT_NE(made->getSummarizedField(), nullptr);
    EXPECT_EQ(made->getSummarizedField()->getFormulaName().ToUtf8(), "order_lines.quantity");
    ASSERT_EQ(m_document->undoCommand(), 0u);
    EXPECT_EQ(m_manager->getNRunningTotalFields(), before);
}

TEST_F(DesignerReportExpertsTest, EditSummaryThroughTheFieldObjectsDesignerInterfaceChangesTheSummary)
{
    RegisterEditSummaryDialogs();
    m_document->setDesignerHost(&VDesignerHost::instance());
    auto* object = dynamic_cast<RDFieldObject*>(FindHistoryObject(*m_document, "SumofAmount2"));
    ASSERT_NE(object, nullptr);
    auto operation = [object] {
        const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(object->getFieldDefinition());
        return summary ? summary->getOperation() : -1;
    };
    ASSERT_EQ(operation(), RDSummaryFieldDefinition::SumOperation);
    ComPtr<IDFieldObject> designer;
    ASSERT_EQ(object->queryProxyInterface(IID_IDFieldObject, reinterpret_cast<void**>(designer.out())), S_OK);
    const std::string average = "pick " + std::to_string(VSummaryDialog::OperationCombo) + " Average\n";
    ASSERT_EQ(withSteps(average + "click 2\n", [&] { return designer->editSummaryField(); }), S_OK);
    EXPECT_EQ(operation(), RDSummaryFieldDefinition::SumOperation) << "Cancel changes nothing";
    ASSERT_EQ(withSteps(average + "click 1\n", [&] { return designer->editSummaryField(); }), S_OK);
    EXPECT_EQ(operation(), 1);
    CString undo;
    ASSERT_TRUE(m_document->getUndoCommandName(undo));
    EXPECT_EQ(undo.ToUtf8(), "Change Summary");
    ASSERT_EQ(m_document->undoCommand(), 0u);
    EXPECT_EQ(operation(), RDSummaryFieldDefinition::SumOperation);
    m_document->setDesignerHost(nullptr);
    VDesignerHost::instance().registerEditSummaryDialog({});
}

// The chart expert's Data page picked as a person does: the page's tab,
// then the count of line numbers as the value shown.
const char* const designerExpertsCountChart = "click 67,22\npick 17419 Count of line_number\nclick 1\n";

// The operation of the first value a chart shows; -1 for none.
int32_t designerExpertsChartOperation(RDChartObject& chart)
{
    auto* grid = dynamic_cast<RDStandardValueGridDefinition*>(chart.getValueGridDefinition());
    auto* summary = grid && grid->getSummaryCount() > 0
        ? dynamic_cast<RDSummaryFieldDefinition*>(grid->getSummaryField(0))
        : nullptr;
    return summary ? summary->getOperation() : -1;
}

TEST_F(DesignerReportExpertsTest, AChartMadeInTheChartExpertIsInsertedAsOneStep)
{
    const int32_t before = definition().getChartObjectCount();
    ASSERT_EQ(withSteps("click 2\n", [&] { return DesignerReportInserts::insertChart(*m_document, nullptr); }), S_OK);
    EXPECT_EQ(definition().getChartObjectCount(), before);
    ASSERT_EQ(withSteps(designerExpertsCountChart,
                  [&] { return DesignerReportInserts::insertChart(*m_document, nullptr); }),
        S_OK);
    ASSERT_EQ(definition().getChartObjectCount(), before + 1);
    auto* made = dynamic_cast<RDChartObject*>(definition().getChartObjectAt(before));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(designerExpertsChartOperation(*made), 6) << "the chart shows the count";
    CString undo;
    ASSERT_TRUE(m_document->getUndoCommandName(undo));
    EXPECT_EQ(undo.ToUtf8(), "Insert Chart");
    ASSERT_EQ(m_document->undoCommand(), 0u);
    EXPECT_EQ(definition().getChartObjectCount(), before);
}

TEST_F(DesignerReportExpertsTest, AChartFormattedThroughItsDesignerInterfaceTakesTheDataChosenInTheExpert)
{
    RegisterChartExpert();
    IReportObjectDesignerHost* previous = SetReportObjectDesignerHost(&VDesignerEditorFactory::instance());
    auto* chart = dynamic_cast<RDChartObject*>(definition().getChartObjectAt(0));
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(designerExpertsChartOperation(*chart), RDSummaryFieldDefinition::SumOperation);
    ComPtr<IDReportObject> designer;
    ASSERT_EQ(chart->queryProxyInterface(IID_IDReportObject, reinterpret_cast<void**>(designer.out())), S_OK);
    const HRESULT cancelled = withSteps("click 2\n", [&] { return designer->formatChart(0); });
    const HRESULT confirmed = withSteps(designerExpertsCountChart, [&] { return designer->formatChart(0); });
    SetReportObjectDesignerHost(previous);
    VDesignerEditorFactory::instance().registerChartExpert({});
    ASSERT_EQ(cancelled, S_OK);
    ASSERT_EQ(confirmed, S_OK);
    EXPECT_EQ(designerExpertsChartOperation(*chart), 6) << "the chart shows the count chosen";
    ASSERT_EQ(m_document->undoCommand(), 0u);
    EXPECT_EQ(designerExpertsChartOperation(*chart), RDSummaryFieldDefinition::SumOperation);
    CString undo;
    EXPECT_FALSE(m_document->getUndoCommandName(undo)) << "Cancel made no step";
}

// Black and white loads the black-and-white template of the chart's type:
// what the expert's pages chose (orientation, marker shape and size, the
// legend) stays the chart's, not the template's.
TEST_F(DesignerReportExpertsTest, BlackAndWhiteInTheChartExpertKeepsTheChoicesOfItsPages)
{
    RegisterChartExpert();
    IReportObjectDesignerHost* previous = SetReportObjectDesignerHost(&VDesignerEditorFactory::instance());
    auto* chart = dynamic_cast<RDChartObject*>(definition().getChartObjectAt(0));
    ASSERT_NE(chart, nullptr);
    RDChartStyle& style = *chart->getStyle();
    ASSERT_EQ(style.graphColour, 0u);
    style.autoOptions = 0;
    style.graphDirection = 1;
    style.markerShape = 4;
    style.legendPosition = 0;
    const uint16_t markerSize = style.getMarkerSizeValue();
    ComPtr<IDReportObject> designer;
    ASSERT_EQ(chart->queryProxyInterface(IID_IDReportObject, reinterpret_cast<void**>(designer.out())), S_OK);
    // The Options tab, then Black and White.
    const HRESULT confirmed = withSteps("click 149,22\nclick 17421\nclick 1\n", [&] { return designer->formatChart(0); });
    SetReportObjectDesignerHost(previous);
    VDesignerEditorFactory::instance().registerChartExpert({});
    ASSERT_EQ(confirmed, S_OK);
    RDChartStyle& changed = *chart->getStyle();
    EXPECT_EQ(changed.graphColour, 1u) << "the colour mode chosen";
    EXPECT_EQ(changed.graphDirection, 1) << "still vertical";
    EXPECT_EQ(changed.markerShape, 4u);
    EXPECT_EQ(changed.getMarkerSizeValue(), markerSize);
    EXPECT_EQ(changed.legendPosition, 0u);
}

} // namespace
