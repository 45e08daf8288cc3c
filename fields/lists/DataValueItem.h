#pragma once
// An entry that carries one value of a field: its text as the list shows
// it and a private copy of the value, in the report's representation of
// the value type (a text as UTF-16 with its terminator). A null value has
// no copy. The field value browsers list them.
#include "fields/lists/VFieldListItem.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class DataValueItem : public VDialogListItem {
    DECLARE_DYNAMIC(DataValueItem)
public:
    // Copies `size` bytes from `data` (none: a null value). Throws
    // std::bad_alloc when the copy cannot be had.
    DataValueItem(const CString& text, int32_t valueType, const void* data, size_t size);

    int32_t getValueType() const { return m_valueType; }
    // Whether the entry names a parameter rather than holding a value.
    virtual bool isParameterReference() const { return false; }
    size_t getValueSize() const { return m_size; }
    // The copy; none for a null value.
    const void* getDataValue() const override { return m_size ? m_value.data() : nullptr; }

private:
    int32_t m_valueType;
    size_t m_size;
    // Whole words, so that every value type's copy is aligned.
    std::vector<uint64_t> m_value;
};

// A reference to a parameter field offered among a field's values: text and
// value are both "{" + the parameter's formula name + "}".
class PromptingVariableDataValueItem : public DataValueItem {
    DECLARE_DYNAMIC(PromptingVariableDataValueItem)
public:
    // Throws std::bad_alloc when the copy cannot be had.
    explicit PromptingVariableDataValueItem(const CString& reference);

    bool isParameterReference() const override { return true; }
};
