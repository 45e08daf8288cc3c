/*
 * Turns the report's groups into a wanted list by running smaller commands: it deletes groups
 * missing from the list, inserts new ones, changes options and finally reorders. Entries in
 * m_options and m_pairs correspond by index, and the owner of an entry's options tells which
 * existing group it stands for. If a step fails, perform takes back what was done and returns the
 * first error. After success only the sub-commands are kept, and undo and redo replay them in
 * reverse and forward order.
 */
#include "commands/groups/RDMultiGroupChangesCommand.h"

#include "commands/groups/GroupImages.h"
#include "commands/groups/RDChangeGroupOptionsCommand.h"
#include "commands/groups/RDDeleteGroupAreaPairCommand.h"
#include "commands/groups/RDInsertGroupAreaPairCommand.h"
#include "commands/groups/RDReorderGroupAreaPairCommand.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDEditHints.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"

#include <algorithm>
#include <cstring>
#include <new>

IMPLEMENT_DYNAMIC(RDMultiGroupChangesCommand, RDReportCommand)

namespace {

// Compares the stored images byte by byte. If either can't be stored the answer is false, so the
// caller makes a change command instead of missing a difference.
bool sameOptions(const RDGroupOptions& a, const RDGroupOptions& b)
{
    RDStoredImage first;
    RDStoredImage second;
    if (storeGroupOptionsImage(a, first) || storeGroupOptionsImage(b, second))
        return false;
    // The lengths are compared first, which keeps memcmp from reading past the shorter image.
    return first.length == second.length && std::memcmp(first.bytes.get(), second.bytes.get(), first.length) == 0;
}

// The command set up and, with `perform`, performed; it joins `list` only
// when that succeeded, so that the list holds what is to be taken back.
template <typename Command>
uint32_t runInto(std::vector<std::unique_ptr<Command>>& list, Command* made, bool perform)
{
    // Ownership is taken at once, so a command that fails in setup or perform is deleted on
    // return. A null from the nothrow new is caught here for all callers.
    std::unique_ptr<Command> command(made);
    if (!command)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = command->setup())
        return status;
    if (perform) {
        if (uint32_t status = command->perform())
            return status;
    }
    list.push_back(std::move(command));
    return 0;
}

} // namespace

RDMultiGroupChangesCommand::RDMultiGroupChangesCommand(RDReportDocument* document,
    const std::vector<const RDGroupOptions*>& newGroupOptions, const CSDWordPairArray& headerFlagsPerGroup)
    : RDReportCommand(document, NameId), m_flags(headerFlagsPerGroup)
{
    // Errors are noted in m_copyStatus for setup to report. A null entry ends the copying; a
    // failed copy leaves a null in the list, which is not used because setup refuses first.
    for (const RDGroupOptions* options : newGroupOptions) {
        if (!options) {
            m_copyStatus = Status::NotSupported;
            return;
        }
        m_options.emplace_back(new (std::nothrow) RDGroupOptions(*options));
        if (!m_options.back())
            m_copyStatus = Status::MemoryFull;
    }
    // A copied flag array of a different size is treated as a failed allocation.
    if (m_flags.getSize() != headerFlagsPerGroup.getSize())
        m_copyStatus = Status::MemoryFull;
}

RDMultiGroupChangesCommand::~RDMultiGroupChangesCommand() = default;

int32_t RDMultiGroupChangesCommand::getChildCount() const
{
    return static_cast<int32_t>(m_deletes.size() + m_inserts.size() + m_changes.size()) + (m_reorder ? 1 : 0);
}

void RDMultiGroupChangesCommand::getFlags(size_t entry, int16_t& repeat, int16_t& keep) const
{
    DWORD first = 0;
    DWORD second = 0;
    // The first value is the repeat-header flag and the second the keep-together flag. Any nonzero
    // value becomes 1, so 5 and 1 mean the same when compared with a pair's own flags.
    m_flags.getAt(static_cast<int32_t>(entry), first, second);
    repeat = first ? 1 : 0;
    keep = second ? 1 : 0;
}

uint32_t RDMultiGroupChangesCommand::setup()
{
    if (m_copyStatus)
        return ReportError(m_copyStatus);
    // Each wanted group needs exactly one pair of flags, since both lists are read with the same
    // index.
    if (!getReportDefinition() || m_flags.getSize() != static_cast<int32_t>(m_options.size()))
        return ReportError(Status::NotSupported);
    return 0;
}

// Handles one existing group and advances `position` only if the group stays. With A, B, C and B
// unwanted: A moves position to 1, B is deleted and C slides into 1, then C moves it to 2, which
// equals the new count and ends the caller's loop.
uint32_t RDMultiGroupChangesCommand::deleteOrChange(RDGroupAreaPair* pair, int32_t& position)
{
    size_t entry = 0;
    while (entry < m_options.size() && m_options[entry]->getOwner() != pair)
        ++entry;
    if (entry == m_options.size()) {
        // The next group then takes this one's position.
        return runInto(m_deletes, new (std::nothrow) RDDeleteGroupAreaPairCommand(getDocument(), pair), true);
    }
    m_pairs[entry] = pair;
    ++position;
    int16_t repeat = 0;
    int16_t keep = 0;
    getFlags(entry, repeat, keep);
    // An unchanged group gets no command, so it adds nothing to undo or to the child count.
    if (sameOptions(pair->getGroupOptions(), *m_options[entry]) && repeat == pair->getRepeatGroupHeader()
        && keep == pair->getKeepGroupTogether())
        return 0;
    // Only set up here; makeChanges performs it after the deletions and insertions.
    return runInto(m_changes, new (std::nothrow) RDChangeGroupOptionsCommand(getDocument(), pair,
        *m_options[entry], repeat, keep, pair->getGroupIndent()), false);
}

uint32_t RDMultiGroupChangesCommand::reorderIfNeeded()
{
    RDReportDefinition* definition = getReportDefinition();
    const int32_t groups = definition->getNGroups();
    // With fewer than two groups there is no order to change, and the list must cover all groups
    // to be usable as a new order.
    if (groups < 2 || groups != static_cast<int32_t>(m_pairs.size()))
        return 0;
    for (int32_t n = 0; n < groups; ++n) {
        // The groups are compared by condition field, position by position. For A, B, C wanted as
        // A, C, B, position 1 differs first, and a single command then receives the whole wanted
        // order.
        if (definition->getGroupAreaPair(n)->getGroupOptions().getConditionField()
            != m_pairs[static_cast<size_t>(n)]->getGroupOptions().getConditionField()) {
            m_reorder.reset(new (std::nothrow) RDReorderGroupAreaPairCommand(getDocument(), m_pairs));
            if (!m_reorder)
                return ReportError(Status::MemoryFull);
            if (uint32_t status = m_reorder->setup())
                return status;
            if (uint32_t status = m_reorder->perform())
                return status;
            // Set only after a successful perform, so that takeBack doesn't undo a reorder that
            // failed.
            m_reorderMade = true;
            return 0;
        }
    }
    return 0;
}

uint32_t RDMultiGroupChangesCommand::makeChanges()
{
    RDReportDefinition* definition = getReportDefinition();
    // Null marks an entry without an existing group; those still null after the loop are the ones
    // to insert.
    m_pairs.assign(m_options.size(), nullptr);
    for (int32_t position = 0; position < definition->getNGroups();) {
        if (uint32_t status = deleteOrChange(definition->getGroupAreaPair(position), position))
            return status;
    }
    for (size_t entry = 0; entry < m_options.size(); ++entry) {
        if (m_pairs[entry])
            continue;
        int16_t repeat = 0;
        int16_t keep = 0;
        getFlags(entry, repeat, keep);
        if (uint32_t status = runInto(m_inserts,
                new (std::nothrow) RDInsertGroupAreaPairCommand(getDocument(), *m_options[entry], repeat, keep, 1),
                true))
            return status;
        // An inserted group is the innermost, hence the last, whatever its place in the wanted
        // list; the reorder step moves it there.
        m_pairs[entry] = definition->getGroupAreaPair(definition->getNGroups() - 1);
    }
    for (auto& change : m_changes) {
        if (uint32_t status = change->perform())
            return status;
        // All the changes are already in the list before any has run, so this count tells takeBack
        // how many to undo.
        ++m_changesMade;
    }
    return reorderIfNeeded();
}

// Undoes the completed steps in reverse order of kind. Statuses are ignored so that every step is
// tried and perform can return the original error. Emptying the lists lets perform start afresh,
// since the wanted options are kept on failure.
void RDMultiGroupChangesCommand::takeBack()
{
    if (m_reorderMade)
        (void)m_reorder->undo();
    // Each change belongs to a different group, so their order among themselves doesn't matter.
    for (size_t i = 0; i < m_changesMade; ++i)
        (void)m_changes[i]->undo();
    for (auto command = m_inserts.rbegin(); command != m_inserts.rend(); ++command)
        (void)(*command)->undo();
    // Last deletion first: each was made on the report as the earlier ones had left it.
    for (auto command = m_deletes.rbegin(); command != m_deletes.rend(); ++command)
        (void)(*command)->undo();
    m_reorder.reset();
    m_reorderMade = false;
    m_changesMade = 0;
    m_changes.clear();
    m_inserts.clear();
    m_deletes.clear();
}

uint32_t RDMultiGroupChangesCommand::perform()
{
    if (uint32_t status = makeChanges()) {
        takeBack();
        return status;
    }
    // The wanted list is needed only to work out the sub-commands. It is empty from here on, so
    // later runs go through redo and not perform.
    m_options.clear();
    m_pairs.clear();
    getDocument()->fireChange(nullptr, RDEditHints::GroupAreaPairs, nullptr);
    return 0;
}

uint32_t RDMultiGroupChangesCommand::undo()
{
    // The reorder was the last step made, so it is the first undone. A failing step returns at
    // once, without the notification at the end.
    if (m_reorder) {
        if (uint32_t status = m_reorder->undo())
            return status;
    }
    for (auto& change : m_changes) {
        if (uint32_t status = change->undo())
            return status;
    }
    for (auto command = m_inserts.rbegin(); command != m_inserts.rend(); ++command) {
        if (uint32_t status = (*command)->undo())
            return status;
    }
    for (auto command = m_deletes.rbegin(); command != m_deletes.rend(); ++command) {
        if (uint32_t status = (*command)->undo())
            return status;
    }
    getDocument()->fireChange(nullptr, RDEditHints::GroupAreaPairs, nullptr);
    return 0;
}

// Repeats the sub-commands in the order makeChanges ran them, without comparing any options again.
// Deletions and insertions have a redo of their own to call, while changes and the reorder are
// simply performed again.
uint32_t RDMultiGroupChangesCommand::redo()
{
    for (auto& command : m_deletes) {
        if (uint32_t status = command->redo())
            return status;
    }
    for (auto& command : m_inserts) {
        if (uint32_t status = command->redo())
            return status;
    }
    for (auto& change : m_changes) {
        if (uint32_t status = change->perform())
            return status;
    }
    if (m_reorder) {
        if (uint32_t status = m_reorder->perform())
            return status;
    }
    getDocument()->fireChange(nullptr, RDEditHints::GroupAreaPairs, nullptr);
    return 0;
}
