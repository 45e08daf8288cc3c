#pragma once
// One history step run through the script runner on a fresh copy of a
// report opened read-only: what a probe reads of the report before the
// step, after it, after its undo and after its redo.
#include "foundation/document/CSDoc.h"
#include "platform/mfc/core/CString.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/report/HistoryScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct HistoryStepCase {
    const char* name;
    // Run before the state is taken.
    std::vector<std::string> before;
    std::string step;
    std::function<std::string(RDReportDocument&)> probe;
    std::string after;
};

// The step changes what the probe reads to `after`, its undo gives back
// what it read before and its redo `after` again.
inline void ExpectHistoryStepUndoesAndRedoes(const std::filesystem::path& report, const HistoryStepCase& c)
{
    SCOPED_TRACE(c.name);
    auto document = std::make_unique<RDReportDocument>();
    ASSERT_EQ(document->openDocument(CString::FromUtf8(report.string()), CSDoc::OpenReadOnlyDenyWrite, FALSE), 0u);
    HistoryScriptRunner runner(*document);
    HistoryStepOutcome outcome;
    std::string problem;
    for (const std::string& line : c.before)
        ASSERT_EQ(runner.runLine(line, outcome, problem), 0u) << problem;
    const std::string before = c.probe(*document);
    ASSERT_NE(before, c.after);
    ASSERT_EQ(runner.runLine(c.step, outcome, problem), 0u) << problem;
    EXPECT_EQ(c.probe(*document), c.after);
    ASSERT_EQ(runner.runLine("undo", outcome, problem), 0u) << problem;
    EXPECT_EQ(c.probe(*document), before);
    ASSERT_EQ(runner.runLine("redo", outcome, problem), 0u) << problem;
    EXPECT_EQ(c.probe(*document), c.after);
    runner.detach();
}
