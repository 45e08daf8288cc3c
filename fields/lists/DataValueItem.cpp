/*
 * Copies a field value into storage the list item owns, so the caller's buffer is not needed after
 * construction.
 */
#include "fields/lists/DataValueItem.h"

#include "fields/definitions/RDFieldDefinition.h"

#include <cstring>

IMPLEMENT_DYNAMIC(DataValueItem, VDialogListItem)
IMPLEMENT_DYNAMIC(PromptingVariableDataValueItem, DataValueItem)

DataValueItem::DataValueItem(const CString& text, int32_t valueType, const void* data, size_t size)
    : VDialogListItem(text), m_valueType(valueType), m_size(data ? size : 0)
{
    // Reached for null data and also for a size of 0; both count as a null value.
    if (m_size == 0)
        return;
    // Rounds up to whole words: a four-character reference takes (4 + 1) * 2 = 10 bytes, hence 2
    // words.
    m_value.resize((m_size + sizeof(uint64_t) - 1) / sizeof(uint64_t));
    std::memcpy(m_value.data(), data, m_size);
}

PromptingVariableDataValueItem::PromptingVariableDataValueItem(const CString& reference)
    : DataValueItem(reference, RDFieldDefinition::StringType, reference.GetString(),
          (static_cast<size_t>(reference.GetLength()) + 1) * sizeof(char16_t))
{
}
