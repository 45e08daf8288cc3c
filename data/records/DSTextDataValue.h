#pragma once
// A cached copy of a text that a record keeps for a field, whatever the
// field's own value type: a group name's value is its text although the
// field takes the type of the field it groups on. The copy is sized by the
// text, read byte by byte (a text in a record slot need not be aligned),
// and the value compares as a string.
#include "data/values/DSDataValue.h"

class DSTextDataValue : public DSCachedDataValue {
    DECLARE_DYNAMIC(DSTextDataValue)
public:
    // A new value of `field` holding a copy of the terminated text at
    // `text` (none: a null value): 14594 when the object cannot be made,
    // 29954 with the cause 14594 when the copy cannot.
    [[nodiscard]] static uint32_t make(RDFieldDefinition* field, const void* text, DSTextDataValue*& made);

    // Frees the previous copy and keeps a copy of the terminated text at
    // `bytes` (none: the value becomes null). 29954 with the cause 14594
    // when memory is short; the value is then null.
    [[nodiscard]] uint32_t setValue(const void* bytes) override;

private:
    explicit DSTextDataValue(RDFieldDefinition* field);
};
