/*
 * Turns the text of an object or field option into the IDispatch on which later automation steps
 * start. Objects are reached by member names alone, first through Sections and then through the
 * ReportObjects of the section found, while fields are looked up in the report's field manager and
 * then asked for their automation object. Both searches answer false with a finished message in
 * `problem`, in which the user's text has passed through TerminalSafe.
 */
#include "tools/lumora/automation/AutomationTargets.h"

#include "automation/parameters/RDPromptingVarFieldDefinitionProxy.h"
#include "automation/shared/RDFieldDefinitionProxy.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/base/Utf.h"
#include "platform/mfc/core/CString.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/automation/AutomationCalls.h"
#include "tools/lumora/automation/AutomationPath.h"
#include "tools/lumora/automation/AutomationValueText.h"
#include "tools/lumora/host/TerminalText.h"

#include <vector>

namespace {

// `collection`.Item(name) reached from `from` by member names, as a script
// names it.
HRESULT automationItemByName(IDispatch& from, const char16_t* collection, const std::string& name,
    ComPtr<IDispatch>& item)
{
    // The path has two steps: the collection is read as a property without arguments, then Item is
    // called on it with the name as its one argument.
    std::vector<AutomationStep> steps(2);
    steps[0].name = collection;
    steps[1].name = u"Item";
    steps[1].call = true;
    steps[1].arguments.push_back(AutomationValue::fromText(FromUtf8(name)));
    AutomationValue answered;
    if (const HRESULT found = GetAutomationPath(from, steps, answered.get()); FAILED(found))
        return found;
    VARIANT& value = answered.get();
    // A value that is no object, or a null object, counts as a failure, so a caller may
    // dereference `item` after a success.
    if (value.vt != VT_DISPATCH || !value.pdispVal)
        return DISP_E_TYPEMISMATCH;
    // The reference moves from the variant to `item`. Marking the variant empty afterwards leaves
    // one owner; otherwise clearing it would release the object a second time.
    item = ComPtr<IDispatch>::adopt(value.pdispVal);
    value.vt = VT_EMPTY;
    return S_OK;
}

std::string automationTargetFailure(const std::string& what, HRESULT result)
{
    // A bad index already means that the collection has no such name, so the sentence stands
    // alone. Any other result adds its own text in parentheses, since the name may not be the
    // cause.
    if (result == DISP_E_BADINDEX)
        return what;
    return what + " (" + AutomationFailureText(result) + ")";
}

} // namespace

bool FindAutomationObject(IDispatch& report, const std::string& text, ComPtr<IDispatch>& object,
    std::string& problem)
{
    // The first slash divides the text, so "GH1a/Net/Tax" asks section GH1a for the object
    // "Net/Tax". Empty halves are not refused here but go on to the lookups.
    const size_t slash = text.find('/');
    if (slash == std::string::npos) {
        problem = "--object " + TerminalSafe(text) + ": not SECTION/NAME";
        return false;
    }
    const std::string sectionName = text.substr(0, slash);
    const std::string objectName = text.substr(slash + 1);
    ComPtr<IDispatch> section;
    if (const HRESULT found = automationItemByName(report, u"Sections", sectionName, section); FAILED(found)) {
        problem = automationTargetFailure("--object " + TerminalSafe(text) + ": the report has no section '"
            + TerminalSafe(sectionName) + "'", found);
        return false;
    }
    if (const HRESULT found = automationItemByName(*section, u"ReportObjects", objectName, object); FAILED(found)) {
        problem = automationTargetFailure("--object " + TerminalSafe(text) + ": the section " + TerminalSafe(sectionName)
            + " has no object '" + TerminalSafe(objectName) + "'", found);
        return false;
    }
    return true;
}

bool FindAutomationField(RDReportDocument& document, const std::string& text, ComPtr<IDispatch>& field,
    std::string& problem)
{
    // The length test comes first because front() and back() must not be called on an empty text.
    // "{orders.amount}" becomes "orders.amount", and a text with just one of the braces is looked
    // up as it stands.
    const bool braced = text.size() >= 2 && text.front() == '{' && text.back() == '}';
    const std::string name = braced ? text.substr(1, text.size() - 2) : text;
    RDReportDefinition* definition = document.getReportDefinition();
    RDFieldManagerInterface* manager = definition ? definition->getFieldManager() : nullptr;
    RDFieldDefinition* found = nullptr;
    // The cast below holds only for a report field manager, so the kind is asked first; any other
    // manager, or none, ends as a field not found.
    if (manager && manager->isReportFieldManager()) {
        // A name that fits no column leaves its status as the thread's
        // error; the problem below says what was not found.
        if (static_cast<RDFieldManager*>(manager)->findFieldByFormulaName(CString::FromUtf8(name), found) != 0)
            found = nullptr;
        ClearCurrentError();
    }
    if (!found) {
        problem = TerminalSafe(text) + ": the report has no such field";
        return false;
    }
    // Whatever hands out a field definition installs its automation object
    // first; kinds without one of their own hand out the plain one.
    RDFieldDefinitionProxy::install();
    RDPromptingVarFieldDefinitionProxy::install();
    if (const HRESULT made = found->queryProxyInterface(IID_IDispatch, reinterpret_cast<void**>(field.out()));
        FAILED(made)) {
        problem = TerminalSafe(text) + ": " + AutomationFailureText(made);
        return false;
    }
    return true;
}
