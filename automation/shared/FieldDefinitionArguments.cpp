/*
 * Finds the field an automation argument means, either by unwrapping an interface to its model
 * object or by looking up a name through the document's formula interface. Ownership differs: a
 * field from an object comes back without a hold, one found by name with a hold the caller must
 * release.
 */
#include "automation/shared/FieldDefinitionArguments.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/automation/CSDualObject.h"
#include "foundation/automation/CSProxy.h"
#include "report/document/RDReportDocument.h"
#include "report/formulas/RDReportFormulaInterface.h"

RDFieldDefinition* FieldDefinitionFromInterface(IUnknown* object)
{
    auto* proxy = dynamic_cast<CSProxy*>(CSDualObject::fromInterface(object));
    return proxy ? dynamic_cast<RDFieldDefinition*>(proxy->getModelObject()) : nullptr;
}

bool VariantToFieldDefinition(RDReportDocument* document, const VARIANT& value, RDFieldDefinition*& field,
    bool& held)
{
    // Cleared first, so that a false return leaves no field and no hold.
    field = nullptr;
    held = false;
    switch (value.vt) {
    case VT_DISPATCH:
        field = FieldDefinitionFromInterface(value.pdispVal);
        return field != nullptr;
    case VT_DISPATCH | VT_BYREF:
        field = value.ppdispVal ? FieldDefinitionFromInterface(*value.ppdispVal) : nullptr;
        return field != nullptr;
    case VT_UNKNOWN:
        field = FieldDefinitionFromInterface(value.punkVal);
        return field != nullptr;
    case VT_UNKNOWN | VT_BYREF:
        field = value.ppunkVal ? FieldDefinitionFromInterface(*value.ppunkVal) : nullptr;
        return field != nullptr;
    case VT_BSTR:
    case VT_BSTR | VT_BYREF: {
        const BSTR text = value.vt == VT_BSTR ? value.bstrVal : (value.pbstrVal ? *value.pbstrVal : nullptr);
        CString name = text ? CString(text) : CString();
        // The formula form names the field inside braces.
        if (name.GetLength() > 2 && name[0] == u'{' && name[name.GetLength() - 1] == u'}')
            name = name.Mid(1, name.GetLength() - 2);
        RDReportFormulaInterface* formulas = document ? document->getFormulaInterface() : nullptr;
        // A lookup result other than 0 is a failure even if a field was set, so the field is
        // cleared again.
        if (name.IsEmpty() || !formulas || formulas->findFieldByFormulaName(name, field) != 0 || !field) {
            field = nullptr;
            return false;
        }
        field->addHold();
        held = true;
        return true;
    }
    default:
        return false;
    }
}
