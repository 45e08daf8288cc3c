// The guideline steps of `lumora history` on a copy of the orders-by-country
// sample: a vertical guideline is added and a horizontal one moved in each
// of its modes, each step undone and redone through the report's history;
// words that name no section, guideline, position or mode are refused with
// the reason, and the program saves what the steps left.
#include "foundation/document/CSDoc.h"
#include "platform/mfc/core/CString.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGuideline.h"
#include "report/sections/RDSection.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tests/tools/lumora/report/HistorySampleTest.h"
#include "tools/lumora/report/HistoryScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using storagetest::Quoted;

class GuidelineHistoryStepsTest : public HistorySampleTest {
protected:
    std::unique_ptr<RDReportDocument> open(const fs::path& file) const
    {
        auto document = std::make_unique<RDReportDocument>();
        EXPECT_EQ(document->openDocument(CString::FromUtf8(file.string()), CSDoc::OpenReadOnlyDenyWrite, FALSE), 0u);
        return document;
    }
};

RDSection* guidelineHistoryDetail(RDReportDocument& document)
{
    return document.getReportDefinition()->getSection(RDAreaPairCode::DetailKind, 0, 0, true);
}

// The report's vertical guidelines and the detail section's horizontal
// ones, then the first detail object's top and whether it is connected to
// the first horizontal guideline.
std::string guidelineHistoryState(RDReportDocument& document)
{
    RDReportDefinition* definition = document.getReportDefinition();
    std::string state = "vertical";
    for (int32_t i = 0; definition->getVerticalGuidelineAt(i); ++i)
        state += " " + std::to_string(definition->getVerticalGuidelineAt(i)->getPosition());
    RDSection* detail = guidelineHistoryDetail(document);
    state += "; horizontal";
    for (int32_t i = 0; i < detail->getGuidelineCount(); ++i)
        state += " " + std::to_string(detail->getGuidelineAt(i)->getPosition());
    const RDReportObject* object = detail->getObject(0);
    state += "; object at " + std::to_string(object->getTopLeft().y);
    if (detail->getGuidelineCount() > 0 && object->findGuidelineConnection(detail->getGuidelineAt(0)))
        state += " on the first";
    return state;
}

// The detail section's first object hangs on a new guideline at its top;
// the step line's DETAIL becomes the detail section's number in the list.
std::string guidelineHistoryPrepare(RDReportDocument& document, const std::string& step)
{
    RDSection* detail = guidelineHistoryDetail(document);
    RDReportObject* object = detail->getObject(0);
    RDGuideline* guideline = detail->addGuideline(object->getTopLeft().y);
    EXPECT_TRUE(object->attachToGuideline(guideline));
    const std::string number = std::to_string(document.getReportDefinition()->getSectionIndex(detail));
    const size_t at = step.find("DETAIL");
    return at == std::string::npos ? step : step.substr(0, at) + number + step.substr(at + 6);
}

TEST_F(GuidelineHistoryStepsTest, EachStepUndoneAndRedoneLeavesTheReportAsTheStepSays)
{
    struct Case {
        const char* step;
        // Where the guidelines and the object are after the step, the
        // guideline at the object's top T before it.
        std::string after;
        const char* undoName;
    };
    const Case cases[] = {
        {"guideline add 1440", "vertical 1440; horizontal T; object at T on the first", "Add Guideline"},
        {"guideline move DETAIL 0 T+60", "vertical; horizontal T+60; object at T+60 on the first", "Move Guideline"},
        {"guideline move DETAIL 0 T+60 carry", "vertical; horizontal T+60; object at T+60 on the first",
            "Move Guideline"},
        {"guideline move DETAIL 0 T+60 alone", "vertical; horizontal T+60; object at T", "Move Guideline"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        std::unique_ptr<RDReportDocument> document = open(m_report);
        ASSERT_GT(guidelineHistoryDetail(*document)->getObjectCount(), 0);
        const int32_t top = guidelineHistoryDetail(*document)->getObject(0)->getTopLeft().y;
        auto spell = [top](std::string text) {
            for (const auto& [mark, value] : {std::pair{"T+60", top + 60}, std::pair{"T", top}}) {
                for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark))
                    text.replace(at, std::string(mark).size(), std::to_string(value));
            }
            return text;
        };
        const std::string step = spell(guidelineHistoryPrepare(*document, c.step));
        HistoryScriptRunner runner(*document);
        HistoryStepOutcome outcome;
        std::string problem;
        const std::string before = guidelineHistoryState(*document);
        ASSERT_EQ(before, spell("vertical; horizontal T; object at T on the first"));
        ASSERT_EQ(runner.runLine(step, outcome, problem), 0u) << problem;
        EXPECT_EQ(guidelineHistoryState(*document), spell(c.after));
        EXPECT_EQ(outcome.undoName, c.undoName);
        ASSERT_EQ(runner.runLine("undo", outcome, problem), 0u) << problem;
        EXPECT_EQ(guidelineHistoryState(*document), before);
        EXPECT_EQ(outcome.redoName, c.undoName);
        ASSERT_EQ(runner.runLine("redo", outcome, problem), 0u) << problem;
        EXPECT_EQ(guidelineHistoryState(*document), spell(c.after));
        runner.detach();
    }
}

TEST_F(GuidelineHistoryStepsTest, WordsThatNameNothingAreRefusedAndChangeNothing)
{
    struct Case {
        const char* step;
        std::string problem;
    };
    const Case cases[] = {
        {"guideline add -5", "a guideline's position is a whole number of twips from 0 to 31680, not -5"},
        {"guideline add 31681", "a guideline's position is a whole number of twips from 0 to 31680, not 31681"},
        {"guideline move 999 0 100", "the report has no section 999 (it has SECTIONS, counted from 0)"},
        {"guideline move DETAIL 1 100", "section DETAIL has no guideline 1 (it has 1, counted from 0)"},
        {"guideline move DETAIL 0 100 sideways", "a guideline moves by stretch, alone or carry, not sideways"},
        {"guideline remove 1440",
            "guideline takes add POSITION | move SECTION INDEX POSITION [stretch|alone|carry]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        std::unique_ptr<RDReportDocument> document = open(m_report);
        const std::string step = guidelineHistoryPrepare(*document, c.step);
        const std::string sections = std::to_string(document->getReportDefinition()->getSections().getSize());
        const std::string detail =
            std::to_string(document->getReportDefinition()->getSectionIndex(guidelineHistoryDetail(*document)));
        std::string expected = c.problem;
        for (const auto& [mark, value] : {std::pair{"SECTIONS", sections}, std::pair{"DETAIL", detail}}) {
            for (size_t at = expected.find(mark); at != std::string::npos; at = expected.find(mark))
                expected.replace(at, std::string(mark).size(), value);
        }
        HistoryScriptRunner runner(*document);
        HistoryStepOutcome outcome;
        std::string problem;
        const std::string before = guidelineHistoryState(*document);
        EXPECT_EQ(runner.runLine(step, outcome, problem), 14596u);
        EXPECT_EQ(problem, expected);
        EXPECT_EQ(guidelineHistoryState(*document), before);
        EXPECT_EQ(document->getCommandHistory().getCommandCount(), 0);
        runner.detach();
    }
}

TEST_F(GuidelineHistoryStepsTest, TheProgramPrintsEachStepAndSavesTheGuideline)
{
    const fs::path script = m_folder.path() / "steps.txt";
    const fs::path saved = m_folder.path() / "edited.rpt";
    std::ofstream(script, std::ios::binary) << "guideline add 1440\nundo\nredo\n";
    const ProgramRun run = RunLumora("history " + Quoted(m_report.string()) + " --script " + Quoted(script.string())
        + " --save " + Quoted(saved.string()));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("step 1: guideline add 1440\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("  undo: Add Guideline\n  redo: -\nstep 2: undo\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("  undo: -\n  redo: Add Guideline\nstep 3: redo\n"), std::string::npos) << run.output;
    // The copy's definition holds the report's ruler (record 264) with one
    // guideline (record 271) at 1440 twips; reading a report lays its
    // guidelines anew, so the records are looked at directly.
    const ProgramRun records = RunLumora("records " + Quoted(saved.string()) + " Contents");
    ASSERT_EQ(records.status, 0) << records.output;
    const size_t ruler = records.output.find("tag 264 ");
    ASSERT_NE(ruler, std::string::npos) << records.output;
    EXPECT_NE(records.output.find("tag 263 version 0x700 length 2 flags 0xF8 data 2 bytes\n      0000  00 01\n",
                  ruler), std::string::npos) << records.output;
    // Its position, then its connection count; the sample's objects at 1440
    // are connected to it.
    const size_t guideline = records.output.find("0000  00 00 05 A0 00 ", ruler);
    EXPECT_NE(guideline, std::string::npos) << records.output;
    EXPECT_NE(records.output.find("tag 274 ", guideline), std::string::npos) << records.output;
}

} // namespace
