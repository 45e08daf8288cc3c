// The section and area steps of `lumora history` on a copy of the
// orders-by-country sample: a section inserted in the details and merged
// back, both undone, leaves the first page as it was; each step prints the
// command's name; bad section numbers and area names are refused.
#include "platform/mfc/core/CString.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tests/tools/lumora/report/HistorySampleTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using storagetest::Quoted;

// The details of the sample: after the report header, the page header and
// the headers of its two groups.
constexpr const char* SectionStepsDetail = "4";

// Each test builds its script text in place and has it run on the fixture's copy of the report. It
// then judges the outcome from two sides: the log the run prints, and the pages or files that
// result. The log alone would not show that an edit or an undo reached the saved report.
class SectionHistoryStepsTest : public HistorySampleTest {};

TEST_F(SectionHistoryStepsTest, AnInsertedSectionMergedBackAndBothUndoneLeavesTheFirstPageAsItWas)
{
    const fs::path saved = m_folder.path() / "edited.rpt";
    const std::string detail = SectionStepsDetail;
    // Each script line is one numbered step, so the insert is step 1, the merge step 2 and the
    // undos steps 3 and 4. The undos run backwards: step 3 takes back the merge and step 4 the
    // insert.
    const ProgramRun run = runHistoryScript(
        "section insert " + detail + "\nsection merge " + detail + "\nundo\nundo\n", saved, false);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("step 1: section insert " + detail + "\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("  undo: Insert Section\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("  undo: Merge Section\n"), std::string::npos) << run.output;
    // The hint is matched together with its step line, so only one printed directly under the
    // second undo counts; the same hint under an earlier step would not pass.
    EXPECT_NE(run.output.find("step 4: undo\n  hint 1029"), std::string::npos) << run.output;

    const ProgramRun original = RunLumoraOutputOnly("pages " + Quoted(m_report.string()) + " --page 1");
    ASSERT_EQ(original.status, 0) << original.output;
    const ProgramRun edited = RunLumoraOutputOnly("pages " + Quoted(saved.string()) + " --page 1");
    ASSERT_EQ(edited.status, 0) << edited.output;
    EXPECT_EQ(edited.output, original.output);

    // The inserted section is the details' second.
    const fs::path inserted = m_folder.path() / "inserted.rpt";
    // The insert runs once more without an undo. Without this, the comparison above would also
    // hold if inserting a section changed nothing on the page.
    ASSERT_EQ(runHistoryScript("section insert " + detail + "\n", inserted, false).status, 0);
    const ProgramRun pages = RunLumoraOutputOnly("pages " + Quoted(inserted.string()) + " --page 1");
    ASSERT_EQ(pages.status, 0) << pages.output;
    // The leading line break ties the match to the start of a line. The check on the original page
    // that follows shows that Db comes from the insert.
    EXPECT_NE(pages.output.find("\nsection Db record 1 "), std::string::npos) << pages.output;
    EXPECT_EQ(original.output.find("section Db"), std::string::npos);
}

TEST_F(SectionHistoryStepsTest, AHeightAndAHiddenAreaChangeTheFirstPage)
{
    const fs::path saved = m_folder.path() / "edited.rpt";
    const ProgramRun run = runHistoryScript(
        "section height " + std::string(SectionStepsDetail) + " 1440\narea show GH1\n", saved, false);
    ASSERT_EQ(run.status, 0) << run.output;
    // Hint and undo name are matched as one string, so they must stand on neighbouring lines of
    // the same step.
    EXPECT_NE(run.output.find("  hint 1000 RDChangeSectionHeightData\n  undo: Section Height\n"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("  undo: Hide Sections\n"), std::string::npos) << run.output;
    const ProgramRun original = RunLumoraOutputOnly("pages " + Quoted(m_report.string()) + " --page 1");
    const ProgramRun edited = RunLumoraOutputOnly("pages " + Quoted(saved.string()) + " --page 1");
    ASSERT_EQ(edited.status, 0) << edited.output;
    EXPECT_NE(edited.output, original.output);
}

TEST_F(SectionHistoryStepsTest, BadNumbersAndNamesAreRefusedAndNothingIsSaved)
{
    // The refusals have different grounds: 99 and GH9 do not exist, -5 is a bad value for a
    // section that does, spin is no known word, and PH is an area the report has but one of a kind
    // that cannot be hidden.
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"section delete 99", "the report has no section 99"},
        {"section height 0 -5", "section height takes N and whole twips"},
        {"section move 0 7", "section move takes N and an index of its area"},
        {"section spin 0", "section takes height N H"},
        {"area show GH9", "the report has no area GH9"},
        {"area show PH", "cannot be hidden for drill-down"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.line);
        // The cases share one file name, so a file wrongly saved by one case also fails the cases
        // after it.
        const fs::path saved = m_folder.path() / "refused.rpt";
        const ProgramRun run = runHistoryScript(std::string(entry.line) + "\n", saved, true);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find(entry.message), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(saved));
    }
}

} // namespace
