#pragma once
// The formula expert's model of a formula that is one call of a custom
// function whose arguments are constants or fields: the function and the
// binding of each argument. The compiler attaches one to a formula field
// of that shape, so that the formula can be reopened in the expert; the
// expert writes it back as the call's text.
#include "formula/expert/FormulaExpertBinding.h"
#include "formula/tree/FLParseTreeNode.h"

#include <memory>

class FLSimplifier;

class FLFormulaExpertInfo : public CSObject {
    DECLARE_DYNAMIC(FLFormulaExpertInfo)
public:
    // Holds `function` (not null) until the info goes.
    explicit FLFormulaExpertInfo(RDFieldDefinitionInterface* function);
    ~FLFormulaExpertInfo() override;
    FLFormulaExpertInfo(const FLFormulaExpertInfo&) = delete;
    FLFormulaExpertInfo& operator=(const FLFormulaExpertInfo&) = delete;

    // The call in `syntax` (1: "formula = " first): the function's name,
    // " (", the bindings' formula texts joined by ", " (an empty place
    // writes nothing), ")" and a line end.
    void buildCallText(CString& text, uint32_t syntax) const;

    RDFieldDefinitionInterface* getCustomFunction() const { return m_function; }
    FormulaExpertBindingsArray& getBindings() { return m_bindings; }
    const FormulaExpertBindingsArray& getBindings() const { return m_bindings; }

private:
    RDFieldDefinitionInterface* m_function;
    FormulaExpertBindingsArray m_bindings;
};

// The expert's model of `formula` (of `syntax`) from its checked `tree`,
// whose arguments are simplified in place first with `simplifier`
// (parameters and time-dependent calls not folded): in `info` when the
// tree is one custom-function call (in the Basic syntax, assigned to
// "formula") whose arguments are constants, constant arrays or fields,
// seen through the compiler's type conversions; none otherwise. 0, the
// simplifier's error, or 14594 "Memory full.".
[[nodiscard]] uint32_t BuildFormulaExpertInfo(RDFieldDefinitionInterface* formula, uint32_t syntax, FLNodePtr& tree,
    FLSimplifier& simplifier, std::unique_ptr<FLFormulaExpertInfo>& info);

// A value for a constant node (kinds 3 to 6, 94 to 104), an array literal
// or an array-making call of constants; none for anything else.
std::unique_ptr<FormulaExpertValue> MakeFormulaExpertValueFromNode(const FLParseTreeNode* node);
// A binding for an argument node: a field binding for a field reference,
// an entered value for a constant; none for anything else.
std::unique_ptr<FormulaExpertBinding> MakeFormulaExpertBindingFromNode(const FLParseTreeNode* node);

// A value of the internal field value type `fieldType` (6 number, 7
// currency, 8 boolean, 9 date, 10 time, 11 string, 15 date-time) read
// from `text` by the expert's value texts; none for another type or a
// text that is not one.
std::unique_ptr<FormulaExpertValue> MakeFormulaExpertValueFromText(const CString& text, int32_t fieldType);
// The same for a scalar formula value type.
std::unique_ptr<FormulaExpertValue> MakeFormulaExpertValueFromFormulaType(const CString& text, FLValueType type);
// A value read from a literal's text; for a string the quotes around it
// are dropped and each doubled double quote becomes one.
std::unique_ptr<FormulaExpertValue> ParseFormulaExpertLiteral(const CString& text, FLValueType type);
// The value's default-syntax text, without its first character for a
// currency value (the currency symbol).
CString GetCurrencyFormulaTextWithoutSign(const FormulaExpertValue& value);
