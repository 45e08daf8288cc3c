#pragma once
// A field definition an automation argument names (VariantToFieldDefinition:
// a field-definition automation object, or a field's formula form), with the
// hold a name lookup takes given back when the argument goes, on every path.
#include "platform/com/Variant.h"

class RDFieldDefinition;
class RDReportDocument;

class FieldArgument {
public:
    FieldArgument(RDReportDocument* document, const VARIANT& value);
    FieldArgument(const FieldArgument&) = delete;
    FieldArgument& operator=(const FieldArgument&) = delete;
    ~FieldArgument();

    // The field; none when the argument names no field.
    RDFieldDefinition* get() const { return m_field; }
    explicit operator bool() const { return m_field != nullptr; }

private:
    RDFieldDefinition* m_field = nullptr;
    bool m_held = false;
};
