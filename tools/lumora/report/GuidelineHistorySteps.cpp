/*
 * Turns the words of a `guideline` line into an add or move command and runs it through
 * ExecuteHistoryCommand. RunGuidelineStep picks the action by the first word and the number of
 * words; runMove relies on that number and reads section, guideline, position and mode in turn,
 * since the section bounds the guideline index. A word out of range ends the step through
 * RefuseHistoryStep before a command is made, so the report stays as it was.
 */
#include "tools/lumora/report/GuidelineHistorySteps.h"

#include "commands/sections/RDGuidelineCommands.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDSection.h"
#include "tools/lumora/report/HistoryStepWords.h"

#include <new>

namespace {

using Words = std::vector<std::string>;

// The mode word's number; -1 for a word that names none.
int32_t guidelineMoveMode(const Words& words)
{
    // A move of four words has no mode and gets stretch; the size test comes first because
    // words[4] exists only with a fifth word.
    if (words.size() < 5 || words[4] == "stretch")
        return RDMoveHorzGuidelineCommand::CarryOrStretch;
    if (words[4] == "alone")
        return RDMoveHorzGuidelineCommand::GuidelineAlone;
    if (words[4] == "carry")
        return RDMoveHorzGuidelineCommand::Carry;
    return -1;
}

uint32_t runMove(RDReportDocument& document, const Words& words, HistoryStepOutcome& outcome, std::string& problem)
{
    RDReportDefinition* definition = document.getReportDefinition();
    // Without a definition the count is 0 and the range below is 0 to -1, which no number meets,
    // so the step is refused before `definition` is used. With 5 sections the indexes 0 to 4 pass.
    const int32_t sections = definition ? definition->getSections().getSize() : 0;
    int32_t sectionIndex = 0;
    if (!ReadHistoryNumber(words[1], 0, sections - 1, sectionIndex))
        return RefuseHistoryStep(problem, "the report has no section " + words[1] + " (it has " +
            std::to_string(sections) + ", counted from 0)");
    RDSection* section = definition->getSections().section(sectionIndex);
    int32_t guidelineIndex = 0;
    if (!ReadHistoryNumber(words[2], 0, section->getGuidelineCount() - 1, guidelineIndex))
        return RefuseHistoryStep(problem, "section " + words[1] + " has no guideline " + words[2] + " (it has " +
            std::to_string(section->getGuidelineCount()) + ", counted from 0)");
    int32_t position = 0;
    if (!ReadHistoryNumber(words[3], 0, HistoryMaximumTwips, position))
        return RefuseHistoryStep(problem, "a guideline's position is a whole number of twips from 0 to " +
            std::to_string(HistoryMaximumTwips) + ", not " + words[3]);
    const int32_t mode = guidelineMoveMode(words);
    // Relies on the command's mode numbers being 0 or more, as -1 marks an unknown word.
    if (mode < 0)
        return RefuseHistoryStep(problem, "a guideline moves by stretch, alone or carry, not " + words[4]);
    const uint16_t adjustLines = section->getSectionOptions().freeFormPlacement ? 0 : 1;
    return ExecuteHistoryCommand(document,
        new (std::nothrow) RDMoveHorzGuidelineCommand(&document, section, section->getGuidelineAt(guidelineIndex),
            position, mode, adjustLines),
        outcome);
}

} // namespace

uint32_t RunGuidelineStep(RDReportDocument& document, const Words& words, HistoryStepOutcome& outcome,
    std::string& problem)
{
    const std::string action = words.empty() ? std::string() : words[0];
    if (action == "add" && words.size() == 2) {
        int32_t position = 0;
        if (!ReadHistoryNumber(words[1], 0, HistoryMaximumTwips, position))
            return RefuseHistoryStep(problem, "a guideline's position is a whole number of twips from 0 to " +
                std::to_string(HistoryMaximumTwips) + ", not " + words[1]);
        return ExecuteHistoryCommand(document, new (std::nothrow) RDAddVertGuidelineCommand(&document, position),
            outcome);
    }
    if (action == "move" && (words.size() == 4 || words.size() == 5))
        return runMove(document, words, outcome, problem);
    // Also reached by a known action with the wrong number of words, such as `add` alone.
    return RefuseHistoryStep(problem, std::string("guideline takes ") + GuidelineStepOperands);
}
