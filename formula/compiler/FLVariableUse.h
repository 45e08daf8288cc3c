#pragma once
// The use of a formula variable that a compiled formula keeps (the
// report's FormulaVariableUse): made with one use of the variable, which
// it gives back when it goes. It listens to the variable, so that a
// variable its manager deletes first (the report closing) is forgotten
// rather than touched.
#include "foundation/object/CSObject.h"
#include "report/formulas/FormulaVariableUse.h"

#include <memory>
#include <vector>

class FLFormulaVariable;

class FLVariableUse : public CSObject, public FormulaVariableUse {
public:
    // Takes a use of `variable`, which must exist.
    explicit FLVariableUse(FLFormulaVariable* variable);
    ~FLVariableUse() override;
    FLVariableUse(const FLVariableUse&) = delete;
    FLVariableUse& operator=(const FLVariableUse&) = delete;

    CString getName() const override;
    uint32_t getScope() const override;
    const CSObject* getVariable() const override;
    void countFormulaAt(int32_t evaluationTime, bool up) const override;
    // The same, as the formula language's variable.
    FLFormulaVariable* variable() const { return m_variable; }

    void update(CSObject* sender, int32_t hint, void* data) override;

private:
    FLFormulaVariable* m_variable;
    CString m_name;
    uint32_t m_scope;
};

using FLVariableUses = std::vector<std::shared_ptr<const FLVariableUse>>;

// A use of each of `variables` that exists, in order; 14594 when memory
// runs out (`uses` then holds none).
[[nodiscard]] uint32_t MakeVariableUses(const std::vector<FLFormulaVariable*>& variables, FLVariableUses& uses);
