#include "commands/groups/RDEditSummaryCommand.h"

#include "fields/manager/RDFieldManager.h"
#include "fields/objects/RDFieldObject.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDEditHints.h"

IMPLEMENT_DYNAMIC(RDEditSummaryCommand, RDChangeObjectCommand)

namespace {

// The summary a plain field object shows; grids keep their summaries in
// their cells, which this command does not change.
RDSummaryFieldDefinition* shownSummary(RDReportObject* object)
{
    auto* field = dynamic_cast<RDFieldObject*>(object);
    if (!field || field->isFieldObjectInCrossTab())
        return nullptr;
    return dynamic_cast<RDSummaryFieldDefinition*>(field->getFieldDefinition());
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
    old.hierarchical = summary->getHierarchicalSummaryType() == 1 ? 1 : 0;
    old.percentageGroup = summary->getPercentageGroupNumber();
    old.percentageFlag = summary->getPercentageFlag();
    old.formatWord = m_given.formatWord;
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
    RDSummaryFieldDefinition* summary = nullptr;
    if (uint32_t status = fields->createSummaryField(current->getAreaPair(), summarised, values.operation, second,
            values.parameter, summary, values.hierarchical ? 1 : 0, values.percentageGroup, values.percentageFlag,
            current->getCrossTabPercentageDirection()))
        return status;
    if (uint32_t status = object->setFieldDefinition(summary))
        return status;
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
