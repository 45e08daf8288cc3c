#pragma once
// The group expert's apply: a whole new set of groups at once. Each entry
// of the new set is a copy of group options that names the group pair it
// belongs to (none for a new group); for each entry the caller gives its
// repeat-header and keep-together values. A current group without entry
// is deleted, an entry without current group inserted as a new innermost
// group, a group whose options or flags differ from its entry's changed,
// and the groups reordered when their fields are not in the entries'
// order.
//
// Every change is made in perform (the deletes and inserts first, since
// the later steps look at the groups they leave), and a failure takes back
// every change made before it, so that a command that is not recorded
// leaves nothing behind.
#include "commands/framework/RDReportCommand.h"
#include "foundation/containers/CSDWordPairArray.h"

#include <memory>
#include <vector>

class RDChangeGroupOptionsCommand;
class RDDeleteGroupAreaPairCommand;
class RDGroupAreaPair;
class RDGroupOptions;
class RDInsertGroupAreaPairCommand;
class RDReorderGroupAreaPairCommand;

using RDGroupOptionsList = std::vector<std::unique_ptr<RDGroupOptions>>;
using RDDeleteGroupAreaPairCommandList = std::vector<std::unique_ptr<RDDeleteGroupAreaPairCommand>>;
using RDInsertGroupAreaPairCommandList = std::vector<std::unique_ptr<RDInsertGroupAreaPairCommand>>;
using RDChangeGroupOptionsCommandList = std::vector<std::unique_ptr<RDChangeGroupOptionsCommand>>;

class RDMultiGroupChangesCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDMultiGroupChangesCommand)
public:
    // "Change groups".
    static constexpr int32_t NameId = 25926;

    // Copies both; `headerFlagsPerGroup` holds (repeat group header, keep
    // group together) for each entry of `newGroupOptions`.
    RDMultiGroupChangesCommand(RDReportDocument* document, const std::vector<const RDGroupOptions*>& newGroupOptions,
        const CSDWordPairArray& headerFlagsPerGroup);
    ~RDMultiGroupChangesCommand() override;
    RDMultiGroupChangesCommand(const RDMultiGroupChangesCommand&) = delete;
    RDMultiGroupChangesCommand& operator=(const RDMultiGroupChangesCommand&) = delete;

    // 14594 when a copy could not be made, 14596 for an entry without
    // options or flags.
    [[nodiscard]] uint32_t setup() override;
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;
    [[nodiscard]] uint32_t redo() override;

    // The sub-commands the first perform made.
    int32_t getChildCount() const;

private:
    [[nodiscard]] uint32_t makeChanges();
    [[nodiscard]] uint32_t deleteOrChange(RDGroupAreaPair* pair, int32_t& position);
    [[nodiscard]] uint32_t reorderIfNeeded();
    // Every change made so far taken back, last first, and forgotten.
    void takeBack();
    void getFlags(size_t entry, int16_t& repeat, int16_t& keep) const;

    RDGroupOptionsList m_options;
    // The pair each entry stands for once the deletes and inserts are made.
    std::vector<RDGroupAreaPair*> m_pairs;
    CSDWordPairArray m_flags;
    uint32_t m_copyStatus = 0;
    RDDeleteGroupAreaPairCommandList m_deletes;
    RDInsertGroupAreaPairCommandList m_inserts;
    RDChangeGroupOptionsCommandList m_changes;
    std::unique_ptr<RDReorderGroupAreaPairCommand> m_reorder;
    // How many of the changes, and whether the reorder, were performed.
    size_t m_changesMade = 0;
    bool m_reorderMade = false;
};
