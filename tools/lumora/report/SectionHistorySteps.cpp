/*
 * Runs the script's steps on sections and areas: the words are checked, the section or area is
 * found, and then the change is made. Only move builds a command object here and passes `outcome`
 * on; the other actions call functions that take the document and return a status, and leave
 * `outcome` untouched. Every refusal comes before the change is started.
 */
#include "tools/lumora/report/SectionHistorySteps.h"

#include "commands/sections/RDMoveSectionCommand.h"
#include "commands/sections/SectionCommandCreators.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaShortNames.h"
#include "report/sections/RDSection.h"
#include "tools/lumora/report/HistoryStepWords.h"

#include <new>

namespace {

using Words = std::vector<std::string>;

// Section N of the report's list; none (with `problem` said) past its end.
RDSection* listedSection(RDReportDocument& document, const std::string& word, std::string& problem)
{
    const RDSectionList& sections = document.getReportDefinition()->getSections();
    int32_t index = 0;
    // The last valid index is one less than the size: with five sections, 4 is accepted and 5
    // refused.
    if (!ReadHistoryNumber(word, 0, sections.getSize() - 1, index)) {
        problem = "the report has no section " + word + " (its sections are 0 to "
            + std::to_string(sections.getSize() - 1) + ")";
        return nullptr;
    }
    return sections.section(index);
}

uint32_t refuseSection(std::string& problem)
{
    return RefuseHistoryStep(problem, std::string("section takes ") + SectionStepOperands);
}

} // namespace

uint32_t RunSectionStep(RDReportDocument& document, const Words& words, HistoryStepOutcome& outcome,
    std::string& problem)
{
    const std::string action = words.empty() ? std::string() : words[0];
    // These two carry a value after the section, three words in all; the others have two. An
    // unknown action with two words passes this check and is refused at the end, once its section
    // has been found.
    const bool twoWords = action == "height" || action == "move";
    if (action.empty() || words.size() != (twoWords ? 3u : 2u))
        return refuseSection(problem);
    RDSection* section = listedSection(document, words[1], problem);
    // The lookup has already filled `problem`, so only the status is added.
    if (!section)
        return ReportError(Status::NotSupported);
    if (action == "height") {
        int32_t height = 0;
        if (!ReadHistoryNumber(words[2], 0, HistoryMaximumTwips, height))
            return RefuseHistoryStep(problem, "section height takes N and whole twips from 0 to 31680");
        return changeSectionHeight(document, section, height);
    }
    if (action == "move") {
        // TO counts within the section's own area, unlike N, which counts through the whole
        // report. In an area of three sections it runs from 0 to 2.
        const int32_t count = section->getArea()->getSectionCount();
        int32_t to = 0;
        if (!ReadHistoryNumber(words[2], 0, count - 1, to))
            return RefuseHistoryStep(problem,
                "section move takes N and an index of its area from 0 to " + std::to_string(count - 1));
        return ExecuteHistoryCommand(document,
            new (std::nothrow) RDMoveSectionCommand(&document, section, static_cast<uint16_t>(to)), outcome);
    }
    if (action == "insert")
        return insertSectionBelow(document, section);
    if (action == "delete")
        return deleteSection(document, section);
    if (action == "merge") {
        RDArea* area = section->getArea();
        // In an area of three sections, index 2 gives 2 + 1 = 3, which reaches the count: no
        // section follows to merge with.
        if (area->findSectionIndex(section) + 1 >= area->getSectionCount())
            return RefuseHistoryStep(problem, "section " + words[1] + " is the last of its area: nothing to merge");
        return mergeSectionBelow(document, section);
    }
    if (action == "show")
        return showHideSection(document, section);
    return refuseSection(problem);
}

uint32_t RunAreaStep(RDReportDocument& document, const Words& words, HistoryStepOutcome&, std::string& problem)
{
    if (words.size() != 2 || words[0] != "show")
        return RefuseHistoryStep(problem, std::string("area takes ") + AreaStepOperands);
    RDArea* area = FindAreaByShortName(*document.getReportDefinition(), CString::FromUtf8(words[1]));
    if (!area)
        return RefuseHistoryStep(problem, "the report has no area " + words[1]);
    if (!area->getAreaOptions().canSetShowArea())
        return RefuseHistoryStep(problem, "the area " + words[1] + " cannot be hidden for drill-down");
    return showHideArea(document, area);
}
