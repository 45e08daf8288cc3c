#pragma once
// The object-list argument of the designer report interface: a VARIANT of
// a one-dimensional array of IDispatch (VT_ARRAY | VT_DISPATCH) whose
// elements are automation objects of report objects, turned into the list
// of their model objects in the array's order.
#include "platform/com/Variant.h"

class RDReportDefinition;
class RDReportObjectList;

// Appends the model object of each element to `list`. DISP_E_TYPEMISMATCH
// for any other variant type (a by-reference array included) or an array
// that holds no IDispatch; E_INVALIDARG for a null array, an array of more
// than one dimension, or an element that is null or no report object of
// `report` (what the members would otherwise take for a report object).
// A lower bound above the upper bound gives an empty list and S_OK. On a
// failure the elements appended so far stay in the list.
HRESULT ReportObjectListFromVariant(const VARIANT& objectList, const RDReportDefinition& report,
    RDReportObjectList& list);
