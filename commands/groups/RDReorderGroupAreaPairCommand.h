#pragma once
// Puts the groups in a new order. The command keeps the permutation, not
// the pairs: for each new position, the old position of the group that
// goes there; undo applies its inverse. The charts and maps fed by the
// groups are kept before and given back on undo.
#include "commands/framework/RDReportCommand.h"

#include <memory>
#include <vector>

class RDGroupAreaPair;
class RDUpdateAnalysisObjectsCommand;

class RDReorderGroupAreaPairCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDReorderGroupAreaPairCommand)
public:
    // "Reorder Group".
    static constexpr int32_t NameId = 16877;

    // `pairsInNewOrder`, outermost first, is read only by setup.
    RDReorderGroupAreaPairCommand(RDReportDocument* document, std::vector<RDGroupAreaPair*> pairsInNewOrder);
    ~RDReorderGroupAreaPairCommand() override;

    // The permutation; 14596 when the list is not every group once.
    [[nodiscard]] uint32_t setup() override;
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

    const std::vector<uint32_t>& getPermutation() const { return m_permutation; }

private:
    // The groups now at the positions `from` names, in order.
    [[nodiscard]] uint32_t reorder(const std::vector<uint32_t>& from);

    std::vector<RDGroupAreaPair*> m_newOrder;
    std::vector<uint32_t> m_permutation;
    uint32_t m_groupCount = 0;
    std::unique_ptr<RDUpdateAnalysisObjectsCommand> m_analysisUpdate;
};
