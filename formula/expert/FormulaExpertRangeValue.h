#pragma once
// A range of the formula expert: a lower and an upper bound (owned; either
// may be absent) and the bound byte of the parse tree's range constants:
// bit 3 no lower bound, bit 2 no upper bound, bit 1 the lower bound
// included, bit 0 the upper bound included.
//
// Shown as "value <= 10", "1 < value <= 10" or the one value of a range
// from a value to itself; written as "upTo 10" or "Is <= 10", "1 _To 10",
// or the one value.
#include "formula/expert/FormulaExpertValue.h"

#include <memory>

namespace FormulaExpertBound {
constexpr uint8_t UpperIncluded = 0x01;
constexpr uint8_t LowerIncluded = 0x02;
constexpr uint8_t NoUpper = 0x04;
constexpr uint8_t NoLower = 0x08;
} // namespace FormulaExpertBound

class FormulaExpertRangeValue : public FormulaExpertValue {
    DECLARE_DYNAMIC(FormulaExpertRangeValue)
public:
    // Takes both bounds (either may be none; a bound the byte says is
    // absent is dropped) and orders them (orderBounds) with `caseSensitive`.
    FormulaExpertRangeValue(std::unique_ptr<FormulaExpertValue> lower, std::unique_ptr<FormulaExpertValue> upper,
        uint8_t boundByte, bool caseSensitive = false);

    FormulaExpertValue* clone() const override;
    void getDisplayText(CString& text) const override;
    void getFormulaText(CString& text, uint32_t syntax) const override;
    // The range form of its bounds' type; None without bounds.
    FLValueType getValueType() const override;
    BOOL isEqual(const CSObject* other) const override;

    // A present bound that the range includes.
    bool includesLowerBound() const;
    bool includesUpperBound() const;
    // Both bounds present, included and equal.
    bool isSingleValue() const;
    // When both bounds are present and the lower is greater, they change
    // places, each taking its inclusion with it.
    void orderBounds(bool caseSensitive);

    const FormulaExpertValue* getLower() const { return m_lower.get(); }
    const FormulaExpertValue* getUpper() const { return m_upper.get(); }
    uint8_t getBoundByte() const { return m_boundByte; }

private:
    std::unique_ptr<FormulaExpertValue> m_lower;
    std::unique_ptr<FormulaExpertValue> m_upper;
    uint8_t m_boundByte;
};

// An array of the formula expert: values of one element type, owned, in
// order. Shown as each element's text and a blank; written as
// "[1, 2]" or "Array (1, 2)".
class FormulaExpertArrayValue : public FormulaExpertValue {
    DECLARE_DYNAMIC(FormulaExpertArrayValue)
public:
    explicit FormulaExpertArrayValue(FLValueType elementType) : m_elementType(elementType) {}

    FormulaExpertValue* clone() const override;
    void getDisplayText(CString& text) const override;
    void getFormulaText(CString& text, uint32_t syntax) const override;
    FLValueType getValueType() const override { return ToArrayValueType(m_elementType); }
    BOOL isEqual(const CSObject* other) const override;

    // Takes `value`; false (the value deleted) when the list cannot grow.
    bool append(FormulaExpertValue* value);
    FLValueType getElementType() const { return m_elementType; }
    const FormulaExpertValuesArray& getElements() const { return m_elements; }

private:
    FLValueType m_elementType;
    FormulaExpertValuesArray m_elements;
};
