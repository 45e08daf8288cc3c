#pragma once
// Deletes a parameter field; undo makes it again with every property it
// had.
#include "commands/framework/RDReportCommand.h"
#include "commands/parameters/RDPromptVarProperties.h"

class RDDeletePromptVarCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDDeletePromptVarCommand)
public:
    static constexpr int32_t NameId = 16900;

    // Takes the parameter's whole property set.
    RDDeletePromptVarCommand(RDReportDocument* document, const RDPromptingVarFieldDefinition* parameter);

    BOOL isUndoable() const override { return TRUE; }
    // 14594 without a parameter.
    [[nodiscard]] uint32_t setup() override { return m_captureStatus; }
    // 14594 when no parameter has the name.
    [[nodiscard]] uint32_t perform() override;
    // The field manager's status when it cannot make the parameter again.
    [[nodiscard]] uint32_t undo() override;

private:
    uint32_t m_captureStatus = 0;
    RDPromptVarProperties m_properties;
};
