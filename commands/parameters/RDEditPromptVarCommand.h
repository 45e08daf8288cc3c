#pragma once
// Gives a parameter field a new property set; undo gives back the old one.
// A boolean parameter's exclusiveness is its group's: the edit gives the
// new EnableExclusiveGroup to every boolean parameter of the same group.
// Hint 1014 tells of the change: for a string parameter once for each
// value it offered before, with an RDChangePromptVarTextData record of the
// value and the prompt text it had; else once without a record.
#include "commands/framework/RDReportCommand.h"
#include "commands/parameters/RDPromptVarProperties.h"

class RDEditPromptVarCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDEditPromptVarCommand)
public:
    static constexpr int32_t NameId = 16896;

    // The parameter named `name` gives the old set now (its name is kept:
    // a rename is a command of its own); `optionsChanged` asks for hint
    // 1065 when the prompt's options differ.
    RDEditPromptVarCommand(RDReportDocument* document, const CString& name, const RDPromptVarProperties& properties,
        uint16_t optionsChanged = 1);

    BOOL isUndoable() const override { return TRUE; }
    // 14594 when no parameter had the name.
    [[nodiscard]] uint32_t setup() override { return m_captureStatus; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    [[nodiscard]] uint32_t apply(const RDPromptVarProperties& properties, bool shareGroup);

    uint32_t m_captureStatus = 0;
    CString m_name;
    RDPromptVarProperties m_old;
    RDPromptVarProperties m_new;
    uint16_t m_optionsChanged;
};
