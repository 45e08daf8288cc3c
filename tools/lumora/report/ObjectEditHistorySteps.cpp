/*
 * Runs the steps that change objects already in the report. Each function follows the same path:
 * it checks the count and form of the words, looks up the objects by name, builds one command and
 * hands it to ExecuteHistoryCommand, whose status it returns. The checks come before the command
 * is made, so refused words leave the report and its history as they were. The functions keep no
 * state between calls.
 */
#include "tools/lumora/report/ObjectEditHistorySteps.h"

#include "commands/framework/RDMoveObjectCommand.h"
#include "commands/objects/RDChangeObjectBoundsCommand.h"
#include "commands/objects/RDChangeObjectNameCommand.h"
#include "commands/objects/RDClearMultipleObjectCommand.h"
#include "commands/objects/RDMoveObjectOrderCommand.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDSection.h"
#include "tools/lumora/report/HistoryStepWords.h"

#include <new>

namespace {

using Words = std::vector<std::string>;

uint32_t noSuchObject(std::string& problem, const std::string& name)
{
    return RefuseHistoryStep(problem, "the report has no object " + name);
}

} // namespace

// Resolves all the names before building a single command for the whole list, so one unknown name
// clears nothing and one undo covers the whole step.
uint32_t RunClearStep(RDReportDocument& document, const Words& words, HistoryStepOutcome& outcome,
    std::string& problem)
{
    if (words.empty())
        return RefuseHistoryStep(problem, std::string("clear takes ") + ClearStepOperands);
    std::vector<RDReportObject*> objects;
    for (const std::string& name : words) {
        RDReportObject* object = FindHistoryObject(document, name);
        if (!object)
            return noSuchObject(problem, name);
        // Compares the objects found, not the words, because the lookup ignores case: "Text1
        // TEXT1" is one object named twice. This keeps each object in the command's list once.
        for (RDReportObject* named : objects) {
            if (named == object)
                return RefuseHistoryStep(problem, "clear names " + name + " twice");
        }
        objects.push_back(object);
    }
    return ExecuteHistoryCommand(document, new (std::nothrow) RDClearMultipleObjectCommand(&document, objects),
        outcome);
}

uint32_t RunMoveStep(RDReportDocument& document, const Words& words, HistoryStepOutcome& outcome,
    std::string& problem)
{
    const RDSectionList& sections = document.getReportDefinition()->getSections();
    int32_t index = 0;
    int32_t x = 0;
    int32_t y = 0;
    // The count is tested first, so words[1] to words[3] are read only when they exist. The same
    // test proves `index` lies in the list, which sections.section(index) relies on below; a
    // report without sections fails here for any index.
    if (words.size() != 4 || !ReadHistoryNumber(words[1], 0, sections.getSize() - 1, index)
        || !ReadHistoryNumber(words[2], 0, HistoryMaximumTwips, x)
        || !ReadHistoryNumber(words[3], 0, HistoryMaximumTwips, y))
        return RefuseHistoryStep(problem, std::string("move takes ") + MoveStepOperands
            + ", SECTION an index of the report's sections, X and Y whole twips from 0 to 31680");
    RDReportObject* object = FindHistoryObject(document, words[0]);
    if (!object)
        return noSuchObject(problem, words[0]);
    return ExecuteHistoryCommand(document,
        new (std::nothrow)
            RDMoveObjectCommand(&document, object, sections.section(index), x, y, nullptr, 0, 0, 0, 0, 0),
        outcome);
}

uint32_t RunBoundsStep(RDReportDocument& document, const Words& words, HistoryStepOutcome& outcome,
    std::string& problem)
{
    int32_t edges[4] = {0, 0, 0, 0};
    bool read = words.size() == 5;
    // `read` starts false for a wrong count and turns false at the first bad word, so the loop
    // neither reads past the words nor goes on after a failure.
    for (size_t i = 0; read && i < 4; ++i)
        read = ReadHistoryNumber(words[i + 1], 0, HistoryMaximumTwips, edges[i]);
    // Zero height is allowed but zero width is not: 100 200 500 200 passes, while 100 200 100 400
    // is refused. The edges are in the order RECT takes them, left, top, right, bottom.
    if (!read || edges[2] <= edges[0] || edges[3] < edges[1])
        return RefuseHistoryStep(problem, std::string("bounds takes ") + BoundsStepOperands
            + ", whole twips from 0 to 31680, the right edge past the left, the bottom not above the top");
    RDReportObject* object = FindHistoryObject(document, words[0]);
    if (!object)
        return noSuchObject(problem, words[0]);
    const RECT bounds{edges[0], edges[1], edges[2], edges[3]};
    return ExecuteHistoryCommand(document,
        new (std::nothrow)
            RDChangeObjectBoundsCommand(&document, object, bounds, nullptr, 0, 0, 1, 0, 0, 0, 0, 0, 0),
        outcome);
}

// The command's name id also selects the direction, so the table maps each word to one of the
// command's own ids. The words are compared exactly, and "Front" is refused.
uint32_t RunOrderStep(RDReportDocument& document, const Words& words, HistoryStepOutcome& outcome,
    std::string& problem)
{
    using Order = RDMoveObjectOrderCommand;
    const std::pair<const char*, int32_t> ways[] = {
        {"front", Order::MoveToFrontNameId},
        {"back", Order::MoveToBackNameId},
        {"forward", Order::MoveForwardNameId},
        {"backward", Order::MoveBackwardNameId},
    };
    // -1 stands for no match and covers both a wrong count and an unknown word, which relies on
    // the command's ids not being negative.
    int32_t nameId = -1;
    for (const auto& [way, id] : ways) {
        if (words.size() == 2 && words[1] == way)
            nameId = id;
    }
    if (nameId < 0)
        return RefuseHistoryStep(problem, std::string("order takes ") + OrderStepOperands);
    RDReportObject* object = FindHistoryObject(document, words[0]);
    if (!object)
        return noSuchObject(problem, words[0]);
    return ExecuteHistoryCommand(document, new (std::nothrow) Order(&document, object, nameId), outcome);
}

uint32_t RunRenameStep(RDReportDocument& document, const Words& words, HistoryStepOutcome& outcome,
    std::string& problem)
{
    if (words.size() != 2)
        return RefuseHistoryStep(problem, std::string("rename takes ") + RenameStepOperands);
    RDReportObject* object = FindHistoryObject(document, words[0]);
    if (!object)
        return noSuchObject(problem, words[0]);
    // The lookup ignores case and does not leave out the object being renamed, so a new name that
    // differs from the old one only in case counts as taken.
    if (FindHistoryObject(document, words[1]))
        return RefuseHistoryStep(problem, "the report has an object " + words[1] + " already");
    return ExecuteHistoryCommand(document,
        new (std::nothrow) RDChangeObjectNameCommand(&document, object, CString::FromUtf8(words[1])), outcome);
}
