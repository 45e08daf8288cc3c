#pragma once
// A compiled formula's use of one formula variable. The formula keeps one
// per variable it declares or uses, so that the variable manager keeps the
// variable while a compiled formula needs it; the use is given back when
// the last holder drops it. The formula language makes them: the report
// sees only the variable's name and scope. Nothing of them is stored in
// the report's records: a loaded formula takes its uses again when it
// compiles.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <memory>
#include <vector>

class CSObject;

class FormulaVariableUse {
public:
    virtual ~FormulaVariableUse() = default;
    virtual CString getName() const = 0;
    // 0 shared, 1 global, 2 local.
    virtual uint32_t getScope() const = 0;
    // The variable; none once its manager has deleted it.
    virtual const CSObject* getVariable() const = 0;
    // One formula more (`up`) or one fewer, evaluated at `evaluationTime`
    // (0 before reading records, 1 while reading, 2 while printing; -1
    // none: nothing is counted), refers to the variable.
    virtual void countFormulaAt(int32_t evaluationTime, bool up) const = 0;
};

using FormulaVariableUses = std::vector<std::shared_ptr<const FormulaVariableUse>>;
