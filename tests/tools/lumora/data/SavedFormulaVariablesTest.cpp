// Orders by country with two formula variables: a running amount summed
// while printing in the details, and a global amount summed while reading
// that the report footer shows. Saved with its data after its pages were
// formatted (as a preview before a save formats them), the report reopens
// with the variables as the first pass left them: the amount read is the
// saved one, and the running amount has no value to start page 1 from
// (the pages would otherwise go on from the last page's total).
#include "data/sources/source/DSDataSource.h"
#include "foundation/errors/ErrorReporting.h"
#include "formatting/adapters/PFReportPages.h"
#include "formatting/pages/PFFormattedPage.h"
#include "formula/state/FLFormulaVariableState.h"
#include "formula/values/FLEvalValuePool.h"
#include "formula/variables/FLFormulaVariable.h"
#include "formula/variables/FLFormulaVariableManager.h"
#include "foundation/errors/StatusCodes.h"
#include "report/document/RDReportDocument.h"
#include "report/formulas/RDReportFormulaInterface.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tests/tools/lumora/data/SavedStateOrders.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/lumora/pages/FormattedReport.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

namespace {

namespace fs = std::filesystem;

class SavedFormulaVariablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallSampleDatabaseLayer();
        fs::copy_file(LUMORA_SAMPLE_DATABASE, m_database);
        SetSampleDatabasePath(m_database.string());
        const SampleReport sample{"orders-saved-state.rpt", "orders with formula variables", &savedstate::buildOrders};
        ASSERT_EQ(WriteSampleReport(sample, CString::FromUtf8(m_report.string())), 0u);
    }
    void TearDown() override { SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE); }

    TestModule m_module;
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    fs::path m_database = m_folder.path() / "sample.sqlite";
    fs::path m_report = m_folder.path() / "orders-saved-state.rpt";
};

// The amount the variable `name` holds in the data source's formula state;
// none without a value.
std::optional<double> variableAmount(ReportRun& run, const char16_t* name)
{
    FLFormulaVariableManager* variables = run.document()->getFormulaInterface()->getVariableManager();
    FLFormulaVariable* variable = variables ? variables->findVariable(name, FLVariableScope::Global, nullptr) : nullptr;
    FLFormulaVariableState* state = run.dataSource()->getWorkingFormulaState();
    FLFormulaVarValue* slot = variable && state ? state->findVarValue(variable) : nullptr;
    FLEvalValuePool pool;
    FLEvalValue* value = nullptr;
    if (!slot || slot->readValue(pool, value) != Status::Ok || !value)
        return std::nullopt;
    const double amount = value->amount;
    pool.freeValue(value);
    return amount;
}

TEST_F(SavedFormulaVariablesTest, AReportSavedAfterItsPagesReopensWithTheVariablesOfItsFirstPass)
{
    // The command line installs the host's engine in this process, as the
    // program does before its first command.
    ReleaseHostEngine();
    const CommandLineRun installed = RunCommandLineCaptured({"lumora", "run", m_report.string(), "--dummy"});
    ASSERT_EQ(installed.status, 0) << installed.output << installed.errors;
    ReleaseHostEngine();
    InstallSqliteQueryEngine();

    std::optional<double> readAfterPass;
    std::optional<double> runningAfterPages;
    {
        FormattedReport report;
        ReportRunOptions options;
        options.forSaving = true;
        ASSERT_EQ(report.run.run(m_report.string(), options), 0);
        readAfterPass = variableAmount(report.run, u"readAmount");
        ASSERT_NE(report.device.port(), nullptr);
        report.pages = std::make_unique<PFReportPages>(*report.run.document(), *report.run.dataSource(),
            report.device.port());
        uint32_t count = 0;
        ASSERT_EQ(report.pages->countPages(count), 0u);
        ASSERT_GT(count, 1u);
        for (uint32_t number = 1; number <= count; ++number) {
            uint32_t asked = number;
            PFFormattedPage* page = nullptr;
            ASSERT_EQ(report.pages->getPage(asked, page), 0u) << number;
        }
        runningAfterPages = variableAmount(report.run, u"runningAmount");
        ASSERT_EQ(report.run.saveWithData(m_report.string()), 0);
    }
    ASSERT_TRUE(readAfterPass.has_value());
    ASSERT_TRUE(runningAfterPages.has_value()) << "the pages summed the running amount";
    EXPECT_EQ(*runningAfterPages, *readAfterPass) << "both sum the same amounts";

    fs::rename(m_database, m_folder.path() / "moved.sqlite");
    ReportRun saved;
    ASSERT_EQ(saved.openSaved(m_report.string()), 0);
    EXPECT_EQ(variableAmount(saved, u"readAmount"), readAfterPass);
    EXPECT_EQ(variableAmount(saved, u"runningAmount"), std::nullopt);
}

} // namespace
