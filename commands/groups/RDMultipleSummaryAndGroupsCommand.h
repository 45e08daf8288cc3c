#pragma once
// The summary dialog's insert: the new groups it asks for, each inserted
// as the new innermost group, then the summary, which may go into one of
// them, as one step; undo takes them back last first.
#include "commands/framework/RDMultipleCommandCommand.h"
#include "commands/groups/RDSummaryObjectPlacement.h"
#include "foundation/containers/CSDWordPairArray.h"

#include <memory>
#include <vector>

class RDFieldDefinition;
class RDGroupOptions;

class RDMultipleSummaryAndGroupsCommand : public RDMultipleCommandReverseUndoCommand {
    DECLARE_DYNAMIC(RDMultipleSummaryAndGroupsCommand)
public:
    // Holds both fields until it goes. `groupOptions` are copied, and
    // `valuePairs` holds (repeat group header, keep group together) for
    // each of them.
    RDMultipleSummaryAndGroupsCommand(RDReportDocument* document, int32_t groupNumber, RDFieldDefinition* field,
        int32_t operation, RDFieldDefinition* secondField, int32_t argument, const RDSummaryFieldOptions& options,
        const std::vector<const RDGroupOptions*>& groupOptions, const CSDWordPairArray& valuePairs);
    ~RDMultipleSummaryAndGroupsCommand() override;

    // The children made and set up: one group insertion per options entry,
    // then the summary; 14596 for an entry without options.
    [[nodiscard]] uint32_t setup() override;

private:
    int32_t m_groupNumber;
    RDFieldDefinition* m_field;
    int32_t m_operation;
    RDFieldDefinition* m_secondField;
    int32_t m_argument;
    RDSummaryFieldOptions m_options;
    std::vector<std::unique_ptr<RDGroupOptions>> m_groupOptions;
    CSDWordPairArray m_valuePairs;
    uint32_t m_copyStatus = 0;
};
