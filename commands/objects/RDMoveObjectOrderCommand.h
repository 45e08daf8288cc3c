#pragma once
// Moves an object in its section's drawing order (later objects are drawn
// over earlier ones). The name says which way: one step forward or back
// passes over the next or previous object of the same drawing class only
// (lines over lines, boxes over boxes, the others over objects that are
// neither); to the front or the back goes to the last or the first place.
// The object is kept by section and index, never by pointer.
#include "commands/framework/RDReportCommand.h"

#include <cstdint>

class RDReportObject;

class RDMoveObjectOrderCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDMoveObjectOrderCommand)
public:
    static constexpr int32_t MoveBackwardNameId = 17166;
    static constexpr int32_t MoveToBackNameId = 17167;
    static constexpr int32_t MoveForwardNameId = 17168;
    static constexpr int32_t MoveToFrontNameId = 17169;
    static constexpr uint16_t NotMoved = 0xFFFF;

    // `nameId` is one of the four names above.
    RDMoveObjectOrderCommand(RDReportDocument* document, RDReportObject* object, int32_t nameId);
    BOOL isUndoable() const override { return TRUE; }
    // 14596 for another name, an object that is gone or a step with no
    // object of its class to pass (nothing changes then).
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;
    [[nodiscard]] uint32_t redo() override;

    uint16_t getNewIndex() const { return m_newIndex; }

private:
    // Takes the object at `from` out and inserts it again at `to`.
    [[nodiscard]] uint32_t reinsert(uint16_t from, uint16_t to);

    uint16_t m_sectionIndex = 0xFFFF;
    uint16_t m_oldIndex = 0xFFFF;
    uint16_t m_newIndex = NotMoved;
};
