// The designer report interface's insertions of groups, summaries, running
// totals, charts and fields, and the experts.
#include "automation/designer/CMDesignerReport.h"

HRESULT CMDesignerReport::XDesignerReport::insertGroup()
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::insertSummary(IDispatch*)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::editReportRecordSortOrder(LONG)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::editGroupSortOrder(LONG, IReportObject*)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::reportExpert(LONG, IDispatch*, VARIANT, VARIANT_BOOL*)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::DeleteGroup(LONG)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::insertChart(LONG, IDispatch*)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::changeGroupExpert(LONG)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::getNSummaryFieldsInGroup(LONG*)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::editRecordSelectionFormula(LONG)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::editGroupSelectionFormula(LONG)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::newFormula(LONG)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::newParameterField(LONG)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::deleteGroupByGroupSection(ISection*)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::selectExpert(LONG, IDispatch*)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::reenterReportExpert(LONG, IDispatch*, VARIANT)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::styleExpert(LONG)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::newRunningTotalField(LONG)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::needSQLExpressions(VARIANT_BOOL*)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::newSQLExpressionField(LONG)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::insertRunningTotal(IDispatch*)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::changeReportHierarchicalOptions(LONG)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::enableInsertSummary(VARIANT_BOOL*)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::isOLAPReport(VARIANT_BOOL*)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::setReportAlerts(LONG)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::formulaWorkshop(LONG)
{
    return E_NOTIMPL;
}
