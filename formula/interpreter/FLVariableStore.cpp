#include "formula/interpreter/FLVariableStore.h"

#include "formula/state/FLFormulaVariableState.h"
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

uint32_t FLVariableValueTable::writeVariable(const FLFormulaVariable& variable, FLEvalValuePool& pool,
                                             const FLEvalValue& value)
{
    if (Entry* entry = find(variable))
        return m_pool.assignValue(entry->value, value);
    FLEvalValue* copy = nullptr;
    if (const uint32_t status = m_pool.copyValue(value, copy))
        return status;
    try {
        m_entries.push_back({&variable, copy});
    } catch (const std::bad_alloc&) {
        m_pool.freeValue(copy);
        return pool.raise(Status::MemoryFull);
    }
    return Status::Ok;
}

const FLEvalValue* FLVariableValueTable::findValue(const FLFormulaVariable& variable)
{
    const Entry* entry = find(variable);
    return entry ? entry->value : nullptr;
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

// The state takes variables as it keeps them: not constant, since reading
// may make the slot.
uint32_t FLStateVariables::readVariable(const FLFormulaVariable& variable, FLEvalValuePool& pool, FLEvalValue*& value)
{
    value = nullptr;
    FLFormulaVarValue* slot = m_state.getVarValue(const_cast<FLFormulaVariable*>(&variable));
    if (!slot)
        return pool.raise(Status::MemoryFull);
    return slot->readValue(pool, value);
}

uint32_t FLStateVariables::writeVariable(const FLFormulaVariable& variable, FLEvalValuePool& pool,
                                         const FLEvalValue& value)
{
    FLFormulaVarValue* slot = m_state.getVarValueForWrite(const_cast<FLFormulaVariable*>(&variable));
    if (!slot)
        return pool.raise(Status::MemoryFull);
    return slot->writeValue(pool, value);
}

void FLStateVariables::resetVariable(const FLFormulaVariable& variable)
{
    if (FLFormulaVarValue* slot = m_state.getVarValueForWrite(const_cast<FLFormulaVariable*>(&variable)))
        slot->takeValue(nullptr, 0);
}
