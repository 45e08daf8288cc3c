/*
 * Swaps a cross-tab between two stored descriptions and restores the formatting that belongs to
 * each. setup records the old state and turns both descriptions into snapshots; perform, undo and
 * redo then share change(), which differs by Step in the snapshot and images it uses. Bounds,
 * section heights and the new appearance are measured on the first perform and reused later, so
 * perform must run before undo or redo. A step that fails after the description was applied, or
 * while applying it, goes through takeBack.
 */
#include "commands/analysis/RDChangeCrossTabObjectCommand.h"

#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "analysis/grid/RDGridGroup.h"
#include "commands/analysis/CrossTabAppearance.h"
#include "commands/analysis/CrossTabLooks.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/datasources/DSDataSourceManager.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDChangeData.h"
#include "report/sections/RDSection.h"
#include "totals/crosstab/DSValueGridManager.h"

#include <algorithm>
#include <new>
#include <vector>

IMPLEMENT_DYNAMIC(RDChangeCrossTabObjectCommand, RDChangeObjectCommand)

namespace {

// Two summaries count as the same when all six settings agree; a changed operation or percentage
// setting therefore makes it a new summary, and sorts on the old one are lost.
bool sameSummary(const CrossTabDescription::SummaryEntry& a, const CrossTabDescription::SummaryEntry& b)
{
    return a.field == b.field && a.operation == b.operation && a.n == b.n && a.secondField == b.secondField
        && a.percentage == b.percentage && a.optionWord == b.optionWord;
}

// No sort by a summary, no top N, no others group.
void resetGroupSort(RDGroupOptions& options)
{
    (void)options.getSortKeys().setSize(0);
    options.setGroupSortOptions(0, 0, 0);
}

// The sort keys (direction, summary number) of `options` follow their
// summaries to the new numbers; a key whose summary has none resets the
// group's sort.
void followSummaries(RDGroupOptions& options, const std::vector<int32_t>& newNumberOf)
{
    CSDWordPairArray& keys = options.getSortKeys();
    for (int32_t k = 0; k < keys.getSize(); ++k) {
        DWORD direction = 0;
        DWORD summary = 0;
        keys.getAt(k, direction, summary);
        // A summary number past the end of the table counts as a summary that is gone. With the
        // table {0, -1, 1} a key on summary 2 moves to 1, while a key on summary 1 resets the
        // whole sort, including keys already moved.
        const int32_t moved = summary < newNumberOf.size() ? newNumberOf[summary] : -1;
        if (moved < 0) {
            resetGroupSort(options);
            return;
        }
        keys.setPairAt(k, direction, static_cast<DWORD>(moved));
    }
}

} // namespace

RDChangeCrossTabObjectCommand::RDChangeCrossTabObjectCommand(RDReportDocument* document, RDReportObject* crossTab,
    const CrossTabDescription& description, uint16_t groupChange, int32_t changedKind, int16_t changedIndex,
    int32_t removedKind, int16_t removedIndex)
    : RDChangeObjectCommand(document, NameId, crossTab),
      m_groupChange(groupChange), m_changedKind(changedKind), m_changedIndex(changedIndex),
      m_removedKind(removedKind), m_removedIndex(removedIndex)
{
    m_copyStatus = m_newDescription.copyFrom(description);
}

RDChangeCrossTabObjectCommand::~RDChangeCrossTabObjectCommand() = default;

RDCrossTabObject* RDChangeCrossTabObjectCommand::getCrossTab() const
{
    return dynamic_cast<RDCrossTabObject*>(getTargetObject());
}

uint32_t RDChangeCrossTabObjectCommand::setup()
{
    if (m_copyStatus)
        return m_copyStatus;
    RDCrossTabObject* crossTab = getCrossTab();
    if (!crossTab)
        return ReportError(Status::NotSupported);
    // Written while the cross-tab still has its old form; undo and a failed forward step read this
    // image back.
    if (uint32_t status = m_oldAppearance.write(
            [crossTab](CSArchive& archive) { return CrossTabAppearance::write(*crossTab, archive); }))
        return status;
    CrossTabDescription oldDescription;
    if (uint32_t status = crossTab->fillDesignerDescription(oldDescription))
        return status;
    // The sorts are reconciled while both descriptions are live and before the new one becomes a
    // snapshot, or the stored keys would carry the old summary numbers. Once a status is set, the
    // conditionals skip the remaining calls.
    uint32_t status = reconcileGroupSorts(oldDescription);
    status = status ? status : m_oldSnapshot.fromDescription(oldDescription);
    status = status ? status : m_newSnapshot.fromDescription(m_newDescription);
    // No live field is kept past setup.
    m_newDescription.clear();
    return status;
}

uint32_t RDChangeCrossTabObjectCommand::applySnapshot(RDCrossTabObject& crossTab,
    const CrossTabDescriptionSnapshot& snapshot)
{
    RDReportDefinition* definition = getReportDefinition();
    CrossTabLoadedDescription loaded;
    if (uint32_t status = snapshot.load(
            definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr, loaded))
        return status;
    return crossTab.applyDescription(loaded.description);
}

uint32_t RDChangeCrossTabObjectCommand::reconcileGroupSorts(const CrossTabDescription& oldDescription)
{
    const auto& oldSummaries = oldDescription.summarizedFields;
    const auto& newSummaries = m_newDescription.summarizedFields;
    try {
        // newNumberOf[o] is the new number of old summary o, or -1 when it is gone. The taken
        // flags pair identical summaries one to one: old {A, B, A} and new {A, A} give {0, -1, 1}.
        std::vector<int32_t> newNumberOf(oldSummaries.size(), -1);
        std::vector<bool> taken(oldSummaries.size(), false);
        for (size_t n = 0; n < newSummaries.size(); ++n) {
            for (size_t o = 0; o < oldSummaries.size(); ++o) {
                if (!taken[o] && sameSummary(oldSummaries[o], newSummaries[n])) {
                    taken[o] = true;
                    newNumberOf[o] = static_cast<int32_t>(n);
                    break;
                }
            }
        }
        // The sort keys in the new description still use the old summary numbers, so row groups
        // and column groups are both translated.
        for (auto* groups : {&m_newDescription.rowGroups, &m_newDescription.columnGroups}) {
            for (const auto& group : *groups)
                followSummaries(group->options, newNumberOf);
        }
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return 0;
}

uint32_t RDChangeCrossTabObjectCommand::perform()
{
    return change(Step::Perform);
}

uint32_t RDChangeCrossTabObjectCommand::undo()
{
    return change(Step::Undo);
}

uint32_t RDChangeCrossTabObjectCommand::redo()
{
    return change(Step::Redo);
}

RDReportObject* RDChangeCrossTabObjectCommand::groupHeading(RDCrossTabObject& crossTab, int32_t kind,
    int16_t index) const
{
    RDGridGroup* group = nullptr;
    // An index such as -1 fails the range test, and the caller then gets the cross-tab, as it does
    // for a group without a heading; the result needs no null test.
    if (kind == RowGroupKind && index >= 0 && index < crossTab.getRowCount())
        group = crossTab.getRow(index);
    else if (kind == ColumnGroupKind && index >= 0 && index < crossTab.getColumnCount())
        group = crossTab.getColumn(index);
    RDReportObject* heading = group ? group->getHeading() : nullptr;
    return heading ? heading : &crossTab;
}

// Runs the three steps along one path: save the looks, announce the change, apply the description,
// then settle bounds, section height, caches and formatting. The order matters, since the objects
// present before applySnapshot are replaced by it.
uint32_t RDChangeCrossTabObjectCommand::change(Step step)
{
    RDCrossTabObject* crossTab = getCrossTab();
    RDReportDefinition* definition = getReportDefinition();
    RDSection* section = crossTab ? crossTab->getSection() : nullptr;
    if (!crossTab || !definition || !section)
        return ReportError(Status::NotSupported);
    RDReportDocument* document = getDocument();
    const bool forward = step != Step::Undo;
    const int32_t heightBefore = section->getHeight();
    // Measured on the first run and reused by undo and redo, so that repeated steps return to the
    // same height.
    if (step == Step::Perform) {
        m_oldOuterBounds = crossTab->getOuterBounds();
        m_oldSectionHeight = heightBefore;
    }
    // The looks are written before the rebuild replaces the objects that carry them. A forward
    // step fills the image that undo reads, and undo fills the one that redo reads.
    if (uint32_t status = (forward ? m_oldLooks : m_newLooks).write(
            [crossTab](CSArchive& archive) { return CrossTabLooks::write(*crossTab, archive); }))
        return status;
    // Undo reports the two groups with their roles exchanged.
    const int32_t goneKind = forward ? m_removedKind : m_changedKind;
    const int16_t goneIndex = forward ? m_removedIndex : m_changedIndex;
    // The leaving group's heading is looked up and reported now; after applySnapshot the same
    // index would count among the new groups.
    if (m_groupChange) {
        RDClearObjectData record(groupHeading(*crossTab, goneKind, goneIndex));
        document->fireChange(nullptr, ObjectRemovedHint, &record);
    } else {
        RDChangeObjectContentsData record(crossTab);
        document->fireChange(nullptr, ContentsChangedHint, &record);
    }
    uint32_t status = applySnapshot(*crossTab, forward ? m_newSnapshot : m_oldSnapshot);
    if (status == 0) {
        if (step == Step::Perform) {
            m_newOuterBounds = crossTab->getOuterBounds();
            // A section 500 high with a cross-tab ending at 620 becomes 620; a cross-tab ending at
            // 400 leaves it at 500.
            m_newSectionHeight = std::max(m_oldSectionHeight, m_newOuterBounds.bottom);
        }
        RDChangeObjectBoundsData bounds(crossTab, section, forward ? m_oldOuterBounds : m_newOuterBounds, 0, 0);
        document->fireChange(nullptr, ObjectBoundsHint, &bounds);
        // The section grows with the cross-tab and is given back its height
        // exactly.
        const int32_t height = forward ? m_newSectionHeight : m_oldSectionHeight;
        if (height != section->getHeight())
            definition->changeSectionHeight(section, height, !forward);
        if (m_groupChange) {
            const int32_t kind = forward ? m_changedKind : m_removedKind;
            const int16_t index = forward ? m_changedIndex : m_removedIndex;
            RDChangeObjectData record(groupHeading(*crossTab, kind, index));
            document->fireChange(nullptr, GroupChangedHint, &record);
        }
        // When the rebuilt definition is not valid, the value grids held under this cross-tab's
        // grid number are dropped, provided the document has a manager for them.
        if (!crossTab->getCrossTabDefinition()->isValid()) {
            DSDataSourceManager* dataSources = document->getDataSourceManager();
            if (auto* grids = dynamic_cast<DSValueGridManager*>(dataSources ? dataSources->getCrossTabGridManager()
                                                                              : nullptr))
                grids->removeObjectGrids(crossTab->getGridNumber8());
        }
        auto writeAppearance = [crossTab](CSArchive& archive) { return CrossTabAppearance::write(*crossTab, archive); };
        auto readAppearance = [crossTab](CSArchive& archive) { return CrossTabAppearance::read(*crossTab, archive); };
        // The first run has no image of the new appearance yet, so it records what the rebuild
        // produced. Undo and redo load the image of the state they arrive at.
        if (step == Step::Perform)
            status = m_newAppearance.write(writeAppearance);
        else
            status = (forward ? m_newAppearance : m_oldAppearance).read(readAppearance);
        auto* fields = dynamic_cast<RDFieldManager*>(definition->getFieldManager());
        auto readLooks = [crossTab, fields](CSArchive& archive) {
            return CrossTabLooks::read(*crossTab, archive, fields);
        };
        // Looks go on after the appearance. The first run skips them, because m_newLooks is not
        // filled until undo leaves the new grid.
        if (status == 0 && step != Step::Perform)
            status = (forward ? m_newLooks : m_oldLooks).read(readLooks);
    }
    if (status) {
        takeBack(*crossTab, step, heightBefore);
        return status;
    }
    markModified();
    return 0;
}

// Uses the images of the state the failed step started from: after a perform or redo the old
// snapshot and appearance, after an undo the new ones. It returns nothing, so the caller still
// hands back the status of the first failure.
void RDChangeCrossTabObjectCommand::takeBack(RDCrossTabObject& crossTab, Step step, int32_t sectionHeight)
{
    const bool forward = step != Step::Undo;
    uint32_t status = applySnapshot(crossTab, forward ? m_oldSnapshot : m_newSnapshot);
    if (status == 0) {
        status = (forward ? m_oldAppearance : m_newAppearance)
                     .read([&crossTab](CSArchive& archive) { return CrossTabAppearance::read(crossTab, archive); });
    }
    RDSection* section = crossTab.getSection();
    RDReportDefinition* definition = getReportDefinition();
    if (section && definition && section->getHeight() != sectionHeight)
        definition->changeSectionHeight(section, sectionHeight, true);
    // The cross-tab is then neither as it was nor as the step would have it.
    if (status)
        markModified();
}
