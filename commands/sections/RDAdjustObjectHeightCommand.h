#pragma once
// Keeps an object on its guideline when its height or baseline changes,
// and fits the line above the guideline and the line below it.
#include "commands/framework/RDChangeObjectCommand.h"

#include <cstdint>

class RDAdjustLineHeightCommand;
class RDGuideline;
class RDSection;

class RDAdjustObjectHeightCommand : public RDChangeObjectCommand {
    DECLARE_DYNAMIC(RDAdjustObjectHeightCommand)
public:
    // `newRect` is the object's new rectangle, `outerRect` the same enlarged
    // by its border; the baselines are offsets from the top.
    RDAdjustObjectHeightCommand(RDReportDocument* document, int32_t nameId, RDSection* section,
        RDReportObject* object, RDGuideline* guideline, const RECT& newRect, const RECT& outerRect,
        int32_t newBaseline, int32_t oldBaseline, uint16_t flag);
    ~RDAdjustObjectHeightCommand() override;
    RDAdjustObjectHeightCommand(const RDAdjustObjectHeightCommand&) = delete;
    RDAdjustObjectHeightCommand& operator=(const RDAdjustObjectHeightCommand&) = delete;
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t setup() override;
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    uint32_t m_status = 0;
    uint16_t m_sectionIndex;
    uint16_t m_guidelineIndex;
    RECT m_newRect;
    RECT m_outerRect;
    int32_t m_newBaseline;
    int32_t m_oldBaseline;
    RECT m_oldBounds{};
    int32_t m_heightBelow = 0;
    int32_t m_sectionHeight = 0;
    RDAdjustLineHeightCommand* m_lineAbove = nullptr;
    RDAdjustLineHeightCommand* m_lineBelow = nullptr;
    uint16_t m_flag;
};

// The command for an object of a section laid out in lines whose height or
// baseline changes; none when the object is not a field or text object
// outside a cross-tab in `section`, hangs on other than exactly one
// horizontal guideline, or changes neither its baseline nor the height of
// `outerRect` from `oldHeight` (or when memory is short).
RDAdjustObjectHeightCommand* makeAdjustObjectHeightCommand(RDReportDocument* document, int32_t nameId,
    RDSection* section, const RECT& newRect, const RECT& outerRect, RDReportObject* object, int32_t newBaseline,
    int32_t oldBaseline, int32_t oldHeight, uint16_t flag);
