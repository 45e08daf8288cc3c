#include "tools/lumora/report/ObjectEditHistorySteps.h"

#include "commands/framework/RDMoveObjectCommand.h"
#include "commands/objects/RDChangeObjectBoundsCommand.h"
#include "commands/objects/RDChangeObjectNameCommand.h"
#include "commands/objects/RDClearMultipleObjectCommand.h"
#include "commands/objects/RDMoveObjectOrderCommand.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/nls/CaseFolding.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDSection.h"

#include <charconv>
#include <new>

namespace {

using Words = std::vector<std::string>;

// Positions on the design surface, in twips: a page is at most 22 inches.
constexpr int64_t ObjectStepMaximumTwips = 31680;

bool readObjectStepNumber(const std::string& word, int64_t low, int64_t high, int32_t& value)
{
    int64_t read = 0;
    const char* end = word.data() + word.size();
    const auto [stop, failure] = std::from_chars(word.data(), end, read);
    if (failure != std::errc() || stop != end || read < low || read > high)
        return false;
    value = static_cast<int32_t>(read);
    return true;
}

// The object of that name in any section of the report; none.
RDReportObject* findNamedObject(RDReportDocument& document, const std::string& name)
{
    const CString wanted = CString::FromUtf8(name);
    const RDSectionList& sections = document.getReportDefinition()->getSections();
    for (int32_t s = 0; s < sections.getSize(); ++s) {
        RDSection* section = sections.section(s);
        for (int32_t i = 0; i < section->getObjectCount(); ++i) {
            RDReportObject* object = section->getObject(i);
            if (object && !object->hasName(CString()) && NamesEqualIgnoringCase(object->getName().view(), wanted.view()))
                return object;
        }
    }
    return nullptr;
}

uint32_t noSuchObject(std::string& problem, const std::string& name)
{
    return RefuseHistoryStep(problem, "the report has no object " + name);
}

} // namespace

uint32_t RunClearStep(RDReportDocument& document, const Words& words, HistoryStepOutcome& outcome,
    std::string& problem)
{
    if (words.empty())
        return RefuseHistoryStep(problem, std::string("clear takes ") + ClearStepOperands);
    std::vector<RDReportObject*> objects;
    for (const std::string& name : words) {
        RDReportObject* object = findNamedObject(document, name);
        if (!object)
            return noSuchObject(problem, name);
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
    if (words.size() != 4 || !readObjectStepNumber(words[1], 0, sections.getSize() - 1, index)
        || !readObjectStepNumber(words[2], 0, ObjectStepMaximumTwips, x)
        || !readObjectStepNumber(words[3], 0, ObjectStepMaximumTwips, y))
        return RefuseHistoryStep(problem, std::string("move takes ") + MoveStepOperands
            + ", SECTION an index of the report's sections, X and Y whole twips from 0 to 31680");
    RDReportObject* object = findNamedObject(document, words[0]);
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
    for (size_t i = 0; read && i < 4; ++i)
        read = readObjectStepNumber(words[i + 1], 0, ObjectStepMaximumTwips, edges[i]);
    if (!read || edges[2] <= edges[0] || edges[3] < edges[1])
        return RefuseHistoryStep(problem, std::string("bounds takes ") + BoundsStepOperands
            + ", whole twips from 0 to 31680, the right edge past the left, the bottom not above the top");
    RDReportObject* object = findNamedObject(document, words[0]);
    if (!object)
        return noSuchObject(problem, words[0]);
    const RECT bounds{edges[0], edges[1], edges[2], edges[3]};
    return ExecuteHistoryCommand(document,
        new (std::nothrow)
            RDChangeObjectBoundsCommand(&document, object, bounds, nullptr, 0, 0, 1, 0, 0, 0, 0, 0, 0),
        outcome);
}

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
    int32_t nameId = -1;
    for (const auto& [way, id] : ways) {
        if (words.size() == 2 && words[1] == way)
            nameId = id;
    }
    if (nameId < 0)
        return RefuseHistoryStep(problem, std::string("order takes ") + OrderStepOperands);
    RDReportObject* object = findNamedObject(document, words[0]);
    if (!object)
        return noSuchObject(problem, words[0]);
    return ExecuteHistoryCommand(document, new (std::nothrow) Order(&document, object, nameId), outcome);
}

uint32_t RunRenameStep(RDReportDocument& document, const Words& words, HistoryStepOutcome& outcome,
    std::string& problem)
{
    if (words.size() != 2)
        return RefuseHistoryStep(problem, std::string("rename takes ") + RenameStepOperands);
    RDReportObject* object = findNamedObject(document, words[0]);
    if (!object)
        return noSuchObject(problem, words[0]);
    if (findNamedObject(document, words[1]))
        return RefuseHistoryStep(problem, "the report has an object " + words[1] + " already");
    return ExecuteHistoryCommand(document,
        new (std::nothrow) RDChangeObjectNameCommand(&document, object, CString::FromUtf8(words[1])), outcome);
}
