/*
 * Remembers what a value grid was computed from and tells later whether its definition has moved
 * away from that, with one item class per kind of grid. createOfKind makes an empty item, which
 * initFromDefinition fills from a live definition or load fills from an archive; hasChanged and
 * hasGroupingChanged then compare it with a definition. store and load handle two leading markers
 * in the base and pass on to the virtual storeKind and loadKind, where the group and detail kinds
 * run the standard part before their own. Each storeKind and its loadKind must keep the same order
 * of values. Status codes are chained, so the first failure stops further reading or writing.
 */
#include "data/info/DSValueGridInfoItem.h"

#include "data/info/DSAnalysisObjectCatalog.h"
#include "data/info/DSCrossTabGroupInfoItem.h"
#include "data/info/DSGroupInfoItem.h"
#include "data/info/DSValueGridDefinition.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/records/CSRecordArchive.h"
#include "data/items/DSFieldDependencies.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/records/RecordFormat.h"

#include <new>

IMPLEMENT_DYNAMIC(DSValueGridInfoItemBase, CSObject)
IMPLEMENT_DYNAMIC(DSStandardValueGridInfoItem, DSValueGridInfoItemBase)
IMPLEMENT_DYNAMIC(DSGroupValueGridInfoItem, DSStandardValueGridInfoItem)
IMPLEMENT_DYNAMIC(DSDetailValueGridInfoItem, DSStandardValueGridInfoItem)
IMPLEMENT_DYNAMIC(DSCrossTabValueGridInfoItem, DSValueGridInfoItemBase)
IMPLEMENT_DYNAMIC(DSOlapValueGridInfoItem, DSValueGridInfoItemBase)

namespace {

// More entries than any grid holds mark a damaged record.
constexpr uint16_t MaxGridEntries = 4096;
// The evaluation time that canComputeWhileReading looks for; a grid using a field with this value
// is turned down there.
constexpr int32_t PrintTime = 2;

// A null field answers false, so callers can pass an absent detail field or second summary field
// without a test.
bool isPrintTimeField(const RDFieldDefinition* field)
{
    return field && field->getEvaluationTime() == PrintTime;
}

// Holds the count alone; the counted items follow as records of their own, which is why the reader
// needs the count before it starts its loop.
template <typename Write> uint32_t writeCountRecord(CSRecordArchive& archive, uint16_t tag, uint16_t count)
{
    uint32_t status = archive.beginRecord(tag, DSValueGridInfoItemBase::RecordVersion, 1);
    if (status == Status::Ok)
        status = archive.writeWord(count);
    return status == Status::Ok ? archive.endRecord() : status;
}

// Finds record `tag` and reads its count, which must not pass `limit`.
uint32_t readCountRecord(CSRecordArchive& archive, uint16_t tag, uint16_t& count, uint16_t limit = MaxGridEntries)
{
    uint16_t version = DSValueGridInfoItemBase::RecordVersion;
    uint32_t length = 0;
    uint32_t status = archive.findRecord(tag, version, DSValueGridInfoItemBase::StopTag, length);
    if (status == Status::Ok)
        status = archive.readWord(count);
    if (status == Status::Ok)
        status = archive.endRecordRead();
    // The limit is tested before a caller loops on the count: 4096 passes, 4097 is refused, so a
    // damaged count cannot start a long run of allocations.
    if (status == Status::Ok && count > limit)
        status = ReportError(Status::InvalidTlvRecord);
    return status;
}

} // namespace

// ---- base ----

DSValueGridInfoItemBase* DSValueGridInfoItemBase::createOfKind(uint32_t kind)
{
    // Takes the item kinds of this class, not the kinds of a definition; kindForDefinition
    // translates between them. The nothrow form makes null stand for both an unknown kind and a
    // failed allocation. The caller owns the new item, which is still empty.
    switch (kind) {
    case BaseKind:
        return new (std::nothrow) DSValueGridInfoItemBase;
    case StandardKind:
        return new (std::nothrow) DSStandardValueGridInfoItem;
    case GroupKind:
        return new (std::nothrow) DSGroupValueGridInfoItem;
    case DetailKind:
        return new (std::nothrow) DSDetailValueGridInfoItem;
    case CrossTabKind:
        return new (std::nothrow) DSCrossTabValueGridInfoItem;
    case OlapKind:
        return new (std::nothrow) DSOlapValueGridInfoItem;
    default:
        return nullptr;
    }
}

// The two sets of kinds are matched by name, so neither numbering depends on the other. An unknown
// definition kind gives the base item, which keeps nothing and reports no change.
uint32_t DSValueGridInfoItemBase::kindForDefinition(uint32_t definitionKind)
{
    switch (definitionKind) {
    case DSValueGridDefinition::DetailKind:
        return DetailKind;
    case DSValueGridDefinition::GroupKind:
        return GroupKind;
    case DSValueGridDefinition::CrossTabKind:
        return CrossTabKind;
    case DSValueGridDefinition::OlapKind:
        return OlapKind;
    default:
        return BaseKind;
    }
}

// The base keeps nothing of the definition, but it still sets the flag so that the caller reads a
// defined value.
uint32_t DSValueGridInfoItemBase::initFromDefinition(DSValueGridDefinition&, bool& outHasStringGroup)
{
    outHasStringGroup = false;
    return Status::Ok;
}

// With nothing kept there is nothing to compare, so a base item never asks for a new computation;
// the same holds for the grouping test below.
bool DSValueGridInfoItemBase::hasChanged(DSValueGridDefinition&, const CSObArray&)
{
    return false;
}

bool DSValueGridInfoItemBase::hasGroupingChanged(DSValueGridDefinition&, const CSObArray&)
{
    return false;
}

// A marker is a record without content: it is begun and ended at once, and its tag alone carries
// the meaning.
uint32_t DSValueGridInfoItemBase::writeMarker(CSRecordArchive& archive, uint16_t tag)
{
    const uint32_t status = archive.beginRecord(tag, RecordVersion, 0);
    return status == Status::Ok ? archive.endRecord() : status;
}

// The search gives up at the stop tag instead of running on into what follows. The found record
// has to be ended as well, although nothing is read from it, so that the next search starts behind
// it.
uint32_t DSValueGridInfoItemBase::readMarker(CSRecordArchive& archive, uint16_t tag)
{
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    const uint32_t status = archive.findRecord(tag, version, StopTag, length);
    return status == Status::Ok ? archive.endRecordRead() : status;
}

// Both base markers are written next to each other, ahead of everything the kind adds; load
// expects them in just that place.
uint32_t DSValueGridInfoItemBase::store(CSRecordArchive& archive)
{
    uint32_t status = writeMarker(archive, BeginTag);
    if (status == Status::Ok)
        status = writeMarker(archive, EndTag);
    return status == Status::Ok ? storeKind(archive) : status;
}

uint32_t DSValueGridInfoItemBase::load(CSRecordArchive& archive)
{
    uint32_t status = readMarker(archive, BeginTag);
    if (status == Status::Ok)
        status = readMarker(archive, EndTag);
    return status == Status::Ok ? loadKind(archive) : status;
}

// Appends one item per field, in index order, which is the order summariesChanged relies on later.
// The list owns an item once add succeeds. After a failure the items already added stay in the
// list until its next deleteItems, so callers empty the list before they call this.
template <typename FieldAt>
uint32_t DSValueGridInfoItemBase::addSummaryItems(DSSummaryFieldOffsets& list, int32_t count, FieldAt fieldAt)
{
    for (int32_t i = 0; i < count; ++i) {
        DSSummaryFieldOffsetItem* item = nullptr;
        try {
            item = new DSSummaryFieldOffsetItem(fieldAt(i));
        } catch (const std::bad_alloc&) {
            return ReportError(Status::MemoryFull);
        }
        // A refused item is still owned here and has to be deleted before leaving.
        if (!list.add(item)) {
            delete item;
            return ReportError(Status::MemoryFull);
        }
    }
    return Status::Ok;
}

// Appends to the list without emptying it; the loaders that call it have cleared it beforehand. An
// item whose load fails is freed by its unique_ptr, while those read before it stay in the list.
uint32_t DSValueGridInfoItemBase::loadSummaryItems(CSRecordArchive& archive, uint16_t count,
    DSSummaryFieldOffsets& list)
{
    for (uint16_t i = 0; i < count; ++i) {
        std::unique_ptr<DSSummaryFieldOffsetItem> item(new (std::nothrow) DSSummaryFieldOffsetItem);
        if (!item)
            return ReportError(Status::MemoryFull);
        if (const uint32_t status = item->load(archive))
            return status;
        if (!list.add(item.get()))
            return ReportError(Status::MemoryFull);
        // Ownership is given up only after add has succeeded; earlier, a refused item would leak,
        // and without the release it would be deleted twice.
        item.release();
    }
    return Status::Ok;
}

bool DSValueGridInfoItemBase::summariesChanged(const DSSummaryFieldOffsets& items, int32_t count,
    const std::function<RDFieldDefinition*(int32_t)>& fieldAt, const CSObArray& changedFields)
{
    // Different numbers settle the answer and keep the loop within both sides, since one index
    // serves the kept items and the live fields.
    if (count != items.getSize())
        return true;
    for (int32_t i = 0; i < count; ++i) {
        if (items.item(i)->hasChanged(fieldAt(i), changedFields))
            return true;
    }
    return false;
}

// ---- standard ----

uint32_t DSStandardValueGridInfoItem::initFromDefinition(DSValueGridDefinition& definition, bool& outHasStringGroup)
{
    // Starts from empty lists, so an item can be filled again from another definition. The flag
    // becomes true when at least one grouping's condition field holds strings, and stays true
    // whatever the later groupings are.
    outHasStringGroup = false;
    m_groups.deleteItems();
    m_summaries.deleteItems();
    for (int32_t i = 0; i < definition.getConditionCount(); ++i) {
        const RDGroupOptions* condition = definition.getCondition(i);
        // A null condition is skipped, not kept as a gap. With 3 conditions of which one is null,
        // 2 items are kept, and hasChanged later finds 3 against 2 and answers changed.
        if (!condition)
            continue;
        const RDFieldDefinitionInterface* field = condition->getConditionField();
        if (field && field->getValueType() == RDFieldDefinitionInterface::StringType)
            outHasStringGroup = true;
        DSGroupInfoItem* item = DSGroupInfoItem::create(*condition);
        if (!item || !m_groups.add(item)) {
            // Reached with a null item when create failed and with a live one when the list
            // refused it; delete accepts both.
            delete item;
            return ReportError(Status::MemoryFull);
        }
    }
    return addSummaryItems(m_summaries, definition.getSummaryCount(),
        [&definition](int32_t i) { return definition.getSummaryField(i); });
}

bool DSStandardValueGridInfoItem::hasChanged(DSValueGridDefinition& definition, const CSObArray& changedFields)
{
    // Dropping the kept groups makes the count test below fail for a definition that has
    // conditions, so it is reported as changed. The call thus alters this item: hasGroupingChanged
    // also answers changed afterwards, as it finds no kept group.
    if (definition.asksForRegrouping())
        m_groups.deleteItems();
    if (definition.getConditionCount() != m_groups.getSize())
        return true;
    // Groups are paired by position, so exchanging two groupings is compared as a change of each.
    // The group sort is looked at only when the settings agree.
    for (int32_t i = 0; i < m_groups.getSize(); ++i) {
        const auto* item = static_cast<const DSGroupInfoItem*>(m_groups.getAt(i));
        const RDGroupOptions* condition = definition.getCondition(i);
        if (!condition || item->compareSettings(*condition, changedFields) || item->compareGroupSort(*condition))
            return true;
    }
    return summariesChanged(m_summaries, definition.getSummaryCount(),
        [&definition](int32_t i) { return definition.getSummaryField(i); }, changedFields);
}

bool DSStandardValueGridInfoItem::hasGroupingChanged(DSValueGridDefinition& definition, const CSObArray&)
{
    // Only the condition field of the first grouping decides, compared by identity. A definition
    // whose second grouping alone changed answers false here, while one without conditions, or an
    // item without kept groups, answers true.
    const RDGroupOptions* first = definition.getConditionCount() > 0 ? definition.getCondition(0) : nullptr;
    if (!first)
        return true;
    if (m_groups.getSize() == 0)
        return true;
    return static_cast<const DSGroupInfoItem*>(m_groups.getAt(0))->getGroupOptions().getConditionField()
        != first->getConditionField();
}

// Writes the groups but not the summaries, because the derived kinds place those differently: the
// group kind under a count record of their own, the detail kind with their count inside the detail
// record.
uint32_t DSStandardValueGridInfoItem::storeKind(CSRecordArchive& archive)
{
    uint32_t status = writeCountRecord<void>(archive, GroupsTag, static_cast<uint16_t>(m_groups.getSize()));
    for (int32_t i = 0; status == Status::Ok && i < m_groups.getSize(); ++i)
        status = static_cast<DSGroupInfoItem*>(m_groups.getAt(i))->store(archive);
    return status == Status::Ok ? writeMarker(archive, GroupsEndTag) : status;
}

uint32_t DSStandardValueGridInfoItem::loadKind(CSRecordArchive& archive)
{
    // The summaries are emptied here too, although they are not read here, so that the derived
    // loaders can append to an empty list.
    m_groups.deleteItems();
    m_summaries.deleteItems();
    uint16_t count = 0;
    if (const uint32_t status = readCountRecord(archive, GroupsTag, count))
        return status;
    for (uint16_t i = 0; i < count; ++i) {
        std::unique_ptr<DSGroupInfoItem> item(new (std::nothrow) DSGroupInfoItem);
        if (!item)
            return ReportError(Status::MemoryFull);
        if (const uint32_t status = item->load(archive))
            return status;
        if (!m_groups.add(item.get()))
            return ReportError(Status::MemoryFull);
        // The list owns the item from here on; on the earlier returns the unique_ptr still frees
        // it.
        item.release();
    }
    return readMarker(archive, GroupsEndTag);
}

// ---- group ----

uint32_t DSGroupValueGridInfoItem::storeKind(CSRecordArchive& archive)
{
    // The groups come first and the summaries follow with their own count and end marker, so a
    // failure in the groups leaves the summaries unwritten.
    uint32_t status = DSStandardValueGridInfoItem::storeKind(archive);
    if (status == Status::Ok)
        status = writeCountRecord<void>(archive, SummariesTag, static_cast<uint16_t>(m_summaries.getSize()));
    for (int32_t i = 0; status == Status::Ok && i < m_summaries.getSize(); ++i)
        status = m_summaries.item(i)->store(archive);
    return status == Status::Ok ? writeMarker(archive, SummariesEndTag) : status;
}

uint32_t DSGroupValueGridInfoItem::loadKind(CSRecordArchive& archive)
{
    // The standard part has to run first, both for the order of the records and because it empties
    // the summaries filled below.
    uint32_t status = DSStandardValueGridInfoItem::loadKind(archive);
    uint16_t count = 0;
    if (status == Status::Ok)
        status = readCountRecord(archive, SummariesTag, count);
    if (status == Status::Ok)
        status = loadSummaryItems(archive, count, m_summaries);
    return status == Status::Ok ? readMarker(archive, SummariesEndTag) : status;
}

// ---- detail ----

DSDetailValueGridInfoItem::~DSDetailValueGridInfoItem()
{
    // Gives back the hold on the detail field. The sort fields are copies this item made or read
    // itself, so they are deleted with it.
    holdDetailField(nullptr);
    m_sortFields.deleteAll();
    m_secondSortFields.deleteAll();
}

void DSDetailValueGridInfoItem::holdDetailField(RDFieldDefinition* field)
{
    // Setting the same field again returns at once and leaves the number of holds unchanged.
    // Otherwise the new field is held before the old one is released, and each hold taken here is
    // matched by one release. Passing null just lets go.
    if (field == m_detailField)
        return;
    if (field)
        field->addHold();
    if (m_detailField)
        m_detailField->releaseHold();
    m_detailField = field;
}

uint32_t DSDetailValueGridInfoItem::copySortFields(const RDSortFieldList* from, RDSortFieldList& to)
{
    // The target is emptied even when there is no source, so a null list gives an empty copy and
    // success. hasChanged matches this by counting a null live list as 0 fields.
    to.deleteAll();
    for (int32_t i = 0; from && i < from->getSize(); ++i) {
        auto* copy = new (std::nothrow) RDSortField(*from->field(i));
        if (!copy || !to.add(copy)) {
            delete copy;
            return ReportError(Status::MemoryFull);
        }
    }
    return Status::Ok;
}

uint32_t DSDetailValueGridInfoItem::initFromDefinition(DSValueGridDefinition& definition, bool& outHasStringGroup)
{
    uint32_t status = DSStandardValueGridInfoItem::initFromDefinition(definition, outHasStringGroup);
    if (status == Status::Ok)
        status = copySortFields(definition.getSortFields(0), m_sortFields);
    if (status == Status::Ok)
        status = copySortFields(definition.getSortFields(1), m_secondSortFields);
    // The remaining values are taken only after the groups, summaries and both sort lists were
    // copied; a failure leaves the option, values, flag and detail field as they were.
    if (status != Status::Ok)
        return status;
    m_detailOption = definition.getDetailOption();
    m_values.clear();
    for (uint16_t value : definition.getDetailValues())
        m_values.push_back(value);
    m_detailFlag = definition.getDetailFlag();
    holdDetailField(definition.getDetailField());
    return Status::Ok;
}

bool DSDetailValueGridInfoItem::hasChanged(DSValueGridDefinition& definition, const CSObArray& changedFields)
{
    // The plain values come first because they are cheap to compare. The standard comparison comes
    // last; it may drop the kept groups, which does not happen when a difference is found earlier.
    if (definition.getDetailOption() != m_detailOption || definition.getDetailFlag() != m_detailFlag)
        return true;
    const std::vector<uint16_t> values = definition.getDetailValues();
    if (values.size() != m_values.size())
        return true;
    // The values are compared by position, so the same values in another order are a change.
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i] != m_values[i])
            return true;
    }
    // Both sort lists go through the same test, list 0 and then list 1, field by field in order.
    for (int32_t list = 0; list < 2; ++list) {
        const RDSortFieldList* live = definition.getSortFields(list);
        const RDSortFieldList& kept = getSortFields(list);
        const int32_t count = live ? live->getSize() : 0;
        if (count != kept.getSize())
            return true;
        for (int32_t i = 0; i < count; ++i) {
            if (!kept.field(i)->isEqual(live->field(i)))
                return true;
        }
    }
    if (definition.getDetailField() != m_detailField)
        return true;
    // The field itself is the same, but a formula gives other values once a field it depends on
    // has changed.
    if (m_detailField && m_detailField->isFormulaField() && FieldDependsOnChangedField(m_detailField, changedFields))
        return true;
    return DSStandardValueGridInfoItem::hasChanged(definition, changedFields);
}

// Answers whether the grid's fields are all known before printing starts. One grouping, summary or
// detail field evaluated at print time is enough for a no.
bool DSDetailValueGridInfoItem::canComputeWhileReading() const
{
    for (int32_t i = 0; i < m_groups.getSize(); ++i) {
        const RDFieldDefinitionInterface* field
            = static_cast<const DSGroupInfoItem*>(m_groups.getAt(i))->getGroupOptions().getConditionField();
        if (field && field->getEvaluationTime() == PrintTime)
            return false;
    }
    for (int32_t i = 0; i < m_summaries.getSize(); ++i) {
        const DSSummaryFieldOffsetItem* summary = m_summaries.item(i);
        // A summary with its option flag set rules this out by itself, before its fields are
        // looked at.
        if (summary->getOptionFlag() != 0)
            return false;
        if (isPrintTimeField(summary->getSummarizedField()) || isPrintTimeField(summary->getSecondField()))
            return false;
    }
    return !isPrintTimeField(m_detailField);
}

// The detail record carries the scalar values and the counts, while the summaries and sort fields
// follow it as separate records. The summary count stands before the values and the two sort
// counts at the end, and loadKind depends on these places.
uint32_t DSDetailValueGridInfoItem::storeKind(CSRecordArchive& archive)
{
    uint32_t status = DSStandardValueGridInfoItem::storeKind(archive);
    if (status == Status::Ok)
        status = archive.beginRecord(DetailTag, RecordVersion, 4);
    if (status == Status::Ok)
        status = archive.writeShort(m_detailOption);
    // Fills a place that loadKind reads and drops; without it the summary count would be read from
    // the wrong position.
    if (status == Status::Ok)
        status = archive.writeShort(0);
    if (status == Status::Ok)
        status = archive.writeWord(static_cast<uint16_t>(m_summaries.getSize()));
    if (status == Status::Ok)
        status = archive.writeWord(static_cast<uint16_t>(m_values.size()));
    for (size_t i = 0; status == Status::Ok && i < m_values.size(); ++i)
        status = archive.writeDword(m_values[i]);
    if (status == Status::Ok)
        status = archive.writeShort(m_detailFlag);
    if (status == Status::Ok)
        status = RDFieldManagerInterface::storeReference(m_detailField, archive);
    if (status == Status::Ok)
        status = archive.writeWord(static_cast<uint16_t>(m_sortFields.getSize()));
    if (status == Status::Ok)
        status = archive.writeWord(static_cast<uint16_t>(m_secondSortFields.getSize()));
    if (status == Status::Ok)
        status = archive.endRecord();
    // The summaries are the grid's own: a reader makes them again from the
    // fields they sum up, so their own field reference stays empty.
    for (int32_t i = 0; status == Status::Ok && i < m_summaries.getSize(); ++i) {
        // The reference is cleared on a clone, so the kept summary stays whole for later
        // comparisons.
        std::unique_ptr<DSSummaryFieldOffsetItem> copy(m_summaries.item(i)->clone());
        if (!copy)
            return ReportError(Status::MemoryFull);
        copy->setFieldDefinition(nullptr);
        status = copy->store(archive);
    }
    // The first list is written completely before the second. Nothing between them marks the
    // border, so the reader tells them apart by the two counts alone.
    for (const RDSortFieldList* list : {&m_sortFields, &m_secondSortFields}) {
        for (int32_t i = 0; status == Status::Ok && i < list->getSize(); ++i)
            status = list->field(i)->store(archive);
    }
    return status == Status::Ok ? writeMarker(archive, DetailEndTag) : status;
}

uint32_t DSDetailValueGridInfoItem::loadKind(CSRecordArchive& archive)
{
    uint32_t status = DSStandardValueGridInfoItem::loadKind(archive);
    // The old content is dropped even when the standard part has failed, so a failed load leaves
    // no values of the earlier state behind.
    m_sortFields.deleteAll();
    m_secondSortFields.deleteAll();
    m_values.clear();
    holdDetailField(nullptr);
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    if (status == Status::Ok)
        status = archive.findRecord(DetailTag, version, StopTag, length);
    int16_t ignored = 0;
    uint16_t summaryCount = 0;
    uint16_t valueCount = 0;
    uint16_t sortCounts[2] = {0, 0};
    if (status == Status::Ok)
        status = archive.readShort(m_detailOption);
    if (status == Status::Ok)
        status = archive.readShort(ignored);
    if (status == Status::Ok)
        status = archive.readWord(summaryCount);
    if (status == Status::Ok)
        status = archive.readWord(valueCount);
    // Each value takes 4 bytes of the record.
    if (status == Status::Ok && (valueCount > MaxGridEntries || valueCount * 4U > archive.bytesLeftInRecord()))
        status = ReportError(Status::InvalidTlvRecord);
    // The test above used the space left in the record: 100 values need 400 bytes, so with 300
    // left the count is refused before the loop starts.
    for (uint16_t i = 0; status == Status::Ok && i < valueCount; ++i) {
        uint32_t value = 0;
        status = archive.readDword(value);
        if (status == Status::Ok)
            m_values.push_back(value);
    }
    if (status == Status::Ok)
        status = archive.readShort(m_detailFlag);
    RDFieldDefinitionInterface* field = nullptr;
    if (status == Status::Ok)
        status = RDFieldManagerInterface::loadReference(archive, field);
    // An absent reference and a field of another class both end as null, which stands for no
    // detail field.
    if (status == Status::Ok)
        holdDetailField(dynamic_cast<RDFieldDefinition*>(field));
    for (uint16_t& count : sortCounts) {
        if (status == Status::Ok)
            status = archive.readWord(count);
    }
    if (status == Status::Ok)
        status = archive.endRecordRead();
    // The counted items lie outside this record, so its remaining bytes cannot bound them; the
    // general limit is applied instead, before any of them is read.
    if (status == Status::Ok && (summaryCount > MaxGridEntries || sortCounts[0] > MaxGridEntries
                                    || sortCounts[1] > MaxGridEntries))
        status = ReportError(Status::InvalidTlvRecord);
    if (status == Status::Ok)
        status = loadSummaryItems(archive, summaryCount, m_summaries);
    RDSortFieldList* lists[] = {&m_sortFields, &m_secondSortFields};
    // The index picks both the count and the list, so the two arrays must stay in the same order,
    // which is also the order of writing.
    for (int32_t list = 0; list < 2 && status == Status::Ok; ++list) {
        for (uint16_t i = 0; status == Status::Ok && i < sortCounts[list]; ++i) {
            RDSortField* sortField = nullptr;
            status = RDSortField::createSortFieldFromRecord(archive, sortField);
            // The new sort field belongs to this loop until the list accepts it.
            if (status == Status::Ok && !lists[list]->add(sortField)) {
                delete sortField;
                status = ReportError(Status::MemoryFull);
            }
        }
    }
    return status == Status::Ok ? readMarker(archive, DetailEndTag) : status;
}

// ---- cross-tab ----

DSCrossTabValueGridInfoItem::DSCrossTabValueGridInfoItem() = default;
// Defined in this file because the cross-tab group item is a complete type here, as deleting it
// through its smart pointer requires.
DSCrossTabValueGridInfoItem::~DSCrossTabValueGridInfoItem() = default;

// Besides filling the item this may correct the definition's current summary index, so the
// definition is not left untouched. The old groups and summary are dropped first, which means a
// failure can leave the item without them.
uint32_t DSCrossTabValueGridInfoItem::initFromDefinition(DSValueGridDefinition& definition, bool& outHasStringGroup)
{
    outHasStringGroup = false;
    m_gridOption = definition.getGridOption();
    m_crossTabOption = definition.getCrossTabOption();
    m_crossTabGroups.reset();
    m_currentSummary.reset();
    if (DSCrossTabSource* crossTab = definition.getCrossTab()) {
        m_crossTabGroups.reset(DSCrossTabGroupInfoItem::create(crossTab));
        if (!m_crossTabGroups)
            return ReportError(Status::MemoryFull);
    }
    const int32_t summaries = definition.getCrossTabSummaryCount();
    // Without summaries there is nothing to show, so the definition's index is set to -1 and no
    // summary is kept. hasChanged accepts this pair later, since -1 is not at or above a count of
    // 0.
    if (summaries == 0) {
        definition.setCurrentSummaryIndex(-1);
        return Status::Ok;
    }
    int32_t current = definition.getCurrentSummaryIndex();
    // An index out of range falls back to the first summary: with 3 summaries, both -1 and 5
    // become 0. The correction is written back so that a later hasChanged reads the index the kept
    // summary belongs to.
    if (current < 0 || current >= summaries) {
        current = 0;
        definition.setCurrentSummaryIndex(0);
    }
    try {
        m_currentSummary = std::make_unique<DSSummaryFieldOffsetItem>(definition.getCrossTabSummary(current));
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

bool DSCrossTabValueGridInfoItem::hasChanged(DSValueGridDefinition& definition, const CSObArray& changedFields)
{
    DSCrossTabSource* crossTab = definition.getCrossTab();
    if (!crossTab || definition.getCrossTabOption() != m_crossTabOption || definition.getGridOption() != m_gridOption)
        return true;
    // An index at or past the present number of summaries is a change, because the summary it
    // pointed to no longer exists.
    const int32_t current = definition.getCurrentSummaryIndex();
    if (current >= definition.getCrossTabSummaryCount())
        return true;
    // A kept summary with no current one is a change too. The test for a negative index has to
    // come first, as it keeps the lookup below from being made with -1.
    if (m_currentSummary
        && (current < 0 || m_currentSummary->hasChanged(definition.getCrossTabSummary(current), changedFields)))
        return true;
    return m_crossTabGroups && m_crossTabGroups->hasChanged(crossTab, changedFields);
}

bool DSCrossTabValueGridInfoItem::hasGroupingChanged(DSValueGridDefinition& definition, const CSObArray& changedFields)
{
    DSCrossTabSource* crossTab = definition.getCrossTab();
    if (!crossTab)
        return true;
    // Only the lowest bit of the grid option matters here. Kept 1 against live 2 gives 3 after the
    // exclusive or, whose lowest bit is set, so the answer is changed; kept 1 against live 3 gives
    // 2, and the cross-tab's groups decide.
    if (((m_gridOption ^ (definition.getGridOption() & 3)) & 1) != 0)
        return true;
    return m_crossTabGroups && m_crossTabGroups->hasChanged(crossTab, changedFields);
}

uint32_t DSCrossTabValueGridInfoItem::storeKind(CSRecordArchive& archive)
{
    uint32_t status = archive.beginRecord(CrossTabTag, RecordVersion, 1);
    if (status == Status::Ok)
        status = archive.writePackedWord(m_gridOption);
    if (status == Status::Ok)
        status = archive.writeShort(m_crossTabOption);
    // Which of the two follow.
    if (status == Status::Ok)
        status = archive.writeByte(static_cast<uint8_t>((m_currentSummary ? 1 : 0) | (m_crossTabGroups ? 2 : 0)));
    // The byte before this holds 1 for a summary, 2 for the groups and 3 for both. The record is
    // closed before either is written, so they follow it, the summary first.
    if (status == Status::Ok)
        status = archive.endRecord();
    if (status == Status::Ok && m_currentSummary)
        status = m_currentSummary->store(archive);
    if (status == Status::Ok && m_crossTabGroups)
        status = m_crossTabGroups->store(archive);
    return status == Status::Ok ? writeMarker(archive, CrossTabEndTag) : status;
}

uint32_t DSCrossTabValueGridInfoItem::loadKind(CSRecordArchive& archive)
{
    m_crossTabGroups.reset();
    m_currentSummary.reset();
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    uint32_t status = archive.findRecord(CrossTabTag, version, StopTag, length);
    uint8_t present = 0;
    if (status == Status::Ok)
        status = archive.readPackedWord(m_gridOption);
    if (status == Status::Ok)
        status = archive.readShort(m_crossTabOption);
    // A record that ends before this byte is accepted: the value stays 0, and neither a summary
    // nor groups are looked for.
    if (status == Status::Ok && archive.bytesLeftInRecord() > 0)
        status = archive.readByte(present);
    if (status == Status::Ok)
        status = archive.endRecordRead();
    // The bits are tested in the order of writing; reading the groups first would search past the
    // summary's record.
    if (status == Status::Ok && (present & 1)) {
        m_currentSummary.reset(new (std::nothrow) DSSummaryFieldOffsetItem);
        status = m_currentSummary ? m_currentSummary->load(archive) : ReportError(Status::MemoryFull);
    }
    if (status == Status::Ok && (present & 2)) {
        m_crossTabGroups.reset(new (std::nothrow) DSCrossTabGroupInfoItem);
        status = m_crossTabGroups ? m_crossTabGroups->load(archive) : ReportError(Status::MemoryFull);
    }
    return status == Status::Ok ? readMarker(archive, CrossTabEndTag) : status;
}

// ---- OLAP ----

uint32_t DSOlapValueGridInfoItem::initFromDefinition(DSValueGridDefinition& definition, bool& outHasStringGroup)
{
    outHasStringGroup = false;
    m_summaries.deleteItems();
    m_olapGrid = definition.getOlapGrid();
    const int32_t index = definition.getOlapGridIndex();
    // 0xFFFF stands for no grid, so the largest index that can be kept is 65534; -1, 65535 and
    // anything above become 0xFFFF.
    m_olapGridIndex = index >= 0 && index < 0xFFFF ? static_cast<uint16_t>(index) : 0xFFFF;
    m_gridOption = definition.getGridOption();
    m_firstValue = definition.getFirstValue();
    m_secondValue = definition.getSecondValue();
    // Copying the lists may throw for lack of memory, which is turned into a status here, as
    // callers test a status and do not expect an exception.
    try {
        m_valueList = definition.getValueList();
        m_strings = definition.getStrings();
        m_secondStrings = definition.getSecondStrings();
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return addSummaryItems(m_summaries, definition.getOlapSummaryCount(),
        [&definition](int32_t i) { return definition.getOlapSummary(i); });
}

bool DSOlapValueGridInfoItem::hasChanged(DSValueGridDefinition& definition, const CSObArray&)
{
    // The grid is compared by identity and the lists by length, content and order. After a load
    // the grid is the one found again by its index, so an item whose grid was not found differs
    // from a definition that has one.
    return definition.getOlapGrid() != m_olapGrid || definition.getGridOption() != m_gridOption
        || definition.getFirstValue() != m_firstValue || definition.getSecondValue() != m_secondValue
        || definition.getValueList() != m_valueList || definition.getStrings() != m_strings;
}

bool DSOlapValueGridInfoItem::hasGroupingChanged(DSValueGridDefinition& definition, const CSObArray&)
{
    // Asking has an effect: a positive answer also clears the definition's layout setting. A
    // caller that needs the answer twice should keep it instead of asking again.
    if (!definition.hasLayoutChanged())
        return false;
    definition.clearLayoutSetting();
    return true;
}

uint32_t DSOlapValueGridInfoItem::storeKind(CSRecordArchive& archive)
{
    // The summaries are written inside this record, which is ended only after them, unlike in the
    // detail kind, where they follow the record. loadKind therefore reads them before it ends the
    // record.
    uint32_t status = archive.beginRecord(OlapTag, RecordVersion, 4);
    if (status == Status::Ok)
        status = archive.writePackedWord(m_gridOption);
    if (status == Status::Ok)
        status = archive.writePackedWord(m_firstValue);
    if (status == Status::Ok)
        status = archive.writeShort(m_secondValue);
    // The grid itself cannot be written, so its index stands for it, with 0xFFFF for none.
    if (status == Status::Ok)
        status = archive.writeWord(m_olapGridIndex);
    if (status == Status::Ok)
        status = archive.writeWord(static_cast<uint16_t>(m_valueList.size()));
    for (size_t i = 0; status == Status::Ok && i < m_valueList.size(); ++i)
        status = archive.writeDword(m_valueList[i]);
    if (status == Status::Ok)
        status = archive.writeWord(static_cast<uint16_t>(m_strings.size()));
    for (size_t i = 0; status == Status::Ok && i < m_strings.size(); ++i)
        status = archive.writeString(m_strings[i].GetString());
    if (status == Status::Ok)
        status = archive.writeWord(static_cast<uint16_t>(m_summaries.getSize()));
    for (int32_t i = 0; status == Status::Ok && i < m_summaries.getSize(); ++i)
        status = m_summaries.item(i)->store(archive);
    if (status == Status::Ok)
        status = archive.endRecord();
    return status == Status::Ok ? writeMarker(archive, OlapEndTag) : status;
}

uint32_t DSOlapValueGridInfoItem::loadKind(CSRecordArchive& archive)
{
    m_summaries.deleteItems();
    m_valueList.clear();
    m_strings.clear();
    // Cleared at the start and set again only at the end, so a load that fails on the way does not
    // keep the former grid.
    m_olapGrid = nullptr;
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    uint32_t status = archive.findRecord(OlapTag, version, StopTag, length);
    if (status == Status::Ok)
        status = archive.readPackedWord(m_gridOption);
    if (status == Status::Ok)
        status = archive.readPackedWord(m_firstValue);
    if (status == Status::Ok)
        status = archive.readShort(m_secondValue);
    if (status == Status::Ok)
        status = archive.readWord(m_olapGridIndex);
    uint16_t count = 0;
    if (status == Status::Ok)
        status = archive.readWord(count);
    // The count has to fit both the general limit and the bytes left: 10 values need 40 bytes, so
    // 39 left are too few.
    if (status == Status::Ok && (count > MaxGridEntries || count * 4U > archive.bytesLeftInRecord()))
        status = ReportError(Status::InvalidTlvRecord);
    for (uint16_t i = 0; status == Status::Ok && i < count; ++i) {
        uint32_t value = 0;
        status = archive.readDword(value);
        if (status == Status::Ok)
            m_valueList.push_back(value);
    }
    if (status == Status::Ok)
        status = archive.readWord(count);
    // Every string takes at least its length word.
    if (status == Status::Ok && (count > MaxGridEntries || count * 2U > archive.bytesLeftInRecord()))
        status = ReportError(Status::InvalidTlvRecord);
    for (uint16_t i = 0; status == Status::Ok && i < count; ++i) {
        CString text;
        status = archive.readString(text);
        if (status == Status::Ok)
            m_strings.push_back(text);
    }
    if (status == Status::Ok)
        status = archive.readWord(count);
    // The size of a summary's records is not known beforehand, so only the general limit applies
    // here and not the bytes left.
    if (status == Status::Ok && count > MaxGridEntries)
        status = ReportError(Status::InvalidTlvRecord);
    if (status == Status::Ok)
        status = loadSummaryItems(archive, count, m_summaries);
    if (status == Status::Ok)
        status = archive.endRecordRead();
    // The saved index is turned back into a grid of the archive's report. Without an installed
    // catalog or with 0xFFFF the grid stays null, and the load still succeeds.
    const DSAnalysisObjectCatalog* catalog = GetAnalysisObjectCatalog();
    if (status == Status::Ok && catalog && m_olapGridIndex != 0xFFFF)
        m_olapGrid = catalog->getOlapGridAt(RecordFormat::reportDefinition(archive), m_olapGridIndex);
    return status == Status::Ok ? readMarker(archive, OlapEndTag) : status;
}
