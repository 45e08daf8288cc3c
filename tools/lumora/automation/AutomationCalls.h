#pragma once
// Drives an automation object by the names of a path, as a script would:
// each step's name through IDispatch::GetIDsOfNames, its call through
// Invoke, every step but the last giving the object of the next.
#include "tools/lumora/automation/AutomationPath.h"

#include "platform/com/IDispatch.h"

#include <vector>

// The value the last step answers, in `result` (cleared first). A step
// before the last that answers no object gives DISP_E_TYPEMISMATCH; an
// empty path E_INVALIDARG. Any other failure is the member's own HRESULT,
// its error information left to the caller.
HRESULT GetAutomationPath(IDispatch& root, const std::vector<AutomationStep>& steps, VARIANT& result);

// Calls the method the last step names with DISPATCH_METHOD alone, as a
// script's call statement does; failures as GetAutomationPath.
HRESULT CallAutomationPath(IDispatch& root, const std::vector<AutomationStep>& steps, VARIANT& result);

// Sets the property the last step names to `value` (DISPATCH_PROPERTYPUT,
// the value as the DISPID_PROPERTYPUT argument after the step's own
// arguments); failures as GetAutomationPath.
HRESULT PutAutomationPath(IDispatch& root, const std::vector<AutomationStep>& steps, const VARIANT& value);
