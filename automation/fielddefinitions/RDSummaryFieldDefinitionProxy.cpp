#include "automation/fielddefinitions/RDSummaryFieldDefinitionProxy.h"

#include "automation/fielddefinitions/FieldArgument.h"
#include "automation/fielddefinitions/SummaryArguments.h"
#include "automation/fielddefinitions/SummaryOperationRules.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "typelib/Lumora/IArea.h"

#include <new>
#include <utility>

IMPLEMENT_DYNAMIC(RDSummaryFieldDefinitionProxy, RDFieldDefinitionProxy)

namespace {

CSProxy* makeSummaryProxy(RDSummaryFieldDefinition* field)
{
    auto* proxy = new (std::nothrow) RDSummaryFieldDefinitionProxy(field);
    // A failed build is tried again, and reported, by the members that
    // need it.
    if (proxy)
        (void)proxy->buildPercentageSummaries();
    return proxy;
}

HRESULT summaryDispatch(RDFieldDefinition* field, IDispatch** out)
{
    return field ? field->queryProxyInterface(IID_IDispatch, reinterpret_cast<void**>(out)) : S_OK;
}

void releaseSummaryUse(RDSummaryFieldDefinition*& summary)
{
    if (RDSummaryFieldDefinition* held = summary) {
        summary = nullptr;
        held->releaseUse();
    }
}

} // namespace

RDSummaryFieldDefinitionProxy::RDSummaryFieldDefinitionProxy(RDSummaryFieldDefinition* field)
    : RDFieldDefinitionProxy(field)
{
}

RDSummaryFieldDefinitionProxy::~RDSummaryFieldDefinitionProxy()
{
    if (getFieldDefinition())
        releasePercentageSummaries();
}

void RDSummaryFieldDefinitionProxy::install()
{
    static const bool installed = [] {
        (void)RDSummaryFieldDefinition::setProxyMaker(&makeSummaryProxy);
        return true;
    }();
    (void)installed;
}

void* RDSummaryFieldDefinitionProxy::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_ISummaryFieldDefinition || iid == IID_IDispatch)
        return static_cast<ISummaryFieldDefinition*>(&m_xSummaryFieldDefinition);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return RDFieldDefinitionProxy::GetInterfaceHook(iid);
}

bool RDSummaryFieldDefinitionProxy::isPercentage(const RDSummaryFieldDefinition& summary)
{
    return summary.isPercentageSummary() || summary.getCrossTabPercentageDirection() != 0;
}

RDAreaPair* RDSummaryFieldDefinitionProxy::baseAreaPair(const RDSummaryFieldDefinition& summary, int32_t level)
{
    const RDFieldManager* fields = summary.getFieldManager();
    const RDReportDefinition* definition = fields ? fields->getReportDefinition() : nullptr;
    if (!definition)
        return nullptr;
    if (level < 1)
        return definition->getReportAreaPair();
    return level <= definition->getNGroups() ? definition->getGroupAreaPair(level - 1) : nullptr;
}

void RDSummaryFieldDefinitionProxy::releasePercentageSummaries()
{
    releaseSummaryUse(m_numerator);
    releaseSummaryUse(m_denominator);
}

void RDSummaryFieldDefinitionProxy::replaceDenominator(RDSummaryFieldDefinition* summary)
{
    if (summary == m_denominator)
        return;
    if (summary)
        summary->addUse();
    releaseSummaryUse(m_denominator);
    m_denominator = summary;
}

uint32_t RDSummaryFieldDefinitionProxy::buildPercentageSummaries()
{
    releasePercentageSummaries();
    auto* summary = static_cast<RDSummaryFieldDefinition*>(getFieldDefinition());
    if (!summary || !isPercentage(*summary))
        return Status::Ok;
    RDFieldManager* fields = summary->getFieldManager();
    // Only a summary of an area pair has places its two summaries can take
    // in the report; those of grids and charts are their own object's.
    if (!fields || summary->getLocationKind() != RDSummaryFieldDefinition::AreaPairLocation || !summary->getAreaPair())
        return ReportError(Status::NotSupported);
    RDAreaPair* base = baseAreaPair(*summary, summary->getPercentageGroupNumber());
    if (!base)
        return ReportError(Status::NotSupported);
    RDSummaryFieldDefinition* numerator = nullptr;
    RDSummaryFieldDefinition* denominator = nullptr;
    for (const auto& [pair, made] : {std::pair{summary->getAreaPair(), &numerator}, std::pair{base, &denominator}}) {
        if (const uint32_t status = fields->createSummaryField(pair, summary->getSummarizedField(),
                summary->getOperation(), nullptr, 0, *made, 0, -1, 0))
            return status;
    }
    numerator->addUse();
    denominator->addUse();
    m_numerator = numerator;
    m_denominator = denominator;
    return Status::Ok;
}

HRESULT RDSummaryFieldDefinitionProxy::ensurePercentageSummaries(const RDSummaryFieldDefinition& summary)
{
    if (!isPercentage(summary) || (m_numerator && m_denominator))
        return S_OK;
    if (const uint32_t status = buildPercentageSummaries())
        return SetAutomationErrorFromStatus(IID_ISummaryFieldDefinition, status);
    return S_OK;
}

// Only summaries make this proxy, so the model is always one.
template <class Body> HRESULT RDSummaryFieldDefinitionProxy::readSummary(Body body) const
{
    return readMember([&](RDFieldDefinition& field) { return body(static_cast<RDSummaryFieldDefinition&>(field)); });
}

// S_FALSE from the body: nothing changed, nobody is told.
template <class Body> HRESULT RDSummaryFieldDefinitionProxy::changeSummary(Body body)
{
    const HRESULT result = changeMember([&](RDFieldDefinition& field) {
        const HRESULT changed = body(static_cast<RDSummaryFieldDefinition&>(field));
        if (changed == S_OK) {
            if (RDReportDocument* document = getReportDocument()) {
                document->fireChange(nullptr, HintSummaryChanged, nullptr);
                document->setModified(TRUE, FALSE);
            }
        }
        return changed;
    });
    return result == S_FALSE ? S_OK : result;
}

HRESULT RDSummaryFieldDefinitionProxy::getArea(IArea** area, bool header) const
{
    if (!area)
        return E_POINTER;
    *area = nullptr;
    return readSummary([&](RDSummaryFieldDefinition& summary) {
        const RDAreaPair* pair = summary.getLocationKind() == RDSummaryFieldDefinition::AreaPairLocation
            ? summary.getAreaPair()
            : nullptr;
        RDArea* found = pair ? (header ? pair->getHeaderArea() : pair->getFooterArea()) : nullptr;
        return found ? found->queryProxyInterface(IID_IArea, reinterpret_cast<void**>(area)) : S_OK;
    });
}

HRESULT RDSummaryFieldDefinitionProxy::getSummarizedField(IDispatch** field, bool secondary)
{
    if (!field)
        return E_POINTER;
    *field = nullptr;
    return readSummary([&](RDSummaryFieldDefinition& summary) {
        if (!isPercentage(summary))
            return summaryDispatch(secondary ? summary.getSecondField() : summary.getSummarizedField(), field);
        if (const HRESULT result = ensurePercentageSummaries(summary); FAILED(result))
            return result;
        return summaryDispatch(secondary ? m_denominator : m_numerator, field);
    });
}

HRESULT RDSummaryFieldDefinitionProxy::setSummarizedField(VARIANT value)
{
    return changeSummary([&](RDSummaryFieldDefinition& summary) {
        const FieldArgument field(getReportDocument(), value);
        if (!field)
            return E_INVALIDARG;
        const bool percentage = isPercentage(summary);
        if (percentage && field.get() == m_numerator)
            return S_FALSE;
        if (field.get()->isSummaryField() != percentage)
            return E_INVALIDARG;
        if (!percentage) {
            summary.setSummarizedField(field.get());
        } else {
            if (const HRESULT result = ensurePercentageSummaries(summary); FAILED(result))
                return result;
            const auto& given = static_cast<const RDSummaryFieldDefinitionBase&>(*field.get());
            summary.setSummarizedField(given.getSummarizedField());
            summary.setSummaryOperation(given.getOperation(), false);
            m_numerator->setSummarizedField(summary.getSummarizedField());
            m_numerator->setSummaryOperation(summary.getOperation(), false);
        }
        if (const uint32_t status = summary.refreshValueType())
            return SetAutomationErrorFromStatus(IID_ISummaryFieldDefinition, status);
        return S_OK;
    });
}

HRESULT RDSummaryFieldDefinitionProxy::setSecondarySummarizedField(VARIANT value)
{
    return changeSummary([&](RDSummaryFieldDefinition& summary) {
        const bool none = value.vt == VT_NULL;
        const FieldArgument field(getReportDocument(), value);
        if (!none && (!field || field.get()->isSummaryField() != summary.isPercentageSummary()))
            return E_INVALIDARG;
        if (!isPercentage(summary)) {
            summary.setSecondSummarizedField(none ? nullptr : field.get());
            return S_OK;
        }
        auto* given = none ? nullptr : static_cast<RDSummaryFieldDefinition*>(field.get());
        // Without a summary the base falls back to the report, which every
        // summary's level is above.
        summary.setPercentageGroupNumber(given ? given->getGroupNumber() : 0);
        replaceDenominator(given);
        return S_OK;
    });
}

HRESULT RDSummaryFieldDefinitionProxy::putSummaryType(LMSummaryType type)
{
    return changeSummary([&](RDSummaryFieldDefinition& summary) {
        const auto requested = static_cast<uint32_t>(type);
        if (requested > static_cast<uint32_t>(PercentageSummaryType))
            return SetAutomationErrorFromStringId(IID_ISummaryFieldDefinition, InvalidSummaryTypeStatus);
        const auto operation = static_cast<int32_t>(requested);
        const bool percentage = isPercentage(summary);
        const bool toPercentage = operation == PercentageSummaryType;
        RDFieldDefinition* summarized = summary.getSummarizedField();
        if (operation == summary.getOperation() || (toPercentage && percentage) || !summarized)
            return S_FALSE;
        const bool fits = toPercentage ? summarized->isNumericField() : summaryOperationFitsField(operation, *summarized);
        if (!fits)
            return SetAutomationErrorFromStringId(IID_ISummaryFieldDefinition, CannotConvertSummaryTypeStatus);
        const bool inGrid = summary.getLocationKind() == RDSummaryFieldDefinition::CrossTabLocation;
        if (toPercentage) {
            if (inGrid)
                summary.setCrossTabPercentageDirection(1);
            else
                summary.setPercentageFlag(1);
            if (const uint32_t status = buildPercentageSummaries())
                return SetAutomationErrorFromStatus(IID_ISummaryFieldDefinition, status);
            return S_OK;
        }
        if (percentage) {
            summary.setPercentageFlag(0);
            summary.setCrossTabPercentageDirection(0);
            releasePercentageSummaries();
        }
        summary.setSummaryOperation(operation,
            summary.getLocationKind() != RDSummaryFieldDefinition::ValueGridLocation);
        return S_OK;
    });
}

// ---- ISummaryFieldDefinition ----

HRESULT RDSummaryFieldDefinitionProxy::XSummaryFieldDefinition::get_Kind(LMFieldKind* kind)
{
    return outer()->answerKind(lmSummaryField, kind);
}

HRESULT RDSummaryFieldDefinitionProxy::XSummaryFieldDefinition::get_ValueType(LMFieldValueType* type)
{
    return outer()->getValueType(type);
}

HRESULT RDSummaryFieldDefinitionProxy::XSummaryFieldDefinition::get_NumberOfBytes(SHORT* bytes)
{
    return outer()->getNumberOfBytes(bytes);
}

HRESULT RDSummaryFieldDefinitionProxy::XSummaryFieldDefinition::get_Name(BSTR* name)
{
    return outer()->getName(name);
}

HRESULT RDSummaryFieldDefinitionProxy::XSummaryFieldDefinition::get_Value(VARIANT* value)
{
    return outer()->getFieldValue(value, IID_ISummaryFieldDefinition, CurrentRecord);
}

HRESULT RDSummaryFieldDefinitionProxy::XSummaryFieldDefinition::get_SummaryType(LMSummaryType* type)
{
    if (!type)
        return E_POINTER;
    *type = static_cast<LMSummaryType>(0);
    return outer()->readSummary([&](RDSummaryFieldDefinition& summary) {
        *type = static_cast<LMSummaryType>(isPercentage(summary) ? PercentageSummaryType : summary.getOperation());
        return S_OK;
    });
}

HRESULT RDSummaryFieldDefinitionProxy::XSummaryFieldDefinition::get_Parent(IReport** report)
{
    return outer()->getParent(report);
}

HRESULT RDSummaryFieldDefinitionProxy::XSummaryFieldDefinition::get_PreviousValue(VARIANT* value)
{
    return outer()->getFieldValue(value, IID_ISummaryFieldDefinition, PreviousRecord);
}

HRESULT RDSummaryFieldDefinitionProxy::XSummaryFieldDefinition::get_NextValue(VARIANT* value)
{
    return outer()->getFieldValue(value, IID_ISummaryFieldDefinition, NextRecord);
}

HRESULT RDSummaryFieldDefinitionProxy::XSummaryFieldDefinition::get_HeaderArea(IArea** area)
{
    return outer()->getArea(area, true);
}

HRESULT RDSummaryFieldDefinitionProxy::XSummaryFieldDefinition::get_FooterArea(IArea** area)
{
    return outer()->getArea(area, false);
}

HRESULT RDSummaryFieldDefinitionProxy::XSummaryFieldDefinition::get_SummarizedField(IDispatch** field)
{
    return outer()->getSummarizedField(field, false);
}

HRESULT RDSummaryFieldDefinitionProxy::XSummaryFieldDefinition::SetSummarizedField(VARIANT field)
{
    return outer()->setSummarizedField(field);
}

HRESULT RDSummaryFieldDefinitionProxy::XSummaryFieldDefinition::get_SecondarySummarizedField(IDispatch** field)
{
    return outer()->getSummarizedField(field, true);
}

HRESULT RDSummaryFieldDefinitionProxy::XSummaryFieldDefinition::SetSecondarySummarizedField(VARIANT field)
{
    return outer()->setSecondarySummarizedField(field);
}

HRESULT RDSummaryFieldDefinitionProxy::XSummaryFieldDefinition::get_SummaryOperationParameter(LONG* parameter)
{
    if (!parameter)
        return E_POINTER;
    *parameter = 0;
    return outer()->readSummary([&](RDSummaryFieldDefinition& summary) {
        *parameter = static_cast<uint16_t>(summary.getOperationParameter());
        return S_OK;
    });
}

HRESULT RDSummaryFieldDefinitionProxy::XSummaryFieldDefinition::put_SummaryOperationParameter(LONG parameter)
{
    return outer()->changeSummary([&](RDSummaryFieldDefinition& summary) {
        if (!IsSummaryOperationParameter(parameter))
            return E_INVALIDARG;
        summary.setOperationParameter(parameter);
        return S_OK;
    });
}

HRESULT RDSummaryFieldDefinitionProxy::XSummaryFieldDefinition::put_SummaryType(LMSummaryType type)
{
    return outer()->putSummaryType(type);
}

HRESULT RDSummaryFieldDefinitionProxy::XSummaryFieldDefinition::get_ForCrossTab(VARIANT_BOOL* value)
{
    if (!value)
        return E_POINTER;
    *value = VARIANT_FALSE;
    return outer()->readSummary([&](RDSummaryFieldDefinition& summary) {
        *value = summary.getLocationKind() == RDSummaryFieldDefinition::CrossTabLocation ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    });
}

HRESULT RDSummaryFieldDefinitionProxy::XSummaryFieldDefinition::get_HierarchicalSummaryType(
    LMHierarchicalSummaryType* type)
{
    if (!type)
        return E_POINTER;
    *type = static_cast<LMHierarchicalSummaryType>(0);
    return outer()->readSummary([&](RDSummaryFieldDefinition& summary) {
        *type = static_cast<LMHierarchicalSummaryType>(summary.getHierarchicalSummaryType());
        return S_OK;
    });
}

HRESULT RDSummaryFieldDefinitionProxy::XSummaryFieldDefinition::put_HierarchicalSummaryType(
    LMHierarchicalSummaryType type)
{
    return outer()->changeSummary([&](RDSummaryFieldDefinition& summary) {
        if (!IsHierarchicalSummaryType(static_cast<int32_t>(type)))
            return E_INVALIDARG;
        summary.setHierarchicalSummaryType(static_cast<uint32_t>(type));
        return S_OK;
    });
}
