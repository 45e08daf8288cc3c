#pragma once
// One value recorded beside an evaluation error: what it is called, its
// literal text and what kind of thing held it. Kept by the error record
// after the evaluation that produced it has gone.
#include "foundation/object/CSObject.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <memory>
#include <vector>

class FLFormulaValue : public CSObject {
    DECLARE_DYNAMIC(FLFormulaValue)
public:
    // What held the value.
    static constexpr uint32_t FieldValue = 0;
    static constexpr uint32_t VariableValue = 1;
    static constexpr uint32_t FormulaTextValue = 3;

    FLFormulaValue(const CString& name, const CString& valueText, uint32_t kind);

    const CString& getName() const { return m_name; }
    const CString& getValueText() const { return m_valueText; }
    uint32_t getKind() const { return m_kind; }

private:
    CString m_name;
    CString m_valueText;
    uint32_t m_kind;
};

// The values of one error record, owned, in the order recorded.
class FLFormulaValueList {
public:
    // Takes the value; false (the value freed) when memory runs out.
    [[nodiscard]] bool append(std::unique_ptr<FLFormulaValue> value);
    size_t getCount() const { return m_values.size(); }
    const FLFormulaValue& getAt(size_t index) const { return *m_values.at(index); }

private:
    std::vector<std::unique_ptr<FLFormulaValue>> m_values;
};
