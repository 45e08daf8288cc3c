#pragma once
// Re-points a percentage summary whose field object moves into another
// group's section: the summary at the target level, its base level lowered
// below the target when it is not already above it. Runs only as a
// sub-command of the object move, before the object moves.
#include "commands/framework/RDChangeObjectCommand.h"

class RDMovePercentageSummaryCommand : public RDChangeObjectCommand {
    DECLARE_DYNAMIC(RDMovePercentageSummaryCommand)
public:
    // "Move Object".
    static constexpr int32_t NameId = 16853;

    // `targetLevel` 0 for the report, g for group g (outermost 1).
    RDMovePercentageSummaryCommand(RDReportDocument* document, RDReportObject* object, int16_t targetLevel);

    // The summary's own level and its base level, and the base level after
    // the move; 14596 when the object shows no percentage summary.
    [[nodiscard]] uint32_t setup() override;
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;
    [[nodiscard]] uint32_t redo() override { return perform(); }

    int16_t getOldBaseLevel() const { return m_oldBaseLevel; }
    int16_t getNewBaseLevel() const { return m_newBaseLevel; }

private:
    // The object takes the summary like its own at `level` with `baseLevel`.
    [[nodiscard]] uint32_t point(int32_t level, int16_t baseLevel);

    int16_t m_ownLevel = 0;
    int16_t m_targetLevel;
    int16_t m_oldBaseLevel = 0;
    int16_t m_newBaseLevel = -1;
};
