// lumora automation reaches a report's parameter fields by member names,
// late-bound through IReport's ParameterFields, as a scripting host does.
#include "platform/mfc/core/CString.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ParameterFieldsAutomationCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
        ASSERT_NE(sample, nullptr);
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(m_report)), 0u);
    }

    const TestModule m_module;
    const TemporaryFolder m_folder;
    const ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    const std::string m_report = (m_folder.path() / "orders-by-country.rpt").string();
};

TEST_F(ParameterFieldsAutomationCommandTest, TheFirstParameterFieldAnswersItsNamesTypeAndPrompt)
{
    const ProgramRun run = RunLumora("automation " + storagetest::Quoted(m_report)
        + " --get 'ParameterFields.Item(1).Name' --get ParameterFields.Count"
          " --get 'ParameterFields.Item(1).ParameterFieldName' --get 'ParameterFields.Item(1).ValueType'"
          " --get 'ParameterFields.Item(1).Prompt' --get 'ParameterFields.Item(1).NumberOfDefaultValues'"
          " --get 'ParameterFields.Item(2)'");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(run.output,
        "ParameterFields.Item(1).Name\t0x00000000\t{?Year}\n"
        "ParameterFields.Count\t0x00000000\t1\n"
        "ParameterFields.Item(1).ParameterFieldName\t0x00000000\tYear\n"
        "ParameterFields.Item(1).ValueType\t0x00000000\t7\n"
        "ParameterFields.Item(1).Prompt\t0x00000000\tOrders of the year\n"
        "ParameterFields.Item(1).NumberOfDefaultValues\t0x00000000\t1\n"
        "ParameterFields.Item(2)\t0x8002000B\tDISP_E_BADINDEX\n");
}

} // namespace
