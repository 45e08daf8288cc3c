#pragma once
// The default value bound to a condition formula: the design value of the
// option the formula sets, read by the formula as DefaultAttribute and
// taken when the formula yields none. Bound by number it keeps its own
// copy (the value x 100, as the data engine keeps numbers); bound by
// reference it reads the option member itself, so it always shows the
// current design value. Counted; the binders below make, keep and drop it.
#include "report/formulas/FormulaDefaultValue.h"
#include "platform/mfc/core/CString.h"

#include <atomic>

class RDFieldDefinition;

class RDFormatDefaultValue final : public FormulaDefaultValue {
public:
    static RDFormatDefaultValue* makeNumber(double value);
    static RDFormatDefaultValue* makeFlagReference(const uint16_t* storage);
    static RDFormatDefaultValue* makeStringReference(const CString* storage);
    // A copy of a value already in the form of a formula result.
    static RDFormatDefaultValue* makeCopy(const std::vector<uint8_t>& bytes);

    void addRef() override;
    void release() override;
    uint32_t getValue(std::vector<uint8_t>& bytes) const override;

    // A number value takes value x 100; other kinds ignore it.
    void setNumber(double value);
    // A reference value reads the new storage; other kinds ignore it.
    void repoint(const uint16_t* storage);
    void repoint(const CString* storage);

private:
    enum class Kind : uint8_t { Number, FlagReference, StringReference, Copy };
    explicit RDFormatDefaultValue(Kind kind) : m_kind(kind) {}
    ~RDFormatDefaultValue() = default;

    Kind m_kind;
    double m_number = 0;
    const uint16_t* m_flag = nullptr;
    const CString* m_text = nullptr;
    std::vector<uint8_t> m_copy;
    std::atomic<int32_t> m_references{0};
};

// With a null formula, releases the value in `slot`; otherwise makes one
// when the slot is empty (value x 100) and keeps it there with a
// reference. An existing value stays as it is. False when it cannot be
// made.
bool BindDefaultNumber(const RDFieldDefinition* formula, double value, RDFormatDefaultValue*& slot);
// The same, reading `storage`.
bool BindDefaultReference(const RDFieldDefinition* formula, const uint16_t* storage, RDFormatDefaultValue*& slot);
bool BindDefaultReference(const RDFieldDefinition* formula, const CString* storage, RDFormatDefaultValue*& slot);
// The same, keeping a copy of the value at `bytes`, whose size the
// formula's value type gives: 8 bytes for a number or currency, 2 for a
// boolean, the UTF-16 units and terminator for a string. False for other
// types.
bool BindDefaultCopy(const RDFieldDefinition* formula, const void* bytes, RDFormatDefaultValue*& slot);
// Writes value x 100 into a bound number value; nothing for none.
void SetDefaultNumber(double value, RDFormatDefaultValue* dataValue);
// Points a bound reference value at `storage`; nothing for none.
void SetDefaultReference(const uint16_t* storage, RDFormatDefaultValue* dataValue);
void SetDefaultReference(const CString* storage, RDFormatDefaultValue* dataValue);
// Releases the value in `slot` and empties it.
void ReleaseDefaultValue(RDFormatDefaultValue*& slot);
