#pragma once
// Moves an object to a point of a section, its own or another, keeping its
// size, with what depends on its place: the heights of the sections it
// reaches, the guidelines it hangs on, the end of a line or box, and the
// follow-ups of later folders (RDObjectCommandMakers.h): line heights, the
// saved data and visibility of a chart or map, the charts of a grid, a
// percentage summary, chart colours. Every sub-command is made in setup
// and run by the command in a fixed order.
//
// Two locations find the object: the base location where it is before a
// perform, the new location (its first word the target section's index)
// where it is after it; undo records both again, so each perform and undo
// starts from the object's real place.
#include "commands/framework/RDChangeObjectCommand.h"
#include "commands/framework/RDObjectCommandMakers.h"
#include "platform/base/WinTypes.h"
#include "report/sections/RDGuideline.h"

#include <memory>

class RDReportObject;
class RDSection;

// The guideline slots of `from` that `to` lacks: a vertical slot when it is
// set and `to` has another value there, every set horizontal slot.
RDGuidelinePositions GuidelineSlotsLeaving(const RDGuidelinePositions& from, const RDGuidelinePositions& to);
// Detaches the object from each guideline whose position fills a slot of
// `record` for its direction (vertical guidelines by the first four slots,
// the section's by the last four).
void DetachFromGuidelinesAt(RDReportObject& object, const RDGuidelinePositions& record);
// The left edge moved into the first column of a section formatted in
// several columns (the report's detail width and horizontal gap); other
// sections keep it.
int32_t WrapIntoFirstColumn(const RDSection& section, int32_t left);
// A set-up section-height sub-command raising `section` to `height`
// (RDObjectCommandMakers), or none when it is tall enough or no maker is
// installed; a failure to make or set it up is 30275 with the failure as
// its cause.
[[nodiscard]] uint32_t MakeSectionHeightCommand(RDReportDocument* document, RDSection* section, int32_t height,
    uint16_t extraFlag, std::unique_ptr<RDReportCommand>& made);

class RDMoveObjectCommand : public RDChangeObjectCommand {
    DECLARE_DYNAMIC(RDMoveObjectCommand)
public:
    static constexpr int32_t MoveObjectNameId = 16853;
    static constexpr uint16_t NoSection = 0xFFFF;
    static constexpr uint32_t SectionHeightFailed = 30275;

    // `endSection` and the end point are what a line or box gets (none
    // keeps its end); the flags adjust the line heights of the old and
    // the new section; `moveFlag` goes to the definition's move.
    RDMoveObjectCommand(RDReportDocument* document, RDReportObject* object, RDSection* target, int32_t newX,
        int32_t newY, RDSection* endSection, int32_t endX, int32_t endY, uint16_t adjustOldSection,
        uint16_t adjustNewSection, uint16_t moveFlag);
    ~RDMoveObjectCommand() override;

    // 14596 when the object or the target section is gone; 30275 when a
    // section-height command cannot be made; a failing follow-up's setup.
    [[nodiscard]] uint32_t setup() override;
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;
    // Also points the chart's own move command at the object.
    int32_t retarget(RDReportObject* object) override;

    const RDObjectIdentity& getNewLocation() const { return m_newLocation; }

private:
    template <class Command> using Owned = std::unique_ptr<Command>;

    bool isLineOrBox(const RDReportObject& object) const;

    uint16_t m_endSectionIndex;
    uint16_t m_oldEndSectionIndex = NoSection;
    POINT m_oldEnd{0, 0};
    POINT m_newEnd;
    RDObjectIdentity m_newLocation;
    POINT m_oldPosition{0, 0};
    POINT m_newPosition;
    RDGuidelinePositions m_oldAttachments;
    RDGuidelinePositions m_newAttachments;
    Owned<RDReportCommand> m_sectionHeight;
    Owned<RDReportCommand> m_endSectionHeight;
    Owned<RDReportCommand> m_oldLinesHeight;
    Owned<RDReportCommand> m_newLinesHeight;
    Owned<RDChangeObjectCommand> m_moveAnalysis;
    Owned<RDPreparedObjectCommand> m_reposition;
    Owned<RDReportCommand> m_percentageSummary;
    Owned<RDChangeObjectCommand> m_chartColour;
    Owned<RDChangeObjectCommand> m_groupChartMap;
    uint16_t m_adjustOldSection;
    uint16_t m_adjustNewSection;
    uint16_t m_moveFlag;
};

// The move of one object of a selection moved across sections: the object
// is located only in setup, after the moves before it in the composite.
class RDMoveObjectForMultiSelectionCommand : public RDMoveObjectCommand {
    DECLARE_DYNAMIC(RDMoveObjectForMultiSelectionCommand)
public:
    RDMoveObjectForMultiSelectionCommand(RDReportDocument* document, RDReportObject* object, RDSection* target,
        int32_t newX, int32_t newY, RDSection* endSection, int32_t endX, int32_t endY);
    [[nodiscard]] uint32_t setup() override;

private:
    // Only until setup.
    RDReportObject* m_object;
};

// A list of move commands; it owns nothing.
class RDMoveObjectCommandList : public CSObjectArray {
    DECLARE_DYNAMIC(RDMoveObjectCommandList)
public:
    RDMoveObjectCommandList() = default;
    RDMoveObjectCommand* command(int32_t index) const { return static_cast<RDMoveObjectCommand*>(getAt(index)); }
};
