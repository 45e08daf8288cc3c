#pragma once
// Formats a cross-tab as one step: child 0 gives the cross-tab its new
// description (RDChangeCrossTabObjectCommand); when the description applies
// a grid style, the follow-ups made once the new grid is built bring its
// cells', rows' and columns' objects into line with the style
// (GridStyleFollowUps.h), and the grid is laid out again when there were
// any.
#include "analysis/crosstab/CrossTabDescription.h"
#include "commands/framework/RDChangeGridMultipleCommand.h"
#include "report/objects/RDReportObject.h"

#include <cstdint>

class RDChangeCrossTabMultipleCommand : public RDChangeGridMultipleCommand {
    DECLARE_DYNAMIC(RDChangeCrossTabMultipleCommand)
public:
    // "Format Cross-Tab".
    static constexpr int32_t NameId = 16947;

    // `description` is copied; the five values go to child 0 (group-change
    // flag, changed group's kind and index, removed group's kind and index).
    RDChangeCrossTabMultipleCommand(RDReportDocument* document, RDReportObject* crossTab,
        const CrossTabDescription& description, uint16_t groupChange = 0, int32_t changedKind = 0,
        int16_t changedIndex = -1, int32_t removedKind = 0, int16_t removedIndex = -1);

    // The copy's status; child 0 made (14594 when it cannot be) and set up,
    // and appended when that succeeded.
    [[nodiscard]] uint32_t setup() override;

    RDGridObject* getGridObject() override;
    // The cell styles, then the rows', then the columns', each while its
    // target is enabled; the first failure.
    [[nodiscard]] uint32_t addFollowUpCommands() override;

private:
    uint32_t m_copyStatus = 0;
    RDObjectIdentity m_crossTab;
    CrossTabDescription m_description;
    uint16_t m_groupChange;
    int32_t m_changedKind;
    int16_t m_changedIndex;
    int32_t m_removedKind;
    int16_t m_removedIndex;
};
