#pragma once
// Line heights of a section laid out in lines: its horizontal guidelines
// are the lines, each object hangs on one by its baseline, and the
// distance to the guideline above is the line's height. The commands take
// a snapshot of the section first, so that undo puts every object top,
// guideline and the section height back exactly. They run as follow-ups
// of other commands and have no name of their own.
#include "commands/framework/RDObjectLocationArray.h"
#include "commands/framework/RDReportCommand.h"

#include <cstdint>
#include <vector>

class RDGuideline;
class RDSection;

// The snapshot base: setup records the section, undo restores it; perform
// does nothing.
class RDSectionAdjustLinesCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDSectionAdjustLinesCommand)
public:
    // `flag` is handed unchanged to the model's line operations.
    RDSectionAdjustLinesCommand(RDReportDocument* document, int32_t nameId, RDSection* section, uint16_t flag);
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t setup() override;
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

    uint16_t getFlag() const { return m_flag; }

protected:
    RDSection* getSection() const { return getSectionAt(m_sectionIndex); }

private:
    uint16_t m_sectionIndex;
    RDObjectLocationArray m_objectLocations;
    std::vector<int32_t> m_objectTops;
    // The end y of a line or box that ends in this section, else 0x80000000.
    std::vector<int32_t> m_endYs;
    std::vector<int32_t> m_guidelinePositions;
    int32_t m_sectionHeight = 0;
    uint16_t m_flag;
};

// Sets the height of the line that ends at one guideline.
class RDAdjustLineHeightCommand : public RDSectionAdjustLinesCommand {
    DECLARE_DYNAMIC(RDAdjustLineHeightCommand)
public:
    // Heights of 0x80000000 take the guidelines' defaults; `object`, which
    // may be none, is the object whose change asked for the height.
    RDAdjustLineHeightCommand(RDReportDocument* document, int32_t nameId, RDSection* section, RDGuideline* guideline,
        int32_t heightAbove, int32_t heightBelow, RDReportObject* object, int32_t baselineOffset, uint16_t flag);
    [[nodiscard]] uint32_t perform() override;

private:
    uint16_t m_guidelineIndex;
    int32_t m_heightAbove;
    int32_t m_heightBelow;
    RDObjectIdentity m_objectLocation;
    int32_t m_baselineOffset;
};

// Resets every line of the section to its default height and fits the
// section around them.
class RDAdjustAllLinesHeightCommand : public RDSectionAdjustLinesCommand {
    DECLARE_DYNAMIC(RDAdjustAllLinesHeightCommand)
public:
    RDAdjustAllLinesHeightCommand(RDReportDocument* document, RDSection* section);
    [[nodiscard]] uint32_t perform() override;
};
