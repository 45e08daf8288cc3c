/*
 * Adds an unbound field to a section: a new formula field with a fixed formula for its value type,
 * and a field object that shows it. The interface method takes the automation lock and clears the
 * result, then the proxy picks a free name, creates and compiles the formula, announces the
 * change, and places the object. Naming comes first because it also rejects value types outside
 * the table, before anything has been created. Formula and object end up sharing that one name.
 */
#include "automation/sections/RDSectionProxy.h"

#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/formulas/UnboundFieldFormula.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/containers/CSObjectName.h"
#include "objects/text/NewObjectFonts.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDSection.h"

#include <string>

namespace {

// The value types an unbound field takes and the word in its name.
struct UnboundFieldType {
    LMFieldValueType valueType;
    const char16_t* typeName;
};

// Searched by value, so the order is free. A type missing here is refused with E_INVALIDARG, and
// the word becomes part of the names users see, as in UnboundDateTime1.
constexpr UnboundFieldType unboundFieldTypes[] = {
    {lmNumberField, u"Number"},
    {lmCurrencyField, u"Currency"},
    {lmBooleanField, u"Boolean"},
    {lmDateField, u"Date"},
    {lmTimeField, u"Time"},
    {lmStringField, u"String"},
    {lmDateTimeField, u"DateTime"},
};

// Names are tried from 1 up to here.
constexpr int32_t unboundNameLimit = 16000;

} // namespace

// Finds the lowest free number for the type: with UnboundNumber1 and UnboundNumber2 taken, the
// answer is UnboundNumber3. It reserves nothing, so the name must be used under the same
// automation lock. On failure `name` may hold the last candidate tried and is not to be used.
HRESULT RDSectionProxy::nameUnboundField(LMFieldValueType valueType, CString& name) const
{
    RDSection* section = getSection();
    RDReportDefinition* definition = section ? section->getReportDefinition() : nullptr;
    auto* fields = definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
    if (!fields)
        return E_POINTER;
    const UnboundFieldType* type = nullptr;
    for (const UnboundFieldType& candidate : unboundFieldTypes)
        if (candidate.valueType == valueType)
            type = &candidate;
    if (!type)
        return E_INVALIDARG;
    // The name must be free among the formulas and among the document's
    // objects: the new field object takes it as well.
    const auto* registry = dynamic_cast<const CSObjectNameManager*>(static_cast<CSDoc*>(m_document));
    for (int32_t i = 1;; ++i) {
        // The limit itself is not tried: the last number is 15999, after which the add fails
        // instead of searching on.
        if (i >= unboundNameLimit)
            return E_OUTOFMEMORY;
        name = CString(u"Unbound") + type->typeName + CString::FromUtf8(std::to_string(i));
        if (!fields->findFormulaFieldByName(name) && !(registry && registry->findObject(name)))
            return S_OK;
    }
}

HRESULT RDSectionProxy::addUnboundFieldObject(LMFieldValueType valueType, LONG left, LONG top, IDispatch** result)
{
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT reached = reachForAdd(section, document); FAILED(reached))
        return reached;
    CString name;
    if (HRESULT named = nameUnboundField(valueType, name); FAILED(named))
        return named;
    // Cannot stay null: nameUnboundField has already searched the same table for this value and
    // failed if it was absent.
    const UnboundFieldType* type = nullptr;
    for (const UnboundFieldType& candidate : unboundFieldTypes)
        if (candidate.valueType == valueType)
            type = &candidate;
    RDReportDefinition* definition = section->getReportDefinition();
    auto* fields = dynamic_cast<RDFieldManager*>(definition->getFieldManager());
    RDFormulaFieldDefinition* formula = nullptr;
    if (const uint32_t status = fields->createFormulaField(name, formula, RDFormulaFieldDefinition::ReportFormula))
        return SetAutomationErrorFromStatus(IID_ISection, status);
    CString text;
    int32_t bytes = 0;
    // The type library's value types are the internal ones plus one.
    GetUnboundFieldFormula(static_cast<int32_t>(type->valueType) - 1, text, bytes);
    formula->setFormulaText(text, document->getFormulaSyntax());
    // Its result is not looked at: the text is fixed and the field is new.
    (void)formula->compile();
    // Sent once the formula has its text and has been compiled, so listeners do not meet a
    // half-built field.
    document->fireChange(nullptr, HintFormulaFieldsChanged, nullptr);
    document->setModified(TRUE, FALSE);
    RDReportObject* made = nullptr;
    if (HRESULT created = createFieldObject(formula, NewObjectFonts::FieldKind, made); FAILED(created))
        return created;
    // The object keeps the size createFieldObject gave it; only the position comes from the
    // caller.
    if (HRESULT placed = finishAdd(made, left, top, made->getWidth(), made->getHeight(), result); FAILED(placed))
        return placed;
    // The last step gives the placed object the formula's name, which is why nameUnboundField also
    // looked among the document's objects.
    if (const uint32_t status = definition->renameObject(made, name))
        return SetAutomationErrorFromStatus(IID_ISection, status);
    return S_OK;
}

HRESULT RDSectionProxy::XSection::AddUnboundFieldObject(LMFieldValueType valueType, LONG left, LONG top,
    IDispatch** object)
{
    const AutomationLock lock;
    if (!object)
        return E_POINTER;
    *object = nullptr;
    return outer()->addUnboundFieldObject(valueType, left, top, object);
}
