#include "formula/interpreter/FLVariableStore.h"

#include "formula/variables/FLFormulaVariable.h"
#include "foundation/errors/StatusCodes.h"

#include <new>

FLVariableValueTable::~FLVariableValueTable()
{
    for (Entry& entry : m_entries)
        m_pool.freeValue(entry.value);
}

FLVariableValueTable::Entry* FLVariableValueTable::find(const FLFormulaVariable& variable)
{
    for (Entry& entry : m_entries) {
        if (entry.variable == &variable)
            return &entry;
    }
    return nullptr;
}

uint32_t FLVariableValueTable::readVariable(const FLFormulaVariable& variable, FLEvalValuePool& pool,
                                            FLEvalValue*& value)
{
    if (const Entry* entry = find(variable))
        return pool.copyValue(*entry->value, value);
    return pool.makeDefaultValue(variable.getValueType(), value);
}

uint32_t FLVariableValueTable::writeVariable(const FLFormulaVariable& variable, const FLEvalValue& value)
{
    FLEvalValue* copy = nullptr;
    if (const uint32_t status = m_pool.copyValue(value, copy))
        return status;
    if (Entry* entry = find(variable)) {
        m_pool.freeValue(entry->value);
        entry->value = copy;
        return Status::Ok;
    }
    try {
        m_entries.push_back({&variable, copy});
    } catch (const std::bad_alloc&) {
        m_pool.freeValue(copy);
        return Status::MemoryFull;
    }
    return Status::Ok;
}

void FLVariableValueTable::resetVariable(const FLFormulaVariable& variable)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->variable == &variable) {
            m_pool.freeValue(it->value);
            m_entries.erase(it);
            return;
        }
    }
}
