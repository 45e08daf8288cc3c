#pragma once
// The object-list argument of the designer interface's members that work
// on a selection, as model objects of the report the call is made on.
#include "platform/com/Variant.h"

class RDReportDefinition;
class RDReportObjectList;

// The list's report objects in argument order (DISP_E_TYPEMISMATCH for a
// variant that is not VT_ARRAY | VT_DISPATCH). An element that is null,
// not a report object of this library, gone, or an object of another
// report is E_INVALIDARG: every member reads each entry as an object of
// the report, as is an array whose elements are not IDispatch pointers.
// An empty array gives an empty list and S_OK.
[[nodiscard]] HRESULT ReportObjectsOfReport(const VARIANT& objectList, const RDReportDefinition& definition,
    RDReportObjectList& list);
