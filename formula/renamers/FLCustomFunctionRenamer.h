#pragma once
// Renames a custom function in the formulas that call it: each call's
// function name becomes the new name. In a Basic-syntax function's own
// text the name after "Function" and every use of its result variable
// (which bears the function's name) are renamed too; a default-syntax
// function does not name itself, and its text is left alone.
#include "formula/renamers/FLRenamer.h"

class RDCustomFunctionFieldDefinition;

class FLCustomFunctionRenamer : public FLRenamer {
public:
    // Holds `function` (not null), whose current name is the old name.
    FLCustomFunctionRenamer(const CString& newName, RDCustomFunctionFieldDefinition* function,
        FLFormulaInterface* environment);
    ~FLCustomFunctionRenamer() override;

    // Rewrites nothing unless the function is compiled.
    void rename() override;
    // A compiled formula that refers to the function, or the function's own
    // compiled Basic-syntax text; any other, and one that does not parse,
    // is left as it is.
    void renameOne() override;

private:
    RDCustomFunctionFieldDefinition* m_function;
};
