#pragma once
// Formats a line or a box: its object format and adornment with the
// options given taken over, its extend-to-bottom-of-section word and, for
// a box, its close-at-page-break word. A line draws only its top (a
// horizontal line) or left (a vertical one) side. What the new look needs
// in room follows through children the command owns: a horizontal line or
// a box grows its section to hold its outer bottom (for a tall box its top
// edge), and a box whose end sits higher in its end section than its line
// is thick grows that section and moves its end down to the thickness.
#include "commands/framework/RDChangeObjectCommand.h"
#include "platform/base/WinTypes.h"

#include <cstdint>
#include <memory>

class RDAdornmentTypeInterface;
class RDChangeObjectBoundsCommand;
class RDChangeSectionHeightCommand;
class RDReportObjectFormatInterface;

class RDFormatDrawingObjectCommand : public RDChangeObjectCommand {
    DECLARE_DYNAMIC(RDFormatDrawingObjectCommand)
public:
    static constexpr int32_t NameId = 16953;
    // A word that keeps the object's own value.
    static constexpr uint16_t KeepWord = 2;

    RDFormatDrawingObjectCommand(RDReportDocument* document, RDReportObject* object,
        const RDReportObjectFormatInterface& formatOptions, const RDAdornmentTypeInterface& adornmentOptions,
        uint16_t extendToBottom, uint16_t closeAtPageBreak);
    ~RDFormatDrawingObjectCommand() override;

    // 14596 when the object is gone, is no line or box, or its formats are
    // not the formats subsystem's.
    [[nodiscard]] uint32_t setup() override;
    BOOL isUndoable() const override { return TRUE; }
    // A child that fails puts back what the command had changed.
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;
    [[nodiscard]] uint32_t redo() override;

private:
    // The words, adornment and format of one side of the change.
    [[nodiscard]] uint32_t setLook(RDReportObject& object, bool after);
    [[nodiscard]] uint32_t performChildren(RDReportObject& object);
    // Undoes the children that ran, last first; the first failure.
    [[nodiscard]] uint32_t undoChildren();

    std::unique_ptr<RDReportObjectFormatInterface> m_newFormat;
    std::unique_ptr<RDReportObjectFormatInterface> m_oldFormat;
    std::unique_ptr<RDAdornmentTypeInterface> m_newAdornment;
    std::unique_ptr<RDAdornmentTypeInterface> m_oldAdornment;
    std::unique_ptr<RDChangeSectionHeightCommand> m_startHeight;
    std::unique_ptr<RDChangeSectionHeightCommand> m_endHeight;
    std::unique_ptr<RDChangeObjectBoundsCommand> m_bounds;
    uint16_t m_oldExtend = 0;
    uint16_t m_newExtend = 0;
    uint16_t m_oldBlocked = 0;
    uint16_t m_newBlocked = 0;
    RECT m_oldOuter{0, 0, 0, 0};
    RECT m_newOuter{0, 0, 0, 0};
    uint16_t m_oldClose = 0;
    uint16_t m_newClose = 0;
};
