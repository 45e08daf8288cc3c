#pragma once
// Inserts a summary for the designer's report and section interfaces: like
// RDInsertSummaryCommand, but the group may be made first (a new innermost
// group for options the report has no group for), a summary the group
// already shows is only moved to the given rectangle (or left alone), and
// the object may go exactly at the rectangle instead of on a guideline.
#include "commands/framework/RDReportCommand.h"
#include "commands/groups/RDSummaryObjectPlacement.h"

#include <memory>

class RDFieldDefinition;
class RDGroupOptions;
class RDChangeObjectBoundsCommand;
class RDInsertGroupAreaPairCommand;

class RDInsertSummaryFieldCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDInsertSummaryFieldCommand)
public:
    // `groupOptions` (none: the report footer) stays the caller's until
    // setup; `repeatGroupHeader`, `keepGroupTogether` and
    // `insertGroupNameField` go to the group's insertion. With
    // `placeAtRectangle` the object goes at `rectangle`. `secondField` is
    // the second field of a two-field operation (correlation, covariance,
    // weighted average).
    RDInsertSummaryFieldCommand(RDReportDocument* document, int32_t nameId, RDFieldDefinition* field,
        int32_t operation, int32_t argument, const RDSummaryFieldOptions& options, const LOGFONTW& font,
        const RDGroupOptions* groupOptions, int16_t repeatGroupHeader, int16_t keepGroupTogether,
        int16_t insertGroupNameField, int16_t placeAtRectangle, const RECT& rectangle,
        RDFieldDefinition* secondField = nullptr);
    ~RDInsertSummaryFieldCommand() override;

    // Prepares the group's insertion when the report has no such group.
    [[nodiscard]] uint32_t setup() override;
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;
    [[nodiscard]] uint32_t redo() override;

private:
    RDAreaPair* findGroup() const;

    RDFieldDefinition* m_field;
    RDFieldDefinition* m_secondField;
    int32_t m_operation;
    int32_t m_argument;
    RDSummaryFieldOptions m_options;
    LOGFONTW m_font;
    const RDGroupOptions* m_groupOptions;
    int16_t m_repeatGroupHeader;
    int16_t m_keepGroupTogether;
    int16_t m_insertGroupNameField;
    int16_t m_placeAtRectangle;
    RECT m_rectangle;
    std::unique_ptr<RDInsertGroupAreaPairCommand> m_group;
    // The group pair's index in the area-pair list, once known.
    int32_t m_pairIndex = -1;
    RDSummaryObjectPlacement m_placement;
    // The move of an object that showed the summary already.
    std::unique_ptr<RDChangeObjectBoundsCommand> m_move;
};
