#pragma once
// The field an automation argument names for a cross-tab grouping, held
// while the call runs: a field-definition object of the report or its name
// in formula form, and only a field that can be grouped on (not memo, BLOB
// or picture, not a parameter or another field without a value per
// record).
#include "platform/com/Variant.h"

class RDFieldDefinition;
class RDReportDocument;

class CrossTabGroupingField {
public:
    CrossTabGroupingField() = default;
    CrossTabGroupingField(const CrossTabGroupingField&) = delete;
    CrossTabGroupingField& operator=(const CrossTabGroupingField&) = delete;
    // Lets go of the field when the name held it.
    ~CrossTabGroupingField();

    // Whether `value` names a field of `document` that can be grouped on.
    bool read(RDReportDocument* document, const VARIANT& value);
    RDFieldDefinition* get() const { return m_field; }

private:
    RDFieldDefinition* m_field = nullptr;
    bool m_held = false;
};
