#pragma once
// Changes the definition behind a summary field object: the object takes
// the summary with new settings (field, second field, operation and the
// rest) at the same group as its current one, made when the report has
// none yet; undo gives it the summary with the settings it had. The
// fields are kept as field-definition images, so that undo and redo of
// other commands may replace them.
#include "commands/framework/FieldDefinitionImage.h"
#include "commands/framework/RDChangeObjectCommand.h"

class RDFieldDefinition;
class RDGridObject;
class RDSummaryFieldDefinition;

// The settings of a summary the command sets: the summarised field, the
// second field of the operations that take one (or none), the operation,
// its parameter, whether the summary is hierarchical, and three settings
// passed through to the field manager (the percentage group, the
// percentage flag and a word kept with them).
struct RDSummarySettings {
    RDFieldDefinition* summarisedField = nullptr;
    RDFieldDefinition* secondField = nullptr;
    int32_t operation = 0;
    int16_t parameter = 0;
    int16_t hierarchical = 0;
    int32_t percentageGroup = -1;
    int16_t percentageFlag = 0;
    int16_t formatWord = 0;
};

class RDEditSummaryCommand : public RDChangeObjectCommand {
    DECLARE_DYNAMIC(RDEditSummaryCommand)
public:
    // "Change Summary", the name the summary dialogs give.
    static constexpr int32_t ChangeSummaryNameId = 16963;
    // What the dependants of a grid hear when one of its summaries is
    // replaced; the data is the summary's position in the cells.
    static constexpr int32_t SummaryReplacedHint = 8;

    RDEditSummaryCommand(RDReportDocument* document, int32_t nameId, RDReportObject* summaryFieldObject,
        const RDSummarySettings& settings);

    // Records the object's current summary; 14596 when the object shows no
    // summary, 14594 when an image cannot be made. In a grid (a cross-tab)
    // the last word of the settings is the summary's percentage direction.
    [[nodiscard]] uint32_t setup() override;
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    struct Kept {
        RDStoredImage summarisedField;
        RDStoredImage secondField;
        RDSummarySettings values;
    };
    [[nodiscard]] static uint32_t keep(const RDSummarySettings& settings, Kept& kept);
    [[nodiscard]] uint32_t apply(const Kept& kept);
    // Every cell of the grid shows `summary` where the object shows
    // `current`; the grid keeps the new one and lets the old one go.
    [[nodiscard]] uint32_t applyInGrid(RDGridObject& grid, RDSummaryFieldDefinition& current,
        RDSummaryFieldDefinition& summary);

    RDSummarySettings m_given;
    Kept m_new;
    Kept m_old;
};
