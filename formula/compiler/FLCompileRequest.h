#pragma once
// What the compiler reads of the formula it compiles: its text and syntax,
// its use kind and name, its current value type and length, and the
// definition itself when there is one (a bare text has none).
#include "platform/mfc/core/CString.h"
#include "report/formulas/FormulaServices.h"

#include <cstdint>

class RDFieldDefinitionInterface;

struct FLCompileRequest {
    // Not owned; none for a text compiled outside any formula definition.
    const RDFieldDefinitionInterface* definition = nullptr;
    CString text;
    uint32_t syntax = 0;
    uint32_t kind = 0;
    bool customFunction = false;
    // The name the formula's result variable takes in a custom function.
    CString name;
    int32_t valueType = 0;
    uint32_t valueLength = 0;

    // Everything read from `formula`.
    static FLCompileRequest of(const RDFieldDefinitionInterface& formula);
    // A formula field of no report with this text.
    static FLCompileRequest ofText(const CString& text, uint32_t syntax);

    // The compiler entry the use kind takes: a custom function and kinds
    // 0, 5 and 8 stand on their own, kinds 6, 9, 12 and 13 must give their
    // value type, the others are conditions.
    FormulaCompileEntry entry() const;
};
