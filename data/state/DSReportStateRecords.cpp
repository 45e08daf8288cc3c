// What the report state holds besides its field lists: the counts and
// lengths of the record parts, the special variables every record holds,
// the change flags as the data source receives them, and the records the
// state is stored in:
//   5 (the counts, lengths, selection flags, stored text, server work),
//   11/12 database items, 13/14 recurring, 15/16 constant and 17/18
//   print-time formula items, 117/118 custom functions, 19/21 summaries,
//   22/24 special variables (the first 13), 61/62 SQL expressions, 25/26
//   group infos, 30/31 cross-tab infos, the selection items, 34/36 table
//   names (a 35 each), 37/39 the sort info, 40/42 group sort fields, the
//   platform (9), the analysis-object infos, end record 10.
// Each list is a count record, the items and an end record.
#include "data/info/DSAnalysisObjectInfoItem.h"
#include "data/info/DSCrossTabGroupInfoItem.h"
#include "data/info/DSGroupInfoItem.h"
#include "data/state/DSReportState.h"
#include "data/state/DSReportStateSupport.h"
#include "data/state/DSStateChange.h"
#include "data/state/ReportStateStatus.h"
#include "data/state/RecordSortInfoRecords.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinitionBase.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/sections/RDAreaPair.h"

#include <memory>
#include <new>

namespace {

// The version that writeCount, writeEnd and the table name records are written with, and the one
// the matching reads start their search from. The state record has versions of its own,
// StateVersion and LongStateVersion.
constexpr uint16_t ListVersion = 0x0701;
// The largest length a 16-bit word holds. A length of 65535 still goes into the short form of
// record 5; 65536 makes store choose the long form.
constexpr uint16_t LongStateLimit = 0xFFFF;

// The tags that frame one stored list: `begin` marks the record with the item count, `end` the
// empty record after the last item. The items write records of their own in between. These numbers
// are part of the stored form, so changing one makes states stored before unreadable.
struct ListTags {
    uint16_t begin;
    uint16_t end;
};
constexpr ListTags DatabaseTags{11, 12};
constexpr ListTags RecurringTags{13, 14};
constexpr ListTags ConstantTags{15, 16};
constexpr ListTags PrintTimeTags{17, 18};
constexpr ListTags CustomFunctionTags{117, 118};
// The begin tag here does a second job: it is where the search for the custom function list gives
// up, so the summaries must stay directly behind that list in store.
constexpr ListTags SummaryTags{19, 21};
constexpr ListTags SpecialVariableTags{22, 24};
constexpr ListTags SQLExpressionTags{61, 62};
// The begin tag also bounds the search for the SQL expression list, so the group infos must be
// stored right after the SQL expressions.
constexpr ListTags GroupingTags{25, 26};
constexpr ListTags CrossTabTags{30, 31};
constexpr ListTags TableNameTags{34, 36};
constexpr uint16_t TableNameTag = 35;
constexpr ListTags GroupSortTags{40, 42};

// Bits of the selection flags of record 5.
constexpr uint8_t HasRecordSelectionItem = 1;
constexpr uint8_t HasGroupSelectionItem = 2;

// Opens a list. The count is narrowed to 16 bits, so a list may hold at most 65535 items; the read
// loops take their number of rounds from this word alone.
uint32_t writeCount(CSRecordArchive& archive, uint16_t tag, int32_t count)
{
    uint32_t status = archive.beginRecord(tag, ListVersion, 1);
    if (status == Status::Ok)
        status = archive.writeWord(static_cast<uint16_t>(count));
    return status == Status::Ok ? archive.endRecord() : status;
}

// Closes a list with a record that has no content. readEnd looks for it, which confirms that the
// items before it were read in step.
uint32_t writeEnd(CSRecordArchive& archive, uint16_t tag)
{
    const uint32_t status = archive.beginRecord(tag, ListVersion, 0);
    return status == Status::Ok ? archive.endRecord() : status;
}

// The count record `tag`, the `count` items `storeAt` writes, end record.
template <typename StoreAt>
uint32_t storeList(CSRecordArchive& archive, ListTags tags, int32_t count, StoreAt storeAt)
{
    // The count goes out before the items, so `storeAt` has to write exactly `count` of them. The
    // first failing item stops the loop, and then no end record is written.
    uint32_t status = writeCount(archive, tags.begin, count);
    for (int32_t i = 0; status == Status::Ok && i < count; ++i)
        status = storeAt(i);
    return status == Status::Ok ? writeEnd(archive, tags.end) : status;
}

// Finds a list's count record and leaves the archive behind it, ready for the first item.
// `stopTag` bounds the search: with the begin tag of the following list, a list that is absent
// comes back as TslvRecordNotFound instead of the search running on into later lists.
uint32_t readCount(CSRecordArchive& archive, uint16_t tag, uint16_t stopTag, uint16_t& count)
{
    uint16_t version = ListVersion;
    uint32_t length = 0;
    uint32_t status = archive.findRecord(tag, version, stopTag, length);
    if (status == Status::Ok)
        status = archive.readWord(count);
    return status == Status::Ok ? archive.endRecordRead() : status;
}

// Uses StopTag as its bound, unlike readCount, where the caller chooses. Once a list has begun,
// its end record is required, so there is no optional case to allow for.
uint32_t readEnd(CSRecordArchive& archive, uint16_t tag)
{
    uint16_t version = ListVersion;
    uint32_t length = 0;
    const uint32_t status = archive.findRecord(tag, version, DSReportState::StopTag, length);
    return status == Status::Ok ? archive.endRecordRead() : status;
}

// Reads a list written by storeList: each item is made by `make`, read by
// its own load and handed to `keep`, which answers false when it could not
// be kept (14594); `keep` owns the item from then on.
template <typename Item, typename Keep>
uint32_t loadList(CSRecordArchive& archive, ListTags tags, uint16_t stopTag, Keep keep)
{
    uint16_t count = 0;
    uint32_t status = readCount(archive, tags.begin, stopTag, count);
    // A count of 0 skips straight to the end record. The index is as wide as the count, and since
    // it stays below the count it cannot wrap, even at 65535.
    for (uint16_t i = 0; status == Status::Ok && i < count; ++i) {
        std::unique_ptr<Item> item(new (std::nothrow) Item);
        if (!item)
            return ReportError(Status::MemoryFull);
        // An item that fails to load still belongs to the unique_ptr and is deleted on return.
        // Items kept in earlier rounds stay in their lists.
        if ((status = item->load(archive)) != Status::Ok)
            return status;
        // The pointer is released before `keep` runs, so `keep` must store or delete the item on
        // each of its paths. It may also delete an item and answer true, which drops that item and
        // lets the loading go on.
        if (!keep(item.release()))
            return ReportError(Status::MemoryFull);
    }
    return status == Status::Ok ? readEnd(archive, tags.end) : status;
}

// A list kept by an owning array: false (the item deleted) when it cannot
// grow.
template <typename List> bool addOrDelete(List& list, CSObject* item)
{
    if (list.add(item))
        return true;
    delete item;
    return false;
}

// The group level of a summary's area pair; -1 for a summary of none.
int32_t summaryLevelOf(const RDFieldDefinition* field)
{
    // The cast gives null for a null field and for one that is not a summary, so both end up at -1
    // along with a summary without an area pair.
    const auto* summary = dynamic_cast<const RDSummaryFieldDefinitionBase*>(field);
    const RDAreaPair* pair = summary ? summary->getAreaPair() : nullptr;
    return pair ? pair->getLevel() : -1;
}

// `wide` is decided once for the whole record and not per value, because the reader learns the
// width from the record's version. The caller has to make sure that each value fits a word before
// passing false.
uint32_t writeLength(CSRecordArchive& archive, bool wide, uint32_t value)
{
    return wide ? archive.writeDword(value) : archive.writeWord(static_cast<uint16_t>(value));
}

// The counterpart of writeLength. The narrow form is read into a word of its own and then widened,
// so the upper half of `value` is 0 and not whatever it held before.
uint32_t readLength(CSRecordArchive& archive, bool wide, uint32_t& value)
{
    if (wide)
        return archive.readDword(value);
    uint16_t narrow = 0;
    const uint32_t status = archive.readWord(narrow);
    value = narrow;
    return status;
}

} // namespace

// Must be called before loadFromArchive: the loader uses the last level and the details flag to
// decide which summaries also count as record items. reset leaves these three values as they are.
void DSReportState::setGroupRange(uint16_t first, uint16_t last, bool reachesDetails)
{
    m_firstGroupLevel = first;
    m_lastGroupLevel = last;
    m_reachesDetails = reachesDetails ? 1 : 0;
}

// ---- special variables ----

uint32_t DSReportState::addSpecialVariable(uint32_t kind)
{
    // Places one special variable behind those already there. The place comes from the running
    // counts and lengths, so the constant database part must be final before the first call, and
    // the order of calls decides the layout.
    RDFieldManagerInterface* manager = fieldManager();
    RDFieldDefinitionInterface* special = nullptr;
    if (!manager || manager->getSpecialField(kind, special) != Status::Ok || !special
        || !special->asFieldDefinition())
        return ReportError(ReportStateStatus::SpecialVariableMissing);
    auto* field = const_cast<RDFieldDefinition*>(special->asFieldDefinition());
    // The special variables follow the constant database values. With a constant length of 40 and
    // a special length of 2 so far, the variable starts at 42; if it is 4 long, the next one
    // starts at 46.
    const uint32_t offset = m_lengths.constantDatabase + m_lengths.specialVariable;
    // The null indexes of the special variables start at the next multiple of 8 after those of the
    // constant fields. With 10 constant fields and 3 special variables placed, (10 + 7) / 8 * 8 is
    // 16, so this variable gets 19. With 16 constant fields the start is 16 as well, with 17 it is
    // 24.
    const uint16_t nullIndex
        = static_cast<uint16_t>((m_counts.constantDatabaseFields + 7U) / 8U * 8U + m_counts.specialVariables);
    auto* item = new (std::nothrow) DSSpecialVarFieldOffsetItem(field, offset, nullIndex);
    // Until the list has accepted the item it belongs to this method, so it is deleted here.
    // Deleting null is harmless when the allocation itself failed.
    if (!item || !m_specialVariables.add(item)) {
        delete item;
        return ReportError(ReportStateStatus::SpecialVariableItemFailed, ReportError(Status::MemoryFull));
    }
    // The count and length move on only once the item is in the list. A failed call therefore
    // leaves no gap, and the next variable takes the same place.
    ++m_counts.specialVariables;
    m_lengths.specialVariable += field->getValueLength();
    return Status::Ok;
}

// Completes a loaded state, which holds at most the first 13 special variables. It must run after
// record 5 and the stored list have been read, because a new variable is placed by the loaded
// count and length: with 13 loaded, the first missing one gets the 14th null index, right after
// the stored length.
uint32_t DSReportState::addMissingSpecialVariables()
{
    RDFieldManagerInterface* manager = fieldManager();
    for (const uint32_t kind : MandatorySpecialVariables) {
        RDFieldDefinitionInterface* special = nullptr;
        if (!manager || manager->getSpecialField(kind, special) != Status::Ok || !special)
            return ReportError(ReportStateStatus::SpecialVariableMissing);
        // A variable that came with the stored list keeps its stored place. Adding it again would
        // give one field two places.
        if (m_specialVariables.findItem(special->asFieldDefinition()))
            continue;
        if (const uint32_t status = addSpecialVariable(kind))
            return status;
    }
    return Status::Ok;
}

// Drops the special variables and places the mandatory ones afresh, in the order of
// MandatorySpecialVariables. This is needed when the constant database part changes, since the
// offsets and null indexes are worked out from it. After a failure the variables added so far
// remain.
uint32_t DSReportState::rebuildSpecialVariables()
{
    // This has to come before deleteItems, because forgetPlacedItem is handed the items
    // themselves.
    for (int32_t i = 0; i < m_specialVariables.getSize(); ++i)
        forgetPlacedItem(m_specialVariables.item(i));
    m_specialVariables.deleteItems();
    m_counts.specialVariables = 0;
    // The length starts at 2 and not at 0, so the first variable lies 2 behind the constant
    // database values. It must be set before the loop, as addSpecialVariable adds to it.
    m_lengths.specialVariable = 2;
    for (const uint32_t kind : MandatorySpecialVariables) {
        if (const uint32_t status = addSpecialVariable(kind))
            return status;
    }
    return Status::Ok;
}

// ---- the data source's view ----

void DSReportState::getStateChange(DSStateChange& change) const
{
    // Copies the flags one to one and clears none of them, so asking twice gives the same answer.
    // A new change flag reaches the data source only when it gets a line here. The names match
    // except for one: DictViewRestriction is fed from rowRestrictionChanged.
    const DSReportStateChangeFlags& f = m_changeFlags;
    change.set(DSStateChange::DatabaseFields, f.databaseFieldsChanged);
    change.set(DSStateChange::ConstantDatabaseFields, f.constantDatabaseFieldsChanged);
    change.set(DSStateChange::SummaryFields, f.summaryFieldsChanged);
    change.set(DSStateChange::RunningTotalFields, f.runningTotalFieldsChanged);
    change.set(DSStateChange::RecordSelection, f.recordSelectionChanged);
    change.set(DSStateChange::GroupSelection, f.groupSelectionChanged);
    change.set(DSStateChange::Grouping, f.groupingChanged);
    change.set(DSStateChange::GroupingRequiresRefilter, f.groupingRequiresRefilter);
    change.set(DSStateChange::GroupingRequiresRefresh, f.groupingRequiresRefresh);
    change.set(DSStateChange::CrossTabGrouping, f.crossTabGroupingChanged);
    change.set(DSStateChange::ConstantFormulas, f.constantFormulasChanged);
    change.set(DSStateChange::RecurringFormulas, f.recurringFormulasChanged);
    change.set(DSStateChange::PrintTimeFormulas, f.printTimeFormulasChanged);
    change.set(DSStateChange::PrintTimeFormulaOrder, f.printTimeFormulaOrderChanged);
    change.set(DSStateChange::Linking, f.linkingChanged);
    change.set(DSStateChange::Sorting, f.sortingChanged);
    change.set(DSStateChange::GroupSorting, f.groupSortingChanged);
    change.set(DSStateChange::TopN, f.topNChanged);
    change.set(DSStateChange::DictViewRestriction, f.rowRestrictionChanged);
    change.set(DSStateChange::GroupNameFormula, f.groupNameFormulaChanged);
    change.set(DSStateChange::FirstPassAnalysisObject, f.firstPassAnalysisObjectChanged);
    change.set(DSStateChange::ViewTimeRecordSelection, f.viewTimeRecordSelectionChanged);
}

// Empties the field lists and the layout numbers ahead of a load or a rebuild. The selection items
// and group sort fields are not touched here; loadFromArchive replaces the former and clears the
// latter itself.
void DSReportState::reset()
{
    m_sectionFormulas.deleteItems();
    (void)m_constantDatabaseItems.setSize(0);
    (void)m_recurringDatabaseItems.setSize(0);
    (void)m_groupAreaPairs.setSize(0);
    (void)m_changedFields.setSize(0);
    // These lists own their items, so the items are deleted. The constant and recurring database
    // lists above only point at items that the database, summary and SQL expression lists own.
    // They are merely emptied, and first, so that they hold no pointer to a deleted item.
    for (DSOwnedItemArray* list : std::initializer_list<DSOwnedItemArray*>{&m_databaseFields,
             &m_sqlExpressionFields, &m_customFunctions, &m_constantFormulas, &m_recurringFormulas,
             &m_printTimeFormulas, &m_summaryFields, &m_runningTotals, &m_specialVariables, &m_fieldOffsets,
             &m_groupingInfo, &m_crossTabGroupingInfo, &m_analysisObjectInfo, &m_sortCriteria})
        list->deleteItems();
    m_placedItems.clear();
    notePlacementChange();
    m_counts = DSReportStateCounts();
    m_lengths = DSReportStateLengths();
    // Set explicitly, so the length is 0 whatever the default of the lengths type is.
    // rebuildSpecialVariables starts from 2 instead, and a loaded state takes the stored length.
    m_lengths.specialVariable = 0;
    m_constantFormulaCount = m_recurringFormulaCount = m_printTimeFormulaCount = 0;
    m_constantOffset = m_recurringOffset = 0;
    m_groupSlotCount = 0;
    // Marks the emptied state as not up to date, since none of its former contents are left.
    m_upToDate = 0;
}

// ---- records ----

uint32_t DSReportState::store(CSRecordArchive& archive)
{
    // One length above 65535 switches all five to 32 bits. With lengths of 70000, 300, 0, 0 and 60
    // each is written as a dword, and the record gets LongStateVersion so that the reader does the
    // same.
    const bool wide = m_lengths.constantDatabase > LongStateLimit || m_lengths.databaseRecord > LongStateLimit
        || m_constantOffset > LongStateLimit || m_recurringOffset > LongStateLimit
        || m_lengths.specialVariable > LongStateLimit;
    // States stored so far hold at most 13 special variables and then the
    // fixed length; readers place what did not fit after it.
    const bool capped = m_counts.specialVariables >= StoredSpecialVariables;
    // From here on each step runs only while the status is Ok, so the first failure is what the
    // caller gets and nothing more is written after it.
    uint32_t status = archive.beginRecord(StateTag, wide ? LongStateVersion : StateVersion, 2);
    // The order is the stored form: loadFromArchive picks the values up by index, so a change here
    // needs the same change there. The special variable count is capped to agree with the list
    // written further down, which stops at the same number.
    const uint16_t counts[] = {m_counts.constantDatabaseFields, m_counts.recurringDatabaseFields,
        m_counts.memoBlobFields, m_constantFormulaCount, m_recurringFormulaCount, m_printTimeFormulaCount,
        capped ? StoredSpecialVariables : m_counts.specialVariables, m_groupSlotCount};
    for (const uint16_t count : counts) {
        if (status == Status::Ok)
            status = archive.writeWord(count);
    }
    // Same order as lengths[0] to lengths[4] in loadFromArchive. When the count is capped, the
    // fixed length goes with it, so that a reader places further variables directly behind the
    // stored 13.
    const uint32_t lengths[] = {m_lengths.constantDatabase, m_lengths.databaseRecord, m_constantOffset,
        m_recurringOffset, capped ? StoredSpecialVariableLength : m_lengths.specialVariable};
    for (const uint32_t length : lengths) {
        if (status == Status::Ok)
            status = writeLength(archive, wide, length);
    }
    // The selection items have no count record. These two bits are how the reader knows whether to
    // expect each of them, so they must agree with what storeSelection writes below.
    const uint8_t flags = static_cast<uint8_t>((m_recordSelectionItem ? HasRecordSelectionItem : 0)
        | (m_groupSelectionItem ? HasGroupSelectionItem : 0));
    if (status == Status::Ok)
        status = archive.writeByte(flags);
    if (status == Status::Ok)
        status = archive.writeString(m_storedText.GetString());
    // From this word to the end of the record the values are optional for the reader, which looks
    // for them only if bytes are left. They have to stay together at the end, in this order.
    if (status == Status::Ok)
        status = archive.writeWord(m_counts.sqlExpressionFields);
    // The analysis-object infos are written near the end without a count or end record of their
    // own, so their number has to travel in this record.
    if (status == Status::Ok)
        status = archive.writeWord(static_cast<uint16_t>(m_analysisObjectInfo.getSize()));
    if (status == Status::Ok)
        status = archive.writeShort(m_sortingOnServer);
    if (status == Status::Ok)
        status = archive.writeShort(m_selectionOnServer);
    if (status == Status::Ok)
        status = archive.endRecord();

    // Writes a whole list, or its first `limit` items when a limit is given. With a limit of 13, a
    // list of 15 is stored as 13 and one of 8 as 8; the default of -1 means no limit. The count
    // record gets the reduced number.
    const auto storeItems = [&archive](ListTags tags, const DSOwnedItemArray& list, int32_t limit = -1) {
        const int32_t count = limit >= 0 && limit < list.getSize() ? limit : list.getSize();
        return storeList(archive, tags, count, [&](int32_t i) { return list.getAt(i)->store(archive); });
    };
    if (status == Status::Ok)
        status = storeItems(DatabaseTags, m_databaseFields);
    if (status == Status::Ok)
        status = storeItems(RecurringTags, m_recurringFormulas);
    if (status == Status::Ok)
        status = storeItems(ConstantTags, m_constantFormulas);
    if (status == Status::Ok)
        status = storeItems(PrintTimeTags, m_printTimeFormulas);
    if (status == Status::Ok)
        status = storeItems(CustomFunctionTags, m_customFunctions);
    // Summaries in the order the report lists them; those without item
    // are left out.
    std::vector<DSSummaryFieldOffsetItem*> summaries;
    // The pointers are gathered first because the count must be written before the items, and it
    // is known only after those without an item have been skipped. Without a field manager an
    // empty list is written, which keeps the sequence of lists intact.
    if (const RDFieldManagerInterface* manager = fieldManager()) {
        try {
            for (int32_t i = 0; i < manager->getNFields(RDFieldDefinitionInterface::SummaryKind); ++i) {
                const RDFieldDefinitionInterface* summary
                    = manager->getField(RDFieldDefinitionInterface::SummaryKind, i);
                if (DSSummaryFieldOffsetItem* item
                    = summary ? m_summaryFields.findItem(summary->asFieldDefinition()) : nullptr)
                    summaries.push_back(item);
            }
        } catch (const std::bad_alloc&) {
            return ReportError(Status::MemoryFull);
        }
    }
    if (status == Status::Ok)
        status = storeList(archive, SummaryTags, static_cast<int32_t>(summaries.size()),
            [&](int32_t i) { return summaries[static_cast<size_t>(i)]->store(archive); });
    // Cut off at the same number as the count in record 5. The variables beyond it are not lost:
    // addMissingSpecialVariables places them again on loading.
    if (status == Status::Ok)
        status = storeItems(SpecialVariableTags, m_specialVariables, StoredSpecialVariables);
    if (status == Status::Ok)
        status = storeItems(SQLExpressionTags, m_sqlExpressionFields);
    if (status == Status::Ok)
        status = storeItems(GroupingTags, m_groupingInfo);
    if (status == Status::Ok)
        status = storeItems(CrossTabTags, m_crossTabGroupingInfo);
    // The selection items are written without their field: a reader binds
    // them to the report's formulas again.
    const auto storeSelection = [&](DSFormulaFieldOffsetItem* item) -> uint32_t {
        // Nothing is written for a missing item, and its bit in the flags of record 5 is then 0,
        // so the reader does not look for it.
        if (!item)
            return Status::Ok;
        // The item is without its field for the duration of the write. The extra hold keeps the
        // field alive in that time, in case the item gives up its own hold when the field is taken
        // away.
        RDFieldDefinition* bound = item->getFieldDefinition();
        if (bound)
            bound->addHold();
        item->setFieldDefinition(nullptr);
        const uint32_t result = item->store(archive);
        // Put back before the result is looked at, so a failed write does not leave the live state
        // with an unbound selection item.
        item->setFieldDefinition(bound);
        if (bound)
            bound->releaseHold();
        return result;
    };
    if (status == Status::Ok)
        status = storeSelection(m_recordSelectionItem.get());
    if (status == Status::Ok)
        status = storeSelection(m_groupSelectionItem.get());
    // The names are plain strings without a store method, so each one gets its record here.
    if (status == Status::Ok)
        status = storeList(archive, TableNameTags, static_cast<int32_t>(m_tableNames.size()), [&](int32_t i) {
            uint32_t result = archive.beginRecord(TableNameTag, ListVersion, 1);
            if (result == Status::Ok)
                result = archive.writeString(m_tableNames[static_cast<size_t>(i)].GetString());
            return result == Status::Ok ? archive.endRecord() : result;
        });
    if (status == Status::Ok)
        status = RecordSortInfoRecords::Store(archive, m_sortInfo);
    if (status == Status::Ok)
        status = storeList(archive, GroupSortTags, m_groupSortFields.getSize(),
            [&](int32_t i) { return m_groupSortFields.field(i)->store(archive); });
    if (status == Status::Ok)
        status = m_platformInfo.store(archive);
    // There is no list frame around these; the reader counts them by the number in record 5.
    for (int32_t i = 0; status == Status::Ok && i < m_analysisObjectInfo.getSize(); ++i)
        status = m_analysisObjectInfo.item(i)->store(archive);
    return status == Status::Ok ? writeEnd(archive, EndTag) : status;
}

// Rebuilds the state from the records in the order store wrote them, then works out the parts that
// are not stored. The group range must have been set before. On a failure the status is returned
// and what was loaded so far stays in place, so the caller must not use the state; another call
// starts with reset.
uint32_t DSReportState::loadFromArchive(CSRecordArchive& archive)
{
    reset();
    uint16_t version = LongStateVersion;
    uint32_t length = 0;
    uint32_t status = archive.findRecord(StateTag, version, StopTag, length);
    if (status != Status::Ok)
        return status;
    // The version found decides the width of all five lengths, as the counterpart of `wide` in
    // store.
    const bool wide = version >= LongStateVersion;
    uint16_t counts[8] = {};
    for (uint16_t& count : counts) {
        if (status == Status::Ok)
            status = archive.readWord(count);
    }
    uint32_t lengths[5] = {};
    for (uint32_t& value : lengths) {
        if (status == Status::Ok)
            status = readLength(archive, wide, value);
    }
    uint8_t flags = 0;
    if (status == Status::Ok)
        status = archive.readByte(flags);
    if (status == Status::Ok)
        status = archive.readString(m_storedText);
    // Stays 0 when the record ends after the stored text, so the loop over the analysis-object
    // infos further down does not run for such a state.
    uint16_t analysisObjects = 0;
    m_counts.sqlExpressionFields = 0;
    // A shorter record ends here. Reading on without this test would run past its end.
    if (status == Status::Ok && archive.bytesLeftInRecord() > 0) {
        status = archive.readWord(m_counts.sqlExpressionFields);
        if (status == Status::Ok)
            status = archive.readWord(analysisObjects);
        if (status == Status::Ok)
            status = archive.readShort(m_sortingOnServer);
        if (status == Status::Ok)
            status = archive.readShort(m_selectionOnServer);
    }
    if (status == Status::Ok)
        status = archive.endRecordRead();
    if (status != Status::Ok)
        return status;
    // The counts and lengths enter the state only when the whole record has been read. After an
    // error in it they are still the values that reset left.
    m_counts.constantDatabaseFields = counts[0];
    m_counts.recurringDatabaseFields = counts[1];
    m_counts.memoBlobFields = counts[2];
    m_constantFormulaCount = counts[3];
    m_recurringFormulaCount = counts[4];
    m_printTimeFormulaCount = counts[5];
    m_counts.specialVariables = counts[6];
    m_groupSlotCount = counts[7];
    m_lengths.constantDatabase = lengths[0];
    m_lengths.databaseRecord = lengths[1];
    m_constantOffset = lengths[2];
    m_recurringOffset = lengths[3];
    m_lengths.specialVariable = lengths[4];

    // The item goes into the owning list first and then, as a plain pointer, into the constant or
    // the recurring list. If that second step fails the item must not be deleted, because the
    // owning list already has it.
    const auto keepDatabaseItem = [this](DSDataFieldOffsetItem* item) {
        if (!addOrDelete(m_databaseFields, item))
            return false;
        DSFieldOffsetItemList& reference = ReportStateSupport::IsConstantDatabaseField(item->getFieldDefinition())
            ? m_constantDatabaseItems
            : m_recurringDatabaseItems;
        return reference.add(item);
    };
    // A formula whose field is gone is dropped.
    const auto formulaKeeper = [](DSFormulaFieldOffsets& list) {
        // Makes the `keep` function for one formula list. Answering true after deleting an item
        // tells loadList to carry on; false would end the load as out of memory.
        return [&list](DSFormulaFieldOffsetItem* item) {
            if (!item->getFieldDefinition()) {
                delete item;
                return true;
            }
            return addOrDelete(list, item);
        };
    };
    if (status == Status::Ok)
        status = loadList<DSDataFieldOffsetItem>(archive, DatabaseTags, StopTag, keepDatabaseItem);
    if (status == Status::Ok)
        status = loadList<DSFormulaFieldOffsetItem>(archive, RecurringTags, StopTag,
            formulaKeeper(m_recurringFormulas));
    if (status == Status::Ok)
        status = loadList<DSFormulaFieldOffsetItem>(archive, ConstantTags, StopTag,
            formulaKeeper(m_constantFormulas));
    if (status == Status::Ok)
        status = loadList<DSFormulaFieldOffsetItem>(archive, PrintTimeTags, StopTag,
            formulaKeeper(m_printTimeFormulas));
    // Older states have no custom functions: their list is looked for only
    // up to the summaries.
    if (status == Status::Ok) {
        // The search stops at tag 19, where the summaries begin. A state without tag 117 therefore
        // gives TslvRecordNotFound, which is turned into Ok below, and the summaries are still
        // there to be read.
        status = loadList<DSCustomFunctionFieldOffsetItem>(archive, CustomFunctionTags, SummaryTags.begin,
            [this](DSCustomFunctionFieldOffsetItem* item) { return addOrDelete(m_customFunctions, item); });
        if (status == Status::TslvRecordNotFound)
            status = Status::Ok;
    }
    if (status == Status::Ok)
        status = loadList<DSSummaryFieldOffsetItem>(archive, SummaryTags, StopTag,
            [this](DSSummaryFieldOffsetItem* item) {
                // A summary whose field is gone is dropped like a formula, without ending the
                // load.
                if (!item->getFieldDefinition()) {
                    delete item;
                    return true;
                }
                // The summary list owns the item; the recurring list below only refers to it. For
                // example, with a last group level of 2 and no details, summaries of level 2 join
                // the recurring items and those of level 1 do not. A summary without an area pair
                // has level -1 and cannot match, since the last level must be at least 1.
                if (!addOrDelete(m_summaryFields, item))
                    return false;
                // Above the details the totals of the last group level come
                // with the records.
                if (!m_reachesDetails && m_lastGroupLevel >= 1
                    && summaryLevelOf(item->getFieldDefinition()) == m_lastGroupLevel)
                    return m_recurringDatabaseItems.add(item);
                return true;
            });
    if (status == Status::Ok)
        status = loadList<DSSpecialVarFieldOffsetItem>(archive, SpecialVariableTags, StopTag,
            [this](DSSpecialVarFieldOffsetItem* item) { return addOrDelete(m_specialVariables, item); });
    if (status == Status::Ok)
        status = addMissingSpecialVariables();
    if (status == Status::Ok) {
        // Optional like the custom functions: the search stops at the group infos, and an absent
        // list counts as an empty one.
        status = loadList<DSSQLExpressionFieldOffsetItem>(archive, SQLExpressionTags, GroupingTags.begin,
            [this](DSSQLExpressionFieldOffsetItem* item) {
                // The first list owns the item and the second refers to it. If the first cannot
                // take it, addOrDelete has deleted it, and the && keeps the dead pointer out of
                // the second.
                return addOrDelete(m_sqlExpressionFields, item) && m_recurringDatabaseItems.add(item);
            });
        if (status == Status::TslvRecordNotFound)
            status = Status::Ok;
    }
    if (status == Status::Ok)
        status = loadList<DSGroupInfoItem>(archive, GroupingTags, StopTag,
            [this](DSGroupInfoItem* item) { return addOrDelete(m_groupingInfo, item); });
    if (status == Status::Ok)
        status = loadList<DSCrossTabGroupInfoItem>(archive, CrossTabTags, StopTag,
            [this](DSCrossTabGroupInfoItem* item) { return addOrDelete(m_crossTabGroupingInfo, item); });

    // Both selection items are always there, read only when stored, and
    // bound to the report's formulas.
    const auto loadSelection = [&](std::unique_ptr<DSFormulaFieldOffsetItem>& item, bool stored,
                                   uint32_t useKind) -> uint32_t {
        item.reset(new (std::nothrow) DSFormulaFieldOffsetItem);
        if (!item)
            return ReportError(Status::MemoryFull);
        // When the flag bit is 0 no record was written, so reading one here would take the next
        // list's record for it. The item then stays as constructed and is only bound.
        if (stored) {
            if (const uint32_t result = item->load(archive))
                return result;
        }
        // The field was left out on storing, so it comes from the report definition now. Without a
        // definition, or without such a formula, the item is bound to null.
        RDFieldDefinitionInterface* formula = m_definition ? m_definition->getSelectionFormula(useKind) : nullptr;
        item->setFieldDefinition(formula ? const_cast<RDFieldDefinition*>(formula->asFieldDefinition()) : nullptr);
        return Status::Ok;
    };
    if (status == Status::Ok)
        status = loadSelection(m_recordSelectionItem, (flags & HasRecordSelectionItem) != 0,
            RDFieldDefinitionInterface::RecordSelection);
    m_recordSelectionLoaded = true;
    if (status == Status::Ok)
        status = loadSelection(m_groupSelectionItem, (flags & HasGroupSelectionItem) != 0,
            RDFieldDefinitionInterface::GroupSelection);

    // Used for the table names and again for the group sort fields; readCount sets it anew in
    // between.
    uint16_t count = 0;
    if (status == Status::Ok)
        status = readCount(archive, TableNameTags.begin, StopTag, count);
    for (uint16_t i = 0; status == Status::Ok && i < count; ++i) {
        version = ListVersion;
        CString name;
        status = archive.findRecord(TableNameTag, version, StopTag, length);
        if (status == Status::Ok)
            status = archive.readString(name);
        if (status == Status::Ok)
            status = archive.endRecordRead();
        if (status == Status::Ok) {
            // push_back reports a lack of memory by throwing, while this method answers with a
            // status, so the exception is turned into one on the spot. The loop then ends by its
            // own condition.
            try {
                m_tableNames.push_back(name);
            } catch (const std::bad_alloc&) {
                status = ReportError(Status::MemoryFull);
            }
        }
    }
    if (status == Status::Ok)
        status = readEnd(archive, TableNameTags.end);
    if (status == Status::Ok)
        status = RecordSortInfoRecords::Load(archive, StopTag, m_sortInfo);
    // The loop below appends, and reset does not empty this list, so the fields of an earlier
    // state have to go first.
    m_groupSortFields.deleteAll();
    if (status == Status::Ok)
        status = readCount(archive, GroupSortTags.begin, StopTag, count);
    for (uint16_t i = 0; status == Status::Ok && i < count; ++i) {
        RDSortField* sortField = nullptr;
        status = RDSortField::createSortFieldFromRecord(archive, sortField);
        // The sort field came as a raw pointer, so it has to be deleted here when the list does
        // not take it.
        if (status == Status::Ok && !m_groupSortFields.add(sortField)) {
            delete sortField;
            status = ReportError(Status::MemoryFull);
        }
    }
    if (status == Status::Ok)
        status = readEnd(archive, GroupSortTags.end);
    if (status == Status::Ok)
        status = m_platformInfo.load(archive);
    for (uint16_t i = 0; status == Status::Ok && i < analysisObjects; ++i) {
        std::unique_ptr<DSAnalysisObjectInfoItem> item(new (std::nothrow) DSAnalysisObjectInfoItem);
        if (!item)
            return ReportError(Status::MemoryFull);
        // Unlike in loadList, the unique_ptr keeps the item until the list has taken it and gives
        // it up only afterwards. Both failures, in load and in add, thus end with the item
        // deleted.
        if ((status = item->load(archive)) == Status::Ok && !m_analysisObjectInfo.add(item.get()))
            status = ReportError(Status::MemoryFull);
        if (status == Status::Ok)
            item.release();
    }
    if (status == Status::Ok)
        status = readEnd(archive, EndTag);
    // The layout is worked out from the loaded items and lengths, so this has to wait until the
    // last list has been read.
    if (status == Status::Ok)
        status = fillRecordLayout();
    // The group area pairs in range mode are not stored. They are looked up in the report
    // definition again, and the list only points at them. Without a definition it stays empty, as
    // reset left it.
    for (int32_t i = 0; status == Status::Ok && m_definition && i < m_definition->getNGroups(); ++i) {
        RDGroupAreaPair* pair = m_definition->getGroupAreaPair(i);
        if (pair && usesRangeMode(pair->getGroupOptions()) && !m_groupAreaPairs.add(pair))
            status = ReportError(Status::MemoryFull);
    }
    return status;
}

// ---- the older archive form ----

uint32_t DSReportState::loadLegacy(CSArchive& archive, int32_t part, const LegacyHeader& header)
{
    // Items are read whatever the keep word says, so that the archive stays
    // in step; they join the state only while it is set.
    const auto readItems = [&](auto makeItem, auto keep) -> uint32_t {
        // The older form has a bare count in front of the items: no tags, no end marker. Nothing
        // shows a reader that has lost its place, so exactly this many items must be read.
        uint16_t count = 0;
        uint32_t status = archive.readWordSafe(count);
        for (uint16_t i = 0; status == Status::Ok && i < count; ++i) {
            auto item = makeItem();
            if (!item)
                return ReportError(Status::MemoryFull);
            if ((status = item->serialize(archive)) != Status::Ok)
                return status;
            // While m_legacyKeep is off, the && stops before release, so the item stays with its
            // unique_ptr and is deleted at the end of the round. While it is on, `keep` takes over
            // the item, as in loadList.
            if (m_legacyKeep && !keep(item.release()))
                return ReportError(Status::MemoryFull);
        }
        return status;
    };
    const auto formulaList = [&](DSFormulaFieldOffsets& list) {
        return readItems([] { return std::unique_ptr<DSFormulaFieldOffsetItem>(new (std::nothrow) DSFormulaFieldOffsetItem); },
            [&list](DSFormulaFieldOffsetItem* item) { return addOrDelete(list, item); });
    };
    // Each call handles one part, chosen by the caller. Parts 10, 11 and 12 take nothing from the
    // archive: they work on what is already in the state, the report definition and the header.
    uint32_t status = Status::Ok;
    switch (part) {
    case 1:
        return m_platformInfo.serialize(archive);
    case 2:
        return archive.readWordSafe(m_printTimeFormulaCount);
    case 3:
        // This part holds four lists in a row. The constant formulas come before the recurring
        // ones here, the reverse of the order in the record form, so the two loaders cannot share
        // one sequence.
        status = readItems([] { return std::unique_ptr<DSDataFieldOffsetItem>(new (std::nothrow) DSDataFieldOffsetItem); },
            [this](DSDataFieldOffsetItem* item) {
                if (!addOrDelete(m_databaseFields, item))
                    return false;
                return (ReportStateSupport::IsConstantDatabaseField(item->getFieldDefinition()) ? m_constantDatabaseItems
                                                                            : m_recurringDatabaseItems)
                    .add(item);
            });
        if (status == Status::Ok)
            status = formulaList(m_constantFormulas);
        if (status == Status::Ok)
            status = formulaList(m_recurringFormulas);
        if (status == Status::Ok)
            status = formulaList(m_printTimeFormulas);
        return status;
    // Both selection items are present in this form, with no flags to announce them, so both are
    // read in any case.
    case 4: {
        std::unique_ptr<DSFormulaFieldOffsetItem> items[2];
        const uint32_t kinds[] = {RDFieldDefinitionInterface::RecordSelection, RDFieldDefinitionInterface::GroupSelection};
        for (int32_t i = 0; i < 2 && status == Status::Ok; ++i) {
            items[i].reset(new (std::nothrow) DSFormulaFieldOffsetItem);
            if (!items[i])
                return ReportError(Status::MemoryFull);
            // The formula is bound after reading, because serialize could otherwise overwrite the
            // binding. The report's own formula is used, as in loadSelection.
            status = items[i]->serialize(archive);
            RDFieldDefinitionInterface* formula = m_definition ? m_definition->getSelectionFormula(kinds[i]) : nullptr;
            if (status == Status::Ok)
                items[i]->setFieldDefinition(
                    formula ? const_cast<RDFieldDefinition*>(formula->asFieldDefinition()) : nullptr);
        }
        // The two items replace the old ones together, and only after both have been read. If the
        // second fails, or the keep word is off, the state keeps the pair it had.
        if (status == Status::Ok && m_legacyKeep) {
            m_recordSelectionItem = std::move(items[0]);
            m_groupSelectionItem = std::move(items[1]);
        }
        return status;
    }
    // The special variables come before the summaries here, the other way round than in the
    // records. The layout is filled once both lists are read.
    case 5:
        status = readItems([] { return std::unique_ptr<DSSpecialVarFieldOffsetItem>(new (std::nothrow) DSSpecialVarFieldOffsetItem); },
            [this](DSSpecialVarFieldOffsetItem* item) { return addOrDelete(m_specialVariables, item); });
        if (status == Status::Ok)
            status = readItems([] { return std::unique_ptr<DSSummaryFieldOffsetItem>(new (std::nothrow) DSSummaryFieldOffsetItem); },
                [this](DSSummaryFieldOffsetItem* item) { return addOrDelete(m_summaryFields, item); });
        return status == Status::Ok ? fillRecordLayout() : status;
    // Two counted lists follow each other, the group infos and then the cross-tab infos. They are
    // read without readItems because these items use loadLegacy and not serialize.
    case 6: {
        uint16_t count = 0;
        status = archive.readWordSafe(count);
        for (uint16_t i = 0; status == Status::Ok && i < count; ++i) {
            std::unique_ptr<DSGroupInfoItem> item(new (std::nothrow) DSGroupInfoItem);
            if (!item)
                return ReportError(Status::MemoryFull);
            // The release stands last in the condition, so it happens only for an item that was
            // loaded and is to be kept. In the other cases the unique_ptr deletes it.
            if ((status = item->loadLegacy(archive, true)) == Status::Ok && m_legacyKeep
                && !addOrDelete(m_groupingInfo, item.release()))
                status = ReportError(Status::MemoryFull);
        }
        if (status == Status::Ok)
            status = archive.readWordSafe(count);
        for (uint16_t i = 0; status == Status::Ok && i < count; ++i) {
            std::unique_ptr<DSCrossTabGroupInfoItem> item(new (std::nothrow) DSCrossTabGroupInfoItem);
            if (!item)
                return ReportError(Status::MemoryFull);
            if ((status = item->loadLegacy(archive, true)) == Status::Ok && m_legacyKeep
                && !addOrDelete(m_crossTabGroupingInfo, item.release()))
                status = ReportError(Status::MemoryFull);
        }
        return status;
    }
    case 8:
        return archive.readStringSafe(m_storedText);
    // Reads a single name and appends it, so the part is called once per table, and the order of
    // the calls is the order of the names.
    case 9: {
        CString name;
        status = archive.readStringSafe(name);
        if (status == Status::Ok) {
            try {
                m_tableNames.push_back(name);
            } catch (const std::bad_alloc&) {
                return ReportError(Status::MemoryFull);
            }
        }
        return status;
    }
    // The flag is cleared after the comparison, so whatever the comparison leaves in it does not
    // count as a change of linking. The status of the comparison is still returned.
    case 10:
        status = compareTableNames();
        m_changeFlags.linkingChanged = 0;
        return status;
    // These values are taken from the report definition as it is now, not from the archive.
    case 11:
        m_comparisonMode = m_definition ? static_cast<uint32_t>(m_definition->getStringCompareMode()) : 0;
        m_groupSlotCount = static_cast<uint16_t>(ReportStateSupport::OriginalOrderGroupCount(m_definition));
        return copyGroupSortFields();
    // Takes over the numbers the caller read into the header. The header has its own order: the
    // record length is the fourth length here but the second in record 5, and the print-time
    // formula count is missing because part 2 reads it.
    case 12:
        m_counts.constantDatabaseFields = header.counts[0];
        m_counts.recurringDatabaseFields = header.counts[1];
        m_counts.memoBlobFields = header.counts[2];
        m_constantFormulaCount = header.counts[3];
        m_recurringFormulaCount = header.counts[4];
        m_counts.specialVariables = header.counts[5];
        m_lengths.constantDatabase = header.lengths[0];
        m_constantOffset = header.lengths[1];
        m_recurringOffset = header.lengths[2];
        m_lengths.databaseRecord = header.lengths[3];
        m_lengths.specialVariable = header.lengths[4];
        if (header.rebuildSortInfo && (status = buildSortInfo()) != Status::Ok)
            return status;
        (void)m_groupAreaPairs.setSize(0);
        // The same search as at the end of loadFromArchive. The list is emptied first because no
        // reset precedes it here, and a second call would otherwise add the pairs again.
        for (int32_t i = 0; m_definition && i < m_definition->getNGroups(); ++i) {
            RDGroupAreaPair* pair = m_definition->getGroupAreaPair(i);
            if (pair && usesRangeMode(pair->getGroupOptions()) && !m_groupAreaPairs.add(pair))
                return ReportError(Status::MemoryFull);
        }
        return Status::Ok;
    // Reached by a part number without a case, such as 7. Nothing has been read from the archive
    // by then.
    default:
        return ReportError(Status::NotSupported);
    }
}
