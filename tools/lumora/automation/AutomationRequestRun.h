#pragma once
// Runs one step of `lumora automation` against the object it starts from
// and prints its line, as the command line's steps and a script's share.
#include "platform/com/IDispatch.h"
#include "tools/lumora/automation/AutomationRequest.h"

#include <string>

class RDReportDocument;

// "LEAD" (a script's line number and a tab, or nothing), then the shown
// step, the HRESULT in hexadecimal and the value or failure text,
// separated by tabs.
void PrintAutomationLine(const std::string& lead, const std::string& shown, HRESULT result, const std::string& text);

// Runs a get, put or call: its run-time arguments first take their values,
// a field's from the report's field manager in `document` (one it finds
// none for fails the step with E_INVALIDARG), a path's from its get on
// `object` (whose failure is the step's). Prints the step's line; whether
// it succeeded.
bool RunAutomationRequest(IDispatch& object, AutomationRequest& request, RDReportDocument* document,
    const std::string& lead = {});
