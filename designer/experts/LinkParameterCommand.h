#pragma once
// The making of a subreport's link parameter as a step of the link change
// that needed it. The parameter is made while the link is being built (the
// link command names it), so this step does nothing when first run; its
// undo deletes the parameter again and its redo makes it anew, marked as
// made for a link, before the link is set once more. Link parameter names
// may hold "??" (a second link of one field), which the parameter dialogs'
// own commands refuse.
#include "commands/framework/RDReportCommand.h"
#include "commands/parameters/RDPromptVarProperties.h"

class RDPromptingVarFieldDefinition;

class LinkParameterCommand : public RDReportCommand {
    DECLARE_DYNAMIC(LinkParameterCommand)
public:
    LinkParameterCommand(RDReportDocument* subreport, const RDPromptVarProperties& properties);

    // The parameter made in the subreport, marked as a link's; none with
    // the failure as the current error.
    RDPromptingVarFieldDefinition* make();

    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t setup() override { return 0; }
    [[nodiscard]] uint32_t perform() override { return 0; }
    [[nodiscard]] uint32_t undo() override;
    [[nodiscard]] uint32_t redo() override;

private:
    RDPromptVarProperties m_properties;
};
