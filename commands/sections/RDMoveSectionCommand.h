#pragma once
// Moves a section to another index inside its area. Lines and boxes whose
// two ends would then lie in the wrong order are folded into one section
// first.
#include "commands/sections/RDSectionCommands.h"
#include "commands/sections/RDSectionObjectMoves.h"

class RDMoveSectionCommand : public RDChangeSectionCommand {
    DECLARE_DYNAMIC(RDMoveSectionCommand)
public:
    static constexpr int32_t NameId = 16885;

    RDMoveSectionCommand(RDReportDocument* document, RDSection* section, uint16_t newIndexInArea);
    [[nodiscard]] uint32_t setup() override;
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    // Takes the section out of its area and puts it back at `index`, the
    // area's and its sections' options unchanged.
    [[nodiscard]] uint32_t place(RDSection* section, uint16_t index);

    uint16_t m_targetIndex;
    uint16_t m_previousIndex = 0xFFFF;
    RDSectionObjectMoves m_moves;
};
