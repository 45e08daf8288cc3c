// `lumora history` steps on parameter fields and alerts, on a copy of the
// orders-by-country sample: each step lists its command for undo and redo
// by name, undo and redo by name change the report back and forth, and the
// saved copy's alerts, as `lumora alerts` lists them, are the ones the
// script left. A name no alert has and a formula that does not compile stop
// the script.
#include "platform/mfc/core/CString.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tests/tools/lumora/report/HistorySampleTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using storagetest::Quoted;

class HistoryAlertStepsTest : public HistorySampleTest {
protected:
    // The undo and redo names each step printed, "undo/redo" a step.
    static std::vector<std::string> listedNames(const std::string& output)
    {
        std::vector<std::string> names;
        std::string undo;
        for (const std::string& line : linesOf(output)) {
            if (line.rfind("  undo: ", 0) == 0)
                undo = line.substr(8);
            else if (line.rfind("  redo: ", 0) == 0)
                names.push_back(undo + "/" + line.substr(8));
        }
        return names;
    }

    // The alerts' lines of `lumora alerts`, without their firings.
    static std::vector<std::string> alertNames(const fs::path& report)
    {
        const ProgramRun run = RunLumoraOutputOnly("alerts " + Quoted(report.string()));
        EXPECT_EQ(run.status, 0) << run.output;
        std::vector<std::string> names;
        for (const std::string& line : linesOf(run.output))
            if (!line.empty() && line[0] != '\t')
                names.push_back(line.substr(0, line.find('\t')));
        return names;
    }
};

TEST_F(HistoryAlertStepsTest, StepsUndoAndRedoByNameAndTheSavedCopyHasTheAlertsTheyLeft)
{
    ASSERT_EQ(alertNames(m_report), std::vector<std::string>{"Large country"});
    const fs::path saved = m_folder.path() / "edited.rpt";
    const ProgramRun run = runHistoryScript("alert add Tiny Sum({@Amount}, {customers.country}) < 22000\n"
                                   "alert modify Tiny Small\n"
                                   "undo\n"
                                   "redo\n"
                                   "alert delete \"Large country\"\n"
                                   "undo\n"
                                   "redo\n"
                                   "param new Region string Which region?\n"
                                   "param delete region\n"
                                   "undo\n",
        saved);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(listedNames(run.output),
        (std::vector<std::string>{"Add Alert/-", "Modify Alert/-", "Add Alert/Modify Alert", "Modify Alert/-",
            "Delete Alert/-", "Modify Alert/Delete Alert", "Delete Alert/-", "New Parameter/-", "Delete Parameter/-",
            "New Parameter/Delete Parameter"}))
        << run.output;
    EXPECT_EQ(alertNames(saved), std::vector<std::string>{"Small"});

    // The renamed alert kept its condition, and it fires for the one
    // country under the amount.
    const ProgramRun alerts = RunLumoraOutputOnly("alerts " + Quoted(saved.string()));
    const std::vector<std::string> lines = linesOf(alerts.output);
    ASSERT_FALSE(lines.empty()) << alerts.output;
    EXPECT_NE(lines[0].find("\tSum({@Amount}, {customers.country}) < 22000\t"), std::string::npos) << lines[0];
    EXPECT_EQ(lines.size(), 2u) << alerts.output;
}

TEST_F(HistoryAlertStepsTest, AStepOnAnUnknownAlertOrWithAFormulaThatDoesNotCompileStopsTheScript)
{
    const fs::path saved = m_folder.path() / "edited.rpt";
    for (const char* script : {"alert delete Nobody\n", "alert add Broken Sum({@Amount} >\n",
             "alert add \"large COUNTRY\" 1 > 0\n"}) {
        SCOPED_TRACE(script);
        const ProgramRun run = runHistoryScript(script, saved);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_FALSE(fs::exists(saved));
    }
}

} // namespace
