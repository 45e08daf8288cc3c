#pragma once
// The three commands on a report's parameter fields. Each keeps the
// parameter's name and properties, never the parameter, and finds it by
// name in perform and undo, so it survives the parameter being deleted
// and made anew by other commands.
#include "commands/framework/RDReportCommand.h"
#include "commands/parameters/RDPromptVarProperties.h"

// Hints of parameter changes to the views and designer hosts.
struct RDPromptVarHints {
    static constexpr int32_t Changed = 1014;
    static constexpr int32_t Added = 1015;
    static constexpr int32_t Deleted = 1016;
    static constexpr int32_t PromptOptionsChanged = 1065;
};

// Makes a parameter field; undo deletes it.
class RDNewPromptVarCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDNewPromptVarCommand)
public:
    static constexpr int32_t NameId = 16898;

    RDNewPromptVarCommand(RDReportDocument* document, const RDPromptVarProperties& properties);

    BOOL isUndoable() const override { return TRUE; }
    // 31410 for an empty, taken or braced name; nothing changed.
    [[nodiscard]] uint32_t setup() override;
    [[nodiscard]] uint32_t perform() override;
    // 14594 when no parameter has the name.
    [[nodiscard]] uint32_t undo() override;

private:
    RDPromptVarProperties m_properties;
};
