// A report whose one chart is an advanced chart of its own (the sum of the
// quantities by country, fed by the records), read back into the wizard's
// record and built again: the chart stays, the only one, where it was and
// with its data and style, and `lumora chart-data` and `lumora
// wizard-state` print what they printed before.
#include "analysis/chart/RDChartDefinition.h"
#include "analysis/chart/RDChartObject.h"
#include "analysis/chart/RDChartStyle.h"
#include "analysis/valuegrid/RDDetailValueGridDefinition.h"
#include "automation/designer/ReportWizardInfo.h"
#include "commands/objects/RDClearMultipleObjectCommand.h"
#include "designer/experts/ReportWizardBuilder.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tests/tools/lumora/report/SavedChartPrints.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class WizardDetailChartRebuildTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
        ASSERT_NE(sample, nullptr);
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(m_file.string())), 0u);
        ASSERT_NO_FATAL_FAILURE(OpenReportForEditing(m_document, m_file));
    }
    RDReportDefinition& definition() { return *m_document->getReportDefinition(); }
    RDChartObject* onlyChart() { return OnlyChartOf(definition()); }
    void saveAndPrint(std::string& charted, std::string& state)
    {
        SaveAndPrintChart(m_document, m_file, charted, state);
    }
    // The sample's group chart gives way to an advanced chart of the sum of
    // the quantities on change of the country, in the report header.
    void replaceTheChartByAnAdvancedOne()
    {
        ASSERT_EQ(definition().getChartObjectCount(), 1);
        ASSERT_EQ(m_document->executeCommand(new RDClearMultipleObjectCommand(m_document.get(),
                      std::vector<RDReportObject*>{definition().getChartObjectAt(0)})),
            0u);
        auto* manager = dynamic_cast<RDFieldManager*>(definition().getFieldManager());
        ASSERT_NE(manager, nullptr);
        RDFieldDefinition* quantity = manager->findDatabaseField(u"order_lines", u"quantity");
        ASSERT_NE(quantity, nullptr);
        auto data = std::make_unique<RDDetailValueGridDefinition>(&definition());
        ASSERT_EQ(data->addGroup(definition().getGroupAreaPair(0)->getGroupOptions()), 0u);
        RDSummaryFieldDefinition* sum = nullptr;
        ASSERT_EQ(data->createGridSummary(quantity, RDSummaryFieldDefinition::SumOperation, sum), 0u);
        data->addSummaryField(sum);
        RDSection* header = definition().getSection(RDSectionOptions::ReportKind, 0, 0, true);
        ASSERT_NE(header, nullptr);
        static constexpr SampleChartTitles titles{u"Quantities by country", u"Country", u"Quantity"};
        ASSERT_EQ(AddSampleBarChart(definition(), header, std::move(data), 0, false, &titles), 0u);
    }
    uint32_t build(ReportWizardInfo& info)
    {
        ReportWizardBuilder builder(*m_document, definition());
        return builder.build(info);
    }

    TemporaryFolder m_folder;
    fs::path m_file = m_folder.path() / "orders.rpt";
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    ReportHost m_host;
    std::unique_ptr<RDReportDocument> m_document;
};

TEST_F(WizardDetailChartRebuildTest, AnAdvancedChartReadBackStaysTheOneChartWithItsDataAndStyle)
{
    ASSERT_NO_FATAL_FAILURE(replaceTheChartByAnAdvancedOne());
    std::string charted;
    std::string state;
    ASSERT_NO_FATAL_FAILURE(saveAndPrint(charted, state));
    ASSERT_NE(charted.find('\n'), charted.rfind('\n')) << "a row a country: " << charted;
    EXPECT_EQ(state.find("\"chart\""), std::string::npos) << "the wizard's state has no advanced chart: " << state;
    {
        // The record goes before the document does.
        RDChartObject* chart = onlyChart();
        ASSERT_NE(chart, nullptr);
        const RDSection* section = chart->getSection();
        const RECT bounds = chart->getBounds();
        ReportWizardInfo again;
        again.kind = ReportWizardInfo::StandardKind;
        ASSERT_EQ(again.readFromReport(m_document.get()), 1);
        EXPECT_EQ(again.chartExists, 1);
        EXPECT_EQ(again.chart.existingChart, chart);
        EXPECT_EQ(again.chart.chartStyle, chart->getChartDefinition()->getStyle());
        EXPECT_EQ(again.chart.inHeader, 1);
        EXPECT_EQ(again.chart.placementGroup, 0);
        auto* copy = dynamic_cast<RDDetailValueGridDefinition*>(again.chart.chartDefinition);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, chart->getValueGridDefinition()) << "the record holds a copy of the chart's data";
        ASSERT_EQ(copy->getGroupCount(), 1);
        EXPECT_EQ(copy->getGroupConditionField(0), definition().getGroupAreaPair(0)->getGroupOptions().getConditionField());
        ASSERT_EQ(copy->getSummaryCount(), 1);
        const RDValueGridDefinitionBase* data = chart->getValueGridDefinition();

        ASSERT_EQ(build(again), 0u) << GetCurrentError()->getDetail().ToUtf8();
        ASSERT_EQ(onlyChart(), chart) << "the chart is kept, not lost or joined by a second";
        EXPECT_EQ(chart->getValueGridDefinition(), data) << "the wizard leaves an advanced chart's data as it is";
        EXPECT_EQ(chart->getSection(), section);
        EXPECT_EQ(chart->getBounds().top, bounds.top);
        EXPECT_EQ(chart->getChartDefinition()->getStyle()->getTitle(RDChartStyle::TitleText),
            CString(u"Quantities by country"));
    }
    std::string chartedAgain;
    std::string stateAgain;
    ASSERT_NO_FATAL_FAILURE(saveAndPrint(chartedAgain, stateAgain));
    EXPECT_EQ(chartedAgain, charted);
    EXPECT_EQ(stateAgain, state);
}

} // namespace
