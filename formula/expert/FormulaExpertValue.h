#pragma once
// The constant values of the formula expert: each holds one typed value
// and writes it as display text or as formula text of either syntax (0
// the default syntax, 1 the Basic syntax). Two values are equal when they
// are of the same class and hold equal values.
//
// Own virtual operations after CSObject's, in this order: clone,
// getDisplayText, getFormulaText, getValueType, isGreaterThan.
#include "foundation/containers/CSObArray.h"
#include "formula/expert/FormulaExpertValueTexts.h"
#include "formula/types/FLValueType.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class FormulaExpertValue : public CSObject {
    DECLARE_DYNAMIC(FormulaExpertValue)
public:
    ~FormulaExpertValue() override = default;
    FormulaExpertValue(const FormulaExpertValue&) = delete;
    FormulaExpertValue& operator=(const FormulaExpertValue&) = delete;

    // A new value equal to this one; none when memory is short.
    virtual FormulaExpertValue* clone() const = 0;
    virtual void getDisplayText(CString& text) const = 0;
    virtual void getFormulaText(CString& text, uint32_t syntax) const = 0;
    virtual FLValueType getValueType() const = 0;
    // True when `other` is of the same type and this value is greater;
    // false for other types and for booleans, ranges and arrays.
    virtual bool isGreaterThan(const FormulaExpertValue& other, bool caseSensitive) const;

protected:
    FormulaExpertValue() = default;
};

// A value of one of the scalar types, written through the expert's value
// texts (FormulaExpertValueTexts.h).
class FormulaExpertScalarValue : public FormulaExpertValue {
    DECLARE_DYNAMIC(FormulaExpertScalarValue)
public:
    void getDisplayText(CString& text) const override;
    void getFormulaText(CString& text, uint32_t syntax) const override;
    BOOL isEqual(const CSObject* other) const override;
    bool isGreaterThan(const FormulaExpertValue& other, bool caseSensitive) const override;

    const FormulaExpertScalar& getScalar() const { return m_value; }

protected:
    explicit FormulaExpertScalarValue(const FormulaExpertScalar& value) : m_value(value) {}
    // The field value type the texts write: a whole number as 4.
    virtual int32_t textFieldType() const { return m_value.fieldType; }

    FormulaExpertScalar m_value;
};

// A number, times 100; a whole number is written and shown as an integer.
class FormulaExpertNumberValue : public FormulaExpertScalarValue {
    DECLARE_DYNAMIC(FormulaExpertNumberValue)
public:
    explicit FormulaExpertNumberValue(double hundredths);
    FormulaExpertValue* clone() const override;
    FLValueType getValueType() const override { return FLType::Number; }
    double getValue() const { return m_value.hundredths; }

protected:
    int32_t textFieldType() const override;
};

// A currency amount, times 100.
class FormulaExpertCurrencyValue : public FormulaExpertScalarValue {
    DECLARE_DYNAMIC(FormulaExpertCurrencyValue)
public:
    explicit FormulaExpertCurrencyValue(double hundredths);
    FormulaExpertValue* clone() const override;
    FLValueType getValueType() const override { return FLType::Currency; }
    double getValue() const { return m_value.hundredths; }
};

class FormulaExpertBooleanValue : public FormulaExpertScalarValue {
    DECLARE_DYNAMIC(FormulaExpertBooleanValue)
public:
    explicit FormulaExpertBooleanValue(uint16_t value);
    FormulaExpertValue* clone() const override;
    FLValueType getValueType() const override { return FLType::Boolean; }
    bool isGreaterThan(const FormulaExpertValue&, bool) const override { return false; }
    uint16_t getValue() const { return m_value.boolean; }
};

// A day number; -1 for no date.
class FormulaExpertDateValue : public FormulaExpertScalarValue {
    DECLARE_DYNAMIC(FormulaExpertDateValue)
public:
    explicit FormulaExpertDateValue(int32_t dayNumber);
    FormulaExpertValue* clone() const override;
    FLValueType getValueType() const override { return FLType::Date; }
    int32_t getValue() const { return m_value.date; }
};

// Seconds since midnight; -1 for no time.
class FormulaExpertTimeValue : public FormulaExpertScalarValue {
    DECLARE_DYNAMIC(FormulaExpertTimeValue)
public:
    explicit FormulaExpertTimeValue(int32_t seconds);
    FormulaExpertValue* clone() const override;
    FLValueType getValueType() const override { return FLType::Time; }
    int32_t getValue() const { return m_value.time; }
};

class FormulaExpertDateTimeValue : public FormulaExpertScalarValue {
    DECLARE_DYNAMIC(FormulaExpertDateTimeValue)
public:
    FormulaExpertDateTimeValue(int32_t dayNumber, int32_t seconds);
    FormulaExpertValue* clone() const override;
    FLValueType getValueType() const override { return FLType::DateTime; }
    int32_t getDate() const { return m_value.date; }
    int32_t getTime() const { return m_value.time; }
};

// A text: written between double quotes with each double quote doubled,
// in both syntaxes; shown as it is.
class FormulaExpertStringValue : public FormulaExpertScalarValue {
    DECLARE_DYNAMIC(FormulaExpertStringValue)
public:
    explicit FormulaExpertStringValue(const CString& text);
    FormulaExpertValue* clone() const override;
    void getFormulaText(CString& text, uint32_t syntax) const override;
    FLValueType getValueType() const override { return FLType::String; }
    const CString& getValue() const { return m_value.text; }
};

// Values, owned.
class FormulaExpertValuesArray : public CSObjectArray {
    DECLARE_DYNAMIC(FormulaExpertValuesArray)
public:
    FormulaExpertValuesArray() = default;
    ~FormulaExpertValuesArray() override { deleteAll(); }
    FormulaExpertValue* value(int32_t index) const { return static_cast<FormulaExpertValue*>(getAt(index)); }
};
