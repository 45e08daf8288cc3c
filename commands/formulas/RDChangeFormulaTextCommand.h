#pragma once
// Sets the text and syntax of a formula; undo gives back the ones it had
// when the command was built. A report formula is found again by its name.
#include "commands/formulas/RDChangeFieldTextCommands.h"

class RDChangeFormulaTextCommand : public RDChangeNamedFieldTextCommand {
    DECLARE_DYNAMIC(RDChangeFormulaTextCommand)
public:
    // "Edit Formula"
    static constexpr int32_t NameId = 16871;
    RDChangeFormulaTextCommand(RDReportDocument* document, const RDFieldDefinitionInterface* formula,
        const CString& text, uint32_t syntax);
};
