#pragma once
// Asks a field definition's dependants to drop the field when nothing uses
// it (change code 15); the field manager decides. It cannot be undone and
// does not ask to be confirmed: the history empties itself after it.
#include "commands/framework/RDReportCommand.h"

class RDFieldDefinitionInterface;

class RDDeleteFieldIfPossibleCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDDeleteFieldIfPossibleCommand)
public:
    static constexpr int32_t DropIfUnusedCode = 15;

    RDDeleteFieldIfPossibleCommand(RDReportDocument* document, RDFieldDefinitionInterface* field);
    BOOL isUndoable() const override { return FALSE; }
    BOOL isNotUndoable() const override { return FALSE; }
    // 14596 without a field.
    [[nodiscard]] uint32_t perform() override;

private:
    RDFieldDefinitionInterface* m_field;
};
