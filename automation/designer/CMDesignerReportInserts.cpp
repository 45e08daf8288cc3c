// The designer report interface's insertions of groups, summaries, running
// totals, charts and fields, and the experts. Each member takes the road
// (the automation lock, E_POINTER without a report definition or for a
// null out-parameter), maps its object arguments to the report's model
// objects and leaves the work to DesignerReportInserts.
#include "automation/designer/CMDesignerReport.h"

#include "automation/designer/DesignerReportInserts.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/CSObjectWithProxy.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDSection.h"
#include "typelib/Lumora/IReportObject.h"
#include "typelib/Lumora/ISection.h"

#include <cstdint>

namespace {

HWND insertsWindowOf(LONG hWnd)
{
    return reinterpret_cast<HWND>(static_cast<intptr_t>(hWnd));
}

// The report object behind an argument; none for null or an object that is
// no report object of this library.
RDReportObject* insertsReportObjectOf(IUnknown* object)
{
    CSObjectWithProxy* model = object ? GetModelObject(object) : nullptr;
    return model && model->IsKindOf(RUNTIME_CLASS(RDReportObject)) ? static_cast<RDReportObject*>(model) : nullptr;
}

RDSection* insertsSectionOf(IUnknown* section)
{
    CSObjectWithProxy* model = section ? GetModelObject(section) : nullptr;
    return model && model->IsKindOf(RUNTIME_CLASS(RDSection)) ? static_cast<RDSection*>(model) : nullptr;
}

// The road, then the work on the document.
template <typename Work>
HRESULT onInsertsReport(const CMDesignerReport& part, Work work)
{
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (const HRESULT result = part.reachDefinition(definition); FAILED(result))
        return result;
    return work(part.getDocument());
}

} // namespace

HRESULT CMDesignerReport::XDesignerReport::insertGroup()
{
    return onInsertsReport(*outer(), [&](RDReportDocument& document) {
        return DesignerReportInserts::insertGroup(document);
    });
}

HRESULT CMDesignerReport::XDesignerReport::insertSummary(IDispatch* pFieldObject)
{
    return onInsertsReport(*outer(), [&](RDReportDocument& document) {
        return DesignerReportInserts::insertSummary(document, insertsReportObjectOf(pFieldObject));
    });
}

HRESULT CMDesignerReport::XDesignerReport::editReportRecordSortOrder(LONG hWnd)
{
    return onInsertsReport(*outer(), [&](RDReportDocument& document) {
        return DesignerReportInserts::editReportRecordSortOrder(document, insertsWindowOf(hWnd));
    });
}

HRESULT CMDesignerReport::XDesignerReport::editGroupSortOrder(LONG hWnd, IReportObject* pReportObject)
{
    return onInsertsReport(*outer(), [&](RDReportDocument& document) {
        return DesignerReportInserts::editGroupSortOrder(document, insertsWindowOf(hWnd),
            insertsReportObjectOf(pReportObject));
    });
}

HRESULT CMDesignerReport::XDesignerReport::reportExpert(LONG hWnd, IDispatch* pData, VARIANT designers,
    VARIANT_BOOL* pCancelled)
{
    if (!pCancelled)
        return E_POINTER;
    return onInsertsReport(*outer(), [&](RDReportDocument& document) {
        return DesignerReportInserts::reportExpert(document, insertsWindowOf(hWnd), pData, designers, pCancelled);
    });
}

HRESULT CMDesignerReport::XDesignerReport::DeleteGroup(LONG hWnd)
{
    return onInsertsReport(*outer(), [&](RDReportDocument& document) {
        return DesignerReportInserts::changeGroups(document, insertsWindowOf(hWnd));
    });
}

HRESULT CMDesignerReport::XDesignerReport::insertChart(LONG, IDispatch* pCrossTabObject)
{
    return onInsertsReport(*outer(), [&](RDReportDocument& document) {
        return DesignerReportInserts::insertChart(document, insertsReportObjectOf(pCrossTabObject));
    });
}

HRESULT CMDesignerReport::XDesignerReport::changeGroupExpert(LONG hWnd)
{
    return onInsertsReport(*outer(), [&](RDReportDocument& document) {
        return DesignerReportInserts::changeGroups(document, insertsWindowOf(hWnd));
    });
}

HRESULT CMDesignerReport::XDesignerReport::getNSummaryFieldsInGroup(LONG* nSummaryFields)
{
    if (!nSummaryFields)
        return E_POINTER;
    return onInsertsReport(*outer(), [&](RDReportDocument& document) {
        return DesignerReportInserts::getNSummaryFieldsInGroup(document, nSummaryFields);
    });
}

HRESULT CMDesignerReport::XDesignerReport::editRecordSelectionFormula(LONG hWnd)
{
    return onInsertsReport(*outer(), [&](RDReportDocument& document) {
        return DesignerReportInserts::editSelectionFormula(document, insertsWindowOf(hWnd), false);
    });
}

HRESULT CMDesignerReport::XDesignerReport::editGroupSelectionFormula(LONG hWnd)
{
    return onInsertsReport(*outer(), [&](RDReportDocument& document) {
        return DesignerReportInserts::editSelectionFormula(document, insertsWindowOf(hWnd), true);
    });
}

HRESULT CMDesignerReport::XDesignerReport::newFormula(LONG hWnd)
{
    return onInsertsReport(*outer(), [&](RDReportDocument& document) {
        return DesignerReportInserts::newFormula(document, insertsWindowOf(hWnd));
    });
}

HRESULT CMDesignerReport::XDesignerReport::newParameterField(LONG hWnd)
{
    return onInsertsReport(*outer(), [&](RDReportDocument& document) {
        return DesignerReportInserts::newParameterField(document, insertsWindowOf(hWnd));
    });
}

HRESULT CMDesignerReport::XDesignerReport::deleteGroupByGroupSection(ISection* pSection)
{
    return onInsertsReport(*outer(), [&](RDReportDocument& document) {
        return DesignerReportInserts::deleteGroupByGroupSection(document, insertsSectionOf(pSection));
    });
}

HRESULT CMDesignerReport::XDesignerReport::selectExpert(LONG hWnd, IDispatch* pFieldObject)
{
    return onInsertsReport(*outer(), [&](RDReportDocument& document) {
        return DesignerReportInserts::selectExpert(document, insertsWindowOf(hWnd),
            insertsReportObjectOf(pFieldObject));
    });
}

HRESULT CMDesignerReport::XDesignerReport::reenterReportExpert(LONG hWnd, IDispatch* pVBComponents, VARIANT)
{
    return onInsertsReport(*outer(), [&](RDReportDocument& document) {
        return DesignerReportInserts::reenterReportExpert(document, insertsWindowOf(hWnd), pVBComponents);
    });
}

HRESULT CMDesignerReport::XDesignerReport::styleExpert(LONG hWnd)
{
    return onInsertsReport(*outer(), [&](RDReportDocument& document) {
        return DesignerReportInserts::styleExpert(document, insertsWindowOf(hWnd));
    });
}

HRESULT CMDesignerReport::XDesignerReport::newRunningTotalField(LONG hWnd)
{
    return onInsertsReport(*outer(), [&](RDReportDocument& document) {
        return DesignerReportInserts::newRunningTotalField(document, insertsWindowOf(hWnd));
    });
}

HRESULT CMDesignerReport::XDesignerReport::needSQLExpressions(VARIANT_BOOL* need)
{
    if (!need)
        return E_POINTER;
    return onInsertsReport(*outer(), [&](RDReportDocument& document) {
        return DesignerReportInserts::needSQLExpressions(document, need);
    });
}

HRESULT CMDesignerReport::XDesignerReport::newSQLExpressionField(LONG hWnd)
{
    return onInsertsReport(*outer(), [&](RDReportDocument& document) {
        return DesignerReportInserts::newSQLExpressionField(document, insertsWindowOf(hWnd));
    });
}

HRESULT CMDesignerReport::XDesignerReport::insertRunningTotal(IDispatch* pFieldObject)
{
    return onInsertsReport(*outer(), [&](RDReportDocument& document) {
        return DesignerReportInserts::insertRunningTotal(document, insertsReportObjectOf(pFieldObject));
    });
}

HRESULT CMDesignerReport::XDesignerReport::changeReportHierarchicalOptions(LONG)
{
    return onInsertsReport(*outer(), [&](RDReportDocument& document) {
        return DesignerReportInserts::changeReportHierarchicalOptions(document);
    });
}

HRESULT CMDesignerReport::XDesignerReport::enableInsertSummary(VARIANT_BOOL* enable)
{
    if (!enable)
        return E_POINTER;
    return onInsertsReport(*outer(), [&](RDReportDocument& document) {
        return DesignerReportInserts::enableInsertSummary(document, enable);
    });
}

HRESULT CMDesignerReport::XDesignerReport::isOLAPReport(VARIANT_BOOL* isOLAP)
{
    if (!isOLAP)
        return E_POINTER;
    return onInsertsReport(*outer(), [&](RDReportDocument& document) {
        return DesignerReportInserts::isOLAPReport(document, isOLAP);
    });
}

HRESULT CMDesignerReport::XDesignerReport::setReportAlerts(LONG hWnd)
{
    return onInsertsReport(*outer(), [&](RDReportDocument& document) {
        return DesignerReportInserts::setReportAlerts(document, insertsWindowOf(hWnd));
    });
}

HRESULT CMDesignerReport::XDesignerReport::formulaWorkshop(LONG hWnd)
{
    return onInsertsReport(*outer(), [&](RDReportDocument& document) {
        return DesignerReportInserts::formulaWorkshop(document, insertsWindowOf(hWnd));
    });
}
