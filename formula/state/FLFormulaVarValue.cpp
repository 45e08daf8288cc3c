#include "formula/state/FLFormulaVarValue.h"

#include "formula/errors/FormulaErrorIds.h"
#include "formula/values/FLEvalValuePool.h"
#include "formula/variables/FLFormulaVariable.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <new>

IMPLEMENT_DYNAMIC(FLFormulaVarValue, CSObject)
IMPLEMENT_DYNAMIC(FLFormulaVarValueSetBase, CSObjectArray)
IMPLEMENT_DYNAMIC(FLFormulaVarValueSet, FLFormulaVarValueSetBase)

namespace {

uint32_t readBound(FLEvalValuePool& pool, FLValueType base, const FLEvalValue& value, FLVarValueBound& bound)
{
    switch (base) {
    case FLType::Number:
    case FLType::Currency:
        return pool.readNumber(value, bound.amount);
    case FLType::Boolean: {
        bool boolean = false;
        const uint32_t status = pool.readBoolean(value, boolean);
        bound.boolean = boolean ? 1 : 0;
        return status;
    }
    case FLType::Date:
        return pool.readDate(value, bound.date);
    case FLType::Time:
        return pool.readTime(value, bound.time);
    case FLType::DateTime:
        return pool.readDateTime(value, bound.date, bound.time);
    default:
        return pool.readString(value, bound.text);
    }
}

// A single value or a range into one entry.
uint32_t readEntry(FLEvalValuePool& pool, FLValueType base, bool range, const FLEvalValue& value,
    FLVarValueEntry& entry)
{
    if (value.kind != FLEvalKind::Range) {
        entry.flags = FLRangeFlag::Closed;
        if (uint32_t status = readBound(pool, base, value, entry.lower))
            return status;
        if (range)
            entry.upper = entry.lower;
        return 0;
    }
    if (!range || !value.lower || !value.upper)
        return pool.raise(FormulaError::BadFormulaCode);
    entry.flags = value.flags;
    if (uint32_t status = readBound(pool, base, *value.lower, entry.lower))
        return status;
    return readBound(pool, base, *value.upper, entry.upper);
}

uint32_t makeBound(FLEvalValuePool& pool, uint32_t kind, const FLVarValueBound& bound, FLEvalValue*& value)
{
    if (uint32_t status = pool.allocValue(kind, 0, value))
        return status;
    value->amount = bound.amount;
    value->boolean = bound.boolean;
    value->date = bound.date;
    value->time = bound.time;
    if (kind == FLEvalKind::String)
        value->text = bound.text;
    return 0;
}

// One entry as a single value or, with `rangeKind`, a range of that kind.
uint32_t makeEntry(FLEvalValuePool& pool, uint32_t kind, uint32_t boundKind, const FLVarValueEntry& entry,
    FLEvalValue*& value)
{
    if (kind != FLEvalKind::Range)
        return makeBound(pool, kind, entry.lower, value);
    FLEvalValue* range = nullptr;
    if (uint32_t status = pool.allocValue(FLEvalKind::Range, 0, range))
        return status;
    range->elementKind = boundKind;
    range->flags = entry.flags;
    uint32_t status = makeBound(pool, boundKind, entry.lower, range->lower);
    status = status ? status : makeBound(pool, boundKind, entry.upper, range->upper);
    if (status) {
        pool.freeValue(range);
        return status;
    }
    value = range;
    return 0;
}

} // namespace

FLFormulaVarValue::FLFormulaVarValue(FLFormulaVariable* variable) : m_variable(variable) {}

uint32_t FLFormulaVarValue::addRef()
{
    return ++m_references;
}

uint32_t FLFormulaVarValue::release()
{
    if (m_references > 0)
        --m_references;
    const uint32_t count = m_references;
    if (count == 0)
        delete this;
    return count;
}

void FLFormulaVarValue::takeValue(std::unique_ptr<FLVarValueBlock> block, uint16_t count)
{
    m_block = std::move(block);
    m_count = m_block ? count : 0;
}

bool FLFormulaVarValue::equals(const FLFormulaVarValue& other) const
{
    if (m_variable != other.m_variable || m_count != other.m_count)
        return false;
    if (!m_block || !other.m_block)
        return !m_block && !other.m_block;
    return m_block->equals(*other.m_block);
}

FLFormulaVarValue* FLFormulaVarValue::deepCopy() const
{
    std::unique_ptr<FLVarValueBlock> block;
    if (m_block) {
        block = m_block->copy();
        if (!block)
            return nullptr;
    }
    auto* copy = new (std::nothrow) FLFormulaVarValue(m_variable);
    if (copy)
        copy->takeValue(std::move(block), m_count);
    return copy;
}

uint32_t FLFormulaVarValue::readValue(FLEvalValuePool& pool, FLEvalValue*& value) const
{
    value = nullptr;
    const FLValueType type = m_variable->getValueType();
    if (!m_block)
        return pool.makeDefaultValue(type, value);
    uint32_t kind = 0;
    uint32_t elementKind = 0;
    uint32_t elementRangeKind = 0;
    if (!EvalKindOfValueType(type, kind, elementKind, elementRangeKind) || m_block->getType() != type)
        return pool.raise(FormulaError::BadFormulaCode);
    if (kind != FLEvalKind::Array)
        return makeEntry(pool, kind, elementKind, m_block->entry(0), value);
    FLEvalValue* array = nullptr;
    if (uint32_t status = pool.allocValue(FLEvalKind::Array, m_block->getEntryCount(), array))
        return status;
    array->elementKind = elementKind;
    array->elementRangeKind = elementRangeKind;
    for (uint16_t i = 0; i < m_block->getEntryCount(); ++i) {
        if (uint32_t status = makeEntry(pool, elementKind, elementRangeKind, m_block->entry(i), array->elements[i])) {
            pool.freeValue(array);
            return status;
        }
    }
    value = array;
    return 0;
}

uint32_t FLFormulaVarValue::writeValue(FLEvalValuePool& pool, const FLEvalValue& value)
{
    const FLValueType type = m_variable->getValueType();
    const FLValueType base = BaseValueType(type);
    const bool range = IsRangeValueType(type);
    const bool array = IsArrayValueType(type);
    if (!FLVarValueBlock::holdsValueType(type))
        return pool.raise(FormulaError::BadFormulaCode);
    const bool givenArray = value.kind == FLEvalKind::Array;
    if (givenArray && !array)
        return pool.raise(FormulaError::BadFormulaCode);
    const uint16_t count = givenArray ? value.count : 1;
    std::unique_ptr<FLVarValueBlock> block = FLVarValueBlock::make(type, count);
    if (!block)
        return pool.raise(Status::MemoryFull);
    for (uint16_t i = 0; i < block->getEntryCount(); ++i) {
        const FLEvalValue* element = givenArray ? value.elements[i] : &value;
        if (!element)
            return pool.raise(FormulaError::BadFormulaCode);
        if (uint32_t status = readEntry(pool, base, range, *element, block->entry(i)))
            return status;
    }
    takeValue(std::move(block), array ? count : 0);
    return 0;
}

FLFormulaVarValue* FLFormulaVarValueSet::findVariable(const FLFormulaVariable* variable) const
{
    for (int32_t i = 0; i < getSize(); ++i) {
        if (valueAt(i)->getVariable() == variable)
            return valueAt(i);
    }
    return nullptr;
}

bool FLFormulaVarValueSet::addValue(FLFormulaVarValue* value)
{
    if (!value || find(value) >= 0)
        return false;
    return add(value);
}
