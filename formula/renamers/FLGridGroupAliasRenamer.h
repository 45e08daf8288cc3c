#pragma once
// Renames the alias of a grid group in the formulas of a grid: the alias
// argument of GridRowColumnValue, when it is the old alias, becomes the new
// alias as a string literal.
#include "formula/renamers/FLRenamer.h"

class FLGridGroupAliasRenamer : public FLRenamer {
public:
    FLGridGroupAliasRenamer(const CString& newAlias, const CString& oldAlias, FLFormulaInterface* environment);

    // Only a compiled formula field is rewritten.
    void renameOne() override;
};
