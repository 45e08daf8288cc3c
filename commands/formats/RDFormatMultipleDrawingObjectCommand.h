#pragma once
// Formats the lines and boxes of a selection in one step: one
// RDFormatDrawingObjectCommand per line or box, in list order; every other
// object of the selection is passed over and stays as it is. Undo restores
// the last of them first.
#include "commands/framework/RDMultipleCommandCommand.h"

#include <memory>
#include <vector>

class RDAdornmentType;
class RDAdornmentTypeInterface;
class RDReportObject;
class RDReportObjectFormat;
class RDReportObjectFormatInterface;

class RDFormatMultipleDrawingObjectCommand : public RDMultipleCommandSetupPerformTogetherCommand {
    DECLARE_DYNAMIC(RDFormatMultipleDrawingObjectCommand)
public:
    // The list and the options are copied; 2 in either word keeps each
    // object's own value.
    RDFormatMultipleDrawingObjectCommand(RDReportDocument* document, const std::vector<RDReportObject*>& objects,
        const RDReportObjectFormatInterface& formatOptions, const RDAdornmentTypeInterface& adornmentOptions,
        uint16_t extendToBottom, uint16_t closeAtPageBreak);
    ~RDFormatMultipleDrawingObjectCommand() override;

    // Builds the children, then lets go of the list and the copies; 14596
    // when an option set could not be copied or the list has an empty
    // place, 14594 when a child cannot be made (no child is left then).
    [[nodiscard]] uint32_t setup() override;
    // Whatever the children answer.
    BOOL isUndoable() const override { return TRUE; }

private:
    std::vector<RDReportObject*> m_objects;
    uint16_t m_extendToBottom;
    uint16_t m_closeAtPageBreak;
    std::unique_ptr<RDReportObjectFormat> m_formatOptions;
    std::unique_ptr<RDAdornmentType> m_adornmentOptions;
};
