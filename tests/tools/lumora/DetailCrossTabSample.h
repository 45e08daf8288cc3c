#pragma once
// The sample report with a cross-tab in its details section, written into
// a test's folder with its customers cut down by a record selection, then
// read by a command run in this process, which installs the program's
// engine.
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// Only the customers numbered up to `lastCustomer` are kept.
inline void WriteDetailCrossTabSample(const std::filesystem::path& report, int lastCustomer)
{
    InstallSampleDatabaseLayer();
    SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
    const SampleReport* sample = FindSampleReport("orders-detail-crosstab.rpt");
    ASSERT_NE(sample, nullptr);
    ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(report.string())), 0u);
    {
        RDReportDocument document;
        ASSERT_TRUE(document.OnOpenDocument(CString::FromUtf8(report.string())));
        RDReportDefinition* definition = document.getReportDefinition();
        constexpr uint32_t RecordSelection = RDFieldDefinitionInterface::RecordSelection;
        if (!definition->getSelectionFormula(RecordSelection)) {
            ASSERT_EQ(definition->createEmptySelectionFormula(RecordSelection), 0u);
        }
        const std::string formula = "{customers.customer_id} <= " + std::to_string(lastCustomer);
        definition->getSelectionFormula(RecordSelection)->setFormulaText(CString::FromUtf8(formula), 0);
        ASSERT_TRUE(document.OnSaveDocument(CString::FromUtf8(report.string())));
    }
    std::string printed;
    ASSERT_EQ(RunCommandLineInProcess({"lumora", "fields", report.string()}, printed), 0) << printed;
}
