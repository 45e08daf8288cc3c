#pragma once
// The field definitions that automation arguments name: an automation
// object of this library whose model object is a field definition, or, for
// a VARIANT, also a field's name in formula form ("{Orders.Amount}") that
// the report's formula language finds.
#include "platform/com/Variant.h"

class RDFieldDefinition;
class RDReportDocument;
struct IUnknown;

// The field definition behind `object`; none for null, an object of
// another component or one whose model object is no field definition.
RDFieldDefinition* FieldDefinitionFromInterface(IUnknown* object);

// The field `value` names: an IDispatch or IUnknown (also by reference) as
// above, or a BSTR (also by reference) looked up in `document`; then the
// field is held and `held` set, and the caller releases the hold. False
// otherwise.
bool VariantToFieldDefinition(RDReportDocument* document, const VARIANT& value, RDFieldDefinition*& field,
    bool& held);
