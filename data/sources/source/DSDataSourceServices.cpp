// What a data source answers for the document, its manager and its
// formatted objects: its saved data around a save, its memo region, the
// bursting selection and its groups as text.
#include "data/sources/source/DSDataSource.h"

#include "data/bursting/BurstingFieldRangeTree.h"
#include "data/bursting/SRBurstingIndexManager.h"
#include "data/definition/DSReportDefinitionInterface.h"
#include "data/parameters/DSDataSourceParameters.h"
#include "data/saved/SRBatchFileManager.h"
#include "data/saved/SRSavedRecords.h"
#include "data/totals/DSGroupValueGrid.h"
#include "data/view/DSDataView.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/sections/RDAreaPair.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>

namespace {

// A level holds far fewer groups under one parent than this.
constexpr uint32_t MostGroupsSearched = 65535;

} // namespace

// Walks down the group tree a level at a time, comparing the text getGroupPathText makes for each
// group with the text sought. An equal text ends the search; a group whose text plus a slash
// begins the sought one becomes the parent for the next level. So "/F[a]/G[b]" passes through
// "/F[a]" at level 1 and is met at level 2. The first fitting group is taken and its siblings are
// not returned to. `found` is written only on a match, and a group that cannot be had ends the
// search with false.
bool DSDataSource::findGroupOfPathText(const CString& text, DSGroupDescriptor& found)
{
    GroupPath position;
    for (uint16_t level = 1; level <= GroupPath::MaxCount; ++level) {
        std::unique_ptr<DSTotalsGroupIterator> groups;
        if (createGroupIterator(level, position, groups) != Status::Ok || !groups)
            return false;
        bool descended = false;
        for (uint32_t index = 0; index < MostGroupsSearched && !descended; ++index) {
            std::unique_ptr<DSTotalsGroupIterator> group;
            if (groups->getGroupAt(index, group) != Status::Ok || !group)
                return false;
            DSGroupDescriptor descriptor;
            if (group->getDescriptor(descriptor) != Status::Ok)
                return false;
            // The candidate is the position already reached plus one entry, and only the entry of
            // this level is taken from the descriptor. That keeps the upper levels those the walk
            // came through.
            GroupPath candidate = position;
            candidate.setCount(level);
            candidate.setEntry(level, descriptor.path.getEntry(level));
            CString candidateText;
            getGroupPathText(candidateText, candidate);
            if (candidateText == text) {
                descriptor.path = candidate;
                found = descriptor;
                return true;
            }
            // Without the slash, a name that merely begins like the sought one could be descended
            // into. The length test also requires at least one character after the slash.
            const CString prefix = candidateText + u"/";
            if (text.GetLength() > prefix.GetLength() && text.view().starts_with(prefix.view())) {
                position = candidate;
                descended = true;
            }
        }
        if (!descended)
            return false;
    }
    return false;
}

// Writes one "/name[value]" step for each level, the name being that of the group's condition
// field. With one group in the definition, the path (2, 0) becomes the field's name with the
// group's own name in brackets, then "/ChildIndex[0]". The text is built aside and assigned at the
// end; the result refers to the caller's own string, so it lives as long as that does.
const CString& DSDataSource::getGroupPathText(CString& text, const GroupPath& path)
{
    CString made;
    DSReportDefinitionInterface* definition = getDefinition();
    const RDAreaPairList* groups = definition ? &definition->getGroupAreaPairs() : nullptr;
    const int32_t groupCount = groups ? groups->getSize() : 0;
    for (uint16_t level = 1; level <= path.getCount(); ++level) {
        const CString key = CString::FromUtf8(std::to_string(path.getEntry(level)));
        made += u"/";
        // Levels deeper than the definition's groups have no area pair to name them, so the index
        // itself is written. Levels count from 1 and pairs from 0, hence the `level - 1` further
        // down.
        if (level > groupCount) {
            made += u"ChildIndex[";
            made += key;
            made += u"]";
            continue;
        }
        const auto* pair = dynamic_cast<const RDGroupAreaPair*>(groups->pair(level - 1));
        const RDFieldDefinitionInterface* field = pair ? pair->getGroupOptions().getConditionField() : nullptr;
        if (field)
            made += field->getFormulaName();
        made += u"[";
        // The path is cut to this level so that the iterator stands on the group being named and
        // not on the deepest one.
        GroupPath upTo = path;
        upTo.setCount(level);
        std::unique_ptr<DSTotalsGroupIterator> iterator;
        // A text is produced even when the group cannot be reached: the key then stands in for the
        // name. If the group is there but its name fails, the brackets stay empty. Either way the
        // error is cleared, since the caller is not told of a failure.
        if (getGroupIterator(upTo, iterator) == Status::Ok && iterator) {
            CString name;
            if (iterator->getGroupName(name) == Status::Ok)
                made += name;
            else
                (void)ClearCurrentError();
        } else {
            (void)ClearCurrentError();
            made += key;
        }
        made += u"]";
    }
    text = made;
    return text;
}

// Finds the group behind a chart element: the one at `groupIndex` under the first `level` entries
// of `position` and, when `valueIndex` is below NoChartValue, its subgroup holding that value of
// the grid. An Ok status with `group` empty means that the subgroup does not exist, so callers
// must test both.
uint32_t DSDataSource::findChartElementGroup(uint16_t level, const GroupPath& position, const DSGroupValueGrid* grid,
    uint32_t groupIndex, uint32_t valueIndex, std::optional<DSGroupDescriptor>& group, GroupPath* path)
{
    group.reset();
    const auto groupLevel = static_cast<uint16_t>(level + 1);
    // The element lies one level below `level`, so a `level` equal to MaxCount would need an entry
    // the path cannot hold.
    if (level >= GroupPath::MaxCount)
        return ReportError(GroupAccessFailed, Status::NotSupported);
    GroupPath parent = position;
    parent.setCount(level);
    std::unique_ptr<DSTotalsGroupIterator> iterator;
    if (const uint32_t status = createGroupIterator(groupLevel, parent, iterator))
        return ReportError(GroupAccessFailed, status);
    if (!iterator)
        return ReportError(GroupAccessFailed);
    std::unique_ptr<DSTotalsGroupIterator> found;
    const uint32_t stepped = iterator->getGroupAt(groupIndex, found);
    iterator.reset();
    if (stepped != Status::Ok)
        return ReportError(GroupAccessFailed, stepped);
    if (!found)
        return ReportError(GroupAccessFailed);
    uint16_t reached = groupLevel;
    if (valueIndex < NoChartValue) {
        DSFieldDataValue* value = grid ? grid->getGroupValue(static_cast<int32_t>(valueIndex)) : nullptr;
        if (!value)
            return ReportError(GroupAccessFailed);
        std::unique_ptr<DSTotalsGroupIterator> subgroup;
        if (const uint32_t status = found->findSubgroup(*value, subgroup))
            return ReportError(GroupAccessFailed, status);
        found = std::move(subgroup);
        ++reached;
    }
    // Only the subgroup lookup can leave this null, because a missing group at `groupIndex` was
    // refused above.
    if (!found)
        return Status::Ok;
    DSGroupDescriptor descriptor;
    if (const uint32_t status = found->getDescriptor(descriptor))
        return status;
    // The totaller's keys below the element's level are its own; the
    // levels above are the caller's.
    for (uint16_t key = 1; key <= level; ++key)
        descriptor.path.setEntry(key, position.getEntry(key));
    const DSDataSourceParameters* parameters = getParameters();
    const GroupPath* base = parameters ? &parameters->getGroupPath() : nullptr;
    // A source that owns its data and has a base path counts its groups from that base, so the
    // base's entries are added from the element's level down. With `level` 1, entry 2 being 4 and
    // the base's entry 2 being 3, the result is 7. Level 1 stays as the caller gave it, and a base
    // shorter than the level reached changes nothing.
    if (base && reached <= base->getCount() && ownsItsData()) {
        for (uint16_t key = groupLevel; key <= reached; ++key)
            descriptor.path.setEntry(key, descriptor.path.getEntry(key) + base->getEntry(key));
    }
    // Copied before the descriptor is moved from just below.
    if (path)
        *path = descriptor.path;
    group = std::move(descriptor);
    return Status::Ok;
}

// The records are reattached first, and the view lets go of its streams only once that has
// succeeded. With no saved data loaded there is nothing to do, which counts as success.
uint32_t DSDataSource::reattachSavedData()
{
    if (!isSavedDataLoaded())
        return Status::Ok;
    if (const uint32_t status = m_savedRecords->reattachSavedData())
        return status;
    // The view's loaded sort index is brought in and its stream let go.
    if (m_dataView)
        m_dataView->releaseStreams();
    return Status::Ok;
}

uint32_t DSDataSource::markSavedDataStored()
{
    if (m_savedRecords)
        m_savedRecords->markSavedDataStored();
    return 1;
}

// Brings in what is left of a partly loaded sort order, so that the view no longer depends on the
// rest being merged later.
uint32_t DSDataSource::completeDataView()
{
    if (!isSavedDataLoaded() || !m_dataView)
        return Status::Ok;
    const DVSortIndex* order = m_dataView->getSortIndex();
    const uint32_t count = m_dataView->getRecordCount();
    // The zero count must be caught here: `count - 1` below would wrap to the largest 32-bit
    // number. With 500 records, record 499 is read.
    if (!order || order->isComplete() || count == 0)
        return Status::Ok;
    // Reading the last record merges the rest of the order; a failure is
    // answered as it was met.
    DSRecurringRecord scratch;
    return readSavedRecord(count - 1, scratch);
}

// Answers 0 when there are no memos or no batch files, the same as for a region starting at 0; the
// length tells the two apart.
uint32_t DSDataSource::getMemoRegionStart() const
{
    uint32_t start = 0;
    uint32_t length = 0;
    if (m_savedRecords && m_savedRecords->getMemos(false) && m_savedRecords->getBatchFiles())
        m_savedRecords->getBatchFiles()->getRegion(SRSavedRecords::DatabaseMemoManager, start, length);
    return start;
}

// Asks for the same region under the same conditions as getMemoRegionStart, so the two numbers
// belong together as long as the records do not change between the calls.
uint32_t DSDataSource::getMemoRegionLength() const
{
    uint32_t start = 0;
    uint32_t length = 0;
    if (m_savedRecords && m_savedRecords->getMemos(false) && m_savedRecords->getBatchFiles())
        m_savedRecords->getBatchFiles()->getRegion(SRSavedRecords::DatabaseMemoManager, start, length);
    return length;
}

void DSDataSource::addMemoRegionShift(uint32_t amount)
{
    if (m_savedRecords)
        m_savedRecords->addMemoShift(amount);
}

// Turns the selection into ranges, evaluates them on the bursting indexes and hands out the
// resulting bits. Wherever no selection can be worked out, the answer is Ok with `bitmap`
// untouched, so a caller should pass it in empty to tell that case from a real result.
uint32_t DSDataSource::getBurstingSelection(std::vector<uint8_t>& bitmap)
{
    SRSavedRecords* records = getSavedRecords(true);
    if (!records || !m_reading)
        return Status::Ok;
    const SRRecordStore* store = records->getRecordStore();
    if (!store)
        return Status::Ok;
    // Any field's index may answer a range, not only the report's
    // bursting fields; the bitmap covers every batch of the records.
    const uint32_t batches = std::min<uint32_t>(store->getBatchCount(), 0xFFFF);
    // The tree takes a 16-bit batch count. The limit above keeps the cast from wrapping: 70000
    // would otherwise arrive as 4464.
    BurstingFieldRangeTree tree(getBurstingIndexManager(true), static_cast<uint16_t>(batches), true,
        records->getRecordCount());
    bool built = false;
    if (const uint32_t status = m_reading->buildSelectionRanges(tree, built))
        return status;
    if (!built)
        return Status::Ok;
    if (const uint32_t status = tree.updateFilterFromBurstingIndex())
        return status;
    if (tree.isEmpty())
        return Status::Ok;
    // One record count for each batch, in batch order, so that a position in this list is the
    // batch's number. Running out of memory becomes a status here instead of an exception leaving
    // the method.
    std::vector<uint32_t> counts;
    try {
        for (uint32_t batch = 0; batch < batches; ++batch)
            counts.push_back(store->getBatchRecordCount(batch));
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    const uint8_t* selected = nullptr;
    if (const uint32_t status = tree.evaluate(selected, counts))
        return status;
    if (!selected)
        return Status::Ok;
    try {
        // The bits are copied because the tree, which also gives their length, ends with this
        // method.
        bitmap.assign(selected, selected + tree.getBitmapSize());
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}
