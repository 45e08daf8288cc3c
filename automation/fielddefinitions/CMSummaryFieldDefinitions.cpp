#include "automation/fielddefinitions/CMSummaryFieldDefinitions.h"

#include "automation/fielddefinitions/FieldArgument.h"
#include "automation/fielddefinitions/RDSummaryFieldDefinitionProxy.h"
#include "automation/fielddefinitions/SummaryOperationRules.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/automation/VariantHelpers.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "typelib/Lumora/ISummaryFieldDefinition.h"

#include <new>

IMPLEMENT_DYNAMIC(CMSummaryFieldDefinitions, CMFieldDefinitionCollection)

namespace {

// Percentile, the Nth operations and a percentage (its base level) take a
// number.
bool addTakesParameter(int32_t type)
{
    return type == PercentageSummaryType || summaryOperationTakesParameter(type);
}

HRESULT invalidSummaryName()
{
    return SetAutomationErrorFromStringId(IID_ISummaryFieldDefinition, CMSummaryFieldDefinitions::InvalidNameStatus);
}

// The place of a summary of `level`: the report at 0, a group from 1 to the
// number of groups, the details at any other level.
RDAreaPair* summaryPlace(const RDReportDefinition& definition, LONG level)
{
    if (level < 0 || level > definition.getNGroups())
        return definition.getDetailArea();
    return definition.getAreaPairByLevel(level);
}

} // namespace

CMSummaryFieldDefinitions::CMSummaryFieldDefinitions(CSDoc* document) : CMFieldDefinitionCollection(document)
{
    RDSummaryFieldDefinitionProxy::install();
}

void* CMSummaryFieldDefinitions::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_ISummaryFieldDefinitions || iid == IID_IDispatch)
        return static_cast<ISummaryFieldDefinitions*>(&m_xSummaryFieldDefinitions);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CMFieldDefinitionCollection::GetInterfaceHook(iid);
}

GUID CMSummaryFieldDefinitions::getItemIID() const
{
    return IID_ISummaryFieldDefinition;
}

CSCollection* CMSummaryFieldDefinitions::createClone()
{
    return finishClone(new (std::nothrow) CMSummaryFieldDefinitions(m_document));
}

int32_t CMSummaryFieldDefinitions::countFields(RDFieldManager& fields) const
{
    return fields.getNNonCrossTabSummaryFields();
}

RDFieldDefinition* CMSummaryFieldDefinitions::fieldAt(RDFieldManager& fields, int32_t index) const
{
    return fields.getNonCrossTabSummaryField(index);
}

HRESULT CMSummaryFieldDefinitions::addSummary(LONG groupLevel, const VARIANT& field, LMSummaryType type,
    const VARIANT& fourth, ISummaryFieldDefinition** summary)
{
    RDFieldManager* fields = nullptr;
    if (const HRESULT result = reachFieldsForChange(fields); FAILED(result))
        return result;
    const auto operation = static_cast<int32_t>(type);
    if (static_cast<uint32_t>(type) > static_cast<uint32_t>(PercentageSummaryType))
        return SetAutomationErrorFromStringId(IID_ISummaryFieldDefinition, InvalidSummaryTypeStatus);
    int32_t parameter = 0;
    if (addTakesParameter(operation)) {
        if (!IsVariantIntegerLike(fourth))
            return E_INVALIDARG;
        parameter = VariantToWord(fourth);
    }
    RDReportDocument* document = getReportDocument();
    const FieldArgument second(document, summaryOperationTakesSecondField(operation) ? fourth : VARIANT{});
    if (summaryOperationTakesSecondField(operation) && (!second || second.get()->isSummaryField()))
        return E_INVALIDARG;
    const FieldArgument summarized(document, field);
    if (!summarized)
        return E_INVALIDARG;
    if (!isSummaryOperationAllowed(operation, *summarized.get()))
        return SetAutomationErrorFromStringId(IID_ISummaryFieldDefinition, InvalidSummaryTypeStatus);
    const bool percentage = operation == PercentageSummaryType;
    if (summarized.get()->isSummaryField() != percentage)
        return E_INVALIDARG;
    const RDReportDefinition* definition = document->getReportDefinition();
    RDAreaPair* place = summaryPlace(*definition, groupLevel);
    if (percentage && groupLevel <= parameter)
        return E_INVALIDARG;
    const auto* given = percentage ? static_cast<const RDSummaryFieldDefinitionBase*>(summarized.get()) : nullptr;
    RDFieldDefinition* over = given ? given->getSummarizedField() : summarized.get();
    const int32_t asked = given ? given->getOperation() : operation;
    const int32_t countBefore = fields->getNSummaryFields();
    RDSummaryFieldDefinition* found = nullptr;
    if (const uint32_t status = fields->createSummaryField(place, over, asked, given ? nullptr : second.get(),
            given ? 0 : parameter, found, 0, given ? parameter : -1, given ? 1 : 0))
        return SetAutomationErrorFromStatus(IID_ISummaryFieldDefinition, status);
    if (fields->getNSummaryFields() != countBefore) {
        if (const HRESULT result = finishFieldChange(IID_ISummaryFieldDefinitions, HintSummariesChanged); FAILED(result))
            return result;
    }
    return found->queryProxyInterface(IID_ISummaryFieldDefinition, reinterpret_cast<void**>(summary));
}

HRESULT CMSummaryFieldDefinitions::findSummary(RDFieldManager& fields, const VARIANT& index,
    RDSummaryFieldDefinition*& summary) const
{
    summary = nullptr;
    if (IsVariantIntegerLike(index)) {
        const LONG position = VariantToLong(index);
        if (position < 1 || position > fields.getNNonCrossTabSummaryFields())
            return DISP_E_BADINDEX;
        summary = static_cast<RDSummaryFieldDefinition*>(fields.getNonCrossTabSummaryField(position - 1));
        return summary ? S_OK : DISP_E_BADINDEX;
    }
    if (!IsVariantStringLike(index))
        return invalidSummaryName();
    // A summary is written as in formulas, which the field lookup of the
    // formula language does not take as a field name.
    const FieldArgument named(getReportDocument(), index);
    const CString text = VariantToCString(index);
    for (int32_t i = 0; i < fields.getNNonCrossTabSummaryFields(); ++i) {
        RDFieldDefinition* candidate = fields.getNonCrossTabSummaryField(i);
        if (candidate && (candidate == named.get() || (!text.IsEmpty() && candidate->getFormulaForm() == text))) {
            summary = static_cast<RDSummaryFieldDefinition*>(candidate);
            return S_OK;
        }
    }
    return invalidSummaryName();
}

HRESULT CMSummaryFieldDefinitions::deleteSummary(const VARIANT& index)
{
    RDFieldManager* fields = nullptr;
    if (const HRESULT result = reachFieldsForChange(fields); FAILED(result))
        return result;
    RDSummaryFieldDefinition* summary = nullptr;
    if (const HRESULT result = findSummary(*fields, index, summary); FAILED(result))
        return result;
    // What only points to the summary (a sort, a percentage's base) would be
    // left pointing at nothing.
    if (summary->getUseCount() > 0 || summary->getHoldCount() > 0)
        return SetAutomationErrorFromStringId(IID_ISummaryFieldDefinition, FieldInUseStatus);
    if (!fields->removeSummaryField(summary))
        return invalidSummaryName();
    delete summary;
    return finishFieldChange(IID_ISummaryFieldDefinitions, HintSummariesChanged);
}

HRESULT CMSummaryFieldDefinitions::XSummaryFieldDefinitions::get__NewEnum(IUnknown** enumerator)
{
    return outer()->newEnumMember(enumerator);
}

HRESULT CMSummaryFieldDefinitions::XSummaryFieldDefinitions::get_Item(LONG index, ISummaryFieldDefinition** field)
{
    return outer()->getItemMember(index, reinterpret_cast<void**>(field));
}

HRESULT CMSummaryFieldDefinitions::XSummaryFieldDefinitions::get_Count(LONG* count)
{
    return outer()->getCountMember(count);
}

HRESULT CMSummaryFieldDefinitions::XSummaryFieldDefinitions::get_Parent(IReport** report)
{
    return outer()->getParentMember(report);
}

HRESULT CMSummaryFieldDefinitions::XSummaryFieldDefinitions::Add(LONG groupLevel, VARIANT field,
    LMSummaryType summaryType, VARIANT secondSummaryFieldOrFactor, ISummaryFieldDefinition** summary)
{
    const AutomationLock lock;
    if (!summary)
        return E_POINTER;
    *summary = nullptr;
    return outer()->addSummary(groupLevel, field, summaryType, secondSummaryFieldOrFactor, summary);
}

HRESULT CMSummaryFieldDefinitions::XSummaryFieldDefinitions::Delete(VARIANT index)
{
    const AutomationLock lock;
    return outer()->deleteSummary(index);
}
