#pragma once
// Moves an object, in its section or to another one.
#include "commands/framework/RDChangeObjectCommand.h"
#include "commands/framework/RDObjectPlacement.h"

class RDReportObject;
class RDSection;

// Moves an object to a point of a section (moveReportObject) or gives it
// new bounds, possibly in another section (changeObjectBoundsAndSection).
// The object and the section are found again by location and index in
// each operation; after each the location follows the object.
class RDMoveObjectCommand : public RDChangeObjectCommand {
    DECLARE_DYNAMIC(RDMoveObjectCommand)
public:
    // To (x, y) of `section`, keeping the size; `index` 0xFFFF keeps the
    // place in the drawing order.
    static RDMoveObjectCommand* toPoint(RDReportDocument* document, RDReportObject* object, RDSection* section,
        int32_t x, int32_t y, uint32_t index = 0xFFFF);
    // To `bounds` of `section`.
    static RDMoveObjectCommand* toBounds(RDReportDocument* document, RDReportObject* object, RDSection* section,
        const RECT& bounds);
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    RDMoveObjectCommand(RDReportDocument* document, RDReportObject* object, RDSection* section, const RECT& target,
        bool keepSize, uint32_t index);

    uint16_t m_sectionIndex;
    RECT m_target;
    bool m_keepSize;
    uint32_t m_index;
    RDObjectPlacement m_placement;
};

// Moves an object in its section's drawing order (modes of
// RDReportDefinition::moveObjectOrder).
