#pragma once
// A copy of a sample report (orders-by-country unless a test names
// another) in a test's own folder, with a registry of its own, that lumora
// automation opens.
#include "platform/mfc/core/CString.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <string>

class SampleReportAutomationTest : public ::testing::Test {
protected:
    // The copy of the sample `sampleName` is written as `copyName` in the
    // test's folder.
    explicit SampleReportAutomationTest(const char* copyName = "orders.rpt",
        const char* sampleName = "orders-by-country.rpt")
        : m_report((m_folder.path() / copyName).string())
    {
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport(sampleName);
        if (sample)
            m_written = WriteSampleReport(*sample, CString::FromUtf8(m_report)) == 0;
    }

    void SetUp() override { ASSERT_TRUE(m_written); }

    // lumora automation on `report` with `arguments` after it.
    static ProgramRun automationOf(const std::string& report, const std::string& arguments)
    {
        return RunLumora("automation " + storagetest::Quoted(report) + " " + arguments);
    }

    // lumora automation on the copy.
    ProgramRun automation(const std::string& arguments) const { return automationOf(m_report, arguments); }

    const TestModule m_module;
    const TemporaryFolder m_folder;
    const ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    const std::string m_report;
    bool m_written = false;
};
