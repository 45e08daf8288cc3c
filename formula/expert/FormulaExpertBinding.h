#pragma once
// Where an argument of the formula expert's custom-function call comes
// from: a field of the report, a value the user entered, the argument's
// default value, or the value of an optional argument.
//
// Own virtual operations after CSObject's, in this order: getDisplayText,
// getFormulaText, isValueBinding, isFieldBinding, isEnteredValue,
// isDefaultValue, isOptionalValue, clone.
#include "formula/expert/FormulaExpertValue.h"

#include <memory>

class RDFieldDefinitionInterface;

class FormulaExpertBinding : public CSObject {
    DECLARE_DYNAMIC(FormulaExpertBinding)
public:
    ~FormulaExpertBinding() override = default;
    FormulaExpertBinding(const FormulaExpertBinding&) = delete;
    FormulaExpertBinding& operator=(const FormulaExpertBinding&) = delete;

    virtual void getDisplayText(CString& text) const = 0;
    // The argument as formula text of `syntax` (0 default, 1 Basic).
    virtual void getFormulaText(CString& text, uint32_t syntax) const = 0;
    virtual bool isValueBinding() const { return false; }
    virtual bool isFieldBinding() const { return false; }
    virtual bool isEnteredValue() const { return false; }
    virtual bool isDefaultValue() const { return false; }
    virtual bool isOptionalValue() const { return false; }
    // A new binding like this one; none when memory is short.
    virtual FormulaExpertBinding* clone() const = 0;

protected:
    FormulaExpertBinding() = default;
};

// A field: shown by its display name, written as its braced formula name.
class FormulaExpertFieldBinding : public FormulaExpertBinding {
    DECLARE_DYNAMIC(FormulaExpertFieldBinding)
public:
    // Holds `field` (not null) until the binding goes.
    explicit FormulaExpertFieldBinding(RDFieldDefinitionInterface* field);
    ~FormulaExpertFieldBinding() override;

    void getDisplayText(CString& text) const override;
    void getFormulaText(CString& text, uint32_t syntax) const override;
    bool isFieldBinding() const override { return true; }
    FormulaExpertBinding* clone() const override;
    RDFieldDefinitionInterface* getField() const { return m_field; }

private:
    RDFieldDefinitionInterface* m_field;
};

// A constant value (owned), shown and written as the value is.
class FormulaExpertValueBinding : public FormulaExpertBinding {
    DECLARE_DYNAMIC(FormulaExpertValueBinding)
public:
    void getDisplayText(CString& text) const override;
    void getFormulaText(CString& text, uint32_t syntax) const override;
    bool isValueBinding() const override { return true; }
    const FormulaExpertValue* getValue() const { return m_value.get(); }

protected:
    // Takes `value` (not null).
    explicit FormulaExpertValueBinding(std::unique_ptr<FormulaExpertValue> value) : m_value(std::move(value)) {}
    // A copy of the value; none when memory is short.
    std::unique_ptr<FormulaExpertValue> cloneValue() const;

    std::unique_ptr<FormulaExpertValue> m_value;
};

// A value the user entered.
class FormulaExpertEnteredValueBinding : public FormulaExpertValueBinding {
    DECLARE_DYNAMIC(FormulaExpertEnteredValueBinding)
public:
    explicit FormulaExpertEnteredValueBinding(std::unique_ptr<FormulaExpertValue> value)
        : FormulaExpertValueBinding(std::move(value))
    {
    }
    bool isEnteredValue() const override { return true; }
    FormulaExpertBinding* clone() const override;
};

// The argument's default value.
class FormulaExpertDefaultValueBinding : public FormulaExpertValueBinding {
    DECLARE_DYNAMIC(FormulaExpertDefaultValueBinding)
public:
    explicit FormulaExpertDefaultValueBinding(std::unique_ptr<FormulaExpertValue> value)
        : FormulaExpertValueBinding(std::move(value))
    {
    }
    bool isDefaultValue() const override { return true; }
    FormulaExpertBinding* clone() const override;
};

// The value of an optional argument, shown after "Use Optional Value:".
class FormulaExpertOptionalValueBinding : public FormulaExpertValueBinding {
    DECLARE_DYNAMIC(FormulaExpertOptionalValueBinding)
public:
    explicit FormulaExpertOptionalValueBinding(std::unique_ptr<FormulaExpertValue> value)
        : FormulaExpertValueBinding(std::move(value))
    {
    }
    void getDisplayText(CString& text) const override;
    bool isOptionalValue() const override { return true; }
    FormulaExpertBinding* clone() const override;
};

// Bindings, owned; an argument place may hold none.
class FormulaExpertBindingsArray : public CSObjectArray {
    DECLARE_DYNAMIC(FormulaExpertBindingsArray)
public:
    FormulaExpertBindingsArray() = default;
    ~FormulaExpertBindingsArray() override { deleteAll(); }
    FormulaExpertBinding* binding(int32_t index) const { return static_cast<FormulaExpertBinding*>(getAt(index)); }
};
