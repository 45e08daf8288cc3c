#pragma once
// The field ranges of a compiled selection formula, read from its compiled
// form by a reader that a higher layer installs (the designer's experts).
// The data engine asks it through this seam; without a reader no ranges
// come from compiled formulas.
#include "data/ranges/FieldRangeTree.h"

#include <cstdint>
#include <vector>

class RDFieldDefinitionInterface;

// The current values of a report's parameters, as the compiled reader reads
// them in place of the parameter fields.
class SelectionParameterValues {
public:
    virtual ~SelectionParameterValues() = default;
    // Single values, or for a range parameter (lower, upper) pairs, open
    // ends as open values; false when the parameter has no current value.
    virtual bool currentValues(RDFieldDefinitionInterface* parameter, std::vector<FieldRangeValue>& values) = 0;
};

class CompiledSelectionRanges {
public:
    virtual ~CompiledSelectionRanges() = default;
    // Combines the ranges `formula`'s compiled form lets through into
    // `destination` under "and"; `ok` false when the form could not be read
    // (the tree is then unchanged). A formula without compiled form adds
    // nothing, `ok` true. 14594 when memory is short.
    [[nodiscard]] virtual uint32_t rangesFromCompiledFormula(RDFieldDefinitionInterface* formula,
        SelectionParameterValues* parameters, FieldRangeTree& destination, bool& ok, bool keepFormulaFields) = 0;
};

// Installs the reader (none: no reader); returns the one before.
CompiledSelectionRanges* SetCompiledSelectionRanges(CompiledSelectionRanges* reader);
CompiledSelectionRanges* GetCompiledSelectionRanges();
