#pragma once
// The objects `lumora automation --object` and `--field` name, from which
// the steps after them start: a report object by its section's name (as
// the sections collection knows it: RHa, GH1a, Da ...) and its own, and a
// field definition by its formula form ({orders.amount}, {@Total},
// {?Year}, {#Balance}, {%Margin}, a summary by its formula name).
#include "platform/com/ComPtr.h"
#include "platform/com/IDispatch.h"

#include <string>

class RDReportDocument;
struct IReport;

// "SECTION/NAME": the section's ISections.Item, then its ISection's
// ReportObjects.Item, by member names. False, with `problem` saying which
// name fits nothing, for a text without the '/', a section the report does
// not have or an object its section does not have.
bool FindAutomationObject(IDispatch& report, const std::string& text, ComPtr<IDispatch>& object,
    std::string& problem);

// The definition the report's field manager finds for the formula form,
// braces optional (a database field the report has not used yet is made
// from its table's column), as its automation object. False, with
// `problem` ("{x.y}: the report has no such field"), for a form that names
// no field.
bool FindAutomationField(RDReportDocument& document, const std::string& text, ComPtr<IDispatch>& field,
    std::string& problem);
