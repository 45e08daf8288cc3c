#pragma once
// Gives an object new bounds in its own section (a resize, or a move that
// keeps the size), with what follows from them: the section's height (or
// the object's line when the guideline commands ask for it), the
// guidelines along its edges, a line's or box's end, a field's indents
// when it shrinks below them, and a field heading that had exactly the
// field's left and right edges.
#include "commands/framework/RDChangeObjectCommand.h"
#include "foundation/containers/CSObArray.h"
#include "platform/base/WinTypes.h"
#include "report/sections/RDGuideline.h"

#include <memory>

class RDChangeObjectBoundsCommand : public RDChangeObjectCommand {
    DECLARE_DYNAMIC(RDChangeObjectBoundsCommand)
public:
    static constexpr int32_t ResizeObjectNameId = 16854;
    static constexpr uint16_t NoSection = 0xFFFF;

    // `endSection` and the end point are a line's or box's (none keeps its
    // end); with `attach` the object hangs on the guidelines along its
    // new edges; `boundsFlag` goes to the definition; `adjust` with the
    // three guideline values and `extraFlag` come from the guideline
    // commands.
    RDChangeObjectBoundsCommand(RDReportDocument* document, RDReportObject* object, const RECT& newBounds,
        RDSection* endSection, int32_t endX, int32_t endY, uint16_t attach, uint16_t boundsFlag, uint16_t adjust,
        int32_t firstValue, int32_t secondValue, int32_t thirdValue, uint16_t extraFlag);
    ~RDChangeObjectBoundsCommand() override;

    // 14596 when the object is gone; 30275 when a section-height command
    // cannot be made.
    [[nodiscard]] uint32_t setup() override;
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;
    [[nodiscard]] uint32_t redo() override;

    bool hasHeadingCommand() const { return m_headingCommand != nullptr; }

private:
    [[nodiscard]] uint32_t apply(bool again);
    [[nodiscard]] uint32_t makeSectionHeight(RDSection* section, int32_t height,
        std::unique_ptr<RDReportCommand>& made);

    uint16_t m_endSectionIndex;
    POINT m_end;
    uint16_t m_oldEndSectionIndex = NoSection;
    POINT m_oldEnd{0, 0};
    RECT m_oldBounds{0, 0, 0, 0};
    RECT m_newBounds;
    uint16_t m_attach;
    RDGuidelinePositions m_oldAttachments;
    RDGuidelinePositions m_newAttachments;
    std::unique_ptr<RDReportCommand> m_sectionHeight;
    std::unique_ptr<RDReportCommand> m_endSectionHeight;
    uint16_t m_boundsFlag;
    uint16_t m_adjust;
    int32_t m_firstValue;
    int32_t m_secondValue;
    int32_t m_thirdValue;
    uint16_t m_extraFlag;
    std::unique_ptr<RDReportCommand> m_objectHeight;
    std::unique_ptr<RDReportCommand> m_linesHeight;
    std::unique_ptr<RDReportCommand> m_indents;
    std::unique_ptr<RDChangeObjectBoundsCommand> m_headingCommand;
};

// The bounds change of one object of a selection resized or moved inside
// its section: the object is located only in setup, after the changes
// before it in the composite.
class RDMoveObjectInSectionForMultiSelectionCommand : public RDChangeObjectBoundsCommand {
    DECLARE_DYNAMIC(RDMoveObjectInSectionForMultiSelectionCommand)
public:
    RDMoveObjectInSectionForMultiSelectionCommand(RDReportDocument* document, RDReportObject* object,
        const RECT& newBounds, RDSection* endSection, int32_t endX, int32_t endY, uint16_t attach,
        int32_t firstValue, int32_t secondValue, int32_t thirdValue);
    [[nodiscard]] uint32_t setup() override;

private:
    // Only until setup.
    RDReportObject* m_object;
};

// A list of bounds commands; it owns nothing.
class RDChangeObjectBoundsCommandList : public CSObjectArray {
    DECLARE_DYNAMIC(RDChangeObjectBoundsCommandList)
public:
    RDChangeObjectBoundsCommandList() = default;
    RDChangeObjectBoundsCommand* command(int32_t index) const
    {
        return static_cast<RDChangeObjectBoundsCommand*>(getAt(index));
    }
};
