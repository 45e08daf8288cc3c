#pragma once
// The value slot of one variable, shared by the states that hold it: a
// state that writes a slot shared with another first takes a private copy
// (FLFormulaVariableState::getVarValueForWrite). A slot without a block has
// no value yet and reads as its type's default.
#include "formula/state/FLVarValueBlock.h"
#include "foundation/containers/CSObArray.h"

#include <cstdint>
#include <memory>

class FLEvalValuePool;
class FLFormulaVariable;
struct FLEvalValue;

class FLFormulaVarValue : public CSObject {
    DECLARE_DYNAMIC(FLFormulaVarValue)
public:
    // An empty slot of the variable, with no holder yet.
    explicit FLFormulaVarValue(FLFormulaVariable* variable);
    FLFormulaVarValue(const FLFormulaVarValue&) = delete;
    FLFormulaVarValue& operator=(const FLFormulaVarValue&) = delete;

    FLFormulaVariable* getVariable() const { return m_variable; }
    bool hasValue() const { return m_block != nullptr; }
    const FLVarValueBlock* getBlock() const { return m_block.get(); }
    // The array's element count; 0 for single values, ranges and no value.
    uint16_t getCount() const { return m_count; }
    uint32_t getReferenceCount() const { return m_references; }

    // The new count.
    uint32_t addRef();
    // The new count; at 0 the slot deletes itself.
    uint32_t release();

    // Frees the old block and owns `block` (none: no value).
    void takeValue(std::unique_ptr<FLVarValueBlock> block, uint16_t count);
    // Same variable, count and an equal block (or both without).
    bool equals(const FLFormulaVarValue& other) const;
    // A new slot of the same variable with a copy of the block, no holder
    // yet; none when memory runs out.
    FLFormulaVarValue* deepCopy() const;

    // The value as an evaluator value made by `pool`: the block's, or the
    // default of the variable's type without one. The pool's status.
    [[nodiscard]] uint32_t readValue(FLEvalValuePool& pool, FLEvalValue*& value) const;
    // Replaces the block by `value` in the variable's type: a single value
    // where a range is taken as a closed range of it, a single value or
    // range where an array is as an array of one. 29331 (raised through the
    // pool) for a value of another kind, 14594 when memory runs out.
    [[nodiscard]] uint32_t writeValue(FLEvalValuePool& pool, const FLEvalValue& value);

private:
    ~FLFormulaVarValue() override = default;

    FLFormulaVariable* m_variable;
    std::unique_ptr<FLVarValueBlock> m_block;
    uint16_t m_count = 0;
    uint32_t m_references = 0;
};

class FLFormulaVarValueSetBase : public CSObjectArray {
    DECLARE_DYNAMIC(FLFormulaVarValueSetBase)
public:
    FLFormulaVarValueSetBase() = default;
};

// Slots without duplicates; neither owned nor counted by the set itself.
class FLFormulaVarValueSet : public FLFormulaVarValueSetBase {
    DECLARE_DYNAMIC(FLFormulaVarValueSet)
public:
    FLFormulaVarValueSet() = default;

    FLFormulaVarValue* valueAt(int32_t index) const { return static_cast<FLFormulaVarValue*>(getAt(index)); }
    // The slot of the variable; none.
    FLFormulaVarValue* findVariable(const FLFormulaVariable* variable) const;
    // False when the slot is there already or the set cannot grow.
    bool addValue(FLFormulaVarValue* value);
};
