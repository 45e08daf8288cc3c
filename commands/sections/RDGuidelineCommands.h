#pragma once
// Commands on the report's vertical guidelines. A guideline is named by its
// place in the report's ruler, since undo and redo make it anew.
#include "commands/framework/RDReportCommand.h"

#include <vector>

class RDReportObject;
class RDSection;

class RDAddVertGuidelineCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDAddVertGuidelineCommand)
public:
    RDAddVertGuidelineCommand(RDReportDocument* document, int32_t position);
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    int32_t m_position;
    int32_t m_index = -1;
};

// Removes the guideline at `index` of the ruler; undo puts one back there
// and attaches the objects that were attached to it.
class RDRemoveVerticalGuidelineCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDRemoveVerticalGuidelineCommand)
public:
    RDRemoveVerticalGuidelineCommand(RDReportDocument* document, int32_t index);
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    int32_t m_index;
    int32_t m_position = 0;
    std::vector<RDReportObject*> m_attached;
};

// Moves the horizontal guideline at `index` of a section's ruler to a new
// position, with what lies below it (moveHorizontalGuideline); undo moves
// it back and gives the section its height again.
class RDMoveHorzGuidelineCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDMoveHorzGuidelineCommand)
public:
    RDMoveHorzGuidelineCommand(RDReportDocument* document, RDSection* section, int32_t index, int32_t position);
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    [[nodiscard]] uint32_t moveTo(int32_t position);

    RDSection* m_section;
    int32_t m_index;
    int32_t m_position;
    int32_t m_oldPosition = 0;
    int32_t m_oldHeight = 0;
};
