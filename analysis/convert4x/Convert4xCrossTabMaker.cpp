#include "analysis/convert4x/Convert4xCrossTabMaker.h"

#include "analysis/crosstab/RDCrossTabDefinition.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinitionBase.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/convert4x/Convert4xObjectMakers.h"
#include "report/sections/RDSection.h"

#include <memory>

namespace {

using convert4x::Convert4xCrossTab;

uint32_t addGroupings4x(RDCrossTabDefinition& definition, const Convert4xCrossTab& crossTab)
{
    for (RDFieldDefinitionInterface* each : crossTab.rows) {
        if (const uint32_t status = definition.addRowGrouping(dynamic_cast<RDFieldDefinition*>(each)))
            return status;
    }
    for (RDFieldDefinitionInterface* each : crossTab.columns) {
        if (const uint32_t status = definition.addColumnGrouping(dynamic_cast<RDFieldDefinition*>(each)))
            return status;
    }
    auto* summarized = dynamic_cast<RDFieldDefinition*>(crossTab.summarized);
    if (!summarized)
        return Status::Ok;
    if (summarized->isSummaryField())
        return definition.insertSummaryField(0, summarized);
    return definition.addSummary(summarized, RDSummaryFieldDefinitionBase::SumOperation, nullptr, 0, 0, 0);
}

uint32_t makeCrossTab4x(RDSection* section, const Convert4xCrossTab& crossTab, RDReportObject*& object)
{
    object = nullptr;
    std::unique_ptr<RDCrossTabObject> made(RDCrossTabObject::createCrossTab(section));
    if (!made)
        return ReportError(Status::MemoryFull);
    RDCrossTabDefinition* definition = made->getCrossTabDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    if (const uint32_t status = addGroupings4x(*definition, crossTab))
        return status;
    made->setLeft(crossTab.left);
    made->setTop(0);
    object = made.release();
    return Status::Ok;
}

bool isCrossTab4x(const RDReportObject& object)
{
    return dynamic_cast<const RDCrossTabObject*>(&object) != nullptr;
}

const convert4x::CrossTabMakers crossTabMakers4x {makeCrossTab4x, isCrossTab4x};

} // namespace

void installConvert4xCrossTabMaker()
{
    (void)convert4x::installCrossTabMakers(&crossTabMakers4x);
}
