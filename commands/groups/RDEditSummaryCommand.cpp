/*
 * Switches a field object from one summary definition to another, instead of altering the
 * definition it shows. setup turns the present and the given settings into two Kept records, and
 * perform and undo run the same apply on one or the other. apply loads the fields from their
 * images, obtains a matching summary from the field manager for the current summary's area pair,
 * and hands it to the object or, inside a grid, to applyInGrid. setup must come first, since both
 * records are empty until then.
 */
#include "commands/groups/RDEditSummaryCommand.h"

#include "analysis/grid/RDGridCell.h"
#include "analysis/grid/RDGridObjectDefinition.h"
#include "analysis/gridobject/RDGridObject.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/objects/RDFieldObject.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "fields/summaries/RDSummaryGrid.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDEditHints.h"

IMPLEMENT_DYNAMIC(RDEditSummaryCommand, RDChangeObjectCommand)

namespace {

// The summary a field object shows, in a section or in a cell of a grid.
RDSummaryFieldDefinition* shownSummary(RDReportObject* object)
{
    auto* field = dynamic_cast<RDFieldObject*>(object);
    return field ? dynamic_cast<RDSummaryFieldDefinition*>(field->getFieldDefinition()) : nullptr;
}

// The grid object that holds a field object of a cell; none outside grids.
RDGridObject* containingGrid(RDReportObject* object)
{
    return object && object->isFieldObjectInCrossTab() ? dynamic_cast<RDGridObject*>(object->getContainingGrid())
                                                       : nullptr;
}

// The position of the object among its cell's summaries; -1 when no cell
// holds it.
int32_t summaryPositionInGrid(const RDGridObjectDefinition& grid, const RDReportObject* object)
{
    // Counts within the one cell: the second summary of a cell gives 1, whichever cell that is.
    for (int32_t c = 0; c < grid.getCellCount(); ++c)
        if (const RDGridCell* cell = grid.getCellAt(c))
            for (int32_t i = 0; i < cell->getSummaryCount(); ++i)
                if (cell->getSummaryObject(i) == object)
                    return i;
    return -1;
}

bool gridShows(const RDGridObjectDefinition& grid, const RDFieldDefinition* summary)
{
    for (int32_t i = 0; i < grid.getSummaryCount(); ++i)
        if (grid.getSummaryField(i) == summary)
            return true;
    return false;
}

} // namespace

RDEditSummaryCommand::RDEditSummaryCommand(RDReportDocument* document, int32_t nameId,
    RDReportObject* summaryFieldObject, const RDSummarySettings& settings)
    : RDChangeObjectCommand(document, nameId, summaryFieldObject), m_given(settings)
{
}

uint32_t RDEditSummaryCommand::keep(const RDSummarySettings& settings, Kept& kept)
{
    kept.values = settings;
    if (!storeFieldDefinitionImage(settings.summarisedField, kept.summarisedField))
        return ReportError(Status::MemoryFull);
    // Without a second field the image stays empty, and apply takes its null bytes as none.
    if (settings.secondField && !storeFieldDefinitionImage(settings.secondField, kept.secondField))
        return ReportError(Status::MemoryFull);
    // The fields themselves are found again through the images.
    kept.values.summarisedField = nullptr;
    kept.values.secondField = nullptr;
    return 0;
}

uint32_t RDEditSummaryCommand::setup()
{
    const RDSummaryFieldDefinition* summary = shownSummary(getTargetObject());
    if (!summary || !summary->getSummarizedField() || !m_given.summarisedField)
        return ReportError(Status::NotSupported);
    RDSummarySettings old;
    old.summarisedField = summary->getSummarizedField();
    old.secondField = summary->getSecondField();
    old.operation = summary->getOperation();
    old.parameter = static_cast<int16_t>(summary->getOperationParameter());
    // Type 1 alone counts as hierarchical; a type of 2, say, is kept as 0.
    old.hierarchical = summary->getHierarchicalSummaryType() == 1 ? 1 : 0;
    old.percentageGroup = summary->getPercentageGroupNumber();
    old.percentageFlag = summary->getPercentageFlag();
    // In a grid the word is the percentage direction the summary keeps.
    old.formatWord = containingGrid(getTargetObject())
        ? static_cast<int16_t>(summary->getCrossTabPercentageDirection())
        : m_given.formatWord;
    if (uint32_t status = keep(old, m_old))
        return status;
    return keep(m_given, m_new);
}

uint32_t RDEditSummaryCommand::apply(const Kept& kept)
{
    RDReportDefinition* definition = getReportDefinition();
    auto* object = dynamic_cast<RDFieldObject*>(getTargetObject());
    RDSummaryFieldDefinition* current = shownSummary(object);
    auto* fields = definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
    // A current summary also shows that object is not null, so it is used below without a test.
    if (!current || !fields)
        return ReportError(Status::NotSupported);
    RDFieldDefinition* summarised = nullptr;
    if (uint32_t status = loadFieldDefinitionImage(kept.summarisedField, fields, summarised))
        return status;
    RDFieldDefinition* second = nullptr;
    if (kept.secondField.bytes) {
        if (uint32_t status = loadFieldDefinitionImage(kept.secondField, fields, second))
            return status;
    }
    const RDSummarySettings& values = kept.values;
    RDGridObject* grid = containingGrid(object);
    // Outside a grid the kept word is not used and the current direction carries over. In a grid
    // the cast to 16 unsigned bits comes first, so a word of -1 is passed as 65535 and not as
    // 4294967295.
    const uint32_t direction =
        grid ? static_cast<uint16_t>(values.formatWord) : current->getCrossTabPercentageDirection();
    RDSummaryFieldDefinition* summary = nullptr;
    // The summary may turn out to be the current one, when the settings already match it;
    // applyInGrid allows for that.
    if (uint32_t status = fields->createSummaryField(current->getAreaPair(), summarised, values.operation, second,
            values.parameter, summary, values.hierarchical ? 1 : 0, values.percentageGroup, values.percentageFlag,
            direction))
        return status;
    if (grid) {
        if (uint32_t status = applyInGrid(*grid, *current, *summary))
            return status;
    } else if (uint32_t status = object->setFieldDefinition(summary)) {
        return status;
    }
    getDocument()->fireChange(nullptr, RDEditHints::GroupAreaPairs, nullptr);
    markModified();
    return 0;
}

uint32_t RDEditSummaryCommand::perform()
{
    return apply(m_new);
}

uint32_t RDEditSummaryCommand::undo()
{
    return apply(m_old);
}

uint32_t RDEditSummaryCommand::applyInGrid(RDGridObject& grid, RDSummaryFieldDefinition& current,
    RDSummaryFieldDefinition& summary)
{
    RDGridObjectDefinition* definition = grid.getDefinition();
    // Found before the replacement, while the object still stands in its cell under the old
    // summary; a grid without a definition gives -1 and fails below too.
    const int32_t position = definition ? summaryPositionInGrid(*definition, getTargetObject()) : -1;
    if (position < 0)
        return ReportError(Status::NotSupported);
    if (&current == &summary)
        return 0;
    summary.setLocationKind(current.getLocationKind());
    const bool wasPercentage = current.getCrossTabPercentageDirection() != 0;
    // The summary left behind stays alive until the grid has let it go.
    current.addHold();
    definition->changeSummaryField(&summary, getTargetObject());
    auto* summaries = dynamic_cast<RDSummaryGrid*>(definition);
    uint32_t status = 0;
    if (summaries) {
        summaries->claimSummary(summary);
        // Another summary field of the grid may still be the old one, so it is released only when
        // none of them is that one any more.
        if (!gridShows(*definition, &current))
            summaries->releaseSummary(current);
        const bool percentage = summary.getCrossTabPercentageDirection() != 0;
        // Formats are redone only when percentage is switched on or off: from direction 0 to 1
        // they are, from 1 to 2 they are not.
        if (percentage != wasPercentage)
            status = summaries->refreshSummaryFormats(summary, percentage);
    }
    // The hold is dropped before the status is examined, so the failing route releases it as well;
    // current must not be used after this.
    current.releaseHold();
    if (status)
        return status;
    // The position travels as the pointer's value, not as an address: position 1 arrives as the
    // pointer value 1 and must be cast back, never followed.
    grid.notifyDependents(SummaryReplacedHint, reinterpret_cast<void*>(static_cast<intptr_t>(position)));
    return 0;
}
