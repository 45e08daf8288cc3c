#pragma once
// Which shared variables a compiled formula touches: the shared ones among
// the variables it keeps a use of (those it declares, assigns or reads).
// A subreport exchanges with its main report exactly the shared variables
// of its formulas, since shared variables live in the outermost manager.
#include "report/formulas/FormulaVariableUse.h"

#include <cstdint>

class FLFormulaVariableSet;
class RDFieldManagerInterface;

// Adds to `set` each shared variable of `uses` that still exists and is
// not there yet; 14594 when the set cannot grow.
[[nodiscard]] uint32_t AddSharedVariables(const FormulaVariableUses& uses, FLFormulaVariableSet& set);

// The same for every report formula in use of `fields` (a report's or a
// subreport's field manager), in the manager's order.
[[nodiscard]] uint32_t AddSharedVariablesOfFormulas(const RDFieldManagerInterface& fields,
    FLFormulaVariableSet& set);
