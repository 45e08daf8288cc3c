/*
 * Makes values over a caller's memory or over bytes of their own, both read through the same
 * buffer pointer and length.
 */
#include "engines/queryengine/common/QEBoundValue.h"

QEBoundValue* QEBoundValue::create(void* buffer, LONG length, const std::u16string& name)
{
    return new QEBoundValue(buffer, length, name);
}

QEBoundValue::QEBoundValue(void* buffer, LONG length, const std::u16string& name)
    : m_buffer(buffer), m_length(length), m_name(name)
{
}

QEBoundValue* QEBoundValue::createHolding(std::vector<uint8_t> bytes, LONG type, const std::u16string& name)
{
    auto* value = new QEBoundValue(nullptr, static_cast<LONG>(bytes.size()), name);
    value->m_held = std::move(bytes);
    // Taken from m_held once it owns the bytes; resizing m_held later could leave m_buffer
    // dangling.
    value->m_buffer = value->m_held.data();
    value->m_type = type;
    return value;
}

HRESULT QEBoundValue::setValueType(LONG type)
{
    m_type = type;
    return S_OK;
}
