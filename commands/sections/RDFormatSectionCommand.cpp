/*
 * Turns a set of section edits into a chain of smaller commands that is undone and redone as one.
 * perform applies the structural edits in list order, then the option changes, then the column
 * layout; run sets up and performs each command at once and keeps it in m_commands, which undo,
 * redo and rollBack walk through. The order matters: an edit's index names a section as the edits
 * before it left the area, and an option change's index is looked up after all of them. A failure
 * in the first two steps rolls everything back, one in the layout does not.
 */
#include "commands/sections/RDFormatSectionCommand.h"

#include "commands/report/RDChangeMultiColumnInfo.h"
#include "commands/report/RDChangeReportKindCommand.h"
#include "commands/sections/RDDeleteSectionCommand.h"
#include "commands/sections/RDFormatSectionOptionsCommand.h"
#include "commands/sections/RDMergeSectionCommand.h"
#include "commands/sections/RDMoveSectionCommand.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDEditHints.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"

#include <new>

IMPLEMENT_DYNAMIC(RDFormatSectionCommand, RDReportCommand)

namespace {

constexpr int32_t ExpertStandardReport = 0;
constexpr int32_t ExpertMultiColumnReport = 2;

bool sameMultiColumnLayout(const RDMultiColumnInfo& a, const RDMultiColumnInfo& b)
{
    return a.name == b.name && a.secondText == b.secondText && a.detailWidth == b.detailWidth
        && a.detailHeight == b.detailHeight && a.horizontalGap == b.horizontalGap && a.verticalGap == b.verticalGap
        && a.printingDirection == b.printingDirection
        && a.formatGroupsWithMultipleColumns == b.formatGroupsWithMultipleColumns;
}

// The length of the run of move edits of one section that starts at
// `first`: each next edit of the same kind and area names the index the
// section moved to.
size_t foldedMoveRun(const std::vector<RDSectionStructureEdit>& edits, size_t first)
{
    // The result is the number of edits after the first one, so a lone move gives 0. MoveUp edits
    // of the indexes 4, 3 and 2 in one area give 2.
    const RDSectionStructureEdit& start = edits[first];
    const int32_t step = start.kind == RDSectionStructureEdit::MoveUp ? -1 : 1;
    size_t last = first;
    while (last + 1 < edits.size() && edits[last + 1].kind == start.kind && edits[last + 1].area == start.area
        && edits[last + 1].indexInArea == edits[last].indexInArea + step)
        ++last;
    return last - first;
}

} // namespace

// Both lists are borrowed: they must stay alive and unchanged until the first perform has read
// them.
RDFormatSectionCommand::RDFormatSectionCommand(RDReportDocument* document, int32_t nameId,
    const std::vector<RDSectionOptionChange>* optionChanges,
    const std::vector<RDSectionStructureEdit>* structuralEdits, bool multipleColumns,
    const RDMultiColumnInfo& multiColumnInfo)
    : RDReportCommand(document, nameId), m_optionChanges(optionChanges), m_structuralEdits(structuralEdits),
      m_multipleColumns(multipleColumns ? 1 : 0), m_multiColumnInfo(multiColumnInfo)
{
}

RDFormatSectionCommand::~RDFormatSectionCommand() = default;

uint32_t RDFormatSectionCommand::run(CSCommand* command)
{
    // Ownership is taken at once, so callers can pass the result of a nothrow new directly: null
    // becomes MemoryFull, and a command that fails is deleted.
    std::unique_ptr<CSCommand> made(command);
    if (!made)
        return ReportError(Status::MemoryFull);
    // setup runs directly before perform, and not for all commands ahead of time, so that each
    // command reads the report as the one before it left it.
    if (uint32_t status = made->setup())
        return status;
    if (uint32_t status = made->perform())
        return status;
    try {
        // Only a performed command gets into the list. If the list cannot grow, push_back leaves
        // `made` as it was, so `command` is still alive to be undone and is deleted on return.
        m_commands.push_back(std::move(made));
    } catch (const std::bad_alloc&) {
        (void)command->undo();
        return ReportError(Status::MemoryFull);
    }
    return 0;
}

void RDFormatSectionCommand::rollBack()
{
    // The latest goes first, since each command can only be taken back from the state it left
    // behind. Clearing the list leaves nothing for a later undo or redo.
    for (size_t i = m_commands.size(); i > 0; --i)
        (void)m_commands[i - 1]->undo();
    m_commands.clear();
}

uint32_t RDFormatSectionCommand::applyStructuralEdits()
{
    if (!m_structuralEdits)
        return 0;
    RDReportDocument* document = getDocument();
    const std::vector<RDSectionStructureEdit>& edits = *m_structuralEdits;
    for (size_t i = 0; i < edits.size(); ++i) {
        const RDSectionStructureEdit& edit = edits[i];
        if (!edit.area)
            return ReportError(Status::NotSupported);
        // This may be null, which is no error for the insertions: they need only the area. The
        // kinds that work on an existing section check it themselves.
        RDSection* section = edit.area->getSection(edit.indexInArea);
        uint32_t status = Status::Ok;
        switch (edit.kind) {
        case RDSectionStructureEdit::Delete:
            status = section ? run(new (std::nothrow) RDDeleteSectionCommand(document, section))
                             : ReportError(Status::NotSupported);
            break;
        case RDSectionStructureEdit::InsertBelow:
            status = run(new (std::nothrow)
                    RDInsertSectionCommand(document, edit.area, static_cast<uint16_t>(edit.indexInArea + 1)));
            break;
        case RDSectionStructureEdit::InsertFirst:
            status = run(new (std::nothrow) RDInsertSectionCommand(document, edit.area, 0));
            break;
        case RDSectionStructureEdit::MergeBelow:
            status = section ? run(new (std::nothrow) RDMergeSectionCommand(document, section, false,
                                   section->getSectionOptions().freeFormPlacement == 0))
                             : ReportError(Status::NotSupported);
            break;
        case RDSectionStructureEdit::MoveUp:
        case RDSectionStructureEdit::MoveDown: {
            // A run of moves of one section is one move.
            const size_t count = foldedMoveRun(edits, i);
            // `i` now stands on the last edit of the run, and the loop's own step goes on to the
            // edit after it.
            i += count;
            const RDSectionStructureEdit& last = edits[i];
            const bool up = last.kind == RDSectionStructureEdit::MoveUp;
            // For MoveUp edits of 4, 3 and 2, count is 2 and the last index is 2: the section is
            // taken from 2 + 2 = 4 and goes to 2 - 1 = 1. For MoveDown edits of 1 and 2 it goes
            // from 2 - 1 = 1 to 3.
            const int32_t from = up ? last.indexInArea + static_cast<int32_t>(count)
                                    : last.indexInArea - static_cast<int32_t>(count);
            const int32_t to = up ? last.indexInArea - 1 : last.indexInArea + 1;
            RDSection* moved = from >= 0 ? last.area->getSection(from) : nullptr;
            // Moving the first section up gives a `to` of -1, which is refused here before the
            // cast to an unsigned index.
            status = moved && to >= 0 ? run(new (std::nothrow)
                                                RDMoveSectionCommand(document, moved, static_cast<uint16_t>(to)))
                                      : ReportError(Status::NotSupported);
            break;
        }
        // An unknown kind fails the whole perform, and the edits already made are rolled back.
        default:
            status = ReportError(Status::NotSupported);
        }
        if (status)
            return status;
    }
    return 0;
}

uint32_t RDFormatSectionCommand::applyOptionChanges()
{
    if (!m_optionChanges)
        return 0;
    RDReportDocument* document = getDocument();
    for (const RDSectionOptionChange& change : *m_optionChanges) {
        if (!change.changed)
            continue;
        RDSection* section = change.area && change.options ? change.area->getSection(change.indexInArea) : nullptr;
        if (!section)
            return ReportError(Status::NotSupported);
        uint32_t status = Status::Ok;
        // Union options hold the area's and the section's settings together. They are split and
        // applied as two commands, area first; if the second fails, the first is already in the
        // list and is rolled back with the rest.
        if (change.options->isUnionOptions()) {
            RDSectionOptions areaOptions;
            RDSectionOptions sectionOptions;
            splitUnionOptions(static_cast<const RDAreaSectionUnionOptions&>(*change.options), areaOptions,
                sectionOptions);
            status = run(new (std::nothrow) RDFormatSectionOptionsCommand(document, section, areaOptions, false));
            if (!status)
                status = run(new (std::nothrow)
                        RDFormatSectionOptionsCommand(document, section, sectionOptions, true));
        } else {
            status = run(new (std::nothrow) RDFormatSectionOptionsCommand(document, section, *change.options,
                change.options->isSectionOptions != 0));
        }
        if (status)
            return status;
    }
    return 0;
}

void RDFormatSectionCommand::applyReportLayout()
{
    RDReportDefinition* definition = getReportDefinition();
    RDReportDocument* document = getDocument();
    bool madeMultiColumn = false;
    // Only these two kinds are switched into each other; a report of another kind keeps its kind.
    if (definition->getReportKind() == ExpertStandardReport && m_multipleColumns) {
        madeMultiColumn = run(new (std::nothrow) RDChangeReportKindCommand(document, ExpertMultiColumnReport)) == 0;
    } else if (definition->getReportKind() == ExpertMultiColumnReport && !m_multipleColumns) {
        (void)run(new (std::nothrow) RDChangeReportKindCommand(document, ExpertStandardReport));
    }
    // After a switch to multiple columns the layout is applied without a comparison; otherwise
    // only when it differs from the report's. A command that fails here never gets into
    // m_commands, so undo does not touch it.
    if (madeMultiColumn || (m_multipleColumns && !sameMultiColumnLayout(m_multiColumnInfo, definition->getMultiColumnInfo())))
        (void)run(new (std::nothrow) RDChangeMultiColumnInfo(document, m_multiColumnInfo));
}

uint32_t RDFormatSectionCommand::perform()
{
    RDReportDefinition* definition = getReportDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    // The structural edits come first because the option changes find their sections by the
    // indexes that hold afterwards.
    uint32_t status = applyStructuralEdits();
    if (!status)
        status = applyOptionChanges();
    // The caller's lists are read once.
    m_structuralEdits = nullptr;
    // The pointers are dropped on success and failure alike, so the caller may free its lists once
    // perform returns; redo works from m_commands alone.
    m_optionChanges = nullptr;
    if (status) {
        rollBack();
        return status;
    }
    // The layout is a courtesy of the expert: what cannot change stays.
    applyReportLayout();
    // One change notice goes out for the whole set, after the last command, and none when the
    // edits were rolled back.
    getDocument()->fireChange(nullptr, RDEditHints::SectionInserted, nullptr);
    markModified();
    return 0;
}

uint32_t RDFormatSectionCommand::undo()
{
    // Last to first, because the indexes held by an earlier command are right again only when the
    // later ones have been undone.
    for (size_t i = m_commands.size(); i > 0; --i) {
        if (uint32_t status = m_commands[i - 1]->undo())
            return status;
    }
    getDocument()->fireChange(nullptr, RDEditHints::SectionInserted, nullptr);
    markModified();
    return 0;
}

uint32_t RDFormatSectionCommand::redo()
{
    // First to last, using the kept commands' own redo; nothing is set up again.
    for (const auto& command : m_commands) {
        if (uint32_t status = command->redo())
            return status;
    }
    getDocument()->fireChange(nullptr, RDEditHints::SectionInserted, nullptr);
    markModified();
    return 0;
}
