#pragma once
// Changes the top-N settings of every summarised group as one step: each
// group that has summaries takes the next per-group entry's options
// (RDChangeGroupOptionsCommand), and the report's group sort fields are
// replaced by the entries' sort fields (RDChangeSortFieldsCommand), those
// in original order (direction 2) left out. A group whose entry has no
// sort field thus loses its group sort entries.
#include "commands/framework/RDMultipleCommandCommand.h"

#include <cstdint>
#include <vector>

class RDFieldDefinitionInterface;
class RDGroupOptions;

// The new settings of one summarised group: its options and its group
// sort fields (summary, direction).
struct RDTopNGroupSettings {
    const RDGroupOptions* options = nullptr;
    std::vector<std::pair<RDFieldDefinitionInterface*, int32_t>> sortFields;
};

class RDChangeTopNCommand : public RDMultipleCommandCommand {
    DECLARE_DYNAMIC(RDChangeTopNCommand)
public:
    // "Change Group Options".
    static constexpr int32_t NameId = 17128;

    // Builds the children at once from `perGroupSettings`, which hold, in
    // group order, one entry for each group that has summaries; a missing
    // entry ends the option changes there. The settings stay the caller's.
    RDChangeTopNCommand(RDReportDocument* document, const std::vector<RDTopNGroupSettings>& perGroupSettings);

    // 0, or why a child could not be made (14594).
    [[nodiscard]] uint32_t setup() override;

private:
    // A child made (not none) and appended.
    bool add(CSCommand* command);

    uint32_t m_status = 0;
};
