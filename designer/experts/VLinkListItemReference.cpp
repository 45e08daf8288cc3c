/*
 * Turns stored field names back into link items: each name is looked up in the container's or the
 * subreport's definition, and a reference becomes an item only when all its named fields turn up.
 */
#include "designer/experts/VLinkListItemReference.h"

#include "designer/experts/VLinkListItem.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/formulas/FormulaServices.h"

#include <new>

namespace {

// The field of that formula name; none for an empty name. `found` tells
// whether a named field was there.
RDFieldDefinitionInterface* linkReferenceField(const RDReportDefinition* definition, const CString& name,
    bool& found)
{
    if (name.IsEmpty())
        return nullptr;
    RDFieldDefinitionInterface* field =
        definition ? FindFieldByFormulaName(definition->getFieldManager(), name) : nullptr;
    // This only ever lowers the flag, so one flag passed through three lookups ends true only if
    // no named field was missing. A missing definition counts as not found.
    found = found && field != nullptr;
    return field;
}

} // namespace

uint32_t LinkItemsFromReferences(RDReportDefinition* container, RDReportDocument* subreport,
    const VLinkItemRefList& references, VLinkItemList& items)
{
    const RDReportDefinition* subreportDefinition = subreport ? subreport->getReportDefinition() : nullptr;
    for (const auto& reference : references) {
        bool found = true;
        RDFieldDefinitionInterface* containerField =
            linkReferenceField(container, reference->containerFieldName, found);
        RDFieldDefinitionInterface* select = linkReferenceField(subreportDefinition, reference->selectFieldName, found);
        RDFieldDefinitionInterface* parameter =
            linkReferenceField(subreportDefinition, reference->parameterName, found);
        // An empty container name leaves the flag true, so the null field is tested as well; the
        // select and parameter fields may stay null.
        if (!found || !containerField)
            continue;
        std::unique_ptr<VLinkListItem> item(
            new (std::nothrow) VLinkListItem(container, nullptr, subreport, containerField));
        // Items added before this failure stay in the list.
        if (!item)
            return ReportError(Status::MemoryFull);
        item->setSelectField(select);
        item->setParameterField(parameter);
        items.add(std::move(item));
    }
    return 0;
}
