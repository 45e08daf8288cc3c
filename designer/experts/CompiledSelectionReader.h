#pragma once
// Field ranges from a record selection formula's compiled form: the
// symbolic reading of SymbolicStack.h turned into a FieldRangeTree, each
// relation of a field with constants one range. Installed as the data
// engine's reader of compiled selections (CompiledSelectionRanges.h).
#include "data/ranges/CompiledSelectionRanges.h"
#include "designer/experts/SymbolicStack.h"

#include <cstdint>
#include <span>

// Reads `code` (the bytes after the length word) into `tree` under "and";
// `ok` false when it cannot be read.
[[nodiscard]] uint32_t ReadCompiledSelection(std::span<const uint8_t> code, FieldRangeTree& tree,
    const CompiledSelectionSource& source, bool& ok);
// The range of one relation (or of a boolean field alone, or its negation);
// false, with `ok` cleared where a bound could not be made, when it gives
// none.
bool RangeFromSymbolicNode(const SymbolicValue& relation, FieldRange& range, bool& ok);
// The formula's ranges combined into `destination`; a formula without
// compiled form gives none, `ok` true.
[[nodiscard]] uint32_t RangesFromCompiledFormula(RDFieldDefinitionInterface* formula,
    SelectionParameterValues* parameters, FieldRangeTree& destination, bool& ok, bool keepFormulaFields);

// Installs the reader as the data engine's, for the life of the process.
void InstallCompiledSelectionReader();
