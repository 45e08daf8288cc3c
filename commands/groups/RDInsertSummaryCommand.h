#pragma once
// Inserts a summary of a field over a group (or the report): the summary
// field definition is found or made in that group's area pair, and a field
// object showing it is placed in the pair's footer, lined up under the
// field's first object in the report (RDSummaryObjectPlacement.h). The
// summary definition stays in the field manager after undo; it goes when
// its last object does.
#include "commands/framework/RDReportCommand.h"
#include "commands/groups/RDSummaryObjectPlacement.h"

class RDFieldDefinition;

class RDInsertSummaryCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDInsertSummaryCommand)
public:
    // "Insert Summary".
    static constexpr int32_t NameId = 16874;
    // The new-object kind of summary fields.
    static constexpr int32_t SummaryFieldKind = 2;

    // `groupNumber` 0 for the report footer, n for the n-th group from the
    // outermost (a number past the groups also means the report footer).
    RDInsertSummaryCommand(RDReportDocument* document, int32_t groupNumber, RDFieldDefinition* field,
        int32_t operation, RDFieldDefinition* secondField, int32_t argument, const RDSummaryFieldOptions& options);

    // The placement rectangle and the font.
    [[nodiscard]] uint32_t setup() override;
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;
    [[nodiscard]] uint32_t redo() override;

private:
    int32_t m_groupNumber;
    RDFieldDefinition* m_field;
    int32_t m_operation;
    RDFieldDefinition* m_secondField;
    int32_t m_argument;
    RDSummaryFieldOptions m_options;
    LOGFONTW m_font{};
    RECT m_rectangle{0, 0, 0, 0};
    RDSummaryObjectPlacement m_placement;
};
