#pragma once
// The work of the designer report interface's members that insert groups,
// summaries, running totals, charts and fields and run the experts, once
// the interface's road has been taken (module state, the automation lock,
// a document with a report definition). Each opens its dialog through the
// designer's experts (DesignerReportExperts.h), builds the command that
// follows from what the user chose and runs it through the report's
// history, asking first for a command that cannot be undone. A cancelled
// dialog is S_OK with nothing changed; a failing command is its status as
// error information of IDReport.
#include "platform/base/WinTypes.h"
#include "platform/com/Variant.h"

#include <cstdint>

class RDReportDocument;
class RDReportObject;
class RDSection;
struct IDispatch;

namespace DesignerReportInserts {

// The report's own work under each member of the same name.
HRESULT insertGroup(RDReportDocument& document);
HRESULT insertSummary(RDReportDocument& document, RDReportObject* fieldObject);
HRESULT insertRunningTotal(RDReportDocument& document, RDReportObject* fieldObject);
HRESULT insertChart(RDReportDocument& document, RDReportObject* crossTab);
HRESULT enableInsertSummary(RDReportDocument& document, VARIANT_BOOL* enable);
HRESULT getNSummaryFieldsInGroup(RDReportDocument& document, int32_t* count);
HRESULT editReportRecordSortOrder(RDReportDocument& document, HWND owner);
HRESULT editGroupSortOrder(RDReportDocument& document, HWND owner, RDReportObject* reportObject);
// changeGroupExpert and DeleteGroup alike.
HRESULT changeGroups(RDReportDocument& document, HWND owner);
HRESULT deleteGroupByGroupSection(RDReportDocument& document, RDSection* section);
HRESULT selectExpert(RDReportDocument& document, HWND owner, RDReportObject* fieldObject);
// The record selection formula (`groupSelection` false) or the group
// selection formula edited in the formula workshop.
HRESULT editSelectionFormula(RDReportDocument& document, HWND owner, bool groupSelection);
HRESULT newFormula(RDReportDocument& document, HWND owner);
HRESULT formulaWorkshop(RDReportDocument& document, HWND owner);
HRESULT newParameterField(RDReportDocument& document, HWND owner);
HRESULT newRunningTotalField(RDReportDocument& document, HWND owner);
HRESULT newSQLExpressionField(RDReportDocument& document, HWND owner);
HRESULT needSQLExpressions(RDReportDocument& document, VARIANT_BOOL* need);
HRESULT changeReportHierarchicalOptions(RDReportDocument& document);
HRESULT setReportAlerts(RDReportDocument& document, HWND owner);
HRESULT styleExpert(RDReportDocument& document, HWND owner);
HRESULT reportExpert(RDReportDocument& document, HWND owner, IDispatch* data, const VARIANT& designers,
    VARIANT_BOOL* cancelled);
HRESULT reenterReportExpert(RDReportDocument& document, HWND owner, IDispatch* components);
HRESULT isOLAPReport(RDReportDocument& document, VARIANT_BOOL* olap);

// Where the report expert leaves the host's data object (held with a
// reference) and designers list (a copy) for the experts and wizards that
// follow; none until a host gives them.
IDispatch* getCurrentDataObject();
const VARIANT& getCurrentDesigners();

} // namespace DesignerReportInserts
