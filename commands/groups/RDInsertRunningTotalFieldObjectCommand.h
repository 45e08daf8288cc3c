#pragma once
// Inserts a field object showing a running total. Made with the
// new-running-total command that made the field (held and owned here),
// undo takes out the object and then the field, redo gives back the field
// and then the object; made with a running total that exists already, undo
// and redo take out and give back the object alone.
#include "commands/objects/RDInsertFieldObjectCommand.h"

class RDNewRunningTotalCommand;
class RDRunningTotalFieldDefinition;

class RDInsertRunningTotalFieldObjectCommand : public RDInsertFieldObjectCommand {
    DECLARE_DYNAMIC(RDInsertRunningTotalFieldObjectCommand)
public:
    // What the designer hosts hear after each step.
    static constexpr int32_t Hint = 1069;

    // Takes `newCommand` (not yet run); the object shows the running total
    // it made.
    RDInsertRunningTotalFieldObjectCommand(RDReportDocument* document, RDNewRunningTotalCommand* newCommand,
        const LOGFONTW& font, RDSection* section, const RECT& rectangle, uint16_t heading, uint32_t fontColour);
    // The object shows `runningTotal`, which the command leaves in place.
    RDInsertRunningTotalFieldObjectCommand(RDReportDocument* document, RDRunningTotalFieldDefinition* runningTotal,
        const LOGFONTW& font, RDSection* section, const RECT& rectangle, uint16_t heading, uint32_t fontColour);
    ~RDInsertRunningTotalFieldObjectCommand() override;

    // The held command's status (its making of the field), then the base's.
    [[nodiscard]] uint32_t setup() override;
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;
    [[nodiscard]] uint32_t redo() override;

private:
    RDNewRunningTotalCommand* m_newCommand;
    // Whether the field comes and goes with the object.
    bool m_ownsField = true;
};
