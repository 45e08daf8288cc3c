#pragma once
// A report saved, closed and printed by `lumora chart-data` of its one chart
// and by `lumora wizard-state`, then opened again: what a test compares
// before and after a wizard build.
#include "analysis/chart/RDChartObject.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tools/lumora/host/ReportHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The report's chart when it has exactly one; none otherwise.
inline RDChartObject* OnlyChartOf(const RDReportDefinition& definition)
{
    return definition.getChartObjectCount() == 1 ? dynamic_cast<RDChartObject*>(definition.getChartObjectAt(0))
                                                 : nullptr;
}

// What the command prints; a failing run fails the test with its errors.
inline std::string PrintedByLumora(std::vector<std::string> arguments)
{
    ReleaseHostEngine();
    const CommandLineRun run = RunCommandLineCaptured(std::move(arguments));
    ReleaseHostEngine();
    InstallSqliteQueryEngine();
    EXPECT_EQ(run.status, 0) << run.errors;
    return run.output;
}

// The file opened for reading and writing in a document of the host's.
inline void OpenReportForEditing(std::unique_ptr<RDReportDocument>& document, const std::filesystem::path& file)
{
    document = MakeHostDocument();
    ASSERT_EQ(document->openDocument(CString::FromUtf8(file.string()), CSDoc::OpenReadWrite, FALSE), 0u);
}

// The document is closed while the commands run: a file an open document
// holds is in use for them.
inline void SaveAndPrintChart(std::unique_ptr<RDReportDocument>& document, const std::filesystem::path& file,
    std::string& charted, std::string& state)
{
    RDChartObject* chart = OnlyChartOf(*document->getReportDefinition());
    ASSERT_NE(chart, nullptr);
    const std::string name = chart->getName().ToUtf8();
    ASSERT_TRUE(document->OnSaveDocument(CString::FromUtf8(file.string())));
    document.reset();
    charted = PrintedByLumora({"lumora", "chart-data", file.string(), name});
    state = PrintedByLumora({"lumora", "wizard-state", file.string()});
    ASSERT_NO_FATAL_FAILURE(OpenReportForEditing(document, file));
}
