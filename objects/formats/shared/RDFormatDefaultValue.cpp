/*
 * Makes, counts and reads the default values that stand beside condition formulas. A new value
 * starts with no references; bindDefault adds the one that belongs to the slot, and
 * ReleaseDefaultValue gives it back, which deletes the value if nobody else holds it. Values of
 * the reference kinds keep just an address and read it at getValue time, so the storage must
 * outlive them or be replaced through SetDefaultReference. Binding does not refresh a value
 * already in the slot; that is the work of the SetDefault functions.
 */
#include "objects/formats/shared/RDFormatDefaultValue.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "fields/formulas/ConditionFormulas.h"
#include "fields/definitions/RDFieldDefinition.h"

#include <cstring>

#include <new>

RDFormatDefaultValue* RDFormatDefaultValue::makeNumber(double value)
{
    // Running out of memory for the object gives null here, which bindDefault turns into false.
    auto* made = new (std::nothrow) RDFormatDefaultValue(Kind::Number);
    if (made)
        made->setNumber(value);
    return made;
}

RDFormatDefaultValue* RDFormatDefaultValue::makeFlagReference(const uint16_t* storage)
{
    auto* made = new (std::nothrow) RDFormatDefaultValue(Kind::FlagReference);
    if (made)
        made->m_flag = storage;
    return made;
}

RDFormatDefaultValue* RDFormatDefaultValue::makeStringReference(const CString* storage)
{
    auto* made = new (std::nothrow) RDFormatDefaultValue(Kind::StringReference);
    if (made)
        made->m_text = storage;
    return made;
}

RDFormatDefaultValue* RDFormatDefaultValue::makeCopy(const std::vector<uint8_t>& bytes)
{
    auto* made = new (std::nothrow) RDFormatDefaultValue(Kind::Copy);
    if (made)
        made->m_copy = bytes;
    return made;
}

void RDFormatDefaultValue::addRef()
{
    m_references.fetch_add(1);
}

void RDFormatDefaultValue::release()
{
    // fetch_sub returns the count before the subtraction, so 1 means this was the last reference.
    // No member may be touched after the delete.
    if (m_references.fetch_sub(1) == 1)
        delete this;
}

uint32_t RDFormatDefaultValue::getValue(std::vector<uint8_t>& bytes) const
{
    switch (m_kind) {
    case Kind::Number:
        bytes = FormulaNumberBytes(m_number);
        return 0;
    case Kind::FlagReference:
        // A reference without storage has no value to give and falls through to the error below,
        // leaving the caller's bytes as they were.
        if (!m_flag)
            break;
        bytes = FormulaFlagBytes(*m_flag);
        return 0;
    case Kind::StringReference:
        if (!m_text)
            break;
        bytes = FormulaStringBytes(*m_text);
        return 0;
    case Kind::Copy:
        bytes = m_copy;
        return 0;
    }
    return ReportError(Status::NotSupported);
}

void RDFormatDefaultValue::setNumber(double value)
{
    // A value of 12.5 is kept as 1250. The kind test keeps a call meant for a number from touching
    // other kinds.
    if (m_kind == Kind::Number)
        m_number = value * 100.0;
}

void RDFormatDefaultValue::repoint(const uint16_t* storage)
{
    if (m_kind == Kind::FlagReference)
        m_flag = storage;
}

void RDFormatDefaultValue::repoint(const CString* storage)
{
    if (m_kind == Kind::StringReference)
        m_text = storage;
}

namespace {

template <typename Make> bool bindDefault(const RDFieldDefinition* formula, RDFormatDefaultValue*& slot, Make make)
{
    if (!formula) {
        ReleaseDefaultValue(slot);
        return true;
    }
    // The caller's new number or storage is ignored when a value exists, so binding twice is
    // harmless to the reference count.
    if (slot)
        return true;
    RDFormatDefaultValue* made = make();
    if (!made)
        return false;
    // This reference belongs to the slot; without it the first release by another holder would
    // delete the value under the slot.
    made->addRef();
    slot = made;
    return true;
}

} // namespace

bool BindDefaultNumber(const RDFieldDefinition* formula, double value, RDFormatDefaultValue*& slot)
{
    return bindDefault(formula, slot, [&] { return RDFormatDefaultValue::makeNumber(value); });
}

bool BindDefaultReference(const RDFieldDefinition* formula, const uint16_t* storage, RDFormatDefaultValue*& slot)
{
    return bindDefault(formula, slot, [&] { return RDFormatDefaultValue::makeFlagReference(storage); });
}

bool BindDefaultReference(const RDFieldDefinition* formula, const CString* storage, RDFormatDefaultValue*& slot)
{
    return bindDefault(formula, slot, [&] { return RDFormatDefaultValue::makeStringReference(storage); });
}

bool BindDefaultCopy(const RDFieldDefinition* formula, const void* bytes, RDFormatDefaultValue*& slot)
{
    // Both cases are settled inside bindDefault before it calls the maker, so the null maker never
    // runs. Leaving early also keeps a null formula away from getValueType and spares reading the
    // bytes when a value is already bound.
    if (!formula || slot)
        return bindDefault(formula, slot, [] { return static_cast<RDFormatDefaultValue*>(nullptr); });
    std::vector<uint8_t> copy;
    const auto* first = static_cast<const uint8_t*>(bytes);
    switch (formula->getValueType()) {
    case RDFieldDefinition::NumberType:
    case RDFieldDefinition::CurrencyType:
        copy.assign(first, first + sizeof(double));
        break;
    case RDFieldDefinition::BooleanType:
        copy.assign(first, first + sizeof(uint16_t));
        break;
    case RDFieldDefinition::StringType: {
        size_t units = 0;
        // The starting 1 just lets the loop begin. The terminator is counted too: "AB" ends with
        // units at 3, so 6 bytes are copied. The text must be terminated, as no length limits the
        // walk; memcpy reads units without asking for aligned bytes.
        for (char16_t unit = 1; unit != u'\0'; ++units)
            std::memcpy(&unit, first + units * sizeof(char16_t), sizeof unit);
        copy.assign(first, first + units * sizeof(char16_t));
        break;
    }
    default:
        // The slot is still empty here, so the formula is left without a default value.
        return false;
    }
    return bindDefault(formula, slot, [&] { return RDFormatDefaultValue::makeCopy(copy); });
}

void SetDefaultNumber(double value, RDFormatDefaultValue* dataValue)
{
    if (dataValue)
        dataValue->setNumber(value);
}

void SetDefaultReference(const uint16_t* storage, RDFormatDefaultValue* dataValue)
{
    if (dataValue)
        dataValue->repoint(storage);
}

void SetDefaultReference(const CString* storage, RDFormatDefaultValue* dataValue)
{
    if (dataValue)
        dataValue->repoint(storage);
}

void ReleaseDefaultValue(RDFormatDefaultValue*& slot)
{
    if (!slot)
        return;
    RDFormatDefaultValue* old = slot;
    // The slot is emptied before the release, so it does not point at a deleted object while
    // release runs.
    slot = nullptr;
    old->release();
}
