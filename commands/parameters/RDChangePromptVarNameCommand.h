#pragma once
// Renames a parameter field, found by its old name; undo renames it back.
// Every reference in the report's formulas follows the name.
#include "commands/formulas/RDChangeFieldNameCommands.h"

class RDChangePromptVarNameCommand : public RDChangeFieldNameCommand {
    DECLARE_DYNAMIC(RDChangePromptVarNameCommand)
public:
    // "Rename Parameter"
    static constexpr int32_t NameId = 16897;
    RDChangePromptVarNameCommand(RDReportDocument* document, const CString& oldName, const CString& newName);
};
