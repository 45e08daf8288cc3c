/*
 * Reads the values of a report field and either copies them into a request or lets the user pick
 * one from a modal list. BrowseFieldValues checks the request, collects under a wait cursor and
 * then branches on what was asked for. The collected items belong to a local array and die with
 * the call, so whatever the caller receives is copied out first. CollectFieldValues offers the
 * reading alone, without those checks.
 */
#include "designer/experts/BrowseFieldValues.h"

#include "designer/experts/FieldValueCollector.h"
#include "designer/experts/ListDialog.h"
#include "designer/format/FieldValueBrowseRequest.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/lists/DataValueItem.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/summaries/RDSummaryFieldDefinitionBase.h"
#include "foundation/containers/CSObArray.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/utilities/WaitCursorScope.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"

namespace {

// The items of one browse, deleted with it.
struct BrowsedValueItems : CSObArray {
    ~BrowsedValueItems() override { deleteAll(); }
};

} // namespace

// The collector's status is reduced to 1 or 0 here; BrowseFieldValues runs a collector of its own
// to keep the status for its request.
int CollectFieldValues(CWnd* window, RDFieldManager& manager, RDFieldDefinition& field, bool forListDialog,
    CSObArray& values, bool includeParameters, bool allParameterKinds)
{
    FieldValueCollector collector(manager, window);
    collector.setForListDialog(forListDialog);
    collector.setParameters(includeParameters, allParameterKinds);
    return collector.collect(field, values) == Status::Ok ? 1 : 0;
}

// Callers must expect null: it is returned for both kinds of count and for a summary of another
// class. A sum over a field gives that field, a count over the same field gives null.
RDFieldDefinition* BrowsedFieldOf(RDFieldDefinition& field)
{
    if (!field.isSummaryField())
        return &field;
    const auto* summary = dynamic_cast<const RDSummaryFieldDefinitionBase*>(&field);
    if (!summary || summary->getOperation() == RDSummaryFieldDefinitionBase::CountOperation
        || summary->getOperation() == RDSummaryFieldDefinitionBase::DistinctCountOperation)
        return nullptr;
    return summary->getSummarizedField();
}

bool CanBrowseFieldValues(const RDFieldDefinition& field)
{
    // Relies on the order of the value types: those from TransientMemoType upwards are refused
    // except DateTimeType, so a type added at the end is not browsable unless named here.
    const int32_t valueType = field.getValueType();
    if (valueType >= RDFieldDefinition::TransientMemoType && valueType != RDFieldDefinition::DateTimeType)
        return false;
    return field.isDatabaseField() || field.isFormulaField() || field.isSQLExpressionField();
}

int BrowseFieldValues(FieldValueBrowseRequest& request)
{
    // Cleared first because a return of 0 is ambiguous: status 0 then means closed without a pick
    // or a values-only request, anything else a failure.
    request.status = 0;
    RDFieldDefinition* field = request.field;
    if (!field || !CanBrowseFieldValues(*field) || field->getFormulaName().IsEmpty()) {
        request.status = Status::NotSupported;
        return 0;
    }
    auto* manager = request.definition ? dynamic_cast<RDFieldManager*>(request.definition->getFieldManager())
                                       : nullptr;
    if (!manager) {
        request.status = Status::NotSupported;
        return 0;
    }
    // Declared outside the block below, since the copying and the list dialog still need the items
    // after the collector is gone.
    BrowsedValueItems items;
    {
        // The block ends the wait cursor before the modal list opens.
        const WaitCursorScope waiting;
        FieldValueCollector collector(*manager, request.owner);
        collector.setForListDialog(true);
        request.status = collector.collect(*field, items);
    }
    if (request.status)
        return 0;
    // Returns 0 even on success, so the caller reads the outcome from the status and the list. An
    // item without data keeps its type and text and gets empty bytes.
    if (request.valuesOnly) {
        request.values.clear();
        for (int32_t i = 0; i < items.getSize(); ++i) {
            const auto* item = static_cast<const DataValueItem*>(items.getAt(i));
            const auto* bytes = static_cast<const uint8_t*>(item->getDataValue());
            request.values.push_back(BrowsedFieldValue{item->getValueType(),
                bytes ? std::vector<uint8_t>(bytes, bytes + item->getValueSize()) : std::vector<uint8_t>(),
                ListDialogModel::cutEntryText(item->getText())});
        }
        return 0;
    }
    // Starts at -1, so closing with OK but no selection counts as no pick.
    int16_t selected = -1;
    const UINT templateId = request.wantValue ? ListDialogModel::PasteTemplateId : ListDialogModel::ViewTemplateId;
    ListDialog dialog(request.owner, *field, items, &selected, templateId);
    // A request that wants no value returns 0 even when the dialog ends with IDOK.
    if (dialog.DoModal() != IDOK || !request.wantValue || selected < 0 || selected >= items.getSize())
        return 0;
    const auto* chosen = static_cast<const DataValueItem*>(items.getAt(selected));
    const auto* bytes = static_cast<const uint8_t*>(chosen->getDataValue());
    request.chosenValueType = chosen->getValueType();
    if (bytes)
        request.chosenValue.assign(bytes, bytes + chosen->getValueSize());
    request.chosenText = chosen->getText();
    return 1;
}
