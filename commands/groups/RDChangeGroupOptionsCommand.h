#pragma once
// Gives one group new options, repeat-header and keep-together flags and
// indent. Old and new options are kept as images; the group is found by
// its pair's index in the report's area-pair list. A change of the field
// grouped on, or into or out of a specified order, keeps the charts and
// maps fed by the groups, which undo gives back.
#include "commands/framework/FieldDefinitionImage.h"
#include "commands/framework/RDReportCommand.h"

#include <memory>

class RDGroupAreaPair;
class RDGroupOptions;
class RDUpdateAnalysisObjectsCommand;

class RDChangeGroupOptionsCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDChangeGroupOptionsCommand)
public:
    // "Change Group Options".
    static constexpr int32_t NameId = 17128;

    // Copies `newOptions`.
    RDChangeGroupOptionsCommand(RDReportDocument* document, const RDGroupAreaPair* pair,
        const RDGroupOptions& newOptions, int16_t repeatGroupHeader, int16_t keepGroupTogether, int32_t groupIndent);
    ~RDChangeGroupOptionsCommand() override;
    RDChangeGroupOptionsCommand(const RDChangeGroupOptionsCommand&) = delete;
    RDChangeGroupOptionsCommand& operator=(const RDChangeGroupOptionsCommand&) = delete;

    // Records the group's values and keeps both images; 14596 when the
    // pair is not in the report.
    [[nodiscard]] uint32_t setup() override;
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    struct Values {
        RDStoredImage options;
        int16_t repeatGroupHeader = 0;
        int16_t keepGroupTogether = 0;
        int32_t groupIndent = 0;
    };
    [[nodiscard]] uint32_t apply(const Values& values);
    // Hint 1027 and the document modified after a change that succeeded.
    [[nodiscard]] uint32_t announce(uint32_t status);

    uint16_t m_pairIndex = 0xFFFF;
    std::unique_ptr<RDGroupOptions> m_newOptions;
    Values m_old;
    Values m_new;
    std::unique_ptr<RDUpdateAnalysisObjectsCommand> m_analysisUpdate;
};
